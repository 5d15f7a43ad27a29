// NetTool: the chain tool's tags, editing, locking, step snapping, refresh, clicks and drags.
#include "core/tools/NetTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/BaseSegment.h"
#include "core/foundation/Language.h"
#include "core/foundation/StepRound.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/viewport/Viewport.h"
#include "core/options/Opt.h"
#include "core/options/SnapOpt.h"
#include "core/scene/BEvent.h"
#include "core/scene/CSnap.h"
#include "core/scene/Constr.h"
#include "core/scene/Scene.h"
#include "core/scene/Ucs.h"
#include "core/scene/ValType.h"
#include "core/tools/ContNetPnt.h"
#include "core/tools/NetPnt.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

using V3 = Vec3<double>;

// The two values of the snap mode option that make IsUcsModeAutoFix true; new chain handles are
// then CsHnds even in line mode.
constexpr int kUcsModeAuto = 1;
constexpr int kUcsModeFix = 2;
constexpr double kHalfPi = 1.5707963267948966;

int SnapOptInt(int position, int fallback)
{
    // The fallback stands in for a missing options tree, a missing snap item or a missing tag, so
    // callers need no checks of their own.
    Opt* opt = g_opt.Obj();
    SnapOpt* s = opt ? dynamic_cast<SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
    const Tag* t = s ? s->TagValueAt(position) : nullptr;
    return t ? t->Int() : fallback;
}

bool IsUcsModeAutoFix()
{
    // Without options the fallback is the auto mode, so the answer is then true.
    const int mode = SnapOptInt(SnapOpt::kMode, kUcsModeAuto);
    return mode == kUcsModeAuto || mode == kUcsModeFix;
}

// The options tree's "AutoLock"; 1 (its default) without a tree.
bool IsAutoLock()
{
    Opt* opt = g_opt.Obj();
    const Tag* t = opt ? opt->TagValueAt(Opt::kAutoLock) : nullptr;
    return t ? t->Int() != 0 : true;
}

double DblOf(const Tag* t)
{
    // A missing tag and a tag whose value is not a DblCell both read as 0, so callers cannot tell
    // them from a stored 0.
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : 0.0;
}

// The tag's double dirtied first, then written.
void SetDblDirt(Tag* t, double v)
{
    DblCell* c = t ? dynamic_cast<DblCell*>(t->Value()) : nullptr;
    if (!c) return;
    t->Dirty();
    c->ValueM() = v;
}

V3 Unit(const V3& v)
{
    // A zero vector stays zero instead of being divided by 0. ChangeDistance, the step snap and
    // the width handle rely on it: coincident points then give no direction, but no NaN either.
    const double l = v.Length();
    return l > 0.0 ? v * (1.0 / l) : V3(0.0, 0.0, 0.0);
}

// A 2D unit vector; (0, 0) at NetTool::kZero2D or below.
Vec2<double> Unit2D(double x, double y)
{
    const double l = std::sqrt(x * x + y * y);
    if (l <= NetTool::kZero2D) return Vec2<double>(0.0, 0.0);
    return Vec2<double>(x / l, y / l);
}

// Drops the entries of handles that are gone; the others keep their order.
void ShrinkHnds(Container<SSlave<Hnd>>& hnds)
{
    // Runs from the end, since a deletion moves the later entries down and a forward loop would
    // step over the one that arrives at place i.
    for (int i = hnds.Count() - 1; i >= 0; --i)
        if (!hnds[i] || !hnds[i]->Obj()) hnds.Delete(i);
}

// The list gets a link and not the handle itself, whose owner is m_pntHnds, m_tanHnds or
// m_widthHnd. A handle is therefore given to its owner before it is listed, and ShrinkHnds has to
// follow its deletion.
void AppendSlave(Container<SSlave<Hnd>>& hnds, const Hnd* h)
{
    if (SSlave<Hnd>* s = new (std::nothrow) SSlave<Hnd>()) {
        *s = h;
        hnds.Move(s, 4);
    }
}

SSlave<Hnd> SlaveOf(const Hnd* h)
{
    SSlave<Hnd> s;
    s = h;
    return s;
}

void SetRay(Hnd& h, const Hnd* pivot)
{
    // When memory is short the handle keeps its former constraint.
    if (RayUcsConstr* c = new (std::nothrow) RayUcsConstr(SlaveOf(pivot))) h.m_constr.SetObj(c);
}

void SetChain(Hnd& h, const Hnd* prev, const Hnd* next)
{
    if (ChainConstr* c = new (std::nothrow) ChainConstr(SlaveOf(prev), SlaveOf(next))) h.m_constr.SetObj(c);
}

// Storage behind the pointers that DistanceMP, AngleMP and ChainI_MP return. NetTool objects share
// it, so a caller has to use the value before the same query runs again on this or another tool.
double g_distanceMP = 0.0;
double g_angleMP = 0.0;
int g_chainIMP = -1;

}  // namespace

// Positions count from kBaseTags in this order, and both StatTagFind and the position constants
// depend on it, so a new tag needs its constant at the same place. The last three hold no value of
// their own: they lead to option tags that BindExTag connects.
const s_TagDecl NetTool::kTags[] = {
    ValueTag<ec_NetMode, 0>("Mode"),
    ValueTag<ec_LRC, 2>("Side"),
    ValueTag<DistCell, DblArg(0.0)>("Width"),
    ValueTag<IntCell, 0>("Locked"),
    ValueTag<IntCell, 1>("Start"),
    ValueTag<IntCell, 1>("End"),
    ValueTag<IntCell, 0>("Tangent"),
    ValueTag<DistCell, DblArg(0.0)>("Dist"),
    ValueTag<DblCell, DblArg(0.0)>("Angle"),
    ValueTag<ContNetPnt>("Points"),
    ValueTag<IntCell, 0>("PointI"),
    ValueTag<NetPnt>("Point"),
    ValueTag<ec_SingleAll, 0>("SingleAll"),
    ValueTag<ValType>("ToolValType"),
    ExternalTag("SideOpt"),
    ExternalTag("WidthOpt"),
    ExternalTag("Platform"),
};

NetTool::NetTool()
{
    // The editing copy converts through this tool's work UCS only once it is linked; until then
    // its "Pos" and its world position are the same numbers.
    if (NetPnt* p = PointP()) {
        p->LinkTool(this);
        if (Tag* t = TagValueAt(kPoint)) p->ConnectTagParent(*t);
    }
    if (ValType* v = ValTypeP())
        if (Tag* t = TagValueAt(kToolValType)) v->ConnectTagParent(*t);
}

NetTool::~NetTool() = default;

int NetTool::StatTagFind(const char* name)
{
    if (!name) return -1;
    // Own names are searched before the base's, so an own tag wins over a base tag of the same
    // name. For "Width" i is 2 and the result kBaseTags + 2.
    for (int i = kOwnTags - 1; i >= 0; --i)
        if (std::strcmp(kTags[i].name, name) == 0) return kBaseTags + i;
    return CsTool::StatTagFind(name);
}

// ---- tags ----

int NetTool::ModeValue() const
{
    // A stored mode outside the two counts as line mode.
    const Tag* t = TagValueAt(kMode);
    return t && t->Int() == 1 ? 1 : 0;
}

int NetTool::SideValue() const
{
    // A stored side outside the three counts as the centre.
    const Tag* t = TagValueAt(kSide);
    const int s = t ? t->Int() : 2;
    return s >= 0 && s <= 2 ? s : 2;
}

int NetTool::LockedValue() const
{
    const Tag* t = TagValueAt(kLocked);
    return t ? t->Int() : 0;
}

double NetTool::WidthValue() const { return DblOf(TagValueAt(kWidth)); }

ContNetPnt* NetTool::PointsP() const
{
    const Tag* t = TagValueAt(kPoints);
    return t ? dynamic_cast<ContNetPnt*>(t->Value()) : nullptr;
}

NetPnt* NetTool::PointP() const
{
    const Tag* t = TagValueAt(kPoint);
    return t ? dynamic_cast<NetPnt*>(t->Value()) : nullptr;
}

ValType* NetTool::ValTypeP() const
{
    const Tag* t = TagValueAt(kToolValType);
    return t ? dynamic_cast<ValType*>(t->Value()) : nullptr;
}

int NetTool::PointCount() const
{
    const ContNetPnt* c = PointsP();
    return c ? c->Count() : 0;
}

bool NetTool::IsBound(int position) const
{
    // An option counts as bound only when its external tag leads to a tag that holds a value; a
    // connected but empty tag is treated like no option.
    const Tag* t = LinkedTag(position);
    return t && t->Value();
}

V3 NetTool::ToUcs(const V3& world) const
{
    V3 out = world;
    if (const Ucs* u = WorkUcsC()) u->m_csys.CalcPntWorldToCs(out, world);
    return out;
}

V3 NetTool::ToWorld(const V3& local) const
{
    V3 out = local;
    if (const Ucs* u = WorkUcsC()) u->m_csys.CalcPntCsToWorld(out, local);
    return out;
}

int NetTool::PntHndIndex(const Hnd* h) const
{
    if (!h) return -1;
    for (int i = 0; i < m_pntHnds.Count(); ++i)
        if (m_pntHnds[i] == h) return i;
    return -1;
}

void NetTool::SetIntDirt(int position, int v)
{
    // Goes through the tag's change mark, so that a refresh reacts to the new value. SetIntDirect
    // stores without the mark, for values that are settled already, such as the "Tangent" that
    // RefreshTangentHnds forces to 0.
    if (Tag* t = TagValueAt(position))
        if (int* p = t->IntDirt()) *p = v;
}

void NetTool::SetIntDirect(int position, int v)
{
    if (Tag* t = TagValueAt(position))
        if (int* p = t->IntM()) *p = v;
}

void NetTool::SetPointI(int i)
{
    // The index is taken unchecked, and -1 can arrive when the chain is empty. RefreshPoints tests
    // the range later and then moves the active handle to the index.
    if (IntCell* c = dynamic_cast<IntCell*>(PointIDirtSynap())) {
        TagValueAt(kPointI)->Dirty();
        c->Ini(i);
    }
}

// ---- cell ----

SSlave<Cell> NetTool::Processing(const Cell& c)
{
    if (c.ShortKey() == NetTool_DeleteLast::kShortKey) {
        DeleteLast();
        return SSlave<Cell>();
    }
    if (c.ShortKey() == NetTool_Close::kShortKey) {
        Close();
        return SSlave<Cell>();
    }
    return CsTool::Processing(c);
}

void NetTool::DefaultTags()
{
    if (ContNetPnt* p = PointsP()) p->Reset();
    DeclaredHCell<NetTool, CsTool>::DefaultTags();
}

// ---- tool ----

void NetTool::Reset()
{
    if (ContNetPnt* p = PointsP()) p->Reset();
    ResetHandles();
    CsTool::Reset();
}

void NetTool::ResetHandles()
{
    // The owners are emptied first, so that the links in m_hnds are dead when ShrinkHnds looks for
    // them. The points themselves are not touched, which lets RefreshPoints rebuild the handles
    // from them.
    m_pntHnds.Reset();
    m_tanHnds.Reset();
    m_widthHnd.ResetObj();
    ShrinkHnds(m_hnds);
}

void NetTool::WorkUcsOriginModif(const Vec2<double>& d)
{
    CsTool::WorkUcsOriginModif(d);
    // "Pos" is in the work UCS: shifted against the origin, the points keep their world place
    // and the I/O values (world) stay as they are.
    auto shift = [&d](NetPnt& p) {
        // With the origin moved by d = (2, 0), a point at x = 5 becomes x = 3, which is the same
        // place measured from the new origin.
        if (Vec3DCell* c = p.PosCell()) {
            V3 v = c->Value();
            v.x -= d.x;
            v.y -= d.y;
            p.TagValueAt(NetPnt::kPos)->Dirty();
            c->Ini(v);
        }
    };
    if (ContNetPnt* pts = PointsP())
        for (int i = 0; i < pts->Count(); ++i)
            if (NetPnt* p = pts->At(i)) shift(*p);
    if (NetPnt* p = PointP()) shift(*p);
}

// ---- set-up ----

void NetTool::IniMode(int m)
{
    SetIntDirect(kMode, m);
    if (Tag* locked = TagValueAt(kLocked)) {
        SSlave<SceneTool> self;
        self = static_cast<const SceneTool*>(this);
        if (UcsBut* b = NewNoted<UcsBut>(0, -1, BUTSIZE_25, BUTTYPE_TOGGLE, 0, LWMakeStringOld("LCK"), *locked, self,
                                         nullptr)) {
            SSlave<UcsBut> kept;
            kept = b;
            // The link is kept only when the button list accepted the button; otherwise m_lockBut
            // stays empty and RefreshLockStartEnd passes over it.
            if (m_toolButtons.m_buts.Move(b, 4)) m_lockBut = kept;
        }
    }
    // A chain read back from a stream is kept (its handles are rebuilt from it by the refresh).
    if (PointCount() > 0) ResetHandles();
    else Reset();
}

void NetTool::IniTangent()
{
    if (Tag* t = TagValueAt(kTangent))
        m_tangentBut = AddBToolButton(2, 2, BUTSIZE_25, BUTTYPE_TOGGLE, 0, LWMakeStringOld("TAN"), *t);
}

void NetTool::IniStartEnd()
{
    if (Tag* t = TagValueAt(kStart))
        m_startBut = AddBToolButton(1, 1, BUTSIZE_25, BUTTYPE_TOGGLE, 0, LWMakeStringOld("start"), *t);
    if (Tag* t = TagValueAt(kEnd))
        m_endBut = AddBToolButton(1, 2, BUTSIZE_25, BUTTYPE_TOGGLE, 0, LWMakeStringOld("end"), *t);
}

void NetTool::IniWidth(Tag& side, Tag& width)
{
    // RefreshWidthHnd makes no handle until both options are bound, which these two calls do.
    SetSideOpt(side);
    SetWidthOpt(width);
    if (Tag* t = TagValueAt(kSide)) t->ConnectOptRecur(side);
    if (Tag* t = TagValueAt(kWidth)) t->ConnectOptRecur(width);
}

void NetTool::BindExTag(int position, Tag& tag)
{
    ExTag* e = dynamic_cast<ExTag*>(TagAt(position));
    if (!e) return;
    // An external tag that already leads to a value is released before it is pointed at another
    // tag, so the old connection does not linger.
    if (Tag* cur = e->Target(); cur && cur->Value()) e->ReleaseTag();
    e->SetTag(tag);
}

void NetTool::SetSideOpt(Tag& tag) { BindExTag(kSideOpt, tag); }
void NetTool::SetWidthOpt(Tag& tag) { BindExTag(kWidthOpt, tag); }
void NetTool::SetPlatform(Tag& tag) { BindExTag(kPlatform, tag); }

SSlave<UcsBut> NetTool::IniLeftCentRight(Tag& t)
{
    // The choice values are those of "Side": 0 left, 1 right, 2 centre, so the middle button
    // carries 2. Only the link to the last button goes back to the caller.
    AddBToolButton(1, 1, BUTSIZE_25, BUTTYPE_CHOICE, 0, LWMakeStringOld("left"), t);
    AddBToolButton(1, 2, BUTSIZE_25, BUTTYPE_CHOICE, 2, LWMakeStringOld("cent"), t);
    return AddBToolButton(1, 3, BUTSIZE_25, BUTTYPE_CHOICE, 1, LWMakeStringOld("right"), t);
}

// ---- editing ----

void NetTool::Add(const V3& world, bool addPoint)
{
    // 1. The editing copy follows without a change mark: a rebuild must not copy it back.
    NetPnt* point = PointP();
    if (point) {
        if (Vec3DCell* c = point->PosCell()) c->Ini(ToUcs(world));
        point->SyncIo();
    }
    // 2.
    if (addPoint) {
        // With addPoint false this part is skipped because the point is already in the chain:
        // RefreshPoints uses Add that way to rebuild the handles alone.
        ContNetPnt* pts = dynamic_cast<ContNetPnt*>(PointsDirtSynap());
        Tag* parent = TagValueAt(kPoints);
        if (pts && parent) {
            parent->Dirty();
            if (NetPnt* p = new (std::nothrow) NetPnt(*this, *parent)) {
                // The new point starts as a copy of the editing copy, which step 1 has just moved
                // to the new position.
                if (point) p->Copy(*point);
                pts->Add(p);
            }
        }
    }
    // 3.
    Hnd* h = nullptr;
    // The kind of handle matters later: IsLastAngle and ChangeAngle accept only a CsHnd, so a
    // chain of plain handles offers no angle to edit.
    if (ModeValue() == 1 || IsUcsModeAutoFix()) {
        if (CsHnd* cs = new (std::nothrow) CsHnd(*this)) {
            cs->m_pos = cs->m_downPos = world;
            cs->m_priority = 1;
            cs->m_type = CsHnd::kGripOnly;
            h = cs;
        }
    } else {
        h = new (std::nothrow) Hnd(world, 0);
    }
    // The steps below need the handle in the list. If it fails after a point was added, the dirty
    // "Points" tag and the unequal counts make the next RefreshPoints rebuild the handles.
    if (!h || !m_pntHnds.Move(h, 4)) return;
    AppendSlave(m_hnds, h);
    // 4.
    if (Tag* type = TagValueAt(kToolValType)) {
        h->m_val.m_typeTag = type;
        // Marking the type makes step 4 of RefreshPoints connect the new handle to the weight or
        // radius of its point.
        type->Dirty();
    }
    // 5.
    const int n = m_pntHnds.Count();
    // The new end depends on its one neighbour, while the former end becomes an inner handle with
    // two. With n = 4, handle 3 gets a ray from 2 and handle 2 a chain constraint between 1 and 3;
    // handles 0 and 1 already have theirs.
    if (n == 2) {
        SetRay(*m_pntHnds[1], m_pntHnds[0]);
        SetRay(*m_pntHnds[0], m_pntHnds[1]);
    } else if (n > 2) {
        SetRay(*m_pntHnds[n - 1], m_pntHnds[n - 2]);
        SetChain(*m_pntHnds[n - 2], m_pntHnds[n - 3], m_pntHnds[n - 1]);
    }
    // 6.
    SetPointI(n - 1);
}

void NetTool::SetConstraints(bool closed)
{
    const int n = m_pntHnds.Count();
    // A single handle has no neighbour to name. Only the two ends are renewed, as the inner
    // handles keep what Add gave them. Closed, the ends become neighbours: with n = 4, handle 0
    // lies between 3 and 1, and handle 3 between 2 and 0.
    if (n < 2) return;
    if (!closed) {
        SetRay(*m_pntHnds[0], m_pntHnds[1]);
        SetRay(*m_pntHnds[n - 1], m_pntHnds[n - 2]);
    } else {
        SetChain(*m_pntHnds[0], m_pntHnds[n - 1], m_pntHnds[1]);
        SetChain(*m_pntHnds[n - 1], m_pntHnds[n - 2], m_pntHnds[0]);
    }
}

void NetTool::RemoveLastPoint()
{
    // Point and handle go together, because RefreshPoints compares the two counts and rebuilds the
    // handles when they differ. The caller has to renew the end constraints and "PointI"
    // afterwards.
    if (ContNetPnt* pts = dynamic_cast<ContNetPnt*>(PointsDirtSynap())) {
        if (Tag* t = TagValueAt(kPoints)) t->Dirty();
        if (pts->Count() > 0) pts->DeleteLast();
    }
    if (m_pntHnds.Count() > 0) m_pntHnds.DeleteLast();
    ShrinkHnds(m_hnds);
}

void NetTool::DeleteLast()
{
    // In a closed chain the first call only opens it again; the next one removes a point.
    if (LockedValue() == 1) {
        SetIntDirt(kLocked, 0);
        return;
    }
    if (m_pntHnds.Count() == 0) return;
    RemoveLastPoint();
    if (m_pntHnds.Count() > 0) {
        // The new last handle ends the chain: its constraint named the removed one.
        SetConstraints(false);
        SetPointI(m_pntHnds.Count() - 1);
    } else {
        // With no handle left there is no index to set, so the tool itself is marked for the
        // refresh.
        Dirty();
    }
}

void NetTool::Close()
{
    // Unlike LockUnLock this does not ask IsLockable, so a chain whose ends lie apart can be
    // closed too. In that case the refresh joins the ends by their constraints and removes no
    // point.
    if (IsPhased() && m_pntHnds.Count() > 2 && LockedValue() == 0) SetIntDirt(kLocked, 1);
}

void NetTool::LockUnLock()
{
    if (LockedValue() == 1) SetIntDirt(kLocked, 0);
    else if (IsLockable()) SetIntDirt(kLocked, 1);
}

void NetTool::ChangeIndex(int i)
{
    if (i >= 0 && i < m_pntHnds.Count()) SetPointI(i);
}

void NetTool::ChangePos(const V3& world)
{
    const Tag* it = TagValueAt(kPointI);
    const int i = it ? it->Int() : -1;
    Hnd* active = m_activeHnd.Obj();
    // The position is written only when the active handle is also the one "PointI" names; then the
    // handle, the editing copy and the chain point move together, as IsChainValid expects. A width
    // or tangent handle fails this test, and just the Dirty at the end takes effect.
    if (i >= 0 && i < m_pntHnds.Count() && active && active == m_pntHnds[i]) {
        active->m_pos = active->m_downPos = world;
        NetPnt* point = dynamic_cast<NetPnt*>(PointDirtSynap());
        const V3 local = ToUcs(world);
        if (point) point->SetPos(local);
        if (ContNetPnt* pts = PointsP())
            if (NetPnt* p = pts->At(i)) p->SetPos(local);
    }
    Dirty();
}

void NetTool::ChangeDistance(double x)
{
    const int n = m_pntHnds.Count();
    // Works on the last segment and only while its end handle is active. With the previous handle
    // at (0, 0, 0), the last at (4, 0, 0) and x = 10 the end moves to (10, 0, 0). Coincident
    // handles give no direction, so the end stays on the previous one.
    if (n < 2 || m_activeHnd.Obj() != m_pntHnds[n - 1]) return;
    const V3 prev = m_pntHnds[n - 2]->m_pos;
    ChangePos(prev + Unit(m_pntHnds[n - 1]->m_pos - prev) * x);
}

void NetTool::ChangeAngle(double a)
{
    const int n = m_pntHnds.Count();
    const Hnd* last = n > 0 ? m_pntHnds[n - 1] : nullptr;
    if (n < 3 || !last || m_activeHnd.Obj() != last || !last->IsCsHnd()) return;
    const double d = DistanceLast();
    // The negated test turns NaN into 0 as well. The angle then lies between 0 and pi, the range
    // AngleLast returns.
    if (!(a >= 0.0)) a = 0.0;
    if (a > VEC_PI) a = VEC_PI;
    const V3 b = ToUcs(m_pntHnds[n - 2]->m_pos);
    const V3 p1 = ToUcs(last->m_pos);
    const V3 p3 = ToUcs(m_pntHnds[n - 3]->m_pos);
    const Vec2<double> u = Unit2D(p1.x - b.x, p1.y - b.y);
    const Vec2<double> v = Unit2D(p3.x - b.x, p3.y - b.y);
    // The sign of the cross product tells on which side the last point lies, and theta takes the
    // sign that keeps it there. Take the points (0, 0), (10, 0), (10, 5): u = (0, 1), v = (-1, 0),
    // s = 1 and d = 5. An angle of pi then puts the last point at (15, 0), straight on.
    const double s = u.x * v.y - u.y * v.x;
    const double theta = s >= 0.0 ? -a : a;
    const double x = b.x + d * (v.x * std::cos(a) - v.y * std::sin(theta));
    const double y = b.y + d * (v.x * std::sin(theta) + v.y * std::cos(a));
    NetPnt* point = PointP();
    Vec3DCell* pos = point ? point->PosCell() : nullptr;
    Tag* posTag = point ? point->TagValueAt(NetPnt::kPos) : nullptr;
    if (!pos || !posTag) return;
    // Only the editing copy is written; its dirty "Pos" is what makes step 3 of RefreshPoints
    // carry the move to the chain point and its handle.
    posTag->Dirty();
    pos->ValueM().x = x;
    posTag->Dirty();
    pos->ValueM().y = y;
    point->SyncIo();
}

// ---- queries ----

bool NetTool::IsLockable() const
{
    if (!IsPhased() || m_pntHnds.Count() < 3) return false;
    const ContNetPnt* pts = PointsP();
    const NetPnt* first = pts ? pts->At(0) : nullptr;
    const NetPnt* last = pts ? pts->Last() : nullptr;
    // A chain holding one point has the same object first and last, and its zero distance must not
    // count as closed.
    if (!first || !last || first == last) return false;
    const V3 a = first->Pos(), b = last->Pos();
    return std::fabs(a.x - b.x) < kLockTol && std::fabs(a.y - b.y) < kLockTol && std::fabs(a.z - b.z) < kLockTol;
}

bool NetTool::IsLastDist() const
{
    const int n = m_pntHnds.Count();
    return IsPhased() && n >= 2 && m_activeHnd.Obj() == m_pntHnds[n - 1];
}

bool NetTool::IsLastAngle() const
{
    const int n = m_pntHnds.Count();
    // The angle is measured in the plane of the work UCS, so it is offered only when the last
    // handle is a CsHnd.
    return IsPhased() && n >= 3 && m_activeHnd.Obj() == m_pntHnds[n - 1] && m_pntHnds[n - 1]->IsCsHnd();
}

double NetTool::DistanceLast() const
{
    const int n = m_pntHnds.Count();
    if (n < 2) return 0.0;
    return (m_pntHnds[n - 1]->m_pos - m_pntHnds[n - 2]->m_pos).Length();
}

double NetTool::AngleLast() const
{
    const int n = m_pntHnds.Count();
    // The value -1 means that there is no angle; a real one is never negative, as acos returns 0
    // to pi.
    if (n < 3) return -1.0;
    // The two directions start at the middle point, so a straight chain gives pi and not 0. For
    // (0, 0), (10, 0), (10, 5) they are u = (0, 1) and v = (-1, 0); their product is 0 and the
    // angle pi / 2.
    const V3 b = ToUcs(m_pntHnds[n - 2]->m_pos);
    const V3 p1 = ToUcs(m_pntHnds[n - 1]->m_pos);
    const V3 p3 = ToUcs(m_pntHnds[n - 3]->m_pos);
    const Vec2<double> u = Unit2D(p1.x - b.x, p1.y - b.y);
    const Vec2<double> v = Unit2D(p3.x - b.x, p3.y - b.y);
    // A segment without length in the plane, for example one running along the plane's normal,
    // comes back from Unit2D as (0, 0) and has no angle.
    if ((u.x == 0.0 && u.y == 0.0) || (v.x == 0.0 && v.y == 0.0)) return -1.0;
    double c = u.x * v.x + u.y * v.y;
    // Rounding can take the product of two unit vectors slightly past 1 or -1, where acos would
    // return NaN.
    if (c > 1.0) c = 1.0;
    if (c < -1.0) c = -1.0;
    return std::acos(c);
}

int NetTool::CalcChainI() const { return PntHndIndex(m_activeHnd.Obj()); }

double NetTool::StepDistValue() const { return IsBound(kStepDist) ? DblOf(LinkedTag(kStepDist)) : 0.0; }

double NetTool::StepOffsetValue() const { return IsBound(kStepOffset) ? DblOf(LinkedTag(kStepOffset)) : 0.0; }

int NetTool::CalcLastSegStepCount() const
{
    const double s = StepDistValue();
    if (!(s > 0.0)) return 0;
    // The added half makes the conversion to int round to the nearest step. A length of 7.3 with
    // step 2 and offset 1 gives 6.3 / 2 + 0.5 = 3.65, so 3 steps.
    const double q = (DistanceLast() - StepOffsetValue()) / s + 0.5;
    // Beyond the integer range (a tiny step) there is no count to show.
    if (!(q > double(INT_MIN) && q < double(INT_MAX))) return 0;
    return int(q);
}

double NetTool::CalcLastSegSnapDist() const
{
    const double len = DistanceLast();
    const double s = StepDistValue();
    if (!IsBound(kStepDist) || !(s > 0.0)) return len;
    const double o = StepOffsetValue();
    // The offset is taken off before the rounding and added back after it, so the steps count from
    // the offset and not from the previous point. With length 7.3, step 2 and offset 1,
    // RoundToStep receives 6.3; a result of 6 gives the distance 7.
    double x = len - o;
    RoundToStep(x, s);
    return o + x;
}

bool NetTool::IsSnapStepPossible() const
{
    CSys<double> f;
    // A true answer implies at least two handles, and MouseMove relies on that when it reads the
    // last two.
    if (!IsBound(kStep) || !CalcToolCSys(f) || m_pntHnds.Count() < 2) return false;
    const int n = m_pntHnds.Count();
    if (n == 2) return true;
    const V3 e = m_pntHnds[n - 2]->m_pos - m_pntHnds[n - 3]->m_pos;
    const V3 g = m_pntHnds[n - 1]->m_pos - m_pntHnds[n - 2]->m_pos;
    if (!IsBound(kSideOpt)) return true;
    // An unbound platform option counts as 0.
    const Tag* platform = LinkedTag(kPlatform);
    if (!platform || !platform->Value() || platform->Int() == 0) return false;
    // From the third point on, with the side and platform options in force, the turn between the
    // last two segments decides: side 0 refuses a turn of 1, side 1 demands it, and the centre
    // permits no step at all.
    const int t = f.CalcAcwWorld(e, g);
    switch (SideValue()) {
        case 0:
            return t != 1;
        case 1:
            return t == 1;
        default:
            return false;
    }
}

bool NetTool::IsChainValid() const
{
    // Tests what the editing methods have to keep in agreement: as many handles as points, each
    // handle at the world place of its point, no tangent handles or four, and the constraints that
    // Add and SetConstraints set.
    const ContNetPnt* pts = PointsP();
    const int n = m_pntHnds.Count();
    if (!pts || pts->Count() != n) return false;
    if (m_tanHnds.Count() != 0 && m_tanHnds.Count() != 4) return false;
    for (int i = 0; i < n; ++i) {
        const Hnd* h = m_pntHnds[i];
        const NetPnt* p = pts->At(i);
        if (!h || !p) return false;
        V3 w;
        p->CalcPosWorld(w);
        // The tolerance grows with the distance from the origin: at a length of 1000 it is about
        // 1e-6. The negated comparison also rejects NaN.
        if (!((w - h->m_pos).Length() <= 1e-9 * (1.0 + w.Length()))) return false;
    }
    if (n < 2) return true;
    auto isRay = [](const Hnd* h, const Hnd* pivot) {
        const RayUcsConstr* r = dynamic_cast<const RayUcsConstr*>(h->m_constr.Obj());
        return r && r->m_hnd.Obj() == pivot;
    };
    auto isChain = [](const Hnd* h, const Hnd* prev, const Hnd* next) {
        const ChainConstr* c = dynamic_cast<const ChainConstr*>(h->m_constr.Obj());
        return c && c->m_prev.Obj() == prev && c->m_next.Obj() == next;
    };
    const bool closed = LockedValue() == 1;
    for (int i = 0; i < n; ++i) {
        const Hnd* h = m_pntHnds[i];
        const Hnd* prev = i > 0 ? m_pntHnds[i - 1] : m_pntHnds[n - 1];
        const Hnd* next = i + 1 < n ? m_pntHnds[i + 1] : m_pntHnds[0];
        const bool end = i == 0 || i == n - 1;
        // An end of an open chain has one neighbour and must hold a ray about it. The other
        // handles need a chain constraint, and so do the ends of a closed chain, where prev and
        // next wrap around.
        if (end && !closed ? !isRay(h, i == 0 ? m_pntHnds[1] : m_pntHnds[n - 2]) : !isChain(h, prev, next))
            return false;
    }
    return true;
}

const double* NetTool::DistanceMP() const
{
    if (!IsLastDist()) return nullptr;
    g_distanceMP = DistanceLast();
    return &g_distanceMP;
}

const double* NetTool::AngleMP() const
{
    if (!IsLastAngle()) return nullptr;
    g_angleMP = AngleLast();
    return &g_angleMP;
}

const int* NetTool::ChainI_MP() const
{
    g_chainIMP = CalcChainI();
    return g_chainIMP == -1 ? nullptr : &g_chainIMP;
}

// ---- refresh ----

void NetTool::Refresh()
{
    // The steps build on one another: the handles are first matched to the points, then a typed
    // distance or angle moves the last point, then closing may remove a point, and only after that
    // are the distance and angle read back. The base comes last, as its refresh settles the change
    // marks these steps look at.
    if (IsDirty() && IsPhased()) {
        // 1.
        RefreshPoints();
        // 2.
        RefreshDistAngle();
        // 3.
        RefreshLockStartEnd();
        // 4.
        if (IsLastDist())
            if (DblCell* c = dynamic_cast<DblCell*>(DistDirtSynap())) c->ValueM() = m_shownDist = DistanceLast();
        // As with the distance above, the member keeps exactly the number written to the tag.
        // RefreshDistAngle compares the two, so the tool's own write is not taken for a typed
        // value at the next refresh.
        if (IsLastAngle())
            if (DblCell* c = dynamic_cast<DblCell*>(AngleDirtSynap())) c->ValueM() = m_shownAngle = AngleLast();
        // 5.
        RefreshOrigin(ModeValue() == 1 || IsUcsModeAutoFix());
        // 6.
        RefreshWidthHnd();
        RefreshTangentHnds();
    }
    const bool made = !m_originHnd;
    CsTool::Refresh();
    // The base makes the origin handle enabled on its first refresh, after step 5: it takes its
    // state at once, or a click in a side view would grab it in line mode.
    if (made && m_originHnd && IsPhased()) RefreshOrigin(ModeValue() == 1 || IsUcsModeAutoFix());
}

void NetTool::RefreshPoints()
{
    // The order of the four steps matters: a rebuild through Add in step 1 marks "PointI" and
    // "ToolValType" dirty, and steps 2 and 4 then settle them in the same pass.
    if (!IsDirty()) return;
    // 1.
    if (Tag* t = TagValueAt(kPoints); t && t->IsDirty()) {
        t->Refresh();
        ContNetPnt* pts = PointsP();
        const int n = pts ? pts->Count() : 0;
        // The points are linked before their positions are read, because a point without a tool
        // would return its work UCS coordinates as world ones.
        if (pts) pts->LinkPoints(*this, *t);
        // With equal counts the handles stay and are merely moved, which keeps the active handle
        // and the constraints. With unequal counts they are dropped, the width and tangent handles
        // included, and the chain's are built anew.
        if (n != m_pntHnds.Count()) {
            ResetHandles();
            for (int i = 0; i < n; ++i) {
                V3 w(0.0, 0.0, 0.0);
                if (const NetPnt* p = pts->At(i)) p->CalcPosWorld(w);
                Add(w, false);
            }
        } else {
            for (int i = 0; i < n; ++i)
                if (const NetPnt* p = pts->At(i)) p->CalcPosWorld(m_pntHnds[i]->m_pos);
        }
    }
    // 2.
    if (Tag* t = TagValueAt(kPointI); t && t->IsDirty()) {
        t->Refresh();
        const int i = t->Int();
        const Hnd* active = m_activeHnd.Obj();
        // No point is current unless a chain handle is active. This is the case after a rebuild,
        // which removed the active handle, or while the width handle is dragged; the index then
        // becomes -1.
        if (i < 0 || i >= m_pntHnds.Count() || !active || PntHndIndex(active) < 0) {
            SetIntDirect(kPointI, -1);
        } else {
            const ContNetPnt* pts = PointsP();
            const NetPnt* src = pts ? pts->At(i) : nullptr;
            if (NetPnt* point = PointP(); point && src) {
                point->Copy(*src);
                point->SyncIo();
            }
            m_activeHnd = static_cast<const Hnd*>(m_pntHnds[i]);
        }
    }
    // 3.
    if (Tag* t = TagValueAt(kPoint); t && t->IsDirty()) {
        NetPnt* point = PointP();
        const Tag* posTag = point ? point->TagValueAt(NetPnt::kPos) : nullptr;
        const Tag* it = TagValueAt(kPointI);
        const int i = it ? it->Int() : -1;
        ContNetPnt* pts = PointsP();
        NetPnt* target = pts ? pts->At(i) : nullptr;
        // A changed "Pos" has precedence: the editing copy goes to the chain point and the handle
        // follows. Otherwise the edit is taken as one of the current value type and handed to the
        // current handle, or to all chain handles when "SingleAll" is 1.
        if (point && posTag && posTag->IsDirty() && i >= 0 && i < m_pntHnds.Count()) {
            if (target) {
                target->Copy(*point);
                target->SyncIo();
            }
            m_pntHnds[i]->m_pos = ToWorld(point->Pos());
        } else if (const ValType* vt = ValTypeP(); point && vt && vt->Type() != -1) {
            const double v = point->GetVal(vt->Type());
            const Tag* single = TagValueAt(kSingleAll);
            if (single && single->Int() == 1) {
                for (int k = 0; k < m_pntHnds.Count(); ++k) m_pntHnds[k]->SetValue(v);
            } else if (i >= 0 && i < m_pntHnds.Count()) {
                m_pntHnds[i]->SetValue(v);
            }
        }
        t->Refresh();
    }
    // 4.
    if (Tag* t = TagValueAt(kToolValType); t && t->IsDirty()) {
        t->Refresh();
        const ValType* vt = ValTypeP();
        const int type = vt ? vt->Type() : -1;
        const ContNetPnt* pts = PointsP();
        if (pts && (type == ValType::kWeight || type == ValType::kDistance)) {
            const int position = type == ValType::kWeight ? NetPnt::kWeight : NetPnt::kRadius;
            // The handle refers to the value tag inside its own point, so the link must be renewed
            // when the type changes or new handles are made. For other types the loop is skipped
            // and the links stay as they were.
            for (int k = 0; k < m_pntHnds.Count(); ++k)
                if (const NetPnt* p = pts->At(k))
                    if (Tag* value = p->TagValueAt(position)) m_pntHnds[k]->m_val.m_valTag = value;
        }
    }
}

void NetTool::RefreshDistAngle()
{
    if (Tag* t = TagValueAt(kDist); t && t->IsDirty()) {
        t->Refresh();
        if (const double d = DblOf(t); d != m_shownDist) ChangeDistance(d);
    }
    if (Tag* t = TagValueAt(kAngle); t && t->IsDirty()) {
        t->Refresh();
        const double a = DblOf(t);
        // An unchanged number is the one Refresh wrote itself and must not move the point.
        if (a == m_shownAngle) return;
        ChangeAngle(a);
        // The angle moves the editing copy only; its point and handle follow now, before the
        // read-back and before the base's refresh settles the copy (the edit would be lost).
        RefreshPoints();
    }
}

void NetTool::RefreshLockStartEnd()
{
    // Asked once, before a point is removed below, since the answer can change with the removal;
    // the closing and the buttons work with this one.
    const bool lockable = IsLockable();
    const bool autoLock = IsAutoLock();
    // (1)
    if (autoLock && LockedValue() == 0 && lockable) SetIntDirt(kLocked, 1);
    // (2)
    if (Tag* t = TagValueAt(kLocked); t && t->IsDirty()) t->Refresh();
    // (3)
    const bool closed = LockedValue() == 1;
    // A lockable chain ends on its first point, so the duplicate is dropped. Of four points with
    // the fourth on the first, three remain and the index becomes 2. A chain closed with its ends
    // apart is not lockable and keeps its points.
    if (closed && lockable) {
        RemoveLastPoint();
        SetPointI(PointCount() - 1);
    }
    // (4)
    if (m_pntHnds.Count() > 1) SetConstraints(closed);
    // Buttons.
    if (UcsBut* b = m_lockBut.Obj()) {
        // The button is of use only without automatic locking, to close a chain that can be closed
        // or to open a closed one.
        b->m_shown = !autoLock && (lockable || closed);
        if (b->m_shown && m_pntHnds.Count() > 0) {
            // The button stores a pointer to its anchor, so the position is copied into a member;
            // a pointer into the handle would dangle once the handle is deleted.
            m_lockAnchor = m_pntHnds[0]->m_pos;
            b->m_anchor = &m_lockAnchor;
        }
    }
    const bool startEnd = !lockable && m_pntHnds.Count() >= 2;
    if (UcsBut* b = m_startBut.Obj()) b->m_shown = startEnd;
    if (UcsBut* b = m_endBut.Obj()) b->m_shown = startEnd;
}

void NetTool::RefreshWidthHnd()
{
    if (!IsBound(kWidthOpt) || !IsBound(kSideOpt)) return;
    // The handle is made once and then only disabled while the chain has fewer than two points. A
    // reset of the handles removes it, and it is made again here.
    if (!m_widthHnd) {
        CsHnd* h = new (std::nothrow) CsHnd(*this);
        if (!h) return;
        h->m_type = CsHnd::kGripOnly;
        m_widthHnd.SetObj(h);
        AppendSlave(m_hnds, h);
    }
    CsHnd* h = m_widthHnd.Obj();
    const bool enabled = m_pntHnds.Count() >= 2;
    h->SetEnabled(enabled);
    if (!enabled) return;
    const V3 p0 = m_pntHnds[0]->m_pos;
    const V3 p1 = m_pntHnds[1]->m_pos;
    const Ucs* u = WorkUcsC();
    const V3 k = u ? u->m_csys.K : V3(0.0, 0.0, 1.0);
    // The offset direction lies in the work plane, across the first segment. For points (0, 0, 0)
    // and (10, 0, 0), K = (0, 0, 1) and width 4, j is (0, -1, 0) and the middle (5, 0, 0): side 0
    // puts the handle at (5, -4, 0), side 1 at (5, 4, 0), the centre at (5, -2, 0).
    const V3 j = Unit(Unit(p1 - p0).Cross(k));
    const V3 m = (p0 + p1) * 0.5;
    const double w = WidthValue();
    switch (SideValue()) {
        case 0:
            h->m_pos = m + j * w;
            break;
        case 1:
            h->m_pos = m - j * w;
            break;
        default:
            h->m_pos = m + j * (w / 2.0);
            break;
    }
}

void NetTool::DeleteTangentHnds()
{
    m_tanHnds.Reset();
    ShrinkHnds(m_hnds);
}

void NetTool::RefreshTangentHnds()
{
    const bool lockable = IsLockable();
    if (Tag* t = TagValueAt(kTangent); t && t->IsDirty()) {
        t->Refresh();
        const int n = m_pntHnds.Count();
        // When tangents are switched off, or cannot exist because the chain is too short or
        // closed, the tag is set back to 0 so that it agrees with the missing handles.
        if (t->Int() == 0 || n < 2 || LockedValue() == 1) {
            SetIntDirect(kTangent, 0);
            DeleteTangentHnds();
            DirtyPoints();
        } else if (m_tanHnds.Count() > 0) {
            for (int i = 0; i < m_tanHnds.Count(); ++i) m_tanHnds[i]->Enable();
        } else {
            MakeTangentHnds();
        }
    }
    if (UcsBut* b = m_tangentBut.Obj()) b->m_shown = !lockable && LockedValue() != 1;
}

void NetTool::MakeTangentHnds()
{
    const int n = m_pntHnds.Count();
    if (n < 2) return;
    for (int i = 0; i < 4; ++i) {
        CsHnd* h = new (std::nothrow) CsHnd(*this);
        // There are four handles or none: MouseMove acts only on a count of 4 and pairs 0 with 1
        // and 2 with 3, so a partial set is removed again.
        if (!h || !m_tanHnds.Move(h, 4)) {
            DeleteTangentHnds();
            return;
        }
        AppendSlave(m_hnds, h);
    }
    const Hnd* first = m_pntHnds[0];
    const Hnd* last = m_pntHnds[n - 1];
    SetRay(*m_tanHnds[0], first);
    SetRay(*m_tanHnds[1], first);
    SetRay(*m_tanHnds[2], last);
    SetRay(*m_tanHnds[3], last);
    const Ucs* u = WorkUcsC();
    const CSys<double> cs = u ? u->m_csys : CSys<double>();
    const V3 p0 = first->m_pos, p1 = m_pntHnds[1]->m_pos;
    const V3 pn = last->m_pos, pm = m_pntHnds[n - 2]->m_pos;
    // The offset is the fraction kTangentFrac of the end segment, turned by a right angle in the
    // work UCS. Adding and subtracting it sets the two handles of an end opposite each other.
    V3 v = (p0 - p1) * kTangentFrac;
    cs.RotateVectorACW(v, kHalfPi);
    V3 w = (pn - pm) * kTangentFrac;
    cs.RotateVectorACW(w, kHalfPi);
    m_tanHnds[0]->m_pos = p0 + v;
    m_tanHnds[1]->m_pos = p0 - v;
    m_tanHnds[2]->m_pos = pn + w;
    m_tanHnds[3]->m_pos = pn - w;
    DirtyPoints();
}

void NetTool::DirtyPoints()
{
    if (ContNetPnt* pts = PointsP())
        for (int i = 0; i < pts->Count(); ++i)
            if (NetPnt* p = pts->At(i)) p->DirtyRecur();
}

// ---- the mouse ----

void NetTool::FirstMouseClick(BEvent& event, Scene& scene)
{
    CsTool::FirstMouseClick(event, scene);
    // Pending tag changes are settled first, so that the handles match the chain before the first
    // new point is added.
    RefreshPoints();
    SetIntDirect(kPhase, 1);
    SetIntDirect(kLocked, 0);
    Add(event.CalcSnapOut(), true);
    if (m_pntHnds.Count() > 0) m_activeHnd = static_cast<const Hnd*>(m_pntHnds[m_pntHnds.Count() - 1]);
}

void NetTool::NextMouseClick(BEvent& event, Scene& scene)
{
    CsTool::NextMouseClick(event, scene);
    // A click with a handle active only makes its point current; a new point is added when none is
    // active. For a handle outside the chain the index is -1.
    if (const Hnd* active = m_activeHnd.Obj()) {
        SetPointI(PntHndIndex(active));
        return;
    }
    // 1.
    if (CSnap* engine = dynamic_cast<CSnap*>(scene.SnapEngine())) {
        SSlave<Hnd> none;
        engine->SnapPoint(event, none, IsUcsModeAutoFix() ? WorkUcsM() : nullptr);
    }
    // 2.
    V3 p = event.CalcSnapOut();
    const int axis = int(event.NewPAxis());
    const int n = m_pntHnds.Count();
    // In line mode the pressed axis selects one coordinate to take over from the previous point,
    // and axes 3 to 5 repeat 0 to 2. Axis 4 gives 4 % 3 = 1, so the new point gets the previous y.
    if (ModeValue() == 0 && axis >= 0 && axis <= 5 && n > 0) {
        const V3& prev = m_pntHnds[n - 1]->m_pos;
        switch (axis % 3) {
            case 0:
                p.x = prev.x;
                break;
            case 1:
                p.y = prev.y;
                break;
            default:
                p.z = prev.z;
                break;
        }
    }
    // 3.
    Add(p, true);
    // 4.
    if ((ModeValue() == 1 || IsUcsModeAutoFix()) && m_pntHnds.Count() == 2) ToolCSysOriginModif(event.CalcSnapOut());
    // 5.
    if (m_pntHnds.Count() > 0) m_activeHnd = static_cast<const Hnd*>(m_pntHnds[m_pntHnds.Count() - 1]);
}

int NetTool::MouseMove(BEvent& event, Scene& scene)
{
    // 1.
    if (CsTool::MouseMove(event, scene) != 0) return 9;
    // 2.
    Hnd* active = m_activeHnd.Obj();
    if (!active) return 9;
    const int n = m_pntHnds.Count();
    // 3.
    const Tag* step = LinkedTag(kStep);
    // The active handle is compared last, after IsSnapStepPossible has shown that there are at
    // least two handles; with none, n - 1 would be no valid index.
    if (step && step->Value() && step->Int() != 0 && IsSnapStepPossible() && active == m_pntHnds[n - 1]) {
        const V3 q = m_pntHnds[n - 2]->m_pos;
        ChangePos(q + Unit(m_pntHnds[n - 1]->m_pos - q) * CalcLastSegSnapDist());
    }
    // 4.
    if (n > 2) {
        const Viewport* v = event.viewport.Obj();
        const double g = v ? v->GripSize() : 15.0 * BEvent::kPixNoViewport;
        Hnd* first = m_pntHnds[0];
        Hnd* last = m_pntHnds[n - 1];
        const V3 d = last->m_pos - first->m_pos;
        // Within the grip size in each coordinate, the dragged end is brought onto the other one.
        // The later ChangePos stores this in the chain, where IsLockable can find the ends within
        // its own tolerance.
        if (std::fabs(d.x) <= g && std::fabs(d.y) <= g && std::fabs(d.z) <= g) {
            if (active == first) first->CopyPos(*last);
            else if (active == last) last->CopyPos(*first);
        }
    }
    // 5.
    if (n >= 2 && active == m_widthHnd.Obj()) {
        const V3 p0 = m_pntHnds[0]->m_pos;
        const V3 i = Unit(m_pntHnds[1]->m_pos - p0);
        const Ucs* u = WorkUcsC();
        const V3 k = u ? u->m_csys.K : V3(0.0, 0.0, 1.0);
        const V3 j = Unit(i.Cross(k));
        const V3 h = active->m_pos;
        const double dist = DistPntLineNorm(h, p0, i);
        // Reverses the placement in RefreshWidthHnd. In the centre case the handle stands at half
        // the width, so a distance of 3 means width 6. Otherwise the distance is the width, and
        // the sign along j selects the side: with j = (0, -1, 0), a handle at y = 3 above a first
        // point at y = 0 gives side 1.
        if (SideValue() == 2) {
            SetDblDirt(TagValueAt(kWidth), 2.0 * dist);
        } else {
            SetDblDirt(TagValueAt(kWidth), dist);
            const double jj = j.Dot(j);
            SetIntDirect(kSide, jj == 0.0 ? 0 : (j.Dot(h - p0) / jj < 0.0 ? 1 : 0));
        }
    }
    // 6.
    if (m_tanHnds.Count() == 4 && n > 0) {
        const V3 p0 = m_pntHnds[0]->m_pos;
        const V3 pn = m_pntHnds[n - 1]->m_pos;
        // Keeps the end point in the middle of its two tangent handles: with c = (10, 0, 0), a
        // handle moved to (10, 3, 0) sends the other to (10, -3, 0).
        auto mirror = [](Hnd& moved, Hnd& other, const V3& c) {
            other.m_pos = other.m_downPos = c * 2.0 - moved.m_pos;
        };
        if (active == m_tanHnds[0]) mirror(*m_tanHnds[0], *m_tanHnds[1], p0);
        else if (active == m_tanHnds[1]) mirror(*m_tanHnds[1], *m_tanHnds[0], p0);
        else if (active == m_tanHnds[2]) mirror(*m_tanHnds[2], *m_tanHnds[3], pn);
        else if (active == m_tanHnds[3]) mirror(*m_tanHnds[3], *m_tanHnds[2], pn);
    }
    // 7.
    ChangePos(active->m_pos);
    // 8.
    return 9;
}

bool NetTool::FirstMousePick(Scene& scene, Tag& kind)
{
    // A curve can be taken over only before the tool has begun a chain, and only by pressing the
    // mouse on a curve the snap engine finds. A false return up to the check of the clone leaves
    // the tool's tags unchanged.
    if (IsPhased()) return false;
    BEvent* ev = scene.EventM();
    CSnap* engine = dynamic_cast<CSnap*>(scene.SnapEngine());
    if (!ev || ev->type != MOUSE_DOWN || !engine) return false;
    if (!engine->PickCurve(*ev) || !engine->SnapResult().IsCurSnap()) return false;
    const SnapPnt* cur = engine->SnapResult().Current();
    const BaseSegment<double>* seg = cur && cur->pick ? engine->PickSeg(*cur->pick) : nullptr;
    // The clone is read here only and freed on every way out.
    const std::unique_ptr<BaseSegment<double>> clone(seg ? seg->Clone() : nullptr);
    if (!clone) return false;
    // 1.
    SetIntDirect(kPhase, 1);
    // 2.
    if (int* k = kind.IntDirt()) *k = clone->IsLine() ? 0 : 1;
    // 3.
    if (Ucs* u = WorkUcsM()) {
        u->m_defined = false;
        u->Alloc(*ev, scene, SnapOptInt(SnapOpt::kCorner, 0));
    }
    // 4.
    BRay<double> ray = ToolRay();
    // Direction and origin are set before the loop below, because Add converts each control point
    // with the work UCS in force at that moment.
    ray.direction = V3(1.0, 0.0, 0.0);
    SetToolRayDirt(ray);
    // 5.
    ToolCSysOriginModif(clone->StartCP());
    // 6.
    const int n = clone->CountClosed();
    for (int j = 0; j < n; ++j) {
        V3 p;
        clone->CalcCP(p, j);
        Add(p, true);
        const double w = clone->Weight(j);
        // A weight of 1 is the declared default of "Weight", so only other weights are written to
        // the point just added.
        if (w == 1.0) continue;
        const ContNetPnt* pts = PointsP();
        NetPnt* added = pts ? pts->Last() : nullptr;
        if (DblCell* weight = added ? added->WeightCell() : nullptr) {
            added->TagValueAt(NetPnt::kWeight)->Dirty();
            weight->ValueM() = w;
        }
    }
    // 7.
    if (!clone->IsLine()) {
        // Only a curve other than a line hands its knot over, and m_knot then owns it. When memory
        // is short the points are kept and the knot is left out.
        if (BKnot<double>* k = new (std::nothrow) BKnot<double>()) {
            clone->CalcKnot(*k);
            m_knot.SetObj(k);
        }
    }
    // 8.
    if (clone->IsClosed()) SetIntDirt(kLocked, 1);
    return true;
}
