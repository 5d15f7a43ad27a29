// CsTool: the construction-tool base's tags, frame, refresh, click protocol and host branches.
#include "core/tools/CsTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/SysIO.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/options/Opt.h"
#include "core/options/SnapOpt.h"
#include "core/scene/BEvent.h"
#include "core/scene/CSnap.h"
#include "core/scene/Scene.h"
#include "core/scene/ShapeLibrary.h"
#include "core/scene/Wrap.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

using V3 = Vec3<double>;

// These values are compared with the snap option's mode tag in FirstMouseClick and Draw. Auto is
// also the fallback both use when the option cell can't be reached.
constexpr int kUcsModeAuto = 1;
constexpr int kUcsModeFix = 2;

// The hosts that snap through the scene: Cinema 4D and 3ds Max.
bool IsLightWave()
{
    // With no SysIO object the answer is false, so the tool then takes the branches for hosts that
    // snap through the scene.
    const SysIO* io = sys.ObjDefer();
    return io && io->HostBuild() == SysIO::HostBuild_LightWave;
}

// Null when there are no options, when the item at kSnapData is not a SnapOpt, or when it has no
// tag at that position. Callers must check the result or go through SnapOptInt, which takes a
// fallback.
Tag* SnapOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    SnapOpt* s = opt ? dynamic_cast<SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
    return s ? s->TagValueAt(position) : nullptr;
}

int SnapOptInt(int position, int fallback)
{
    const Tag* t = SnapOptTag(position);
    return t ? t->Int() : fallback;
}

Cell* MakeToolRay() { return new RayDCell(BRay<double>(V3(0.0, 0.0, 0.0), V3(1.0, 0.0, 0.0))); }
// The cast is unchecked: this default may only be applied to a cell that MakeToolRay made, which
// is why the two are paired in one row of kTags.
void DefaultToolRay(Cell& c) { static_cast<RayDCell&>(c).Ini(BRay<double>(V3(0.0, 0.0, 0.0), V3(1.0, 0.0, 0.0))); }
Cell* MakePlainCell() { return Cell::Create(); }

CsTool::GlobalUcsFn g_globalUcsHook = nullptr;

}  // namespace

// Row order is part of the contract. StatTagFind turns row i into position kBaseTags + i, so rows
// must stay in step with the position constants used throughout the class. "Phase" in row 0 gives
// kBaseTags and "Area" in row 7 gives kBaseTags + 7.
const s_TagDecl CsTool::kTags[] = {
    ValueTag<IntCell, 0>("Phase"),
    s_TagDecl{"ToolRayCs", &MakeToolRay, &DefaultToolRay, kDependents},
    s_TagDecl{"ToolRayBuff", &MakePlainCell, nullptr, false},
    ValueTag<IntCell, 0>("Def"),
    ValueTag<ec_2D3D, -1>("DepthType"),
    ValueTag<BoolCell, true>("DepthButt"),
    ValueTag<Ucs>("WorkUcs"),
    ValueTag<CsArea>("Area"),
    ValueTag<CsCloned>("Clone"),
    ExternalTag("Step"),
    ExternalTag("StepDist"),
    ExternalTag("StepOffset"),
    ExternalTag("Depth"),
    ExternalTag("OrientHV"),
};

// "But2d" of data 5.2036 holds the depth choice; its path is resolved as of 5.2038.
const s_LegacyTagDecl CsTool::kLegacyTags[] = {
    LegacyTagDecl<IntCell>("But2d", 5.2036, 5.2038, "DepthType"),
};

// Hands back the previous hook so that a caller can put it back later. The hook is shared by all
// tools, and null switches off the copy that Reset makes.
CsTool::GlobalUcsFn CsTool::SetGlobalUcsHook(GlobalUcsFn hook)
{
    GlobalUcsFn prev = g_globalUcsHook;
    g_globalUcsHook = hook;
    return prev;
}

CsTool::CsTool()
{
    // The declared tags exist already; AllocTags links the ray's buffer.
    CsTool::AllocTags();
    // The class-qualified call runs this class's Reset, since the derived part of the object does
    // not exist yet during construction.
    CsTool::Reset();
    // Makes the tool a dependent of the snap mode tag, so that a change of mode reaches the tool.
    // Without a snap option there is simply no link.
    if (Tag* mode = SnapOptTag(SnapOpt::kMode)) mode->LinksM().Add(*this);
}

CsTool::~CsTool() = default;

int CsTool::StatTagFind(const char* name)
{
    if (!name) return -1;
    for (int i = kOwnTags - 1; i >= 0; --i)
        if (std::strcmp(kTags[i].name, name) == 0) return kBaseTags + i;
    // "Fix" has no row in kTags, so its name is mapped to kFix by hand. Other unknown names, like
    // a null name, give -1.
    return std::strcmp(name, "Fix") == 0 ? kFix : -1;
}

void CsTool::AllocTags()
{
    DeclaredHCell::AllocTags();
    LinkRayBuff();
}

void CsTool::LinkRayBuff()
{
    // The buffer sees one change mark whenever the ray changes.
    Tag* ray = TagValueAt(kToolRayCs);
    Tag* buff = TagValueAt(kToolRayBuff);
    // The Find test makes the call repeatable: running AllocTags again adds no second link, which
    // would mark the buffer twice for one change.
    if (ray && buff && !(ray->Links() && ray->Links()->Find(*buff->ThisSLC()))) ray->LinksM().Add(*buff);
}

// ---- tags ----

int CsTool::PhaseValue() const
{
    const Tag* t = TagValueAt(kPhase);
    return t ? t->Int() : 0;
}

int CsTool::FixValue() const
{
    const Tag* t = TagValueAt(kFix);
    return t ? t->Int() : 0;
}

int CsTool::DepthTypeValue() const
{
    const Tag* t = TagValueAt(kDepthType);
    return t ? t->Int() : -1;
}

BRay<double> CsTool::ToolRay() const
{
    const Tag* t = TagValueAt(kToolRayCs);
    const RayDCell* r = t ? dynamic_cast<const RayDCell*>(t->Value()) : nullptr;
    return r ? r->Value() : BRay<double>(V3(0.0, 0.0, 0.0), V3(1.0, 0.0, 0.0));
}

// The way to change the ray: it marks the tag and then writes the value in place. Nothing is
// recomputed here; the cached frame keeps its old axes until RefreshToolCsys finds the mark.
// Without a ray cell the call does nothing.
void CsTool::SetToolRayDirt(const BRay<double>& ray)
{
    Tag* t = TagValueAt(kToolRayCs);
    RayDCell* r = t ? dynamic_cast<RayDCell*>(t->Value()) : nullptr;
    if (!r) return;
    t->Dirty();
    r->ValueM() = ray;
}

CsArea* CsTool::AreaP() const
{
    const Tag* t = TagValueAt(kArea);
    return t ? dynamic_cast<CsArea*>(t->Value()) : nullptr;
}

CsCloned* CsTool::CloneP() const
{
    const Tag* t = TagValueAt(kClone);
    return t ? dynamic_cast<CsCloned*>(t->Value()) : nullptr;
}

const Ucs* CsTool::WorkUcsC() const
{
    const Tag* t = TagValueAt(kWorkUcs);
    return t ? dynamic_cast<const Ucs*>(t->Value()) : nullptr;
}

Ucs* CsTool::WorkUcsM()
{
    const Tag* t = TagValueAt(kWorkUcs);
    return t ? dynamic_cast<Ucs*>(t->Value()) : nullptr;
}

Tag* CsTool::LinkedTag(int position) const
{
    const ExTag* e = dynamic_cast<const ExTag*>(TagAt(position));
    return e ? e->Target() : nullptr;
}

void CsTool::LinkExTag(int position, Tag& tag)
{
    ExTag* e = dynamic_cast<ExTag*>(TagAt(position));
    if (!e) return;
    // An external tag holds one target at a time, so an earlier link is released before the new
    // one is set.
    if (e->Target()) e->ReleaseTag();
    e->SetTag(tag);
}

SSlave<Tag> CsTool::OrientHVTagSL() const
{
    SSlave<Tag> s;
    if (Tag* t = LinkedTag(kOrientHV)) s = t;
    return s;
}

// ---- buttons ----

void CsTool::IniFix(Tag& option)
{
    Tag* fix = TagValueAt(kFix);
    if (!fix) return;
    fix->ConnectOptRecur(option);
    m_fixBut = AddBToolButton(2, 4, BUTSIZE_25, BUTTYPE_TOGGLE, 0, "FIX", *fix);
}

void CsTool::IniDefBut()
{
    if (Tag* def = TagValueAt(kDef)) m_defBut = AddBToolButton(2, 5, BUTSIZE_25, BUTTYPE_TOGGLE, 0, "DEF", *def);
}

void CsTool::SetStepSnap(Tag& step, Tag& stepDist, const Vec2<int>& position)
{
    SetStep(step);
    SetStepDist(stepDist);
    // The button is made from the linked tag rather than from the argument, so it appears only if
    // the link took hold. Note the argument order: y goes first, then x.
    if (Tag* t = LinkedTag(kStep)) AddBToolButton(position.y, position.x, BUTSIZE_25, BUTTYPE_TOGGLE, 0, "step", *t);
}

void CsTool::IniDepthType(Tag& option, Tag& depth)
{
    if (Tag* t = TagValueAt(kDepthType)) t->ConnectOptRecur(option);
    SetDepth(depth);
}

Shape3D* CsTool::ShapeMP()
{
    if (ShapeLibrary* lib = m_library) {
        const int n = lib->PresetCount();
        if (n > 0) {
            // Wraps the preset index into 0..n-1 from either side and writes it back to the
            // library. With n = 5, index 7 becomes 2; index -1 gives -1 % 5 = -1 and then 4. An
            // invalid preset or an empty library falls through to m_shapeSource.
            int i = lib->CurPreset() % n;
            if (i < 0) i += n;
            lib->SetCurPreset(i);
            if (lib->IsPresetValid(i)) return lib->ShapeM();
        }
    }
    return m_shapeSource ? m_shapeSource->ShapeM() : nullptr;
}

void CsTool::SetDepthHndActive()
{
    if (DepthHnd* d = m_depthHnd.Obj()) m_activeHnd = static_cast<const Hnd*>(d);
}

void CsTool::RefreshOrigin(bool enabled)
{
    OriginHnd* o = m_originHnd.Obj();
    if (o && o->m_enabled != enabled) o->SetEnabled(enabled);
}

const double* CsTool::ConvHndPosUCStoLW(const double* p) const
{
    // The result points into one static buffer shared by all tools, and the next call overwrites
    // it, so copy the numbers before converting another point. Without a work UCS the point comes
    // back unchanged.
    static double buffer[3];
    if (!p) return nullptr;
    V3 w(p[0], p[1], p[2]);
    if (const Ucs* u = WorkUcsC()) u->m_csys.CalcPntCsToWorld(w, p[0], p[1], p[2]);
    buffer[0] = w.x;
    buffer[1] = w.y;
    buffer[2] = w.z;
    return buffer;
}

const double* CsTool::ConvHndPosLWtoUCS(const double* p) const
{
    // A buffer separate from the one in ConvHndPosUCStoLW, so one result from each direction can
    // be held at the same time.
    static double buffer[3];
    if (!p) return nullptr;
    V3 l(p[0], p[1], p[2]);
    if (const Ucs* u = WorkUcsC()) u->m_csys.CalcPntWorldToCs(l, V3(p[0], p[1], p[2]));
    buffer[0] = l.x;
    buffer[1] = l.y;
    buffer[2] = l.z;
    return buffer;
}

// ---- what the scene asks ----

bool CsTool::IsPhased() const { return PhaseValue() > 0; }

bool CsTool::IsDepthZero() const
{
    const Tag* t = LinkedTag(kDepth);
    const Cell* v = t ? t->Value() : nullptr;
    // The comparison is exact, without a tolerance. An unlinked depth, or one held in another kind
    // of cell, counts as not zero.
    if (const DblCell* d = dynamic_cast<const DblCell*>(v)) return d->Value() == 0.0;
    if (const IntCell* i = dynamic_cast<const IntCell*>(v)) return i->Int() == 0;
    return false;
}

bool CsTool::CalcHndArea(BBox2D<double, false>& out) const
{
    // When no frame handle has been measured yet, the result is false and out is left untouched.
    if (!m_hndArea.set) return false;
    out = m_hndArea;
    return true;
}

// ---- the tool frame ----

bool CsTool::RefreshToolCsys()
{
    const Ucs* u = WorkUcsC();
    if (!u || !u->m_defined) return false;
    Tag* rayTag = TagValueAt(kToolRayCs);
    // The cached frame is reused while the ray is unmarked. Only the ray is tested, not the work
    // UCS, so code that changes the UCS must also mark the ray, as ReconstructUcs does through
    // DirtyToolCsys.
    if (m_toolCSys && !(rayTag && rayTag->IsDirty())) return true;
    if (!m_toolCSys && !m_toolCSys.Alloc()) return false;
    if (rayTag) rayTag->Refresh();
    RayDCell* r = rayTag ? dynamic_cast<RayDCell*>(rayTag->Value()) : nullptr;
    BRay<double> ray = r ? r->Value() : BRay<double>(V3(0.0, 0.0, 0.0), V3(1.0, 0.0, 0.0));
    // A direction of no length cannot give an X axis, so it is replaced by the UCS X axis and
    // written back to keep the stored ray and the frame in agreement.
    if (std::fabs(ray.direction.Length()) <= kZeroDir) {
        ray.direction = V3(1.0, 0.0, 0.0);
        if (r) r->ValueM() = ray;
    }
    CSys<double>& f = *m_toolCSys.Obj();
    u->m_csys.CalcPntCsToWorld(f.origin, ray.origin);
    u->m_csys.CalcVectorCsToWorld(f.I, ray.direction);
    f.K = u->m_csys.K;
    f.J = f.I.Cross(f.K);
    return true;
}

bool CsTool::CalcToolCSys(CSys<double>& out) const
{
    // The frame is a cache of the work UCS and the ray: refreshing it changes no observable state.
    if (const_cast<CsTool*>(this)->RefreshToolCsys()) {
        out = *m_toolCSys.Obj();
        return true;
    }
    // Even on failure out receives a usable frame, the ground one. Refresh relies on this when it
    // places a new depth handle without looking at the result.
    out = Ucs::GroundCSys();
    return false;
}

void CsTool::ToolCSysOriginModif(const Vec3<double>& p)
{
    const Ucs* u = WorkUcsC();
    if (!u || !u->m_defined || !RefreshToolCsys()) return;
    // The cached frame takes the world point at once, while the ray stores the same point in work
    // UCS coordinates. The ray is the lasting source: DirtyToolCsys makes the next refresh rebuild
    // the frame from it, so updating the frame alone would be lost.
    m_toolCSys.Obj()->origin = p;
    BRay<double> ray = ToolRay();
    u->m_csys.CalcPntWorldToCs(ray.origin, p);
    SetToolRayDirt(ray);
    DirtyToolCsys();
}

void CsTool::ToolCSysINormModif(const Vec3<double>& v)
{
    const Ucs* u = WorkUcsC();
    if (!u || !u->m_defined || !RefreshToolCsys()) return;
    m_toolCSys.Obj()->I = v;
    BRay<double> ray = ToolRay();
    u->m_csys.CalcVectorWorldToCs(ray.direction, v);
    // Dropping z keeps the X axis in the work plane, hence perpendicular to the normal that
    // RefreshToolCsys uses for K. For example, (3, 4, 5) becomes (3, 4, 0) and then (0.6, 0.8, 0).
    ray.direction.z = 0.0;
    ray.direction.Normalize();
    SetToolRayDirt(ray);
    DirtyToolCsys();
}

void CsTool::ToolCSysOriginIPntModif(const Vec3<double>& o, const Vec3<double>& p)
{
    const Ucs* u = WorkUcsC();
    if (!u || !u->m_defined || !RefreshToolCsys()) return;
    // Origin and direction are both replaced, so the old ray is not read. The X axis points from o
    // towards p, flattened into the work plane.
    BRay<double> ray;
    u->m_csys.CalcPntWorldToCs(ray.origin, o);
    u->m_csys.CalcVectorWorldToCs(ray.direction, p - o);
    ray.direction.z = 0.0;
    ray.direction.Normalize();
    SetToolRayDirt(ray);
    DirtyToolCsys();
}

void CsTool::WorkUcsOriginModif(const Vec2<double>& d)
{
    BRay<double> ray = ToolRay();
    // Subtracts a shift of the work UCS origin, given in the plane's own coordinates, so that the
    // tool stays where it is in space. A ray origin of (5, 2) with d = (1, 0) becomes (4, 2). The
    // UCS itself is not moved here.
    ray.origin.x -= d.x;
    ray.origin.y -= d.y;
    SetToolRayDirt(ray);
}

void CsTool::DirtyToolCsys()
{
    if (Tag* t = TagValueAt(kToolRayCs)) t->Dirty();
    // The area cell itself: its refresh runs only while it is dirty.
    if (CsArea* a = AreaP()) a->Dirty();
    if (Tag* t = TagValueAt(kArea)) t->Dirty();
    if (LinkedTag(kDepth)) DepthDirtSynap();
}

// Marks the cells that depend on the linked depth, not the depth tag itself.
void CsTool::DepthDirtSynap()
{
    Tag* depth = LinkedTag(kDepth);
    Synapser* links = depth ? depth->Links() : nullptr;
    if (!links) return;
    // Count is read again on each pass because removing a dead link shrinks the list. The index
    // advances only past live links.
    for (int i = 0; i < links->Count();) {
        Cell* target = links->Target(i);
        if (!target) {
            links->DeleteFastAt(i);  // the link moved here is visited next
            continue;
        }
        if (!target->IsDirty()) target->Dirty();
        ++i;
    }
}

void CsTool::ReconstructUcs(const CSys<double>& frame)
{
    Ucs* u = WorkUcsM();
    if (!u) return;
    const BRay<double> ray = ToolRay();
    // An exact comparison: any turned ray is reset to the UCS origin and X axis, and the UCS
    // origin stays.
    if (!(ray.direction == V3(1.0, 0.0, 0.0))) {
        SetToolRayDirt(BRay<double>(V3(0.0, 0.0, 0.0), V3(1.0, 0.0, 0.0)));
    } else {
        // An unturned ray is kept and the UCS origin moves instead. If the UCS shares the frame's
        // axes, the tool origin then lands on the frame's origin: ray origin (2, 3) puts the UCS
        // origin at (-2, -3, 0) in the frame, and adding (2, 3) leads back to (0, 0, 0).
        frame.CalcPntCsToWorld(u->m_csys.origin, -ray.origin.x, -ray.origin.y, 0.0);
    }
    // The kind comes from the axes alone: the origin stays where it is.
    CSys<double> axes = u->m_csys;
    axes.origin = V3(0.0, 0.0, 0.0);
    const e_PAxis kind = axes.RecognizePAxis(kPAxisTol);
    u->m_axis = kind;
    if (kind >= PAXIS_X && kind <= PAXIS_NZ) {
        // The origin is saved around AllocPAxisLeft so that replacing nearly aligned axes with the
        // principal ones can't shift the plane. Other orientations keep their axes as they are.
        const V3 origin = u->m_csys.origin;
        u->m_csys.AllocPAxisLeft(kind);
        u->m_csys.origin = origin;
    }
    DirtyToolCsys();
}

bool CsTool::SyncPlatfCSys(const CSys<double>& frame, e_SyncNodeCSys mode)
{
    if (IsLightWave()) return false;
    Ucs* u = WorkUcsM();
    if (!u) return false;
    const bool valid = u->m_defined;
    auto take = [&]() {
        u->m_csys = frame;
        u->m_axis = PAXIS_NONE;
        u->m_defined = true;
    };
    // Mode 0 takes the frame in any case; 1 takes it only if the UCS is undefined but reconstructs
    // either way; 2 takes it only if undefined, without reconstructing; 3 replaces only a defined
    // UCS. Mode 4 runs the other way and copies the tool's UCS into the one kept by the parent
    // object's wrap. False means nothing was transferred.
    switch (mode) {
        case 0:
            take();
            ReconstructUcs(frame);
            return true;
        case 1:
            if (!valid) take();
            ReconstructUcs(frame);
            return true;
        case 2:
            if (valid) return false;
            take();
            return true;
        case 3:
            if (!valid) return false;
            u->m_csys = frame;
            u->m_axis = PAXIS_NONE;
            ReconstructUcs(frame);
            return true;
        case 4: {
            if (!valid) return false;
            const GObj* parent = dynamic_cast<const GObj*>(ParentChoiceC());
            Wrap* node = parent ? parent->m_wrap.Obj() : nullptr;
            Ucs* kept = node ? node->NodeUcsDefer() : nullptr;
            if (!kept) return false;
            kept->Copy(*u);
            kept->m_defined = true;
            return true;
        }
        default:
            return false;
    }
}

// ---- refresh and reset ----

void CsTool::RefreshDepthButtons()
{
    Tag* type = TagValueAt(kDepthType);
    const Tag* butt = TagValueAt(kDepthButt);
    const BoolCell* offered = butt ? dynamic_cast<const BoolCell*>(butt->Value()) : nullptr;
    // No buttons while they are not offered or the type is still -1. Refresh calls this
    // repeatedly, so each button is guarded by its own slot and made once. "2D" stands for value 0
    // and "3D" for 1.
    if (!type || !offered || !offered->Value() || type->Int() == -1) return;
    if (IsLightWave()) {
        if (!m_2dBut) m_2dBut = AddBToolButton(2, 0, BUTSIZE_25, BUTTYPE_CHOICE, 0, "2D", *type);
        if (!m_3dBut) m_3dBut = AddBToolButton(2, 1, BUTSIZE_25, BUTTYPE_CHOICE, 1, "3D", *type);
        return;
    }
    ButGroup* corner = m_buttons.m_cornGroup.Obj();
    if (!corner) return;
    if (!m_2dChoice)
        if (ChoiceBut* b = new (std::nothrow) ChoiceBut("2D", *type, 0, Vec2<int>(0, 2)))
            if (But* kept = corner->AddBut(b)) m_2dChoice = kept;
    if (!m_3dChoice)
        if (ChoiceBut* b = new (std::nothrow) ChoiceBut("3D", *type, 1, Vec2<int>(1, 2)))
            if (But* kept = corner->AddBut(b)) m_3dChoice = kept;
}

void CsTool::Refresh()
{
    // The numbered steps run only for a marked tool whose figure has begun, and their order
    // matters: the work plane comes first, then the frame built on it, then the area and handles
    // that read both. The base refresh runs in every case.
    if (IsDirty() && IsPhased()) {
        Ucs* u = WorkUcsM();
        // 1.
        if (Tag* t = TagValueAt(kWorkUcs); t && t->IsDirty()) {
            if (u) u->RefreshCorn(*this);
            t->Refresh();
        }
        // 2.
        if (const Tag* t = TagValueAt(kToolRayCs); t && t->IsDirty()) RefreshToolCsys();
        // 3.
        if (u && u->m_defined) {
            // The box is rebuilt from empty in work UCS coordinates, so handles that have moved or
            // gone leave no trace. The first handle sets it and the rest extend it: (1, 1) and (4,
            // 3) give 1..4 by 1..3.
            m_hndArea = BBox2D<double, false>();
            for (int i = 0; i < m_hnds.Count(); ++i) {
                const Hnd* h = m_hnds[i] ? m_hnds[i]->Obj() : nullptr;
                if (!h || !h->IsCsHnd()) continue;
                Vec2<double> p;
                u->m_csys.CalcPntWorldToCs(p, h->m_pos);
                if (!m_hndArea.set) m_hndArea.Set2Pnt(p, p);
                else m_hndArea.AddPnt(p);
            }
        }
        // 4.
        if (!m_originHnd && u) {
            if (OriginHnd* o = new (std::nothrow) OriginHnd(u->m_csys.origin, *this)) {
                // m_originHnd owns the handle, while m_hnds receives only a link to it. That is
                // why the loops over m_hnds check each entry for a missing handle. The depth
                // handle is kept the same way.
                m_originHnd.SetObj(o);
                if (SSlave<Hnd>* s = new (std::nothrow) SSlave<Hnd>()) {
                    *s = static_cast<const Hnd*>(o);
                    m_hnds.Move(s, 4);
                }
            }
        }
        // 5.
        if (LinkedTag(kDepth)) {
            RefreshDepthButtons();
            if (!m_depthHnd) {
                CSys<double> f;
                CalcToolCSys(f);
                if (DepthHnd* d = new (std::nothrow) DepthHnd(f.origin, *this)) {
                    m_depthHnd.SetObj(d);
                    if (SSlave<Hnd>* s = new (std::nothrow) SSlave<Hnd>()) {
                        *s = static_cast<const Hnd*>(d);
                        m_hnds.Move(s, 4);
                    }
                }
            }
            if (Tag* t = TagValueAt(kDepthType); t && t->IsDirty()) {
                t->Refresh();
                // The enabled state is set only when the type was marked, with 1 ("3D") switching
                // the handle on. Other refreshes leave the state alone.
                if (DepthHnd* d = m_depthHnd.Obj()) d->SetEnabled(t->Int() == 1);
            }
            if (DepthHnd* d = m_depthHnd.Obj()) d->RefreshPos();
        }
        // 6.
        if (UcsBut* def = m_defBut.Obj()) def->m_shown = ShapeMP() != nullptr;
    }
    BTool::Refresh();
}

void CsTool::Reset()
{
    // Done before anything is cleared, while the work UCS still holds the plane last used. The
    // global UCS is skipped when it is the tool's own, which would be a copy onto itself.
    if (IsLightWave() && g_globalUcsHook) {
        const Ucs* work = WorkUcsC();
        if (work && work->m_defined)
            if (Ucs* global = g_globalUcsHook(); global && global != work) global->Copy(*work);
    }
    if (Tag* t = TagValueAt(kPhase))
        if (int* v = t->IntM()) *v = 0;
    // Dropping the frame forces RefreshToolCsys to build a new one even if the ray is unmarked.
    // The two handles are made again by Refresh in the next phase.
    m_toolCSys.ResetObj();
    if (CsCloned* c = CloneP()) c->Reset();
    m_originHnd.ResetObj();
    m_depthHnd.ResetObj();
    BTool::Reset();
}

// ---- the mouse ----

void CsTool::SnapEvent(BEvent& event, Scene& scene, Ucs* ucs, SSlave<Hnd>& hnd)
{
    // LightWave's engine receives ucs as given, null included, whereas the other hosts replace
    // null with the tool's work UCS. If the engine is not a CSnap, no snap is made.
    if (IsLightWave()) {
        if (CSnap* engine = dynamic_cast<CSnap*>(scene.SnapEngine())) engine->SnapPoint(event, hnd, ucs);
        return;
    }
    // The scene snaps its own event: the one the tool is handed.
    const Ucs* plane = ucs ? ucs : WorkUcsC();
    if (plane) scene.CalcSceneSnap(*plane, hnd);
}

void CsTool::StoreBestPick(BEvent& event, Scene& scene)
{
    Hnd* h = m_activeHnd.Obj();
    if (!h) return;
    if (IsLightWave()) {
        const CSnap* engine = dynamic_cast<const CSnap*>(scene.SnapEngine());
        // The active handle owns its copy of the pick, which replaces the previous one. When
        // nothing was picked, null clears the old pick so that it can't outlast its event.
        h->m_pick.SetObj(engine ? engine->CloneBestEPick() : nullptr);
        return;
    }
    const EventPick* best = event.CalcBestEPick();
    h->m_pick.SetObj(best ? new (std::nothrow) EventPick(*best) : nullptr);
}

void CsTool::CloneOnShift(const BEvent& event)
{
    if (!(event.keys & BEvent::kKeyShift)) return;
    CsCloned* c = CloneP();
    if (!c) return;
    const Tag* enabled = c->TagValueAt(CsCloned::kEnabled);
    Tag* cloned = c->TagValueAt(CsCloned::kCloned);
    if (!enabled || enabled->Int() == 0 || !cloned) return;
    if (int* v = cloned->IntDirt()) *v = 1;
}

void CsTool::FirstMouseClick(BEvent& event, Scene& scene)
{
    // 1.
    DirtyRecur();
    // 2.
    Ucs* u = WorkUcsM();
    if (u) {
        // The plane is declared undefined before Alloc, so the previous figure's plane can't pass
        // for the new one. If it remains undefined, the origin change in step 5 does nothing.
        u->m_defined = false;
        u->Alloc(event, scene, SnapOptInt(SnapOpt::kCorner, 0));
    }
    // 3. Cinema 4D and 3ds Max: while the UCS mode is "Auto" or "Fix" a frame handle of the tool
    // stands in for the active handle, so the snap keeps to the new plane.
    const int mode = SnapOptInt(SnapOpt::kMode, kUcsModeAuto);
    if (!IsLightWave() && (mode == kUcsModeAuto || mode == kUcsModeFix)) {
        // A temporary handle that lives only for this snap. The link s is declared after it and so
        // goes first, and the handle never enters m_hnds or m_activeHnd.
        CsHnd stand(*this);
        SSlave<Hnd> s;
        s = static_cast<const Hnd*>(&stand);
        SnapEvent(event, scene, u, s);
    } else {
        SnapEvent(event, scene, u, m_activeHnd);
    }
    // 4.
    if (FixValue() == 0) {
        // Without "Fix" each figure starts along the UCS X axis; with it, the direction of the
        // previous figure carries over. Only the direction is reset, as the origin follows in the
        // next step.
        BRay<double> ray = ToolRay();
        ray.direction = V3(1.0, 0.0, 0.0);
        SetToolRayDirt(ray);
    }
    // 5.
    ToolCSysOriginModif(event.CalcSnapOut());
    // 6.
    CloneOnShift(event);
}

void CsTool::NextMouseClick(BEvent& event, Scene& scene)
{
    // The handle under the cursor must be chosen first, because the snap that follows works with
    // m_activeHnd.
    event.SnapActiveHnd(*this);
    SnapEvent(event, scene, IsLightWave() ? nullptr : WorkUcsM(), m_activeHnd);
    CloneOnShift(event);
}

int CsTool::MouseHover(BEvent& event)
{
    // The event is remembered because Draw receives none of its own and needs the latest one to
    // draw the work plane.
    m_event = &event;
    return BTool::MouseHover(event);
}

int CsTool::MouseUp(BEvent& event, Scene& scene)
{
    m_event = &event;
    return BTool::MouseUp(event, scene);
}

int CsTool::MouseDown(BEvent& event, Scene& scene)
{
    m_event = &event;
    // 1.
    if (const int r = m_buttons.MouseDown(event)) return r;
    // 2.
    m_activeHnd = static_cast<const Hnd*>(nullptr);
    // 3.
    if (m_toolButtons.m_buts.Count() > 0) {
        // Clears the last button choice before testing the press. During a phase a hit refreshes
        // the tool at once and returns 0, so the same click never reaches the construction.
        m_toolButtons.m_value = -1;
        if (IsPhased() && m_toolButtons.MouseDownButton(event)) {
            Dirty();
            Refresh();
            return 0;
        }
    }
    // 4.
    int result = 0;
    // The phase decides the kind of click: the first defines the plane and frame and returns 7,
    // later ones pick and snap a handle and return 8.
    if (IsPhased()) {
        NextMouseClick(event, scene);
        result = 8;
    } else {
        FirstMouseClick(event, scene);
        result = 7;
    }
    // 5.
    StoreBestPick(event, scene);
    return result;
}

int CsTool::MouseMove(BEvent& event, Scene& scene)
{
    m_event = &event;
    // 1.
    const int r = m_buttons.MouseMove(event);
    Hnd* h = m_activeHnd.Obj();
    // A move taken by the buttons, or one without an active handle, stops here, leaving handles
    // and stored picks unchanged.
    if (r != 0 || !h) return r;
    const bool shift = (event.keys & BEvent::kKeyShift) != 0;
    if (h->m_val.IsValAdjust(shift)) {
        // 2.
        h->AdjustValue(event);
    } else if (!IsLightWave()) {
        // Cinema 4D and 3ds Max: only the active handle moves; a frame handle carries the figure
        // itself under "Fix" or as the pivot. The mark holds for this move only, so a later move
        // without "Fix" moves the handle alone again; a handle made to carry the figure keeps it.
        SnapEvent(event, scene, WorkUcsM(), m_activeHnd);
        CsHnd* cs = h->IsCsHnd() ? static_cast<CsHnd*>(h) : nullptr;
        const bool mark = cs && (FixValue() != 0 || h->IsPivot()) && !(cs->m_type & CsHnd::kMoveAll);
        // For a pivot of type 0x400000 the flags read 0xC00000 during MoveHnd and 0x400000 again
        // afterwards.
        if (mark) cs->m_type |= CsHnd::kMoveAll;
        h->MoveHnd(event);
        if (mark) cs->m_type &= ~uint32_t(CsHnd::kMoveAll);
    } else {
        // 3.
        SnapEvent(event, scene, nullptr, m_activeHnd);
        if (FixValue() == 0 && !h->IsPivot()) {
            h->MoveHnd(event);
        } else {
            // Taken once, before anything moves.
            const V3 d = event.CalcSnapOut() - h->m_pos;
            // The active handle is itself in this list. With it at (1, 0, 0) and the snap at (4,
            // 0, 0), d is (3, 0, 0) for every movable handle; measured again after the active one
            // had moved, it would be zero for the rest.
            for (int i = 0; i < m_hnds.Count(); ++i) {
                Hnd* o = m_hnds[i] ? m_hnds[i]->Obj() : nullptr;
                if (!o || !o->CanBeMoveByPivot()) continue;
                o->m_pos += d;
                // The frame origin follows the pivot, otherwise the next refresh would leave the
                // frame behind at the old place.
                if (o->IsPivot()) ToolCSysOriginModif(o->m_pos);
            }
        }
    }
    // 4.
    StoreBestPick(event, scene);
    return r;
}

void CsTool::Draw(Viewport& v)
{
    BTool::Draw(v);
    // The plane is drawn here only for LightWave, once a phase has begun and an event is known:
    // green in Auto, red in Fix, and not at all in other modes.
    if (!IsLightWave() || !IsPhased()) return;
    const Ucs* u = WorkUcsC();
    const BEvent* ev = m_event.Obj();
    if (!u || !u->m_defined || !ev) return;
    const int mode = SnapOptInt(SnapOpt::kMode, kUcsModeAuto);
    if (mode == kUcsModeAuto) u->Draw(v, *ev, BRUSH_GREEN);
    else if (mode == kUcsModeFix) u->Draw(v, *ev, BRUSH_RED);
}

CsHnd* CsTool::NewSlotHnd(SObject<CsHnd>& slot, const Vec3<double>& p, uint32_t type, int priority)
{
    CsHnd* h = new (std::nothrow) CsHnd(*this);
    if (!h) return nullptr;
    // The down position starts equal to the position, so a drag begins from where the handle was
    // created.
    h->m_pos = h->m_downPos = p;
    h->m_type = type;
    h->m_priority = priority;
    // The slot becomes the owner and any handle it held is replaced; m_hnds gets just a link. The
    // returned pointer is therefore valid only as long as the slot keeps the handle, and it is
    // null if allocation failed.
    slot.SetObj(h);
    if (SSlave<Hnd>* s = new (std::nothrow) SSlave<Hnd>()) {
        *s = static_cast<const Hnd*>(h);
        m_hnds.Move(s, 4);
    }
    return h;
}
