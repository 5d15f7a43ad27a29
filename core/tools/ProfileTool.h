// The profile tool: the edit tool that picks connected edges (curve segments or surface edges) into
// chains, one chain per ProfileZone, and gives every chain vertex a radius or an angle through a
// value handle at the vertex. Modelling tools read the chains back as rails: a curve per zone with
// the vertex positions and their values.
//
// A chain is a list of ChainHPicks (an edge pick, its segment, the vertices at its chain-order
// start and end); the vertices are ProfileHPicks owned by the zone. Surface edges share their
// vertices (one pick per mesh point), curve segments get their own at each end.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/curves/BaseSegment.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/HashContainer.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VectorArray.h"
#include "core/tools/EditTool.h"
#include "core/tools/HPick.h"

class Curs;
class GObj;

// One edge of a chain: a copy of its pick, its segment (the object's own, not owned) and the
// vertices at its start and end in chain order. It has no tags.
class ChainHPick : public HPick {
    KALDO_CELL_KEYS(ChainHPick, HPick)
public:
    // The lists of a chain and its vertices grow by this step.
    static constexpr int kGrow = 16;

    ChainHPick() = default;
    ChainHPick(const GeomPick<double>& pick, const BaseSegment<double>* seg);

    // Adds the edge edgePick (its segment seg) to the chain when it connects to one of the chain's
    // ends, reversing the chain when it joins the start; the end vertices are made by the
    // template's CloneRef and appended to vertices. The new entry's index (always the last), or -1
    // when the chain is closed, the segment closed or missing, or the edge touches neither end.
    static int AddEdgPickToChain(Container<ChainHPick>& chain, Container<PosHPick>& vertices, const PosHPick& tmpl,
                                 const BaseSegment<double>* seg, const GeomPick<double>& edgePick);
    // Not empty, and the first entry's start and the last entry's end are live and equal.
    static bool IsClosed(const Container<ChainHPick>& chain);
    // The chain's invariant: every entry holds a pick and live ends, and each entry's end equals
    // the next entry's start (is it, for surface vertices).
    static bool IsChainValid(const Container<ChainHPick>& chain);
    // Entries in reverse order, each entry's start and end swapped.
    static void Reverse(Container<ChainHPick>& chain);
    // A clone of every entry's segment running in chain direction (an entry whose segment's start
    // is neither of its vertices, or without a segment, is skipped); a curve segment's clone
    // loses its point references. Whether out holds anything.
    static bool ExportRailNSeg(Container<BaseSegment<double>>& out, const Container<ChainHPick>& chain);
    // The vertex pick at an end of seg (start or end control point) of the edge pick's kind: a
    // point on curve for a curve pick, else a point on surface; null when seg has no point.
    static PosHPick* CalcEndPick(const PosHPick& tmpl, const BaseSegment<double>& seg, const GeomPick<double>& edgePick,
                                 bool end);
    // Every entry's segment resolved again through the object (null when its pick names none):
    // picks outlive refills of the engine's geometry, segment pointers do not.
    static void RefreshSegs(Container<ChainHPick>& chain, const GObj* o);
    // What the zones of chains share: copies of the picks in chain order appended (true); the
    // index of the first entry of the same edge as pick (GObj::IsEqualPickEdg), or -1; every edge
    // drawn with DRAW_PICKSEG, brush 1 when enabled, 0 when not.
    static bool ExportPicks(const Container<ChainHPick>& chain, Container<GeomPick<double>>& out);
    static int PickedI(const Container<ChainHPick>& chain, const GObj* o, const GeomPick<double>& pick);
    static void Draw(const Container<ChainHPick>& chain, const GObj* o, Viewport& vp, bool enabled);

    const BaseSegment<double>* m_seg = nullptr;
    SSlave<PosHPick> m_prev;
    SSlave<PosHPick> m_next;
};

// A chain vertex with its "Radius" and "Angle"; with a value type of radius or angle it owns a
// handle on the matching tag, listed (as a slave) in its zone's and its tool's handle lists.
class ProfileHPick : public DeclaredHCell<ProfileHPick, PosHPick> {
    KALDO_CELL_KEYS(ProfileHPick, PosHPick)
    KALDO_DECLARE_TAGS(2)
public:
    enum : int { kRadius = kBaseTags, kAngle };

    ProfileHPick() = default;
    // The pick and position, the zone and the value tag; a handle at the picked point (its stored
    // position, else position) on "Radius" for a value type 1, on "Angle" for 2, none otherwise.
    ProfileHPick(Zone& zone, const GeomPick<double>& pick, const Vec3<double>& position, Tag& valueTag);
    // A template for the zone's CloneRef: no pick, no handle.
    ProfileHPick(Zone& zone, Tag& valueTag);
    ~ProfileHPick() override;

    // The handle rebound to "Angle" (value type 2) or "Radius" (1); then the cell's own refresh.
    void Refresh() override;
    // Refresh with the value type given (the value tag's, read by the caller).
    void RefreshAs(int type);
    PosHPick* CloneRef(const GeomPick<double>& pick, const Vec3<double>& pos) const override;
    // "Radius" and "Angle" of another vertex pick.
    void CopyTagValues(const PosHPick& other) override;

    double Radius() const;
    double Angle() const;
    // The handle's position; the stored position without a handle.
    Vec3<double> HndPos() const;
    Hnd* HndP() const { return m_hnd.Obj(); }
    // What Radius, Angle and HndPos read, fetched in the order they reach it, for a pass that
    // runs some vertices ahead: step 0 the tag list, 1 the two tags and the handle, 2 the values.
    void FetchValuesAhead(int step) const;

    Zone* m_zone = nullptr;
    SSlave<Tag> m_valueTag;
    SObject<Hnd> m_hnd;

private:
    void SetValue(int position, double v);
};

class ProfileZone : public Zone {
    KALDO_CELL_KEYS(ProfileZone, Zone)
public:
    // The zone of tool, empty lists, then AddPick(pick).
    ProfileZone(EditTool& tool, const GeomPick<double>& pick, Tag& valueTag);
    ProfileZone() = default;

    // The edge joined to the chain (ChainHPick::AddEdgPickToChain with a vertex template of this
    // zone); its index, -1 when refused.
    int AddPick(const GeomPick<double>& pick) override;
    // Every vertex pick, then the zone's own refresh.
    void Refresh() override;
    bool ExportPicks(Container<GeomPick<double>>& out) const override;
    bool ExportCP(VectorArray<Vec3<double>, double>&) const override { return false; }
    // The first entry of the same edge (GObj::IsEqualPickEdg), or -1.
    int PickedI(const GeomPick<double>& pick) const override;
    // PickedI >= 0; a curve edge is looked up in the chain's table of curve edges.
    bool Holds(const GeomPick<double>& pick) const override;
    // Every edge (DRAW_PICKSEG), brush 1 enabled, 0 disabled.
    void Draw(Viewport& vp, const fc_DrawZoneFlag& flags, int number) const override;
    int Type() const override { return ZONE_PROFILE; }

    // (radius, angle) of the first entry's start vertex, then of every entry's end vertex: n + 1
    // entries for n edges. True with nothing written for an empty chain; false at the first vertex
    // (not written) whose radius is below 1e-10 or that is gone.
    bool ExportRadAng(VectorArray<Vec2<double>, double>& out) const;
    bool AddProfile(ProfileZone&) { return false; }

    // The table's invariant: it counts the chain's curve entries by (curve, segment), the other
    // entries with a pick in m_otherEdges. Not built yet is valid.
    bool IsEdgeTableValid() const;

    SSlave<Tag> m_valueTag;
    Container<ChainHPick> m_chain;
    Container<PosHPick> m_vertices;

private:
    using EdgeKey = HashKeySimple<unsigned long long, unsigned long long>;
    static EdgeKey KeyOf(const GeomPick<double>& pick);
    // Counts the entry in; false when the table could not take it.
    bool TableAdd(const ChainHPick* e) const;
    // The table made again from the chain; false (and left unbuilt) when it could not be.
    bool TableBuild() const;

    // Built at the first Holds; kept by AddPick, made again when the chain's count differs.
    mutable HashContainer<EdgeKey, int> m_curEdges;
    mutable int m_tabled = -1;  // chain entries counted in, -1 when not built
    mutable int m_otherEdges = 0;
};

class ProfileTool : public DeclaredHCell<ProfileTool, EditTool> {
    KALDO_CELL_KEYS(ProfileTool, EditTool)
    KALDO_DECLARE_TAGS(2)
public:
    enum : int { kMode = kBaseTags, kProfValType };
    // Values of "Mode".
    enum : int { kModeRadius = 0, kModeAngle = 1 };
    // Curve segments and surface boundary edges.
    static constexpr f_PickMask kPickMask = PICK_GEOM_SEG | PICK_GEOM_SURF_EDG;
    // A vertex radius below this ends ExportRadAng.
    static constexpr double kMinRadius = 1e-10;

    // The edit tool on snap, the tags, Reset, Refresh ("ProfValType" becomes radius).
    explicit ProfileTool(Snap& snap);
    // Without an engine: the tags and Reset.
    ProfileTool();
    static Cell* Create() { return NewNoted<ProfileTool>(); }

    // "Mode" := 0 (dirtied first), then the edit tool's Reset.
    void Reset() override;
    // With the tool and "Mode" dirty: mode 1 makes the value type angle, 0 radius (any other
    // changes nothing); then the edit tool's refresh.
    void Refresh() override;
    f_PickMask PickMask() const override { return kPickMask; }
    // Curve-segment and surface-edge picks only, else -1: the first zone that takes the pick, or a
    // new zone; its number.
    int AddPick(const GeomPick<double>& pick, int growBy) override;

    // Appends the curve of every curve pick of every zone; the list sorted, without duplicates.
    void ExportCurI(DynamicArray<int>& out) const;
    // Per zone: a rail index list, a curve of its segments in chain order (closed with the chain)
    // and, for every vertex in chain order (a closed chain's repeated end left out), its index in
    // points, its handle's position (its stored one without a handle), radius and angle. False
    // without zones. With spare, a segment that is a plain NURBS segment is not cloned when the
    // next unused one of spare (front first) is one too: that one is refilled to equal the clone and
    // its slot reads null; the rest stay the caller's.
    bool ExportRailsLegacy(Curs& curves, VectorArray<Vec3<double>, double>& points, DynamicArray<double>& radii,
                           DynamicArray<double>& angles, Container<DynamicArray<int>>& rails,
                           Container<BaseSegment<double>>* spare = nullptr);
    // The first vertex pick of the first enabled zone with a handle; null when none.
    ProfileHPick* ProfileHPickP() const;

    // "Mode" as stored (-1 before the first Reset).
    int Mode() const;
};
