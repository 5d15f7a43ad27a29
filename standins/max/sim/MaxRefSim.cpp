// maxsim: the reference chain (Animatable, ReferenceMaker, ReferenceTarget's dependents,
// RemapDir), the defaults of the viewport objects, geometry and patch objects, and the
// descriptors' parameter blocks and rollouts.
#include <algorithm>

#include "standins/max/MaxParamBlock.h"
#include "standins/max/MaxSim.h"

namespace {
// Keeps the links between reference makers and their targets and supplies the plain defaults that
// host classes override. ReplaceReference records a link on both sides, in the maker's m_taken and
// the target's m_dependents; Drop and the two destructors undo it. A target dropped with deletion
// asked for goes when its last dependent does. ClassDesc2 builds parameter blocks on top of these
// links and opens their rollout pages through the table behind g_rollouts.
const maxsim::ParamMapRollouts* g_rollouts = nullptr;
int g_baseClones = 0;
}  // namespace

Animatable::~Animatable() = default;
void Animatable::DeleteThis() { delete this; }
void Animatable::GetClassName(WStr& s) { s = L""; }
Class_ID Animatable::ClassID() { return Class_ID(); }
SClass_ID Animatable::SuperClassID() { return 0; }
int Animatable::NumSubs() { return 0; }
Animatable* Animatable::SubAnim(int) { return nullptr; }
WStr Animatable::SubAnimName(int) { return WStr(); }
int Animatable::NumParamBlocks() { return 0; }
IParamBlock2* Animatable::GetParamBlock(int) { return nullptr; }
IParamBlock2* Animatable::GetParamBlockByID(BlockID) { return nullptr; }
void Animatable::BeginEditParams(IObjParam*, ULONG, Animatable*) {}
void Animatable::EndEditParams(IObjParam*, ULONG, Animatable*) {}

ReferenceMaker::~ReferenceMaker()
{
    // In this destructor the derived GetReference can no longer be called, so m_taken is what
    // still knows the targets. It is swapped out first so that the loop does not walk a member
    // while deletions run. Targets with other dependents survive.
    std::vector<ReferenceTarget*> taken;
    taken.swap(m_taken);
    for (ReferenceTarget* t : taken) {
        std::erase(t->m_dependents, this);
        if (t->m_dependents.empty()) {
            t->DeleteAllRefsFromMe();
            t->DeleteThis();
        }
    }
}
int ReferenceMaker::NumRefs() { return 0; }
ReferenceTarget* ReferenceMaker::GetReference(int) { return nullptr; }
void ReferenceMaker::SetReference(int, ReferenceTarget*) {}
RefResult ReferenceMaker::NotifyRefChanged(const Interval&, ReferenceTarget*, PartID&, RefMessage, BOOL)
{
    return REF_SUCCEED;
}
IOResult ReferenceMaker::Save(ISave*) { return IO_OK; }
IOResult ReferenceMaker::Load(ILoad*) { return IO_OK; }

void ReferenceMaker::Drop(ReferenceTarget* target, bool del)
{
    auto it = std::find(m_taken.begin(), m_taken.end(), target);
    if (it == m_taken.end()) return;
    // Removes one entry, not all, because a maker may hold the same target in two slots: clearing
    // one leaves the other's entry, and the target lives on.
    m_taken.erase(it);
    auto dep = std::find(target->m_dependents.begin(), target->m_dependents.end(), this);
    if (dep != target->m_dependents.end()) target->m_dependents.erase(dep);
    if (del && target->m_dependents.empty()) {
        target->DeleteAllRefsFromMe();
        target->DeleteThis();
    }
}

RefResult ReferenceMaker::ReplaceReference(int which, ReferenceTarget* target, BOOL delOld)
{
    if (which < 0 || which >= NumRefs()) return REF_FAIL;
    ReferenceTarget* old = GetReference(which);
    if (old == target) return REF_SUCCEED;
    if (target) {
        m_taken.push_back(target);
        target->m_dependents.push_back(this);
    }
    // The order matters: the new target is linked first, then the slot is changed, and only then
    // is the old one dropped, so the slot no longer names it when Drop deletes it.
    SetReference(which, target);
    if (old) Drop(old, delOld != FALSE);
    return REF_SUCCEED;
}

void ReferenceMaker::DeleteAllRefsFromMe()
{
    for (int i = 0; i < NumRefs(); ++i)
        if (GetReference(i)) ReplaceReference(i, nullptr, TRUE);
}

RefResult ReferenceTarget::NotifyDependents(const Interval& changeInt, PartID part, RefMessage message, SClass_ID,
                                            BOOL propagate)
{
    // Notifies from a copy, as a maker may add or remove dependents while handling the message.
    const std::vector<ReferenceMaker*> dependents = m_dependents;
    for (ReferenceMaker* m : dependents) m->NotifyRefChanged(changeInt, this, part, message, propagate);
    return REF_SUCCEED;
}
ReferenceTarget* ReferenceTarget::Clone(RemapDir&) { return nullptr; }
void ReferenceTarget::BaseClone(ReferenceTarget*, ReferenceTarget*, RemapDir&) { ++g_baseClones; }
void ReferenceTarget::AddDependent(ReferenceMaker* maker)
{
    // Leaves the maker's m_taken alone, so whoever adds itself must also remove itself, as
    // SimNode::Refer does. Until then the entry keeps Drop from deleting the target.
    if (maker) m_dependents.push_back(maker);
}
void ReferenceTarget::RemoveDependent(ReferenceMaker* maker)
{
    auto it = std::find(m_dependents.begin(), m_dependents.end(), maker);
    if (it != m_dependents.end()) m_dependents.erase(it);
}

RemapDir::~RemapDir() = default;
ReferenceTarget* RemapDir::CloneRef(ReferenceTarget* from)
{
    if (!from) return nullptr;
    // Makes a target shared by several references come out as one shared clone: the second request
    // returns the first result, even when that was null.
    for (const auto& [a, b] : m_done)
        if (a == from) return b;
    ReferenceTarget* made = from->Clone(*this);
    m_done.emplace_back(from, made);
    return made;
}

BaseObject::~BaseObject() = default;
int BaseObject::HitTest(TimeValue, INode*, int, int, int, IPoint2*, ViewExp*) { return 0; }
int BaseObject::Display(TimeValue, INode*, ViewExp*, int) { return 0; }
void BaseObject::Snap(TimeValue, INode*, SnapInfo*, IPoint2*, ViewExp*) {}
void BaseObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) { box = Box3(); }
const MCHAR* BaseObject::GetObjectName() { return L""; }
unsigned long BaseObject::GetObjectDisplayRequirement() const { return 0; }
bool BaseObject::PrepareDisplay(const MaxSDK::Graphics::UpdateDisplayContext&) { return false; }
bool BaseObject::UpdatePerNodeItems(const MaxSDK::Graphics::UpdateDisplayContext&, MaxSDK::Graphics::UpdateNodeContext&,
                                    MaxSDK::Graphics::IRenderItemContainer&)
{
    return false;
}
CreateMouseCallBack* BaseObject::GetCreateMouseCallBack() { return nullptr; }

int Object::IntersectRay(TimeValue, Ray&, float&, Point3&) { return 0; }
ObjectState Object::Eval(TimeValue) { return ObjectState{this}; }
void Object::GetDeformBBox(TimeValue, Box3& box, Matrix3*, BOOL) { box = Box3(); }
BOOL Object::HasUVW() { return FALSE; }
void Object::SetGenUVW(BOOL) {}
void Object::InitNodeName(WStr& s) { s = L""; }
// Claims validity for the single time asked about, so the default promises nothing for other
// times.
Interval Object::ObjectValidity(TimeValue t) { return Interval{t, t}; }

GeomObject::~GeomObject() = default;
SClass_ID GeomObject::SuperClassID() { return GEOMOBJECT_CLASS_ID; }
Mesh* GeomObject::GetRenderMesh(TimeValue, INode*, RenderView&, BOOL& needDelete)
{
    needDelete = FALSE;
    return nullptr;
}

PatchObject::~PatchObject() = default;
Class_ID PatchObject::ClassID() { return patchObjectClassID; }
void PatchObject::SetChannelValidity(int channel, Interval valid)
{
    (channel == GEOM_CHAN_NUM ? m_geom : m_topo) = valid;
}

void ClassDesc2::MakeAutoParamBlocks(ReferenceMaker* owner)
{
    if (!owner) return;
    for (ParamBlockDesc2* d : m_pbdescs) {
        if (!d || !(d->flags & P_AUTO_CONSTRUCT)) continue;
        const std::vector<PBArg>& args = d->ConstructorArgs();
        // The fifth constructor argument, when it is an integer, gives the reference slot: a 2
        // there puts the block in reference 2. Otherwise slot 0 is used.
        const int ref = args.size() > 4 && args[4].kind == PBArg::kInt ? int(args[4].IntValue()) : 0;
        auto* block = new (std::nothrow) IParamBlock2(*d);
        // ReplaceReference fails before linking anything, so a refused block belongs to nobody and
        // is deleted here.
        if (block && owner->ReplaceReference(ref, block) != REF_SUCCEED) delete block;
    }
}

void ClassDesc2::BeginEditParams(IObjParam*, ReferenceMaker*, ULONG, Animatable*)
{
    // Pages already open mean editing has begun, so a second call does not open them twice.
    if (!g_rollouts || !m_pages.empty()) return;
    for (ParamBlockDesc2* d : m_pbdescs) {
        if (!d) continue;
        const std::vector<HWND> pages = g_rollouts->open(*d);
        m_pages.insert(m_pages.end(), pages.begin(), pages.end());
    }
}

void ClassDesc2::EndEditParams(IObjParam*, ReferenceMaker*, ULONG, Animatable*)
{
    std::vector<HWND> pages;
    // Emptying m_pages lets the next BeginEditParams open pages again, even when no rollout table
    // is set.
    pages.swap(m_pages);
    if (g_rollouts) g_rollouts->close(pages);
}

namespace maxsim {
// Only the pointer is kept, so the table must outlive its use; null switches the rollouts off.
void SetParamMapRollouts(const ParamMapRollouts* rollouts) { g_rollouts = rollouts; }
void UserDlgProcSet(ParamBlockDesc2& desc, MapID map, ParamMap2UserDlgProc* proc)
{
    if (g_rollouts && g_rollouts->procSet) g_rollouts->procSet(desc, map, proc);
}
int BaseClones() { return g_baseClones; }
}  // namespace maxsim
