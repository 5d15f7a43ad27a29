// Snap candidates of a mouse event: EventPick (the kind of snap, the point, its normal and the
// numbers candidates are ranked by) and WrapPick (the geometry on a scene node a candidate lies
// on). A candidate owns its WrapPick; copies never share it. A WrapPick shares its node and snap
// object through counted handles and owns its system and geometry pick.
#pragma once

#include "core/curves/GeomPick.h"
#include "core/foundation/CSys.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/options/SnapOpt.h"
#include "core/scene/Wrap.h"

#include <cstdint>

class GObj;
class Pol;
class Surf;
class Viewport;

// The kinds of snap candidate (f_PickMask bits). The bits between 0x8 and 0x400 belong to the
// geometry picking of the tools and never occur in candidates.
inline constexpr f_PickMask PICK_HOST = 0x1;
inline constexpr f_PickMask PICK_UCS = 0x2;
inline constexpr f_PickMask PICK_GRID = 0x4;
// Geometry picking (CSnap::PickGeom, PickGeomAll): whole curves and curve segments, segments,
// segment end points, curve control points; surface interiors (edges too in an axis view), iso
// lines, boundary edges, control points of the edges or of the net. Polygons pick by PICK_POL
// (faces; edges too in an axis view) and PICK_EDG; PICK_PNT is taken and offers nothing alone.
inline constexpr f_PickMask PICK_GEOM_CUR = 0x8;
inline constexpr f_PickMask PICK_GEOM_SEG = 0x10;
inline constexpr f_PickMask PICK_GEOM_SEG_END = 0x20;
inline constexpr f_PickMask PICK_GEOM_CUR_CP = 0x40;
inline constexpr f_PickMask PICK_GEOM_SURF = 0x80;
inline constexpr f_PickMask PICK_GEOM_SURF_ISO = 0x100;
inline constexpr f_PickMask PICK_GEOM_SURF_EDG = 0x200;
inline constexpr f_PickMask PICK_GEOM_SURF_CP = 0x400;
inline constexpr f_PickMask PICK_POL = 0x800;
inline constexpr f_PickMask PICK_EDG = 0x1000;
inline constexpr f_PickMask PICK_PNT = 0x2000;
inline constexpr f_PickMask PICK_PIVOT = 0x4000;
inline constexpr f_PickMask PICK_CENT = 0x8000;
inline constexpr f_PickMask PICK_RUL = 0x10000;
inline constexpr f_PickMask PICK_PERP = 0x20000;
inline constexpr f_PickMask PICK_INT = 0x40000;
inline constexpr f_PickMask PICK_CONSTR_RAY = 0x80000;
inline constexpr f_PickMask PICK_CONSTR_PNT = 0x100000;

class WrapPick {
public:
    // A pick holding a clone of pick. On a live node wrap: bound to it, with a copy of its
    // CalcWrapCSys, its edit mesh's snap object (made on first use) and the CRC of the picked
    // polygon; without one nothing else, CRC 0.
    WrapPick(const GeomPick<double>& pick, SSlave<Wrap> wrap);
    // Empty handles, no system, no pick, CRC 0; then Copy(other).
    WrapPick(const WrapPick& other);
    WrapPick& operator=(const WrapPick&) = delete;
    // Deletes the pick and the system, then releases the snap object and the node.
    virtual ~WrapPick();

    // Shares both handles, clones the system and the geometry pick, copies the CRC.
    void Copy(const WrapPick& other);
    // A heap copy owned by the caller; null when memory is short.
    WrapPick* Clone() const;

    // 0 unless the pick names a polygon of the snap object; else the CRC-64 (Crc64Start,
    // Crc64Finish) of the polygon index and then its vertex indices, each 4 bytes little-endian.
    uint64_t CalcCrc() const;
    // A snap object and a pick, a picked polygon or surface inside the object's lists, and, with a
    // CRC taken, the same CRC now: the pick still names what it named.
    bool IsValidSnap() const;
    bool IsPol() const { return IsValidSnap() && m_pick->IsPol(); }
    bool IsEdg() const { return m_pick && m_pick->IsEdg(); }
    bool IsSurf() const { return IsValidSnap() && m_pick->IsSurf(); }
    // The picked polygon of a valid snap; null when the pick addresses none.
    const Pol* PolP() const;
    // The polygon's normal (through the system as a direction when it holds one); false unless
    // PolP gives a polygon with a normal.
    bool CalcNorm(Vec3<double>& n) const;
    const GObj* SnapObjP() const { return m_obj.Obj(); }
    GObj* SnapObjMP() const { return m_obj.Obj(); }
    // The same node; two empty handles count as the same.
    bool IsEqualWrap(const SSlave<Wrap>& wrap) const { return m_wrap.Object() == wrap.Object(); }
    // A heap copy of the system (owned by the caller), null without one.
    CSys<double>* CloneCSys() const;
    // The two corners (k and k + 1) of a polygon-edge pick in world coordinates (through the
    // pick's system when it holds one); false for any other pick.
    bool CalcEdgPnt(Vec3<double>& a, Vec3<double>& b) const;
    // The held pick's edge parameter (-1 for none).
    void SetEdgT(double t);

    // ---- picks on a geometry object ----
    // A pick holding a clone of pick on the snap object obj (its own handle); no node, no system,
    // CRC 0.
    WrapPick(const GeomPick<double>& pick, GObj& obj);
    // The picked surface of a valid snap; null when the pick addresses none.
    const Surf* SurfP() const;
    // The picked polygon, respectively surface, of a pick that addresses one (PolP, SurfP tell).
    const Pol& PolC() const;
    const Surf& SurfC() const;

    SSlave<Wrap> m_wrap;
    // Rebound by IsValidSnap after the node's snap object was made anew.
    mutable SSlave<GObj> m_obj;
    SObject<CSys<double>> m_cs;
    SObject<GeomPick<double>> m_pick;
    uint64_t m_crc = 0;
};

class EventPick {
public:
    EventPick() = default;
    // Takes ownership of pick (may be null).
    EventPick(f_PickMask mask, WrapPick* pick, const Vec3<double>& pnt, const Vec3<double>& norm, double pixDist,
              double angle, double depth);
    // Mask 0 and no WrapPick, then Copy(other).
    EventPick(const EventPick& other);
    EventPick& operator=(const EventPick&) = delete;
    virtual ~EventPick() = default;

    // The mask, a clone of other's WrapPick (or none), the point, normal and ranking numbers.
    // Copying a candidate onto itself keeps its pick.
    void Copy(const EventPick& other);
    EventPick* Clone() const;

    // The candidate order of the event (Algorithms of BEvent): depth first when b's mask is below
    // PICK_CONSTR_RAY, then the greater mask, then the smaller pixel distance. Not a strict weak
    // order (only b's mask is tested), so it serves the linear best-candidate scan only.
    bool operator<(const EventPick& b) const;

    // The label ("int", "perp", "rul", "pivot", "cent", "pnt", "edg", "pol" by the first bit
    // present in that order) 6 pixels above the point, then the foot's edge for "perp" or a
    // cross of 6 pixels for the others; nothing for a candidate without these bits.
    void Draw(Viewport& v) const;
    // The edge of an edge pick, as a line in brush 5.
    void DrawPerp(Viewport& v) const;
    void DrawRuler(Viewport&) const {}
    // The untranslated label of the mask, null for none.
    static const char* Label(f_PickMask mask);

    // A new polygon pick (owned by the caller) of a polygon both candidates lie on, on a's node;
    // null unless both are valid snaps on the same snap object. Two picks of one polygon give a
    // copy of a's pick; otherwise the polygons at each pick (the picked one and, from the snap
    // object's polygon topology, those around a picked corner or along a picked edge) are listed
    // and the first of a's that b's list holds too is taken.
    static WrapPick* CalcSharedPol(const EventPick& a, const EventPick& b);
    // n = the world normal of the polygon a and b share; false when they share none.
    static bool CalcSharedPolNorm(Vec3<double>& n, const EventPick& a, const EventPick& b);
    // For an edge pick e sharing one polygon with a and another with b: n = the unit sum of the
    // two world normals over the cosine of half their angle (the mitre normal of the edge); false
    // otherwise, and for polygons folded back onto each other.
    static bool CalcSharedEdgNorm(Vec3<double>& n, const EventPick& a, const EventPick& b, const EventPick& e);

    f_PickMask mask = 0;
    SObject<WrapPick> wrapPick;
    Vec3<double> pnt{0.0, 0.0, 0.0};
    Vec3<double> norm{0.0, 0.0, 0.0};
    double pixDist = 0.0;
    double angle = 0.0;
    double depth = 0.0;
};
