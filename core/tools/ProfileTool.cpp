// The profile tool, its zones and picks: edge chains, vertex values and handles, the rail export.
#include "core/tools/ProfileTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/Curs.h"
#include "core/curves/NurbsSegment.h"
#include "core/foundation/ArrayFunction.h"
#include "core/gx/viewport/Viewport.h"
#include "core/scene/GObj.h"
#include "core/scene/PntPick.h"
#include "core/scene/ValType.h"
#include "core/sort/Compiler.h"
#include "core/sort/Sort.h"

#include <algorithm>
#include <new>
#include <type_traits>
#include <typeinfo>

namespace {

using V3 = Vec3<double>;
using Seg = BaseSegment<double>;

// The value-type cell's "Type"; -1 without a ValType.
int TypeOf(const Tag* valueType)
{
    const ValType* t = valueType ? dynamic_cast<const ValType*>(valueType->Value()) : nullptr;
    return t ? t->Type() : -1;
}

// The vertex's own "Radius" and "Angle" cells are taken without the class search.
DblCell* DblOf(const HCell& c, int position)
{
    const Tag* t = c.TagValueAt(position);
    Cell* v = t ? t->Value() : nullptr;
    if (v && (typeid(*v) == typeid(DistCell) || typeid(*v) == typeid(DblCell))) return static_cast<DblCell*>(v);
    return dynamic_cast<DblCell*>(v);
}

// The vertex as a ProfileHPick, null when it is none; the zone's own vertices skip the search.
template <class V>
auto AsProfile(V* v) -> std::conditional_t<std::is_const_v<V>, const ProfileHPick*, ProfileHPick*>
{
    using R = std::conditional_t<std::is_const_v<V>, const ProfileHPick*, ProfileHPick*>;
    if (v && typeid(*v) == typeid(ProfileHPick)) return static_cast<R>(v);
    return dynamic_cast<R>(v);
}

bool IsLiveSurfPnt(const PosHPick* p) { return p && p->Pick() && p->Pick()->IsPntSurfPick(); }

// A chain's entries, their vertex links' blocks and their vertices lie apart on the heap: a pass
// over a long chain fetches each in stages ahead of the entry it reads, every stage reading only
// what an earlier one brought in.
KALDO_ALWAYS_INLINE void FetchChainAhead(const Container<ChainHPick>& chain, int i)
{
    constexpr int kAhead = 8;
    const int n = chain.Count();
    if (i + 3 * kAhead < n)
        if (const ChainHPick* e = chain[i + 3 * kAhead]) {
            KALDO_PREFETCH(e);
            KALDO_PREFETCH(&e->m_prev);
            KALDO_PREFETCH(&e->m_next);
        }
    if (i + 2 * kAhead < n)
        if (const ChainHPick* e = chain[i + 2 * kAhead]) {
            KALDO_PREFETCH(e->m_prev.Shared());
            KALDO_PREFETCH(e->m_next.Shared());
        }
    if (i + kAhead < n)
        if (const ChainHPick* e = chain[i + kAhead]) {
            KALDO_PREFETCH(e->m_prev.Obj());
            KALDO_PREFETCH(e->m_next.Obj());
        }
}

// Appends p to the list; false (p deleted) when the list could not grow.
bool AppendVertex(Container<PosHPick>& vertices, PosHPick* p) { return p && vertices.Move(p, ChainHPick::kGrow); }

// The entry's segment resolved again from its pick in o (null without either).
void RefreshSeg(ChainHPick& e, const GObj* o) { e.m_seg = o && e.Pick() ? o->PickSeg(*e.Pick()) : nullptr; }

// The next spare segment refilled as a clone of seg, when both are plain NURBS segments (their
// whole state is what Copy writes, once the box and bubble are unset); null otherwise, the spare
// kept. The one refilled leaves spare.
Seg* SpareCopy(const Seg& seg, Container<Seg>* spare, int& next)
{
    using N = NurbsSegment<double>;
    if (!spare || next >= spare->Count() || typeid(seg) != typeid(N)) return nullptr;
    Seg* s = (*spare)[next];
    if (!s || typeid(*s) != typeid(N)) return nullptr;
    spare->ArrayM()[next++] = nullptr;
    N& c = static_cast<N&>(*s);
    const AllocFailWatch watch;
    c.box = BBox<double, false>();
    c.bubble = BBubble<double>();
    c.Copy(seg, false);
    if (watch.Failed()) {
        delete s;
        return nullptr;
    }
    return s;
}

// A clone of the entry's segment in chain direction, a curve segment's without its point
// references (a spare one refilled where it can be); null without a pick or segment, or when the
// segment's start is neither vertex.
Seg* EntrySeg(const ChainHPick& e, Container<Seg>* spare = nullptr, int* taken = nullptr)
{
    const GeomPick<double>* pick = e.Pick();
    if (!pick || !e.m_seg || e.m_seg->Count() < 1) return nullptr;
    // The segment's start as CalcEndPick would make it, held on the stack.
    V3 pos;
    e.m_seg->CalcCP(pos, 0);
    const int index = const_cast<Seg&>(*e.m_seg)[0];
    const PntCurPick<double> onCurve(index);
    const PntSurfPick<double> onSurf(index);
    const GeomPick<double>& start = pick->IsCurPick() ? static_cast<const GeomPick<double>&>(onCurve) : onSurf;
    const PosHPick* prev = e.m_prev.Obj();
    const PosHPick* next = e.m_next.Obj();
    bool reversed = false;
    if (prev && prev->IsAt(start, pos)) reversed = false;
    else if (next && next->IsAt(start, pos)) reversed = true;
    else return nullptr;
    Seg* c = taken ? SpareCopy(*e.m_seg, spare, *taken) : nullptr;
    if (!c) c = e.m_seg->Clone();
    if (!c) return nullptr;
    if (reversed) c->Reverse();
    if (pick->IsCurPick()) c->ClearPnt();
    return c;
}

}  // namespace

// ---- ChainHPick ----

ChainHPick::ChainHPick(const GeomPick<double>& pick, const BaseSegment<double>* seg) : HPick(pick), m_seg(seg) {}

PosHPick* ChainHPick::CalcEndPick(const PosHPick& tmpl, const BaseSegment<double>& seg,
                                  const GeomPick<double>& edgePick, bool end)
{
    const int n = seg.Count();
    if (n < 1) return nullptr;
    const int k = end ? n - 1 : 0;
    V3 pos;
    seg.CalcCP(pos, k);
    const int index = const_cast<BaseSegment<double>&>(seg)[k];
    if (edgePick.IsCurPick()) return tmpl.CloneRef(PntCurPick<double>(index), pos);
    return tmpl.CloneRef(PntSurfPick<double>(index), pos);
}

bool ChainHPick::IsClosed(const Container<ChainHPick>& chain)
{
    const int n = chain.Count();
    if (n == 0 || !chain[0] || !chain[n - 1]) return false;
    const PosHPick* head = chain[0]->m_prev.Obj();
    const PosHPick* tail = chain[n - 1]->m_next.Obj();
    return head && tail && *head == *tail;
}

bool ChainHPick::IsChainValid(const Container<ChainHPick>& chain)
{
    const int n = chain.Count();
    for (int i = 0; i < n; ++i) {
        const ChainHPick* e = chain[i];
        if (!e || !e->Pick() || !e->m_prev.Obj() || !e->m_next.Obj()) return false;
        if (i + 1 == n) break;
        const ChainHPick* f = chain[i + 1];
        if (!f || !f->m_prev.Obj() || !(*e->m_next.Obj() == *f->m_prev.Obj())) return false;
        if (IsLiveSurfPnt(e->m_next.Obj()) && e->m_next.Obj() != f->m_prev.Obj()) return false;
    }
    return true;
}

void ChainHPick::Reverse(Container<ChainHPick>& chain)
{
    const int n = chain.Count();
    ChainHPick** a = chain.ArrayM();
    for (int i = 0; i < n / 2; ++i) {
        ChainHPick* t = a[i];
        a[i] = a[n - 1 - i];
        a[n - 1 - i] = t;
    }
    for (int i = 0; i < n; ++i)
        if (a[i]) a[i]->m_prev.SwapWith(a[i]->m_next);
}

int ChainHPick::AddEdgPickToChain(Container<ChainHPick>& chain, Container<PosHPick>& vertices, const PosHPick& tmpl,
                                  const BaseSegment<double>* seg, const GeomPick<double>& edgePick)
{
    if (!seg) return -1;
    // The two ends of the new edge as plain probes: only the vertices kept are made by the
    // template, so a refused edge leaves no vertex (nor handle) behind.
    const PosHPick plain;
    SObject<PosHPick> s(CalcEndPick(plain, *seg, edgePick, false));
    SObject<PosHPick> t(CalcEndPick(plain, *seg, edgePick, true));
    if (!s.Obj() || !t.Obj()) return -1;
    SObject<ChainHPick> entry(new (std::nothrow) ChainHPick(edgePick, seg));
    if (!entry.Obj() || !entry.Obj()->Pick()) return -1;
    // A vertex of the template's class at the probe p, appended to the vertices; null when it
    // could not be made or kept.
    auto keep = [&](const PosHPick& p) -> PosHPick* {
        PosHPick* v = tmpl.CloneRef(*p.Pick(), p.m_pos);
        return AppendVertex(vertices, v) ? v : nullptr;
    };
    if (chain.Count() == 0) {
        PosHPick* start = keep(*s.Obj());
        PosHPick* end = start ? keep(*t.Obj()) : nullptr;
        if (!end) return -1;
        entry.Obj()->m_prev = start;
        entry.Obj()->m_next = end;
        return chain.Move(entry.ExcludeObj(), kGrow) ? 0 : -1;
    }
    if (IsClosed(chain) || seg->IsClosed()) return -1;
    const int n = chain.Count();
    const PosHPick* head = chain[0] ? chain[0]->m_prev.Obj() : nullptr;
    const PosHPick* tail = chain[n - 1] ? chain[n - 1]->m_next.Obj() : nullptr;
    if (!head || !tail) return -1;
    bool swap = false;
    if (*s.Obj() == *head) {
        Reverse(chain);
    } else if (*s.Obj() == *tail) {
    } else if (*t.Obj() == *head) {
        Reverse(chain);
        swap = true;
    } else if (*t.Obj() == *tail) {
        swap = true;
    } else {
        return -1;
    }
    const PosHPick& sp = swap ? *t.Obj() : *s.Obj();
    const PosHPick& tp = swap ? *s.Obj() : *t.Obj();
    PosHPick* headV = chain[0]->m_prev.Obj();
    PosHPick* tailV = chain[n - 1]->m_next.Obj();
    // 5. Surface edges share the joint; a curve segment gets its own start.
    PosHPick* prev = IsLiveSurfPnt(tailV) ? tailV : keep(sp);
    if (!prev) return -1;
    // 6. Closing on a surface vertex reuses the head.
    PosHPick* next = headV && tp == *headV && IsLiveSurfPnt(headV) ? headV : keep(tp);
    if (!next) return -1;
    // 4. The new far end continues the tail's values.
    if (next != headV) next->CopyTagValues(*tailV);
    entry.Obj()->m_prev = prev;
    entry.Obj()->m_next = next;
    if (!chain.Move(entry.ExcludeObj(), kGrow)) return -1;
    KALDO_ASSERT(IsChainValid(chain), "an edge chain runs head to tail");
    return chain.Count() - 1;
}

bool ChainHPick::ExportRailNSeg(Container<BaseSegment<double>>& out, const Container<ChainHPick>& chain)
{
    for (int i = 0; i < chain.Count(); ++i) {
        FetchChainAhead(chain, i);
        const ChainHPick* e = chain[i];
        // One step for the whole chain.
        if (Seg* c = e ? EntrySeg(*e) : nullptr) out.Move(c, chain.Count());
    }
    return out.Count() > 0;
}

void ChainHPick::RefreshSegs(Container<ChainHPick>& chain, const GObj* o)
{
    for (int i = 0; i < chain.Count(); ++i) {
        if (i + 8 < chain.Count()) KALDO_PREFETCH(chain[i + 8]);
        if (ChainHPick* e = chain[i]) RefreshSeg(*e, o);
    }
}

bool ChainHPick::ExportPicks(const Container<ChainHPick>& chain, Container<GeomPick<double>>& out)
{
    for (int i = 0; i < chain.Count(); ++i) {
        const GeomPick<double>* p = chain[i] ? chain[i]->Pick() : nullptr;
        if (GeomPick<double>* c = p ? p->Clone() : nullptr) out.Move(c, chain.Count());
    }
    return true;
}

int ChainHPick::PickedI(const Container<ChainHPick>& chain, const GObj* o, const GeomPick<double>& pick)
{
    for (int i = 0; o && i < chain.Count(); ++i) {
        const GeomPick<double>* p = chain[i] ? chain[i]->Pick() : nullptr;
        if (p && o->IsEqualPickEdg(*p, pick)) return i;
    }
    return -1;
}

void ChainHPick::Draw(const Container<ChainHPick>& chain, const GObj* o, Viewport& vp, bool enabled)
{
    const e_Brush brush = enabled ? BRUSH_GREEN : BRUSH_DARK_GREEN;
    for (int i = 0; o && i < chain.Count(); ++i)
        if (const GeomPick<double>* p = chain[i] ? chain[i]->Pick() : nullptr) vp.DRAW_PICKSEG(*o, *p, brush);
}

// ---- ProfileHPick ----

const s_TagDecl ProfileHPick::kTags[] = {
    ValueTag<DistCell, DblArg(0.0)>("Radius"),
    ValueTag<DblCell, DblArg(0.0)>("Angle"),
};

ProfileHPick::ProfileHPick(Zone& zone, Tag& valueTag) : m_zone(&zone) { m_valueTag = &valueTag; }

ProfileHPick::ProfileHPick(Zone& zone, const GeomPick<double>& pick, const Vec3<double>& position, Tag& valueTag)
    : ProfileHPick(zone, valueTag)
{
    m_pick.SetObj(pick.Clone());
    m_pos = position;
    const int type = TypeOf(&valueTag);
    Tag* value = type == ValType::kDistance ? TagValueAt(kRadius)
                 : type == ValType::kAngle  ? TagValueAt(kAngle)
                                            : nullptr;
    if (!value) return;
    V3 at = position;
    if (const GObj* o = zone.GObjC())
        if (const V3* p = o->PickPntPos(pick)) at = *p;
    Hnd* h = new (std::nothrow) Hnd(at, *value, valueTag);
    if (!h) return;
    m_hnd.SetObj(h);
    // The pick owns the handle; the zone's and the tool's lists hold slaves.
    SSlave<Hnd>* inZone = new (std::nothrow) SSlave<Hnd>();
    if (inZone) {
        *inZone = static_cast<const Hnd*>(h);
        zone.m_hnds.Move(inZone, 4);
    }
    if (EditTool* tool = zone.m_tool) {
        SSlave<Hnd>* inTool = new (std::nothrow) SSlave<Hnd>();
        if (inTool) {
            *inTool = static_cast<const Hnd*>(h);
            tool->m_hnds.Move(inTool, 4);
        }
    }
}

// The handle goes with its pick: the lists' slaves read empty afterwards.
ProfileHPick::~ProfileHPick() = default;

void ProfileHPick::Refresh() { RefreshAs(TypeOf(m_valueTag.Obj())); }

void ProfileHPick::RefreshAs(int type)
{
    if (Hnd* h = m_hnd.Obj()) {
        const int position = type == ValType::kAngle ? kAngle : type == ValType::kDistance ? kRadius : -1;
        // A handle already on its tag keeps its link: one found in the slot is not asked what it is.
        const BTag* at = position >= 0 ? TagAt(position) : nullptr;
        const Tag* linked = h->m_val.m_valTag.Obj();
        if (at && static_cast<const BTag*>(linked) != at)
            if (Tag* value = TagValueAt(position); value && linked != value) h->m_val.m_valTag = value;
    }
    DeclaredHCell::Refresh();
}

PosHPick* ProfileHPick::CloneRef(const GeomPick<double>& pick, const Vec3<double>& pos) const
{
    Tag* valueTag = m_valueTag.Obj();
    if (!m_zone || !valueTag) return nullptr;
    ProfileHPick* p = new (std::nothrow) ProfileHPick(*m_zone, pick, pos, *valueTag);
    if (p && !p->Pick()) {
        delete p;
        return nullptr;
    }
    return p;
}

void ProfileHPick::SetValue(int position, double v)
{
    Tag* t = TagValueAt(position);
    DblCell* c = t ? dynamic_cast<DblCell*>(t->Value()) : nullptr;
    if (!c) return;
    t->Dirty();
    c->ValueM() = v;
}

void ProfileHPick::CopyTagValues(const PosHPick& other)
{
    const ProfileHPick* o = dynamic_cast<const ProfileHPick*>(&other);
    if (!o || o == this) return;
    SetValue(kRadius, o->Radius());
    SetValue(kAngle, o->Angle());
}

double ProfileHPick::Radius() const
{
    const DblCell* c = DblOf(*this, kRadius);
    return c ? c->Value() : 0.0;
}

double ProfileHPick::Angle() const
{
    const DblCell* c = DblOf(*this, kAngle);
    return c ? c->Value() : 0.0;
}

Vec3<double> ProfileHPick::HndPos() const
{
    const Hnd* h = m_hnd.Obj();
    return h ? h->m_pos : m_pos;
}

void ProfileHPick::FetchValuesAhead(int step) const
{
    if (m_tags.Count() <= kAngle) return;
    BTag* const* tags = m_tags.m_array;
    if (step == 0) {
        KALDO_PREFETCH(tags + kRadius);
    } else if (step == 1) {
        KALDO_PREFETCH(tags[kRadius]);
        KALDO_PREFETCH(tags[kAngle]);
        KALDO_PREFETCH(m_hnd.Obj());
    } else {
        for (const BTag* t : {tags[kRadius], tags[kAngle]})
            if (t && t->IsTag()) KALDO_PREFETCH(static_cast<const Tag*>(t)->Value());
    }
}

// ---- ProfileZone ----

ProfileZone::ProfileZone(EditTool& tool, const GeomPick<double>& pick, Tag& valueTag)
{
    m_tool = &tool;
    m_valueTag = &valueTag;
    AddPick(pick);
}

int ProfileZone::AddPick(const GeomPick<double>& pick)
{
    Tag* valueTag = m_valueTag.Obj();
    const GObj* o = GObjC();
    if (!valueTag || !o) return -1;
    const ProfileHPick tmpl(*this, *valueTag);
    const int before = m_chain.Count();
    const int i = ChainHPick::AddEdgPickToChain(m_chain, m_vertices, tmpl, o->PickSeg(pick), pick);
    // The new entry is the last one; a reversed chain holds the same edges.
    if (m_tabled >= 0 && m_tabled == before && m_chain.Count() == before + 1) {
        if (TableAdd(m_chain[before])) m_tabled = before + 1;
        else m_tabled = -1;
    }
    KALDO_ASSERT(IsEdgeTableValid(), "the edge table counts the chain's edges");
    return i;
}

void ProfileZone::Refresh()
{
    // The vertices made by this zone share its value tag: its type is read once.
    const Tag* valueTag = m_valueTag.Obj();
    const int type = TypeOf(valueTag);
    for (int i = 0; i < m_vertices.Count(); ++i) {
        if (i + 8 < m_vertices.Count()) KALDO_PREFETCH(m_vertices[i + 8]);
        PosHPick* v = m_vertices[i];
        ProfileHPick* p = AsProfile(v);
        if (p && p->m_valueTag.Obj() == valueTag) p->RefreshAs(type);
        else if (v) v->Refresh();
    }
    Zone::Refresh();
}

bool ProfileZone::ExportPicks(Container<GeomPick<double>>& out) const { return ChainHPick::ExportPicks(m_chain, out); }

int ProfileZone::PickedI(const GeomPick<double>& pick) const { return ChainHPick::PickedI(m_chain, GObjC(), pick); }

ProfileZone::EdgeKey ProfileZone::KeyOf(const GeomPick<double>& pick)
{
    const auto item = static_cast<unsigned long long>(static_cast<unsigned>(pick.ItemI()));
    return EdgeKey((item << 32) | static_cast<unsigned>(pick.EdgI()));
}

bool ProfileZone::TableAdd(const ChainHPick* e) const
{
    const GeomPick<double>* p = e ? e->Pick() : nullptr;
    if (!p) return true;
    if (!p->IsCurPick()) {
        ++m_otherEdges;
        return true;
    }
    const EdgeKey key = KeyOf(*p);
    if (Pair<EdgeKey, int>* at = m_curEdges.FindP(key)) {
        ++at->second;
        return true;
    }
    auto* pair = new (std::nothrow) Pair<EdgeKey, int>{key, 1};
    if (pair && m_curEdges.Move(pair, 1)) return true;
    delete pair;
    return false;
}

bool ProfileZone::TableBuild() const
{
    const int n = m_chain.Count();
    m_tabled = -1;
    m_otherEdges = 0;
    m_curEdges.AllocNull(n < 8 ? 16 : 2 * n);
    if (m_curEdges.Size() <= 0) return false;
    for (int i = 0; i < n; ++i)
        if (!TableAdd(m_chain[i])) return false;
    m_tabled = n;
    return true;
}

bool ProfileZone::Holds(const GeomPick<double>& pick) const
{
    if (!GObjC()) return false;
    if (m_tabled != m_chain.Count() && !TableBuild()) return PickedI(pick) >= 0;
    // A curve entry matches a curve pick of its curve and segment, any other entry only a
    // surface edge.
    if (pick.IsCurI()) {
        const Pair<EdgeKey, int>* at = m_curEdges.FindP(KeyOf(pick));
        if (at && at->second > 0) return true;
    }
    return pick.IsSurfEdgI() && m_otherEdges > 0 && PickedI(pick) >= 0;
}

bool ProfileZone::IsEdgeTableValid() const
{
    if (m_tabled < 0) return true;
    if (m_tabled != m_chain.Count()) return false;
    // Counted again into a table of its own, then compared key by key.
    HashContainer<EdgeKey, int> again;
    again.AllocNull(m_chain.Count() < 8 ? 16 : 2 * m_chain.Count());
    int others = 0;
    for (int i = 0; i < m_chain.Count(); ++i) {
        const GeomPick<double>* p = m_chain[i] ? m_chain[i]->Pick() : nullptr;
        if (!p) continue;
        if (!p->IsCurPick()) {
            ++others;
            continue;
        }
        if (Pair<EdgeKey, int>* at = again.FindP(KeyOf(*p))) {
            ++at->second;
            continue;
        }
        auto* pair = new (std::nothrow) Pair<EdgeKey, int>{KeyOf(*p), 1};
        if (!pair || !again.Move(pair, 1)) {
            delete pair;
            return true;  // nothing to compare with
        }
    }
    if (others != m_otherEdges || again.Count() != m_curEdges.Count()) return false;
    for (int i = 0; i < m_chain.Count(); ++i) {
        const GeomPick<double>* p = m_chain[i] ? m_chain[i]->Pick() : nullptr;
        if (!p || !p->IsCurPick()) continue;
        const Pair<EdgeKey, int>* want = again.FindP(KeyOf(*p));
        const Pair<EdgeKey, int>* have = m_curEdges.FindP(KeyOf(*p));
        if (!want || !have || want->second != have->second) return false;
    }
    return true;
}

void ProfileZone::Draw(Viewport& vp, const fc_DrawZoneFlag&, int) const
{
    ChainHPick::Draw(m_chain, GObjC(), vp, IsEnabled());
}

bool ProfileZone::ExportRadAng(VectorArray<Vec2<double>, double>& out) const
{
    const int n = m_chain.Count();
    if (n == 0) return true;
    for (int i = -1; i < n; ++i) {
        const ChainHPick* e = m_chain[i < 0 ? 0 : i];
        const PosHPick* v = e ? (i < 0 ? e->m_prev.Obj() : e->m_next.Obj()) : nullptr;
        const ProfileHPick* p = dynamic_cast<const ProfileHPick*>(v);
        if (!p || p->Radius() < ProfileTool::kMinRadius) return false;
        out.Add(Vec2<double>(p->Radius(), p->Angle()), n + 1);
    }
    return true;
}

// ---- ProfileTool ----

const s_TagDecl ProfileTool::kTags[] = {
    // Made at -1 and without a default (DefaultTags keeps it): Reset sets 0.
    ValueTag<ec_RadAngMode>("Mode"),
    ValueTag<ValType>("ProfValType"),
};

ProfileTool::ProfileTool(Snap& snap)
{
    m_snap = static_cast<const Snap*>(&snap);
    Reset();
    Refresh();
}

ProfileTool::ProfileTool() { Reset(); }

int ProfileTool::Mode() const
{
    const Tag* t = TagValueAt(kMode);
    return t ? t->Int() : -1;
}

void ProfileTool::Reset()
{
    if (Tag* t = TagValueAt(kMode))
        if (int* v = t->IntDirt()) *v = kModeRadius;
    EditTool::Reset();
}

void ProfileTool::Refresh()
{
    Tag* mode = TagValueAt(kMode);
    if (IsDirty() && mode && mode->IsDirty()) {
        mode->Refresh();
        const Tag* t = TagValueAt(kProfValType);
        ValType* type = t ? dynamic_cast<ValType*>(t->Value()) : nullptr;
        const ec_ValAdjust always(0);
        if (type && mode->Int() == kModeAngle) type->SetAngleDirt(always);
        else if (type && mode->Int() == kModeRadius) type->SetRadiusDirt(always);
    }
    EditTool::Refresh();
}

int ProfileTool::AddPick(const GeomPick<double>& pick, int)
{
    if (!pick.IsCurSegI() && !pick.IsSurfEdgI()) return -1;
    for (int i = 0; i < m_zones.Count(); ++i)
        if (Zone* z = m_zones[i]; z && z->AddPick(pick) >= 0) {
            m_zonesBoxValid = false;
            return i;
        }
    Tag* valueTag = TagValueAt(kProfValType);
    if (!valueTag) return -1;
    ProfileZone* z = new (std::nothrow) ProfileZone(*this, pick, *valueTag);
    if (z && z->m_chain.Count() == 0) {
        // A pick naming no segment of the engine's geometry starts nothing.
        delete z;
        return -1;
    }
    if (!z || !AppendZone(z)) return -1;
    return m_zones.Count() - 1;
}

void ProfileTool::ExportCurI(DynamicArray<int>& out) const
{
    for (int z = 0; z < m_zones.Count(); ++z) {
        const Zone* zone = m_zones[z];
        if (!zone || zone->Type() != ZONE_PROFILE) continue;
        const Container<ChainHPick>& chain = static_cast<const ProfileZone*>(zone)->m_chain;
        for (int i = 0; i < chain.Count(); ++i)
            if (const GeomPick<double>* p = chain[i] ? chain[i]->Pick() : nullptr; p && p->IsCurI())
                out.Add(p->ItemI(), ChainHPick::kGrow);
    }
    if (out.m_count > 1) SortArray<int>(out.m_array, 0, out.m_count - 1);
    int kept = 0;
    for (int i = 0; i < out.m_count; ++i)
        if (kept == 0 || out.m_array[kept - 1] != out.m_array[i]) out.m_array[kept++] = out.m_array[i];
    out.m_count = kept;
}

bool ProfileTool::ExportRailsLegacy(Curs& curves, VectorArray<Vec3<double>, double>& points,
                                    DynamicArray<double>& radii, DynamicArray<double>& angles,
                                    Container<DynamicArray<int>>& rails, Container<BaseSegment<double>>* spare)
{
    if (m_zones.Count() == 0) return false;
    int nextSpare = 0;
    const GObj* o = GObjM();
    for (int z = 0; z < m_zones.Count(); ++z) {
        Zone* zone = m_zones[z];
        if (!zone || zone->Type() != ZONE_PROFILE) continue;
        ProfileZone& pz = *static_cast<ProfileZone*>(zone);
        // 1.
        DynamicArray<int>* rail = new (std::nothrow) DynamicArray<int>();
        if (!rail || !rails.Move(rail, ChainHPick::kGrow)) return false;
        // 2. and 3. in one pass over the chain: each entry's segment resolved again and cloned in
        // chain direction, every point reference cleared (the curve registers its own points in
        // the curves' pool; a surface edge's indices name the mesh's points), and the entry's
        // start vertex taken; an open chain's end vertex after it.
        const bool closed = ChainHPick::IsClosed(pz.m_chain);
        const int n = pz.m_chain.Count();
        // The lists grow once per zone, by its vertex count.
        const int step = n + 1;
        auto take = [&](const PosHPick* v) {
            const ProfileHPick* p = AsProfile(v);
            rail->Add(points.m_count, step);
            points.Add(p ? p->HndPos() : v->m_pos, step);
            radii.Add(p ? p->Radius() : 0.0, step);
            angles.Add(p ? p->Angle() : 0.0, step);
        };
        // The vertex values come in over the entries before theirs.
        auto ahead = [&](int k, int fetchStep) {
            const ChainHPick* a = k < n ? pz.m_chain[k] : nullptr;
            const PosHPick* v = a ? a->m_prev.Obj() : nullptr;
            if (const ProfileHPick* p = v ? AsProfile(v) : nullptr) p->FetchValuesAhead(fetchStep);
        };
        // 4. Each segment joins the zone's curve as it comes, its points registered once the next
        // one is locked to it (the last after the loop, locked to the first on a closed chain):
        // what MoveSeg and then Seg::RefreshNewPnt give, segment by segment while it is at hand.
        Cur* cur = curves.AddEmptyCurM(ChainHPick::kGrow);
        Seg* pending = nullptr;
        auto place = [&](Seg& s) {
            // The pool grows by half at least: a segment would add only its few points.
            Points<double>& pool = curves.pnts;
            const int need = pool.pos.m_count + s.Count();
            if (pool.pos.m_capacity < need) {
                const int room = std::max(need, pool.pos.m_count + pool.pos.m_count / 2);
                pool.pos.ReAllocMem(room);
                pool.elemI.ReAllocMem(room);
            }
            s.RefreshNewPnt(pool);
        };
        for (int i = 0; i < n; ++i) {
            FetchChainAhead(pz.m_chain, i);
            ahead(i + 4, 0);
            ahead(i + 2, 1);
            ahead(i + 1, 2);
            ChainHPick* e = pz.m_chain[i];
            if (!e) continue;
            RefreshSeg(*e, o);
            if (Seg* c = EntrySeg(*e, spare, &nextSpare)) {
                c->ClearPnt();
                if (!cur) {
                    delete c;
                } else {
                    if (pending) place(*pending);
                    pending = nullptr;
                    if (cur->MoveSegBB(c, true, true, n) >= 0) pending = c;
                }
            }
            if (const PosHPick* v = e->m_prev.Obj()) take(v);
        }
        if (n > 0 && !closed)
            if (const ChainHPick* e = pz.m_chain[n - 1])
                if (const PosHPick* v = e->m_next.Obj()) take(v);
        if (cur && cur->segs.Count() > 0) {
            const int m = cur->segs.Count();
            if (closed) Seg::Lock(*cur->segs[m - 1], *cur->segs[0]);
            if (pending) place(*pending);
        }
    }
    return true;
}

ProfileHPick* ProfileTool::ProfileHPickP() const
{
    for (int z = 0; z < m_zones.Count(); ++z) {
        const Zone* zone = m_zones[z];
        if (!zone || zone->Type() != ZONE_PROFILE || !zone->IsEnabled()) continue;
        bool withHnd = false;
        for (int k = 0; k < zone->m_hnds.Count() && !withHnd; ++k) withHnd = zone->m_hnds[k] && zone->m_hnds[k]->Obj();
        if (!withHnd) continue;
        const ProfileZone& pz = *static_cast<const ProfileZone*>(zone);
        return pz.m_vertices.Count() > 0 ? dynamic_cast<ProfileHPick*>(pz.m_vertices.ArrayC()[0]) : nullptr;
    }
    return nullptr;
}
