// Polys: construction, copies and merging, host exchange (Elements::AcquirePolygon), transforms, boxes, flips.

#include "core/mesh/Polys.h"

#include "core/curves/BMaterial.h"
#include "core/curves/Elements.h"
#include "core/curves/LineSegment.h"
#include "core/foundation/SysIO.h"
#include "core/mesh/FetchAhead.h"
#include "core/mesh/geometry_common.h"
#include "core/sort/Compiler.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// A copy of src over pnts; null, counted as a failed allocation, when memory is short.
Pol* CopyPol(Points<double>& pnts, const Pol& src, bool with2D = true)
{
    Pol* p = new (std::nothrow) Pol(pnts, src, with2D);
    if (p == nullptr) NoteAllocFailure();
    return p;
}

}  // namespace

// Declared with the host exchange in the curves layer; the polygon it makes lives here.
Pol* Elements::AcquirePolygon(Points<double>& pnts, int j, DynamicArray<int>& map, PolSlots* slots)
{
    const int* src = elemPnts.Row(j);
    const int count = elemPnts.Count(j);
    if (!src || count < 2) return nullptr;
    // Most faces have a few corners: their chain is gathered on the stack.
    constexpr int kSmall = 16;
    int small[kSmall];
    DynamicArray<int> large;
    if (count > kSmall) {
        large.ReAlloc(count);
        if (large.m_count != count) return nullptr;
    }
    int* chain = count > kSmall ? large.m_array : small;
    // A refused element takes back the points it appended, so that the list stays as it was.
    const int before = pnts.Count(), beforeElem = pnts.elemI.m_count;
    const auto refuse = [&](int read) -> Pol* {
        for (int k = 0; k < read; ++k) {
            const int h = src[k];
            if (map.m_array[h] >= before) map.m_array[h] = -1;
        }
        pnts.pos.m_count = before;
        pnts.elemI.m_count = beforeElem;
        return nullptr;
    };
    for (int k = 0; k < count; ++k) {
        const int h = src[k];
        // A host index outside the point list or the table cannot be read.
        if (h < 0 || h >= inPnts.m_count || h >= map.m_count) return refuse(k);
        int& m = map.m_array[h];
        if (m == -1) {
            const int n = pnts.Count(), ne = pnts.elemI.m_count;
            const int added = pnts.AddPoint(inPnts.m_array[h], h, 1);
            if (pnts.Count() != n + 1 || pnts.elemI.m_count != ne + 1) return refuse(k);
            m = added;
        }
        chain[k] = m;
    }
    // The polygon drops repeated neighbours; a shorter chain than that means its copy ran short.
    int kept = 0;
    for (int k = 0; k < count; ++k) kept += k == 0 || chain[k] != chain[k - 1];
    Pol* p = slots ? slots->Make(pnts, chain, count) : nullptr;
    if (!p) p = new (std::nothrow) Pol(pnts, chain, count);
    if (!p) NoteAllocFailure();
    if (!p || p->chain.m_count != kept) {
        delete p;
        return refuse(count);
    }
    p->SetElemSketchMat(j, SketchColor(j), MatI(j), -1);
    return p;
}

namespace {

void EmptyPoints(Points<double>& p)
{
    p.pos.m_count = 0;
    p.elemI.m_count = 0;
    p.remap.m_count = 0;
}

}  // namespace

// ---- construction, reset and copy --------------------------------------------------------

Polys::Polys(Elements& e) : elem(&e), polTopo(pols, pnts.pos), surfTopo(surfs, pnts) {}

Polys::Polys(Elements& e, bool withPolys, bool withNurbs, bool withInsts) : Polys(e)
{
    if (withPolys || withNurbs || withInsts) AddFromElem(false, withPolys, withNurbs, withInsts);
}

Polys::Polys(const Polys& src, bool newElems, const CSys<double>* cs) : Polys(*src.elem)
{
    Copy(src, newElems);
    if (cs) TransfCStoWORLD(*cs);
}

Polys::~Polys() { Reset(); }

namespace {
// The polygons lie apart on the heap and have often left the cache: each one's head (what its
// deletion reads), then its chain and plane outline, are fetched some steps before it is deleted
// (last first, as Container::Reset deletes).
void FreePols(Container<Pol>& pols)
{
    constexpr int kAhead = 8;
    for (int i = pols.Count() - 1; i >= 0; --i) {
        if (i >= 2 * kAhead) FetchPolObject(pols[i - 2 * kAhead]);
        if (i >= kAhead)
            if (const Pol* ahead = pols[i - kAhead]) {
                KALDO_PREFETCH(ahead->chain.m_array);
                KALDO_PREFETCH(ahead->pol2D.Obj());
            }
        if (i >= kAhead / 2)
            if (const Pol* near = pols[i - kAhead / 2])
                if (const Polygon2D<double>* flat = near->pol2D.Obj()) {
                    KALDO_PREFETCH(flat->m_array);
                    KALDO_PREFETCH(flat->edgBoxes.m_array);
                }
        pols.DeleteLast();
    }
}
}  // namespace

void Polys::Reset()
{
    EmptyPoints(pnts);
    // A mesh cutting its polygons from blocks frees its maps' and lists' large blocks first, so
    // that they are not merged with the polygons' freed room and handed back to the system with
    // it; the polygons of the heap go first (the other order slows the next build of such a mesh).
    if (m_slots.Cutting()) {
        uvMaps.Reset();
        polTopo.Reset();
    }
    FreePols(pols);
    m_slots.Release();
    surfs.Reset();
    insts.Reset();
    uvMaps.Reset();
    polTopo.Reset();
    surfTopo.Reset();
}

void Polys::RecyclePols()
{
    // The ones left over from the last time go; the slots are read in order, the polygons
    // themselves are not touched until they are taken.
    Pol** kept = m_spare.ArrayM();
    for (int i = m_spareNext; i < m_spare.Count(); ++i) {
        delete kept[i];
        kept[i] = nullptr;
    }
    m_spare.ResetMem();
    m_spare.Swap(pols);
    m_spareNext = 0;
    Reset();
}

Pol* Polys::NewPol(const int* chain, int count)
{
    Pol** kept = m_spare.ArrayM();
    while (m_spareNext < m_spare.Count()) {
        Pol* p = kept[m_spareNext];
        kept[m_spareNext++] = nullptr;
        if (!p) continue;
        p->Reuse(pnts, chain, count);
        return p;
    }
    if (m_slots.Room() > 0)
        if (Pol* p = m_slots.Make(pnts, chain, count)) return p;
    Pol* p = new (std::nothrow) Pol(pnts, chain, count);
    if (p == nullptr) NoteAllocFailure();
    return p;
}

void Polys::Copy(const Polys& src, bool newElems, bool with2D)
{
    if (&src == this) {
        if (newElems) ClearElem();
        return;
    }
    EmptyPoints(pnts);
    pnts.AddPnts(src.pnts, newElems);
    pols.Reset();
    // The copies are made in slots, side by side; the room reserved before is kept for later.
    const int room = m_slots.Room();
    m_slots.Reserve(room + src.pols.Count());
    for (int i = 0; i < src.pols.Count(); ++i) {
        if (!src.pols[i]) continue;
        Pol* p = m_slots.Make(pnts, *src.pols[i], with2D);
        if (!p) p = CopyPol(pnts, *src.pols[i], with2D);
        if (p) pols.Move(p, src.pols.Count());
    }
    m_slots.Reserve(std::min(room, m_slots.Room()));
    if (newElems) ClearElemPol();
    uvMaps.Reset();
    for (int j = 0; j < src.uvMaps.Count(); ++j)
        if (const PolysUVMap* m = src.uvMaps.MapAt(j)) uvMaps.Move(m->Clone(), src.uvMaps.Count());
}

// ---- adding polygons ---------------------------------------------------------------------

bool Polys::AddPol(const Pol& pol, int growStep)
{
    if (pol.chain.m_count < 2) return false;
    Pol* p = new (std::nothrow) Pol(pnts, pol);
    if (!p) {
        NoteAllocFailure();
        return false;
    }
    const int before = pols.Count();
    pols.Move(p, growStep);
    return pols.Count() > before;
}

bool Polys::AddPol(const DynamicArray<int>& chain, int growStep)
{
    return AddPol(chain.m_array, chain.m_count, growStep);
}

bool Polys::AddPol(const int* chain, int count, int growStep)
{
    if (!chain || count < 2) return false;
    Pol* p = NewPol(chain, count);
    if (!p || p->chain.m_count == 0) {
        delete p;
        return false;
    }
    const int before = pols.Count();
    pols.Move(p, growStep);
    return pols.Count() > before;
}

bool Polys::AddPol(const VectorArray<V3, double>& pos, const DynamicArray<int>& idx, int growStep)
{
    if (idx.m_count < 2) return false;
    for (int j = 0; j < idx.m_count; ++j)
        if (idx.m_array[j] < 0 || idx.m_array[j] >= pos.m_count) return false;
    DynamicArray<int> chain;
    chain.ReAlloc(idx.m_count);
    if (chain.m_count != idx.m_count) return false;
    const int firstPnt = pnts.pos.m_count, firstHost = pnts.elemI.m_count;
    bool added = true;
    for (int j = 0; j < idx.m_count && added; ++j)
        added = (chain.m_array[j] = pnts.AddPoint(pos.m_array[idx.m_array[j]], -1, idx.m_count)) >= 0;
    if (added && AddPol(chain, growStep)) return true;
    // Short of memory: none of the fresh points stays.
    pnts.pos.m_count = firstPnt;
    pnts.elemI.m_count = firstHost;
    return false;
}

void Polys::AddPolysEqualPntsUV(const Polys& src)
{
    if (&src == this) return;
    for (int i = 0; i < src.pols.Count(); ++i) {
        FetchPolAhead(i, src.pols.Count(), [&](int k) { return src.pols[k]; });
        if (src.pols[i]) pols.Move(CopyPol(pnts, *src.pols[i]), src.pols.Count());
    }
    uvMaps.AddUvPolysExt(src);
}

void Polys::AddPolysEqualPntsUV(const Polys& src, const DynamicArray<int>& list)
{
    if (&src == this) return;
    for (int k = 0; k < list.m_count; ++k) {
        FetchListedAhead(src.pols, list.m_array, k, list.m_count);
        const int i = list.m_array[k];
        if (i >= 0 && i < src.pols.Count() && src.pols[i]) pols.Move(CopyPol(pnts, *src.pols[i]), list.m_count);
    }
    uvMaps.AddUvPolysExt(src, list);
}

namespace {

// Polygon i of src moved to the end of dst (over dst's points); a polygon without corners is copied
// as AddPolysEqualPntsUV would (its attributes then stay behind).
void MovePol(Container<Pol>& dst, Points<double>& pnts, Container<Pol>& src, int i, int step)
{
    Pol* p = src.m_array[i];
    if (p->chain.m_count == 0) {
        dst.Move(CopyPol(pnts, *p), step);
        return;
    }
    src.m_array[i] = nullptr;
    p->pnts = &pnts;
    dst.Move(p, step);
}

}  // namespace

void Polys::MovePolysEqualPntsUV(Polys& src, const DynamicArray<int>& list)
{
    if (&src == this) return;
    for (int k = 1; k < list.m_count; ++k)
        if (list.m_array[k] <= list.m_array[k - 1]) return AddPolysEqualPntsUV(src, list);
    uvMaps.AddUvPolysExt(src, list);
    pols.ReAllocMem(pols.Count() + list.m_count);
    for (int k = 0; k < list.m_count; ++k) {
        const int i = list.m_array[k];
        if (i >= 0 && i < src.pols.Count() && src.pols[i]) MovePol(pols, pnts, src.pols, i, list.m_count);
    }
}

void Polys::AddPolysNurbsUV(const Polys& src, bool withPolys, bool withNurbs, bool withInsts)
{
    if (&src == this) return;
    if (src.pnts.Count() == 0 && src.pols.Count() == 0 && src.surfs.Count() == 0 && src.insts.Count() == 0) return;
    const int n = pnts.Count();
    pnts.AddPnts(src.pnts, false);
    if (pnts.Count() != n + src.pnts.Count()) return;  // short of memory: no polygon over missing points
    if (withPolys) {
        const int before = pols.Count();
        for (int i = 0; i < src.pols.Count(); ++i) {
            if (!src.pols[i]) continue;
            Pol* p = m_slots.Make(pnts, *src.pols[i], true);
            if (!p) p = CopyPol(pnts, *src.pols[i]);
            if (!p) continue;
            if (n != 0) {
                for (int k = 0; k < p->chain.m_count; ++k) p->chain.m_array[k] += n;
                p->pol2D.ResetObj();
            }
            pols.Move(p, src.pols.Count());
        }
        if (uvMaps.Count() > 0 || src.uvMaps.Count() > 0) {
            uvMaps.Unify(src.uvMaps, before);
            uvMaps.AddUvPolysExt(src);
        }
    }
    if (withNurbs) {
        // Shifted rather than given fresh points, so surfaces that shared points in src still do.
        for (int i = 0; i < src.surfs.Count(); ++i) {
            if (!src.surfs[i]) continue;
            Surf* s = src.surfs[i]->Clone(pnts);
            if (!s) continue;
            if (n != 0) s->ArithmeticAddPnt(n);
            surfs.Move(s, src.surfs.Count());
        }
    }
    if (withInsts) {
        for (int i = 0; i < src.insts.Count(); ++i)
            if (src.insts[i]) insts.Move(new (std::nothrow) ShpInst(*src.insts[i]), src.insts.Count());
    }
}

// ---- exchange with the host --------------------------------------------------------------

void Polys::AddFromElem(bool uv, bool withPolys, bool withNurbs, bool withInsts)
{
    const int nPnts = elem->PntCount();
    const int nElems = elem->PolCount();
    DynamicArray<int> table;
    if (nPnts > 0) {
        table.ReAlloc(nPnts);
        if (table.m_count != nPnts) return;
        for (int k = 0; k < nPnts; ++k) table.m_array[k] = -1;
        // Room for every host point up front: the polygons append theirs one at a time.
        pnts.pos.ReAllocMem(pnts.Count() + nPnts);
        pnts.elemI.ReAllocMem(pnts.elemI.m_count + nPnts);
    }
    // The faces are made in slots, side by side; the room reserved before is kept for later.
    const int room = m_slots.Room();
    if (withPolys) m_slots.Reserve(room + nElems);
    for (int j = 0; j < nElems; ++j) {
        if (withPolys && elem->IsFace(j)) {
            if (Pol* p = elem->AcquirePolygon(pnts, j, table, &m_slots)) pols.Move(p, nElems);
        } else if (withNurbs && elem->IsNurbsSurface(j)) {
            if (Surf* s = elem->AcquireSurf(pnts, j, table)) surfs.Move(s, nElems);
        } else if (withInsts && elem->IsShpInst(j)) {
            if (ShpInst* s = elem->acquireShpInst(j)) insts.Move(s, nElems);
        }
    }
    if (withPolys) m_slots.Reserve(std::min(room, m_slots.Room()));
    if (uv) elem->ReadUv(*this);
}

void Polys::ClearElemPol()
{
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i]) pols[i]->elemI = -1;
    for (int i = 0; i < surfs.Count(); ++i)
        if (surfs[i]) surfs[i]->elem = -1;
}

void Polys::ClearElem()
{
    for (int k = 0; k < pnts.elemI.m_count; ++k) pnts.elemI.m_array[k] = -1;
    ClearElemPol();
}

void Polys::SetMaterials(DynamicArray<int>& mats, DynamicArray<int>& groups)
{
    for (int i = 0; i < pols.Count(); ++i) {
        Pol* p = pols[i];
        if (!p || p->elemI == -1) continue;
        // An element the tables do not cover keeps its values.
        if (p->elemI >= 0 && p->elemI < mats.m_count) p->matI = mats.m_array[p->elemI];
        if (p->elemI >= 0 && p->elemI < groups.m_count) p->polGroup = groups.m_array[p->elemI];
        p->elemI = -1;
    }
}

void Polys::RemapMat(Interval1D range, const Container<BMaterial>& mats)
{
    if (mats.Count() == 0) return;
    DynamicArray<int> hostI;
    hostI.ReAlloc(mats.Count());
    if (hostI.m_count != mats.Count()) return;
    for (int i = 0; i < mats.Count(); ++i) {
        const BMaterial* m = mats[i];
        hostI.m_array[i] = m ? elem->AddMatRGB(m->Value(), m->colour, mats.Count()) : -1;
    }
    const int first = range.first < 0 ? 0 : range.first;
    const int end = range.first + range.length < pols.Count() ? range.first + range.length : pols.Count();
    for (int i = first; i < end; ++i) {
        Pol* p = pols[i];
        if (!p || p->matI == -1) continue;
        // An index outside the given list names no material of it and is kept.
        if (p->matI >= 0 && p->matI < hostI.m_count) p->matI = hostI.m_array[p->matI];
    }
}

void Polys::SetSketchColor(int c)
{
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i]) pols[i]->sketchColor = c;
    for (int i = 0; i < surfs.Count(); ++i)
        if (surfs[i]) surfs[i]->sketch = c;
}

void Polys::RemPolys()
{
    for (int i = 0, n = pols.Count(); i < n; ++i) {
        FetchPolAhead(i, n, [&](int k) { return pols[k]; });
        if (pols[i]) elem->Remove(pols[i]->elemI);
    }
}

void Polys::RemPolys(DynamicArray<int>& list)
{
    for (int k = 0; k < list.m_count; ++k) {
        FetchListedAhead(pols, list.m_array, k, list.m_count);
        const int i = list.m_array[k];
        if (i >= 0 && i < pols.Count() && pols[i]) elem->Remove(pols[i]->elemI);
    }
}

void Polys::RemNurbs()
{
    for (int i = 0; i < surfs.Count(); ++i)
        if (surfs[i]) elem->Remove(surfs[i]->elem);
}

void Polys::RemNurbs(DynamicArray<int>& list)
{
    for (int k = 0; k < list.m_count; ++k) {
        const int i = list.m_array[k];
        if (i >= 0 && i < surfs.Count() && surfs[i]) elem->Remove(surfs[i]->elem);
    }
}

void Polys::RemInst()
{
    for (int i = 0; i < insts.Count(); ++i)
        if (insts[i]) elem->Remove(insts[i]->elemI);
}

void Polys::WriteInsts()
{
    for (int i = 0; i < insts.Count(); ++i)
        if (insts[i]) elem->WriteShpInst(*insts[i]);
}

void Polys::selPolys(int select)
{
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i]) elem->SetElemSelection(pols[i]->elemI, select);
}

void Polys::ExportSelSurfI(DynamicArray<int>& out) const
{
    for (int i = 0; i < surfs.Count(); ++i)
        if (surfs[i] && elem->IsElemSel(surfs[i]->elem)) out.Add(i, surfs.Count());
}

// ---- transforms --------------------------------------------------------------------------

void Polys::RefreshPolBox(Pol& p) const
{
    if (p.chain.m_count == 0) return;
    for (int k = 0; k < p.chain.m_count; ++k)
        if (p.chain.m_array[k] < 0 || p.chain.m_array[k] >= pnts.Count()) return;
    p.box.Set(pnts.pos, p.chain);
    p.bubble.SetBoxPersp(p.box);
}

void Polys::TransfPnts(const CSys<double>& cs, bool toWorld)
{
    Reset2D();
    if (toWorld) cs.CalcPntsCsToWorld(pnts.pos);
    else cs.CalcPntsWorldToCs(pnts.pos);
}

void Polys::TransfCStoWORLD(const CSys<double>& cs)
{
    TransfPnts(cs, true);
    RefreshBB();
}

void Polys::TransfWORLDtoCS(const CSys<double>& cs)
{
    TransfPnts(cs, false);
    RefreshBB();
}

void Polys::TransfAuto(const CSys<double>& cs)
{
    TransfPnts(cs, true);
    for (int i = 0; i < insts.Count(); ++i)
        if (insts[i]) cs.CalcCSysCsToWorld(insts[i]->cs);
    RefreshBB();
    for (int i = 0; i < surfs.Count(); ++i)
        if (surfs[i]) surfs[i]->RefreshPwBox();
}

void Polys::TransfRightCStoPlatfCS(const CSys<double>& cs)
{
    TransfPnts(cs, true);
    for (int i = 0; i < insts.Count(); ++i)
        if (insts[i]) insts[i]->TransfCStoWorld(CSys<double>(cs));
    SysIO* io = sys.ObjDefer();
    const SysIO::e_HostBuild build = io ? io->HostBuild() : SysIO::HostBuild_LightWave;
    // Angle answers -1 for a zero vector, so a zero axis or cross product never flips.
    const V3 v = build == SysIO::HostBuild_LightWave ? cs.J.Cross(cs.I) : cs.I.Cross(cs.J);
    if (cs.K.Angle(v) > 1.5707963267948966) FlipPolysUV();
    RefreshBB();
    for (int i = 0; i < surfs.Count(); ++i)
        if (surfs[i]) surfs[i]->RefreshPwBox();
}

void Polys::FreezeToCS(const CSys<double>& cs, double tol)
{
    const double k2 = cs.K.Length2();
    if (!(k2 > 0)) return;
    for (int k = 0; k < pnts.pos.m_count; ++k) {
        V3& p = pnts.pos.m_array[k];
        const double d = (p - cs.origin).Dot(cs.K) / k2;
        if (std::fabs(d) < tol) p -= cs.K * d;
    }
}

void Polys::Move(const V3& v)
{
    for (int k = 0; k < pnts.pos.m_count; ++k) pnts.pos.m_array[k] += v;
    for (int k = 0; k < pnts.elemI.m_count; ++k) pnts.elemI.m_array[k] = -1;
    for (int i = 0; i < pols.Count(); ++i) {
        Pol* p = pols[i];
        if (!p) continue;
        p->box.min += v;
        p->box.max += v;
        p->bubble.center += v;
    }
}

void Polys::Mirror(const CSys<double>& cs, const V3& a, const V3& b)
{
    cs.MirrorPnts(pnts.pos, a, b);
    Reset2D();
    Flip();
    RefreshBB();
}

// ---- boxes -------------------------------------------------------------------------------

void Polys::CalcBox(Box& box) const
{
    box.set = true;
    box.SetInverted();
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i]) box.AddBox(pols[i]->box);
    for (int i = 0; i < surfs.Count(); ++i)
        if (surfs[i]) box.AddBox(surfs[i]->Box());
    for (int i = 0; i < insts.Count(); ++i)
        if (insts[i]) box.AddBox(insts[i]->boxWorld);
}

void Polys::CalcBoxPrecise(Box& box) const
{
    box.set = true;
    box.SetInverted();
    for (int k = 0; k < pnts.pos.m_count; ++k) box.AddPnt(pnts.pos.m_array[k]);
    for (int i = 0; i < insts.Count(); ++i)
        if (insts[i]) box.AddBox(insts[i]->boxWorld);
}

void Polys::CalcBoxCS(Box& box, const CSys<double>& cs) const
{
    box.set = true;
    box.SetInverted();
    V3 l;
    for (int i = 0; i < pols.Count(); ++i) {
        const Pol* p = pols[i];
        if (!p) continue;
        for (int k = 0; k < p->chain.m_count; ++k) {
            const int j = p->chain.m_array[k];
            if (j < 0 || j >= pnts.Count()) continue;
            cs.CalcPntWorldToCs(l, pnts.pos.m_array[j]);
            box.AddPnt(l);
        }
    }
    for (int i = 0; i < insts.Count(); ++i) {
        if (!insts[i]) continue;
        cs.CalcPntWorldToCs(l, insts[i]->boxWorld.min);
        box.AddPnt(l);
        cs.CalcPntWorldToCs(l, insts[i]->boxWorld.max);
        box.AddPnt(l);
    }
}

void Polys::RefreshBB()
{
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i]) RefreshPolBox(*pols[i]);
}

// ---- projections, surface edges, indices -------------------------------------------------

void Polys::Alloc2d()
{
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i]) pols[i]->Alloc2d();
}

void Polys::AllocMissing2D()
{
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i] && !pols[i]->pol2D) pols[i]->Alloc2d();
}

int Polys::Reset2D()
{
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i]) pols[i]->pol2D.ResetObj();
    return pols.Count();
}

void Polys::ReAllocEdgSeg()
{
    for (int i = 0; i < surfs.Count(); ++i)
        if (surfs[i]) surfs[i]->ReAllocEdgSeg();
}

void Polys::RemapPnt(const Points<double>& src)
{
    if (&src == &pnts) return;
    DynamicArray<int> map;
    FitRemapTable(map, src.Count());
    if (map.m_count < src.Count()) return;
    for (int i = 0; i < pols.Count(); ++i) {
        Pol* p = pols[i];
        if (!p) continue;
        for (int k = 0; k < p->chain.m_count; ++k) {
            const int j = p->chain.m_array[k];
            if (j >= 0 && j < src.Count()) pnts.RemapPnt(p->chain.m_array[k], map, src, p->chain.m_count);
        }
        p->pol2D.ResetObj();
    }
    for (int i = 0; i < surfs.Count(); ++i)
        if (surfs[i]) surfs[i]->RemapPnt(map, src);
}

bool Polys::ShrinkPolNull()
{
    const int before = pols.Count();
    ShrinkContNull(pols.m_array, pols.m_count);
    if (pols.Count() == before) return false;
    uvMaps.ShrinkNullPolys();
    return true;
}

BaseSegment<double>* Polys::ClonePickEdgSeg(const GeomPick<double>& pick) const
{
    const bool reverse = pick.EdgPntI() != 0 && pick.EdgPntI() != -1;
    BaseSegment<double>* seg = nullptr;
    if (pick.IsPolPick()) {
        const int i = pick.ItemI(), k = pick.EdgI();
        if (i < 0 || i >= pols.Count() || !pols[i] || k == -1) return nullptr;
        const Pol& p = *pols[i];
        const int n = p.chain.m_count;
        if (k < 0 || k >= n) return nullptr;
        const int a = p.chain.m_array[k], b = p.chain.m_array[(k + 1) % n];
        if (a < 0 || a >= pnts.Count() || b < 0 || b >= pnts.Count()) return nullptr;
        seg = new (std::nothrow) LineSegment<double>(pnts.pos, a, b);
    } else if (pick.IsSurfPick() && pick.IsSurfEdgI()) {
        const int i = pick.ItemI(), ih = pick.Ih(), e = pick.EdgI();
        if (i < 0 || i >= surfs.Count() || !surfs[i]) return nullptr;
        const Surf& s = *surfs[i];
        if (ih < 0 || ih >= s.IhCount() || e < 0 || e >= s.EdgCount(ih)) return nullptr;
        const BaseSegment<double>* src = s[ih][e];
        if (!src) return nullptr;
        seg = src->Clone();
    }
    if (seg && reverse) seg->Reverse();
    return seg;
}

// ---- orientation -------------------------------------------------------------------------

bool Polys::IsTopoCurrent() const { return pnts.Count() > 0 && polTopo.pntPolI.Count() == pnts.Count(); }

bool Polys::IsSurfTopoCurrent(bool withEdges) const
{
    return surfTopo.pntSurfI.Count() == pnts.Count() && (!withEdges || surfTopo.pntEdgI.Count() == pnts.Count());
}

void Polys::FlipPolysUV()
{
    if (IsTopoCurrent()) polTopo.Reset();
    for (int i = 0; i < pols.Count(); ++i) {
        Pol* p = pols[i];
        if (!p) continue;
        FlipPolNorm(p->chain);
        p->pol2D.ResetObj();
    }
    for (int j = 0; j < uvMaps.Count(); ++j)
        if (PolysUVMap* m = uvMaps.MapAt(j)) m->FlipPolygons();
}

void Polys::FlipPolysUV(const DynamicArray<int>& list)
{
    for (int k = 0; k < list.m_count; ++k) {
        FetchListedAhead(pols, list.m_array, k, list.m_count);
        FlipPolygonUV(list.m_array[k]);
    }
}

void Polys::FlipPolygonUV(int p)
{
    if (p < 0 || p >= pols.Count() || !pols[p]) return;
    const bool topo = IsTopoCurrent();
    if (topo) polTopo.RemovePol(p);
    FlipPolNorm(pols[p]->chain);
    pols[p]->pol2D.ResetObj();
    if (topo) polTopo.AddPolPntPolI(p);
    uvMaps.FlipPolygonUV(p);
}

void Polys::Flip()
{
    FlipPolysUV();
    for (int i = 0; i < surfs.Count(); ++i)
        if (surfs[i]) surfs[i]->FlipSurf();
}

// ---- analysis ----------------------------------------------------------------------------

bool Polys::IsPolEdgOpen(int p, int e, bool withSurf) const
{
    KALDO_ASSERT(IsTopoCurrent(), "IsPolEdgOpen needs current topology tables");
    KALDO_ASSERT(!withSurf || IsSurfTopoCurrent(false), "IsPolEdgOpen with surfaces needs current surface topology");
    if (p < 0 || p >= pols.Count() || !pols[p]) return false;
    const Pol& pol = *pols[p];
    const int n = pol.chain.m_count;
    if (n < 1 || e < 0 || e >= n) return false;
    const int a = pol.chain.m_array[e], b = pol.chain.m_array[(e + 1) % n];
    DynamicArray<PolEdgPntI> found;
    polTopo.TwoPntIncidPolys(a, b, found, true);
    if (found.m_count != 1) return false;
    if (!withSurf || a < 0 || a >= pnts.Count() || b < 0 || b >= pnts.Count()) return true;
    DynamicArray<SurfEdgI> edges;
    surfTopo.EdgPntIncidNurbs(edges, LineSegment<double>(pnts.pos, a, b));
    return edges.m_count == 0;
}

namespace {

// The sides' count of the closed-volume test over chains laid out flat (total entries), polygon p's
// corners(p) of them from flat[at(p)]: 1 closed, 0 open, -1 when the lists are not as the test needs.
template <class At, class Corners>
int CountSides(const int* flat, int64_t total, int n, const PntPolLists& lists, At&& at, Corners&& corners)
{
    const int np = lists.Count();
    int64_t entries = 0;
    bool closed = true;
    DynamicArray<int> beside;
    for (int a = 0; a < np; ++a) {
        const DynamicArray<PolPntI>& l = *lists[a];
        entries += l.m_count;
        beside.m_count = 0;
        if (beside.m_capacity < 2 * l.m_count && (beside.ReAllocMem(2 * l.m_count), beside.m_capacity < 2 * l.m_count))
            return -1;  // short of memory for the sides' count
        for (int k = 0; k < l.m_count; ++k) {
            const PolPntI e = l.m_array[k];
            if (e.pol < 0 || e.pol >= n) return -1;
            if (k > 0) {
                const PolPntI b = l.m_array[k - 1];
                if (e.pol < b.pol || (e.pol == b.pol && e.pos <= b.pos)) return -1;
            }
            const int s = at(e.pol), c = corners(e.pol);
            if (e.pos < 0 || e.pos >= c || flat[s + e.pos] != a) return -1;
            const int next = flat[s + (e.pos + 1 < c ? e.pos + 1 : 0)];
            const int prev = flat[s + (e.pos > 0 ? e.pos - 1 : c - 1)];
            if (next > a) beside.m_array[beside.m_count++] = next;
            if (prev > a) beside.m_array[beside.m_count++] = prev;
        }
        if (!closed || beside.m_count == 0) continue;
        if (beside.m_count > 1) SortArray<int>(beside.m_array, 0, beside.m_count - 1);
        for (int i = 0; i < beside.m_count && closed;) {
            int j = i + 1;
            while (j < beside.m_count && beside.m_array[j] == beside.m_array[i]) ++j;
            closed = j - i != 1;
            i = j;
        }
    }
    if (entries != total) return -1;
    return closed ? 1 : 0;
}

// The closed-volume test when the incidence lists hold exactly the present polygons' corners: every
// chain of three or more distinct points in range, with the corner count in use, every list
// ascending and each entry naming its point's place in a present chain, as many entries as
// corners. A side then has as many polygons on it as its lower point's corners have the other
// point beside them, and the volume is closed when no such count is 1. 1 closed, 0 open, -1 when
// the lists are not so (or memory is short) and the search decides.
int ClosedBySides(const Container<Pol>& pols, const PntPolLists& lists, const DynamicArray<int>* given)
{
    const int n = pols.Count(), np = lists.Count();
    DynamicArray<int> starts, flat;
    starts.ReAlloc(n + 1);
    if (starts.m_count != n + 1) return -1;
    constexpr int kLong = 16;  // longer chains are left to the search
    // The chains copied in one pass over the polygons, which lie apart on the heap: the room
    // grows as they come, from four corners a polygon.
    int at = 0;
    for (int p = 0; p < n; ++p) {
        FetchPolAhead<16>(p, n, [&](int i) { return pols[i]; });
        starts.m_array[p] = at;
        const Pol* pol = pols[p];
        if (!pol) continue;
        const int c = pol->chain.m_count;
        const int* e = pol->chain.m_array;
        if (c == 0) continue;
        if (c < 3 || c > kLong || (given && p < given->m_count && given->m_array[p] != c)) return -1;
        if (at > INT32_MAX - c) return -1;
        if (at + c > flat.m_capacity) {
            const int64_t room = std::max({int64_t(at) + c, 4 * int64_t(n), 2 * int64_t(flat.m_capacity)});
            flat.ReAllocMem(int(std::min<int64_t>(room, INT32_MAX)));
            if (at + c > flat.m_capacity) return -1;
        }
        for (int i = 0; i < c; ++i) {
            if (e[i] < 0 || e[i] >= np) return -1;
            for (int j = 0; j < i; ++j)
                if (e[j] == e[i]) return -1;
            flat.m_array[at + i] = e[i];
        }
        at += c;
    }
    starts.m_array[n] = at;
    return CountSides(
        flat.m_array, at, n, lists, [&](int p) { return starts.m_array[p]; },
        [&](int p) { return starts.m_array[p + 1] - starts.m_array[p]; });
}

// ClosedBySides over tris, the chains of a mesh whose polygons are all present triangles, three
// entries each in polygon order.
int ClosedTrianglesBySides(const DynamicArray<int>& tris, int n, const PntPolLists& lists,
                           const DynamicArray<int>* given)
{
    const int np = lists.Count();
    if (int64_t(tris.m_count) != 3 * int64_t(n)) return -1;
    for (int p = 0; p < n; ++p) {
        const int* e = tris.m_array + 3 * p;
        if (given && p < given->m_count && given->m_array[p] != 3) return -1;
        for (int i = 0; i < 3; ++i)
            if (e[i] < 0 || e[i] >= np) return -1;
        if (e[0] == e[1] || e[0] == e[2] || e[1] == e[2]) return -1;
    }
    return CountSides(
        tris.m_array, tris.m_count, n, lists, [](int p) { return 3 * p; }, [](int) { return 3; });
}

}  // namespace

bool Polys::IsPolVolumeObj() const
{
    int first = 0;
    while (first < pols.Count() && !pols[first]) ++first;
    if (first == pols.Count()) return true;
    if (!IsTopoCurrent()) return false;  // tables that memory could not hold tell no closed edge
    if (const int bySides = ClosedBySides(pols, polTopo.pntPolI, polTopo.CornerCounts()); bySides >= 0)
        return bySides == 1;
    // The search reads the neighbours' corner counts side by side instead of through each polygon.
    const DynamicArray<int>* given = polTopo.CornerCounts();
    DynamicArray<int> corners;
    if (given == nullptr) {
        corners.ReAlloc(pols.Count());
        if (corners.m_count == pols.Count()) {
            for (int p = 0; p < pols.Count(); ++p) corners.m_array[p] = pols[p] ? pols[p]->chain.m_count : 0;
            polTopo.UseCornerCounts(&corners);
        }
    }
    // An edge is open when the toggled search leaves one polygon on it (IsPolEdgOpen).
    DynamicArray<PolEdgPntI> found;
    bool closed = true;
    for (int p = first; p < pols.Count() && closed; ++p) {
        const Pol* pol = pols[p];
        if (!pol) continue;
        const int n = pol->chain.m_count;
        for (int e = 0; e < n && closed; ++e) {
            found.m_count = 0;
            polTopo.TwoPntIncidPolys(pol->chain.m_array[e], pol->chain.m_array[(e + 1) % n], found, true);
            closed = found.m_count != 1;
        }
    }
    polTopo.UseCornerCounts(given);
    return closed;
}

bool Polys::IsTriangleVolumeObj(const DynamicArray<int>& tris) const
{
    const int n = pols.Count();
    if (n == 0 || int64_t(tris.m_count) != 3 * int64_t(n)) return IsPolVolumeObj();
    if (!IsTopoCurrent()) return false;
    if (const int bySides = ClosedTrianglesBySides(tris, n, polTopo.pntPolI, polTopo.CornerCounts()); bySides >= 0)
        return bySides == 1;
    return IsPolVolumeObj();
}

bool Polys::IsPolEdg(int a, int b) const
{
    if (a < 0 || b < 0 || a >= polTopo.pntPolI.Count() || b >= polTopo.pntPolI.Count()) return false;
    DynamicArray<PolEdgPntI> found;
    polTopo.TwoPntIncidPolys(a, b, found, false);
    return found.m_count > 0;
}

bool Polys::IsSurfEdgOpen(int s, int ih, int e, bool withPolys) const
{
    return surfTopo.IsSurfEdgOpen(s, ih, e, withPolys, [this](int a, int b) { return IsPolEdg(a, b); });
}

bool Polys::IsSurfEdgOpen(const GeomPick<double>& pick, bool withPolys) const
{
    return surfTopo.IsSurfEdgOpen(pick, withPolys, [this](int a, int b) { return IsPolEdg(a, b); });
}

template class UVMap<Polys, Pol, double>;
template class UVMaps<PolysUVMap, Polys, Pol>;
