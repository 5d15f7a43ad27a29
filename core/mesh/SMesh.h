#pragma once
// The edge-surface mesh: the working topology behind rounding and offsetting selected mesh edges.
// Faces (SPol) are mesh surfaces taking part; each owns its boundary corners (SPnt), a corner owning
// the segment that starts at it (a half-edge); edges (SEdg) join the two corners that start them on
// their two faces. The three node kinds carry their own masters and refer to each other through slave
// handles, which read null once a node is gone, so the cycles between them are harmless.

#include "core/curves/BaseSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/OffsetSeg.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Ray.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/foundation/SPointer.h"
#include "core/mesh/HndParam.h"
#include "core/mesh/SurfTopo.h"
#include "core/mesh/surfaces/Surf.h"

#include <cstdint>
#include <cstring>

class Polys;
class OPol;
class ShaEdg;
class RoundEdg;
class RoundCorn;
class ec_RoundMode;
enum OffsetMode : int;

class SMesh;
class SEdg;
class SPnt;
class SPol;

// A side of an edge: its start corner or its end corner.
enum e_End : int { END_NONE = -1, END_START = 0, END_END = 1 };

// The side of the selected edges a loop of corners runs on; -1 unclassified.
enum e_Bound : int { BOUND_NONE = -1, BOUND_0 = 0, BOUND_1 = 1 };

// Owning holder of one stage object (offset polygon, shared-edge record, rail) whose class lives with
// its stage. The deleter is fixed where the object is stored, so the holder's owners compile without
// the stage's header.
template <class T>
class SStageObj {
public:
    SStageObj() = default;
    SStageObj(const SStageObj&) = delete;
    SStageObj& operator=(const SStageObj&) = delete;
    ~SStageObj() { ResetObj(); }

    // Puts object in place of the held one, which is deleted; needs T complete.
    void SetObj(T* object)
    {
        if (object == m_object) return;
        ResetObj();
        m_object = object;
        m_delete = [](T* p) { delete p; };
    }
    void ResetObj()
    {
        T* old = m_object;
        m_object = nullptr;
        if (old != nullptr) m_delete(old);
    }
    // Hands the object over to the caller and leaves the holder empty.
    T* ExcludeObj() noexcept
    {
        T* o = m_object;
        m_object = nullptr;
        return o;
    }

    T* Obj() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

private:
    T* m_object = nullptr;
    void (*m_delete)(T*) = nullptr;
};

// The surface parameter of a corner on a NURBS face travels in the offset record's user word.
inline void SetOffsetParamSurfT(NOffsetParam<double>& p, double t)
{
    std::uint64_t w = 0;
    std::memcpy(&w, &t, sizeof w);
    p.user = w;
}
inline double OffsetParamSurfT(const NOffsetParam<double>& p)
{
    double t = 0.0;
    std::memcpy(&t, &p.user, sizeof t);
    return t;
}

// Offset record kinds, kept in the orient field: a distance on a flat face (offset to the
// anticlockwise side) or a surface parameter on a NURBS face.
inline constexpr e_Orient kOffsetKindFlat = ORIENT_ACW;
inline constexpr e_Orient kOffsetKindSurf = ORIENT_NONE;

// One mesh edge with the corners that start it on its two faces.
class SEdg : public SHandleObj {
    SMaster<SEdg> m_self;  // first: it outlives the members

public:
    bool isSelected = false;
    SObject<BaseSegment<double>> segment;  // control points index the source mesh's points
    SSlave<SPol> fwdPol;                   // runs the edge in the segment's direction
    SSlave<SPol> revPol;                   // runs it reversed
    SSlave<SPnt> startPnt;                 // corner of fwdPol at the segment's start
    SSlave<SPnt> endPnt;                   // corner of revPol at the segment's end
    SObject<HndParam> param;               // empty on unselected edges
    SStageObj<ShaEdg> shaEdg;
    SStageObj<RoundEdg> roundEdg;

    // Take ownership of seg and param.
    SEdg(BaseSegment<double>* seg, HndParam* param, bool selected);
    explicit SEdg(BaseSegment<double>* seg);
    SEdg(const SEdg&) = delete;
    SEdg& operator=(const SEdg&) = delete;
    ~SEdg() override;

    bool IsThisSM() const override { return true; }
    const SMaster<SEdg>* ThisSMC() const override { return &m_self; }
    const SSlave<SEdg>* ThisSLC() const override { return &m_self; }
    SMaster<SEdg>* ThisSM() override { return &m_self; }
    SSlave<SEdg>* ThisSL() override { return &m_self; }

    // ---- building ----
    // Breadth-first spread from the surfaces on seg, continuing through NURBS faces only.
    void CreateIncidSPolys(Container<SPol>& spols, DynamicArray<int>& surfToSPol, Polys& polys,
                           const BaseSegment<double>& seg);
    // Links the edge to the corners of the faces of the structure that run seg.
    void IniSPol(Container<SPol>& spols, DynamicArray<int>& surfToSPol, Polys& polys, SSlave<SEdg>& self,
                 const BaseSegment<double>& seg);
    // The edge's segment has the point indices of seg, forwards or reversed.
    bool IsEdgPnt(const BaseSegment<double>& seg) const;

    // ---- corners ----
    bool IsStartSPnt(int pnt) const;
    bool IsEndSPnt(int pnt) const;
    bool IsSPnt(int pnt) const;
    bool IsSPnt(e_End end) const;
    bool IsSpnt(const SPnt* p) const;
    const SPnt* SPntC(int pnt) const;
    SPnt* SPntM(int pnt);
    const SPnt* SPntP(e_End end) const;
    SPnt* SPntMP(e_End end);
    const SPnt* SPntP(const SPnt* p) const;
    SPnt* SPntMP(const SPnt* p);

    // ---- parameters ----
    // The parameter's value (distance or radius); 0 without a parameter.
    double Value() const { return param ? param->value : 0.0; }
    // The rounding parameters of the two corners.
    void InitializeOffsetParams(const ec_RoundMode& mode, double tol);
};

// One corner of a face loop; owns nothing but its offset record.
class SPnt : public SHandleObj {
    SMaster<SPnt> m_self;

public:
    SSlave<SPol> pol;
    IhPntI pntI;  // loop of the face and position in that loop
    SSlave<SEdg> edg;
    int edgEnd = END_NONE;  // e_End of this corner on edg
    SSlave<SPnt> nextAcw;
    SSlave<SPnt> prevAcw;
    double acwAngle = 0.0;
    int loopIndex = -1;  // selected-edge loop, -1 none
    SPointer<NOffsetParam<double>> param;
    SSlave<RoundCorn> roundCorn;

    SPnt(SSlave<SPol>& pol, const IhPntI& pntI);
    SPnt(const SPnt&) = delete;
    SPnt& operator=(const SPnt&) = delete;
    ~SPnt() override;

    bool IsThisSM() const override { return true; }
    const SMaster<SPnt>* ThisSMC() const override { return &m_self; }
    const SSlave<SPnt>* ThisSLC() const override { return &m_self; }
    SMaster<SPnt>* ThisSM() override { return &m_self; }
    SSlave<SPnt>* ThisSL() override { return &m_self; }

    // The segment that starts here (null for an empty slot), its first mesh point (-1 without).
    const BaseSegment<double>* Seg() const;
    int PntI() const;
    // The corner's position is inside its loop's segment list and the slot holds a segment.
    bool IsNSegAlloc() const;
    // The face's surface is flat.
    bool IsFSurf() const;
    // The face's surface (null without a face).
    Surf* SurfP() const;
    // The other corner of the edge, on the other face (null without).
    SPnt* OtherSPntMP() const;

    // ---- ring around the vertex ----
    void AllocSEdgACW();
    static bool Connect(SPnt& a, SPnt& b);
    bool IsSPntInner() const;
    void ExportInnerEdgsAcw(DynamicArray<SEdg*>& out) const;

    // ---- selected-edge loops ----
    SPnt* NextLoopSPntMP();
    SPnt* PrevLoopSPntMP();
    double AngleAcwLoop(const SPnt* target) const;

    // ---- offset parameter ----
    void InitializeOffsetParam(double dist, const double* t, double approx);
    NOffsetParam<double>* GetParamDEFER();
    bool HasParam() const { return param.Obj() != nullptr; }
};

// One face of the structure: a mesh surface with its boundary corners.
class SPol : public SHandleObj {
    SMaster<SPol> m_self;

public:
    Surf* surf = nullptr;                                // not owned
    Container<DynamicArray<int>> loopPntPos;             // per loop: surface edge -> corner position
    Container<Container<SPnt>> loopPnts;                 // per loop: the corners in loop order
    Container<Container<BaseSegment<double>>> loopSegs;  // per loop: the segment starting at each corner
    SStageObj<OPol> opol;

    explicit SPol(Surf* s);
    SPol(const SPol&) = delete;
    SPol& operator=(const SPol&) = delete;
    ~SPol() override;

    bool IsThisSM() const override { return true; }
    const SMaster<SPol>* ThisSMC() const override { return &m_self; }
    const SSlave<SPol>* ThisSLC() const override { return &m_self; }
    SMaster<SPol>* ThisSM() override { return &m_self; }
    SSlave<SPol>* ThisSL() override { return &m_self; }

    void AllocSPolSPnt(SSlave<SPol>& self);
    void AllocAcwAngles();
    bool AllocSpolSEdg(SSlave<SPol>& self, SSlave<SEdg>& edg, SurfEdgI& rec, const BaseSegment<double>& seg);
    SPnt* NextSPnt(const IhPntI& at, bool skipSingular) const;
    SPnt* PrevSPnt(const IhPntI& at, bool skipSingular) const;
    bool CalculatePlane(BRay<double>& plane) const;

    // The corner and the segment at a loop position; null outside.
    SPnt* Pnt(const IhPntI& at) const;
    const BaseSegment<double>* Seg(const IhPntI& at) const;
    bool IsFSurf() const { return surf != nullptr && surf->IsFSurf(); }
};

// The edge-surface mesh of one tool build.
class SMesh {
public:
    Polys& polys;  // the source mesh
    Container<SPol> spols;
    Container<SEdg> sedgs;  // selected edges first, in pick order

    explicit SMesh(Polys& p) : polys(p) {}
    SMesh(const SMesh&) = delete;
    SMesh& operator=(const SMesh&) = delete;
    ~SMesh();

    // Builds faces, corners and edges from the handle parameters; parameters taken over leave null
    // slots in params. usedSurfs gets the surfaces that became faces, ascending.
    void AllocFromEdges(DynamicArray<int>& usedSurfs, Container<HndParam>& params);
    // Rounds the selected edges into out; segs is emptied and receives nothing.
    void Round(Polys& out, const ec_RoundMode& mode, Container<NurbsSegment<double>>& segs, double tol);
    // Offsets the selected edges into their faces, into out.
    void Offset(Polys& out, OffsetMode mode, double approx, double tol);
    // Appends the selected-edge loops and their bounds.
    void CalculateLoops(Container<DynamicArray<SPnt*>>& loops, DynamicArray<e_Bound>& bounds);
    // Step 1 of Offset: loops, then the corners' distances by mode.
    void InitializeOffsetDistances(OffsetMode mode, double approx);

private:
    // The offset polygons' stages over all faces, each for every face before the next: create, cut
    // the shared edges, split them into chunks on out's points, divide the faces.
    void CutFaces(Polys& out, bool offsetting, double tol);
    void DrawFaces(Polys& out);
};
