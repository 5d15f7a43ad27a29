// The DXF reader's receiver and its entities. dxflib calls CdxfBObj as it meets the drawing's
// records; the receiver keeps layers, blocks and entities in file order, and DxfEntity::Build turns
// one entity (an insert: its block's entities) into curves and polygons of the GObj of its layer.
//
// Every number comes from an untrusted file: an entity whose coordinates are not finite or above
// kDxfMaxCoordinate in magnitude, whose radius, axis or X or Y scale is 0, a spline whose degree is not 1 to 3
// or that has fewer than degree + 1 control points, or a weight that is not finite and above 0, is
// dropped and counted in DxfImportStats; so are polylines of other flags and their vertices,
// polyface meshes of several faces, inserts deeper than kDxfMaxInsertDepth or of a block already
// being inserted, and everything past kDxfMaxBuiltEntities built entities.
//
// Geometry: arc and circle centres are converted from the object system of the extrusion
// direction (ellipse centres and axes are world values); an insert maps p to P + R * S * (p - base)
// with the block's base point. Kept and counted losses: partial ellipses become whole, polyline
// bulges become chords, file knots are replaced by the default knot vector.
#pragma once

#include <dl_creationadapter.h>

#include <string>

#include "core/cell/model/Synapser.h"
#include "core/curves/NurbsSegment.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

class Elements;
class GObj;

inline constexpr double kDxfMaxCoordinate = 1e12;
inline constexpr int kDxfMaxInsertDepth = 16;
inline constexpr long long kDxfMaxBuiltEntities = 2000000;
// The sketch colour that stands for none (one past the thirteen sketch colours).
inline constexpr int kDxfNoSketchColor = 13;

// What one import received, built and skipped; logged after every import.
struct DxfImportStats {
    enum Kind : int { kLine, kArc, kCircle, kEllipse, kFace, kPolyline, kPolyface, kSpline, kInsert, kKindCount };
    enum Skip : int {
        kBadNumber,      // a coordinate, extrusion or weight not finite or too large
        kZeroSize,       // radius, axis, ratio or scale 0
        kBadSpline,      // degree not 1 to 3, or fewer than degree + 1 control points
        kPolylineFlags,  // a polyline of flags other than 0, 1, 8 and polyface
        kOrphanVertex,   // a vertex or control point with no entity to extend
        kPolyfaceFaces,  // a polyface mesh of more than one face
        kSmallFace,      // a polyface of fewer than 3 points
        kMissingBlock,   // an insert of a block that does not exist
        kInsertDepth,    // an insert nested deeper than kDxfMaxInsertDepth
        kInsertCycle,    // an insert of a block already being inserted
        kEntityCap,      // an entity past kDxfMaxBuiltEntities built ones
        kSkipCount
    };
    static const char* const kKindNames[kKindCount];
    static const char* const kSkipNames[kSkipCount];

    long long layers = 0;
    long long blocks = 0;
    long long received[kKindCount] = {};  // entity records received, inside blocks too
    long long insertsInBlocks = 0;
    long long built[kKindCount] = {};  // entities built, each insert's copies counted
    long long skipped[kSkipCount] = {};
    long long partialEllipses = 0;  // made whole
    long long bulgePolylines = 0;   // bulges made chords
    long long fileKnotSplines = 0;  // file knots replaced by the default vector

    long long BuiltTotal() const;
    // One line: "layers 3, received line 2 ..., built ..., skipped ...", zero counts left out.
    std::string Text() const;
    // The line into the diagnostic log.
    void Log() const;
};

class DxfEntity;
class DxfBlock;

struct DxfLyr {
    std::string layerName;
    int sketchColor = kDxfNoSketchColor;
};

class DxfBlock {
public:
    std::string blockName;
    Vec3<double> basePoint{0, 0, 0};
    Container<DxfEntity> blockEntities;
};

// One curve a build made: its layer, kind and index in the layer object's curves.
struct DxfBuiltCurve {
    int layer;
    int kind;
    int curve;
};

// What the builds made, for tests and comparisons: per layer kKindCount counters of the entities
// built on it, and every curve in build order.
struct DxfBuildLog {
    DynamicArray<long long> layerKinds;
    DynamicArray<DxfBuiltCurve> curves;
};

// The running state of one import's builds: the block stack of the inserts being built and the
// counters.
struct DxfBuildRun {
    DynamicArray<int> blockStack;  // indices into the blocks, outermost first
    DxfImportStats* stats = nullptr;
    long long builtEntities = 0;
    DxfBuildLog* log = nullptr;  // sized by the caller
    int layer = 0;               // the layer of the entity being built

    void CountBuilt(DxfImportStats::Kind kind);
};

// The layer index is the Index's value.
class DxfEntity : public Index {
public:
    using Seg = NurbsSegment<double>;

    SObject<CSys<double>> entityCS;
    SObject<Container<Seg>> segments;
    SObject<bool> closed;
    SObject<VectorArray<Vec3<double>, double>> facePoints;
    SObject<std::string> blockName;
    DxfImportStats::Kind kind = DxfImportStats::kLine;

    // A curve entity: an empty segment list, the closed flag (set only for a closed one) and a
    // copy of cs when given.
    DxfEntity(int layer, bool closedCurve, const CSys<double>* cs);
    // An insert: the block name and a copy of cs.
    DxfEntity(int layer, const std::string& name, const CSys<double>* cs);
    // A face entity: an empty corner list.
    explicit DxfEntity(int layer);
    DxfEntity(const DxfEntity&) = delete;
    DxfEntity& operator=(const DxfEntity&) = delete;
    ~DxfEntity() override = default;

    // Builds into objects (indexed by layer; an index outside falls back to 0) through csStack
    // (outermost insert first) with sketchColor. Outside an insert the curve takes the entity's
    // segments over, so a top-level entity builds once; a block's entities are copied each time.
    void Build(Container<GObj>& objects, Container<DxfBlock>& blocks, DynamicArray<const CSys<double>*>& csStack,
               int sketchColor, DxfBuildRun& run);

private:
    void BuildCurve(GObj& obj, const DynamicArray<const CSys<double>*>& csStack, int sketchColor, DxfBuildRun& run);
    void BuildFace(GObj& obj, const DynamicArray<const CSys<double>*>& csStack, int sketchColor, DxfBuildRun& run);
    void BuildInsert(Container<GObj>& objects, Container<DxfBlock>& blocks, DynamicArray<const CSys<double>*>& csStack,
                     int sketchColor, DxfBuildRun& run);
};

// True when a holds fewer than two elements or every one equals the first in all four components.
bool ArrayIsSingular(const VectorArray<Vec4<double>, double>& a);
// Appends the elements of src to dst.
void AddArrayToArray(DynamicArray<const CSys<double>*>& dst, const DynamicArray<const CSys<double>*>& src);

class CdxfBObj : public DL_CreationAdapter {
public:
    Container<DxfLyr> layers;
    Container<DxfEntity> entities;
    Container<DxfBlock> blocks;
    Index currentBlock{-1};
    DxfImportStats stats;

    // The elements are not kept.
    explicit CdxfBObj(Elements& elem);
    CdxfBObj(const CdxfBObj&) = delete;
    CdxfBObj& operator=(const CdxfBObj&) = delete;
    ~CdxfBObj() override;

    void addLayer(const DL_LayerData& data) override;
    void addBlock(const DL_BlockData& data) override;
    void endBlock() override;
    void addLine(const DL_LineData& data) override;
    void add3dFace(const DL_3dFaceData& data) override;
    void addArc(const DL_ArcData& data) override;
    void addCircle(const DL_CircleData& data) override;
    void addEllipse(const DL_EllipseData& data) override;
    void addPolyline(const DL_PolylineData& data) override;
    void addVertex(const DL_VertexData& data) override;
    void addSpline(const DL_SplineData& data) override;
    void addControlPoint(const DL_ControlPointData& data) override;
    void addKnot(const DL_KnotData& data) override;
    void addInsert(const DL_InsertData& data) override;

    // The sketch colour of a DXF colour: by the table, else the nearest sketch colour by the L1
    // distance of the RGB values; 256 takes layer layerIndex's colour when there is one; 0, 256
    // otherwise and anything above 255 give kDxfNoSketchColor. The sign (a layer that is off) is
    // dropped.
    int CalcSketchColor(int colour, int layerIndex) const;
    // The first layer named name exactly; 0 when none is.
    int CalcLyrIndex(const std::string& name) const;
    // The axes of the object coordinate system of the extrusion direction normal (normalised
    // first); false, cs untouched, for a normal that is not finite or too short.
    static bool CalcOCS(CSys<double>& cs, const Vec3<double>& normal);
    // The axes of the current extrusion direction's object system, origin point.
    bool CalcEntityCS(CSys<double>& cs, const Vec3<double>& point);

    // Nothing received: no layer and no entity.
    bool IsEmpty() const { return layers.Count() == 0 && entities.Count() == 0; }
    // Entities without a layer table get the one layer "0" (no sketch colour).
    void AddDefaultLayer();
    // Builds every top-level entity into objects (one per layer), each with its layer's colour.
    void BuildAll(Container<GObj>& objects, DxfBuildLog* log = nullptr);
    // The import's geometry: the default layer when entities came without layers, one GObj over
    // elem per layer in layer order appended to objects, then BuildAll. False when memory ran out
    // (objects then has fewer than one per layer).
    bool BuildLayers(Elements& elem, Container<GObj>& objects, DxfBuildLog* log = nullptr);

private:
    // The entity list new entities go to: the current block's, else the top level.
    Container<DxfEntity>& Target();
    // Appends e (counted under its kind) and makes it the entity vertices and control points
    // extend when open is set.
    DxfEntity* Append(DxfEntity* e, bool open);
    // A new curve (or face) entity of that kind on the current layer; null when it cannot be made.
    DxfEntity* NewCurve(DxfImportStats::Kind kind, const CSys<double>* cs, bool closed = false);
    DxfEntity* NewFace(DxfImportStats::Kind kind);
    void DropOpen();
    int CurrentLayer();
    Vec3<double> Extrusion();

    int m_lastLayer = -1;  // CalcLyrIndex of m_lastLayerName, -1 none
    std::string m_lastLayerName;
    DxfEntity* m_open = nullptr;  // the polyline or spline the next vertices extend
    bool m_openIsSpline = false;
    bool m_openKnots = false;  // knots seen on the open spline
    bool m_openBulge = false;  // a bulge seen on the open polyline
};
