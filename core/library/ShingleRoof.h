// The shingle roof: every sloped polygon of a roof mesh filled with rows of shingles, ridges, hips
// and verges covered with lines of ridge-type shingles and their end pieces, and connectors where
// ridges and hips meet. The shapes come from the shape library, one per shingle subtype.
#pragma once

#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/library/ParamObj.h"
#include "core/library/ParamPreset.h"

class Polys;
class Shape3D;
class ShinglesObj;

// One shape per shingle subtype (0 to 9) and the connectors (subtype 10); not owned.
struct RoofShapes {
    static constexpr int kSubtypes = 11;

    RoofShapes() = default;
    // From the object's list shapes by subtype (a later one replaces an earlier); with a regular
    // shape, left and right fall back to it when missing or when the preset drifts.
    explicit RoofShapes(_ParamObj* obj);
    // From the shingles object's enabled slots and its connectors (defined with the object, in
    // core/library/host): kind 8 in the left slot and kind 9 in the right become the barge shapes.
    explicit RoofShapes(ShinglesObj& obj);

    // A shape with any point, polygon, surface or instance.
    static bool HasGeometry(const Shape3D* shape);

    Shape3D* regular = nullptr;
    Shape3D* left = nullptr;
    Shape3D* right = nullptr;
    Shape3D* top = nullptr;
    Shape3D* topStart = nullptr;
    Shape3D* topEnd = nullptr;
    Shape3D* slope = nullptr;
    Shape3D* slopeEnd = nullptr;
    Shape3D* bargeLeft = nullptr;
    Shape3D* bargeRight = nullptr;
    DynamicArray<Shape3D*> connectors;
};

// What a build laid: per subtype the shapes placed and the clipped ones, per roof polygon its area
// and slope angle.
struct RoofStatistic {
    RoofStatistic();
    void Reset();

    DynamicArray<int> shingleCounts;
    DynamicArray<int> cutCounts;
    DynamicArray<double> polygonAreas;
    DynamicArray<double> slopeAngles;
};

// A shape mesh mapped through cs, kept outward (turned over when cs is of the other handedness)
// whatever the host: the builder clips and joins its pieces in one convention and hands the host
// its winding only at the end.
void PlaceShingle(Polys& mesh, const CSys<double>& cs);
// shape's mesh copied into copy (whose elements are the ones laid on), its polygons moved from the
// shape's material indices to the same-named materials there (added when missing).
void CopyShingle(Polys& copy, const Shape3D& shape);
// The index in to of shape's material matI (added when missing); matI itself when shape holds no
// such material.
int ShingleMat(Elements& to, const Shape3D& shape, int matI);

// The first edge listed at point a that is also listed at b; -1 for none.
int FindEdg_Points(Container<DynamicArray<int>>& pointEdges, int a, int b);

class ShingleRoof : public _ParamObj {
public:
    // More polygons than this in the roof's elements build nothing.
    static constexpr int kMaxRoofPolygons = 4096;
    static constexpr double kTolerance = 1.5873015873015873e-6;

    ShingleRoof(Elements& elem, BShapeLibrary* presetLibrary, BShapeLibrary* shapeLibrary, BTool* tool);
    // Over elem alone: no libraries, no tool, an empty shape list and a preset of its own.
    explicit ShingleRoof(Elements& elem);
    ~ShingleRoof() override;

    // The file appended to the preset's list (unique) and the list shapes rebuilt.
    bool AddListFile(WFILE& file, e_LibType type) override;
    // The selected entry replaced (unique) and its shape reloaded; false without a selection.
    bool ReplaceListFile(WFILE& file, e_LibType type) override;
    // The selected entry removed, the one before it selected (-1 after the first) and the list
    // shapes rebuilt; false, changing nothing, without a selected entry.
    bool RemoveListFile() override;

    // The shingles of every volume mesh appended to out; up is frame's Z axis. A frame of the other
    // handedness (LightWave's) takes the roof wound as that host winds it, and the shingles
    // appended are wound so too.
    void BuildShingles(Polys& out, const CSys<double>& frame, ShinglesPreset& preset, RoofShapes& shapes,
                       double tolerance, RoofStatistic* statistic);

    ShinglesPreset* Preset() { return static_cast<ShinglesPreset*>(m_preset); }

private:
    void BuildMesh(Polys& out, Polys& mesh, const CSys<double>& frame, ShinglesPreset& preset, RoofShapes& shapes,
                   double tolerance, RoofStatistic* statistic);
};
