#pragma once
// The window and door builder: measures the wall behind an opening rectangle, builds the drill
// that the owner subtracts from the wall and places the layers' shapes.

#include "core/edit/PrimObj.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"

#include <cstdint>

class CutEdg;
class RectCorn;
class Shape3D;

class WinDoor : public _PrimObj {
    KALDO_CELL_KEYS(WinDoor, _PrimObj)
public:
    using V3 = Vec3<double>;

    // Faces whose normal lies within this angle (radians) of the rectangle's normal or its reverse
    // are the near and far wall faces.
    static constexpr double kFaceAngle = 0.001;

    // Shares the corner cell; keeps the pointers (one entry per layer, not owned).
    WinDoor(Elements& elements, GObj* volumes, RectCorn& corner, DynamicArray<Shape3D*>& shapes, double* offsets,
            int* turns);
    ~WinDoor() override = default;

    // The fraction (u, v) turned by a number of quarter turns (reduced to 0..3, negative counts
    // too): each turn maps (u, v) to (1 - v, u).
    static void TurnFraction(double& u, double& v, int turns);
    // The turn count reduced to 0..3.
    static int ReduceTurns(int turns) { return ((turns % 4) + 4) % 4; }
    // The layer offset kept within [-depth, 0] for the drill stages.
    static double ClampDrillOffset(double offset, double depth);
    // The smallest sample above 0, or 0 without one.
    static double SmallestPositive(const DynamicArray<double>& samples);

    // One depth ray's hits (any order) walked from the nearest: hits on faces facing along z join
    // nearElems and the walk goes on; the first facing against z joins farElems with its
    // distance in samples and stops the walk; other hits are passed over.
    static void WalkRayHits(DynamicArray<RayObjCut>& hits, const V3& z, DynamicArray<int>& nearElems,
                            DynamicArray<int>& farElems, DynamicArray<double>& samples);

    // The outlines, the depth and the near and far faces: rays along -Z of rect (Z unit) from the
    // shape's fitted opening outline turned by turns (the closing point skipped) and from the
    // rectangle's centre, cast at the volumes object's volumes.
    void CalculateWallDepth(CSys<double>& rect, Shape3D& shape, int turns, double tolerance);

    // The depth (the drill depth in mode 2, else the smallest positive sample) and the near and
    // far faces: the element of the longest run of equal entries in ray order, located in volumes
    // (null or not found: volume and polygon -1); an empty list leaves the face at -1.
    void SetDepthAndFaces(const DynamicArray<int>& nearElems, const DynamicArray<int>& farElems,
                          const DynamicArray<double>& samples, const CVolumes* volumes);

    // Runs the three steps for the first layer with a shape (the depth, the drill into drill, the
    // layers into the builder's mesh); false when no layer has a shape. rect: origin at the
    // rectangle's first corner, X and Y its sides, Z its normal out of the wall face.
    bool CreateWinDoor(SObject<Polys>& drill, CSys<double>& rect, double tolerance);

    // The wall corners at the rectangle's left and right sides (flags, buttons, angles, mitre
    // directions) and the drill, one stage or two when offset is below 0; the drill mesh is made
    // on the builder's elements when the handle is empty. shape and turns are not used.
    void CalculateWallDrillCorners(SObject<Polys>& drill, Shape3D& shape, CSys<double>& rect, int turns, double offset,
                                   double tolerance);

    // Places every layer's shape, fitted, moved, turned and cornered, into the builder's mesh.
    void CalculateWindDoors(CSys<double>& rect, double tolerance);

    // The smallest angle across an edge of the near face on the line a-b to another polygon
    // sharing that edge, that polygon in adjacent; 0 and -1 when none. The system is not used.
    double FindCornerAngle(int& adjacent, CSys<double>& rect, V3& a, V3& b, double tolerance);

    // The mitre normal of the near face and the adjacent polygon into normal; normal is left
    // alone when adjacent is -1 or the near face is not known.
    void FindCornerEdgNorm(V3& normal, int adjacent);

    // cot(angle / 2) * offset when an adjacent polygon was found (adjacent not -1), the near face
    // is known and the angle is not 0; 0 otherwise.
    double FindCornerOffset(int adjacent, double offset, double angle) const;

    // The volumes' mesh holding the near face when that face is known and has points; else null.
    CutEdg* NearFaceMesh() const;

    int32_t m_instanceMode = 0;  // ec_PolInst: 0 polygons, 1 shape instances
    int32_t m_drillMode = 0;     // ec_DrillMode: 0 "Off", 1 "Auto", 2 "User"
    double m_drillDepth = 0.0;
    st_UV_OPTIONS m_drillUV;       // not active, no real-world size, stretch 0, 1 m by 1 m, ratio 1
    GObj* m_volumesObj = nullptr;  // the wall's volumes, not owned
    SSlave<RectCorn> m_corner;
    DynamicArray<Shape3D*>* m_shapes = nullptr;
    double* m_offsets = nullptr;
    int* m_turns = nullptr;
    double m_depth = 0.0;
    int32_t m_nearElem = -1, m_nearVol = -1, m_nearPol = -1;
    int32_t m_farElem = -1, m_farVol = -1, m_farPol = -1;
    VectorArray<V3, double> m_outline;
    VectorArray<V3, double> m_outlineUV;
    double m_leftAngle = 0.0;
    double m_rightAngle = 0.0;
};
