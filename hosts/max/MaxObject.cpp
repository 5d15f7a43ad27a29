// MaxObject: the host's queries, building, editing, cloning, conversion and the scene storage.
#include "hosts/max/MaxObject.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/cell/stream/CellStream.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/MemBlock.h"
#include "core/options/OptionsRecord.h"
#include "core/scene/Focus.h"
#include "core/scene/GObj.h"
#include "hosts/max/MaxDisplayHelper.h"
#include "hosts/max/MaxElements.h"
#include "hosts/max/MaxMouse.h"
#include "hosts/max/MaxNumPanel.h"
#include "hosts/max/MaxPluginDesc.h"
#include "hosts/max/MaxScene.h"
#include "hosts/max/MaxSync.h"
#include "hosts/max/MaxWrap.h"
#include "standins/max/MaxHold.h"
#include "standins/max/MaxView.h"

namespace {

// NotifyRefChanged is not re-entered by the changes its own refresh causes.
bool g_in_notify = false;

// The one static mesh is shared by all callers and emptied on each call, so nothing written
// through an earlier reference survives into the next use.
Mesh& EmptyMesh()
{
    static Mesh mesh;
    mesh.FreeAll();
    return mesh;
}

SSlave<Choice> ChoiceHandle(GObj& obj)
{
    SSlave<Choice> h;
    h = static_cast<Choice*>(&obj);
    return h;
}

// An unset box yields a default Box3, which is empty, instead of a box around the origin.
// Otherwise the two opposite corners are enough to span it; the doubles narrow to float here.
Box3 ToBox(const BBox<double, false>& b)
{
    Box3 box;
    if (!b.set) return box;
    box += Point3(float(b.min.x), float(b.min.y), float(b.min.z));
    box += Point3(float(b.max.x), float(b.max.y), float(b.max.z));
    return box;
}

// The node's system: its wrap's when there is one, else its transform at the current time.
CSys<double> NodeSystem(GObj& obj, INode* node)
{
    if (Wrap* w = obj.m_wrap.Obj()) return w->NodeCSys();
    // With no wrap, no node or no core interface, the world system stands in, so callers need no
    // failure case.
    Interface* ip = GetCOREInterface();
    return node && ip ? MaxWrap::ToCSys(node->GetNodeTM(ip->GetTime())) : CSys<double>::World();
}

// The comparison is made between Choice pointers, because the cast from GObj may shift the
// address. A null object, or a scene with no focus, counts as not focused.
bool Focused(const GObj* obj)
{
    MaxScene* scene = MaxScene::Get();
    Focus* focus = scene ? scene->FocusP() : nullptr;
    return focus && obj && focus->ChoiceP() == static_cast<const Choice*>(obj);
}

}  // namespace

MaxObject::MaxObject() : master(this, kOwnMaster) {}

MaxObject::~MaxObject() { master.DetachObj(); }

// ---- sub-animations, blocks, references ----
Animatable* MaxObject::SubAnim(int) { return pblock; }
WStr MaxObject::SubAnimName(int) { return WStr(L"Parameters"); }

// Null when there is no block yet or when the id belongs to another block; callers must test the
// result.
IParamBlock2* MaxObject::GetParamBlockByID(BlockID id) { return pblock && pblock->ID() == id ? pblock : nullptr; }

ReferenceTarget* MaxObject::GetReference(int) { return pblock; }

// The index is ignored because the parameter block is the only reference. A null target, or one of
// another type, clears pblock, and the panel is told in that case too, so it does not go on
// editing a block the object has let go.
void MaxObject::SetReference(int, ReferenceTarget* target)
{
    pblock = dynamic_cast<IParamBlock2*>(target);
    if (MaxNumPanel* panel = PanelM()) panel->SetParamBlock(pblock);
}

RefResult MaxObject::NotifyRefChanged(const Interval&, ReferenceTarget*, PartID&, RefMessage message, BOOL)
{
    // Block changes drive the core object from here only while it is being created. Refresh can
    // itself raise a change message, and the flag stops that message from starting a second
    // refresh inside the first.
    if (message == REFMSG_CHANGE && creating && !g_in_notify) {
        g_in_notify = true;
        GObjM().Refresh();
        GObjM().Dirty();
        g_in_notify = false;
    }
    return REF_SUCCEED;
}

// ---- the Nitrous display ----
namespace {
MaxSDK::Graphics::IMeshDisplay2* MeshDisplayOf(Mesh& mesh)
{
    return static_cast<MaxSDK::Graphics::IMeshDisplay2*>(mesh.GetInterface(MESH_DISPLAY2_INTERFACE));
}
}  // namespace

bool MaxObject::PrepareDisplay(const MaxSDK::Graphics::UpdateDisplayContext& ctx)
{
    // Clearing comes before the early return, so an object that has lost its node or whose mesh
    // has become empty leaves no items of the previous display behind.
    renderItems.ClearAllRenderItems();
    if (!FindNode() || MeshM().getNumVerts() == 0) return true;
    renderItems.ClearAllRenderItems();
    MaxSDK::Graphics::IMeshDisplay2* display = MeshDisplayOf(MeshM());
    if (!display) return false;
    MaxSDK::Graphics::GenerateMeshRenderItemsContext gen;
    gen.GenerateDefaultContext(ctx);
    display->PrepareDisplay(gen);
    return true;
}

bool MaxObject::UpdatePerNodeItems(const MaxSDK::Graphics::UpdateDisplayContext& ctx,
                                   MaxSDK::Graphics::UpdateNodeContext& nodeCtx,
                                   MaxSDK::Graphics::IRenderItemContainer& container)
{
    // The same test as in PrepareDisplay: without a node or vertices no display data was prepared,
    // and adding nothing to the container counts as success.
    if (!FindNode() || MeshM().getNumVerts() == 0) return true;
    MaxSDK::Graphics::IMeshDisplay2* display = MeshDisplayOf(MeshM());
    if (!display) return false;
    MaxSDK::Graphics::GenerateMeshRenderItemsContext gen;
    gen.GenerateDefaultContext(ctx);
    // Visibility depends on the node, so it is filtered here and not in PrepareDisplay, whose
    // result serves every node that shows the object.
    gen.RemoveInvisibleMeshElementDescriptions(nodeCtx.GetRenderNode());
    display->GetRenderItems(gen, nodeCtx, container);
    return true;
}

// ---- the node and the scene ----
INode* MaxObject::FindNode()
{
    // The message carries the address of this local in its PartID, and a node that depends on the
    // object writes its handle there. If no node answers, the handle stays 0 and the result is
    // null.
    ULONG handle = 0;
    NotifyDependents(FOREVER, PartID(&handle), REFMSG_GET_NODE_HANDLE);
    Interface* core = GetCOREInterface();
    return handle && core ? core->GetINodeByHandle(handle) : nullptr;
}

// Does nothing once the core object has a wrap, so the display and query methods can call it each
// time before they build.
void MaxObject::RefreshWrap(INode* node, int growth)
{
    MaxScene* scene = MaxScene::Get();
    if (!node || !scene || GObjM().m_wrap.Obj()) return;
    scene->MoveWrap(new (std::nothrow) MaxWrap(*scene, node), growth);
}

void MaxObject::RebindScene()
{
    Interface7* core = GetCOREInterface7();
    IScene* tree = core ? core->GetScene() : nullptr;
    DynamicArray<INode*> nodes;
    if (tree) {
        MaxSceneEnumerator walk(nodes);
        tree->EnumTree(&walk);
    }
    // The work takes two passes: every object found goes through RefreshWrap before the first one
    // is synchronised and refreshed. An object that sits under two nodes is listed twice.
    std::vector<std::pair<MaxObject*, INode*>> found;
    for (int i = 0; i < nodes.Count(); ++i)
        if (MaxObject* obj = MaxObjectOf(nodes[i]->GetObjectRef())) {
            obj->RefreshWrap(nodes[i], nodes.Count());
            found.emplace_back(obj, nodes[i]);
        }
    for (auto& [obj, node] : found) {
        // Clearing the flag on each object found lets one walk of the scene serve them all;
        // otherwise every loaded object would walk the whole tree at its own first build.
        obj->scene_sync_pending = false;
        GObj& core_obj = obj->GObjM();
        core_obj.SyncPlatfCSys(NodeSystem(core_obj, node), 0);
        core_obj.Refresh();
        core_obj.Dirty();
    }
    // An object outside every node does not scan again at each build.
    scene_sync_pending = false;
}

// Both pending synchronisations come before the dirty test because they mark the object dirty
// themselves. Tested earlier, a clean object would return its old geometry although its node
// system had just changed.
bool MaxObject::BuildGObjAll()
{
    if (scene_sync_pending) RebindScene();
    GObj& obj = CoreM();
    if (node_sync_pending) {
        node_sync_pending = false;
        INode* node = FindNode();
        RefreshWrap(node, 1);
        obj.SyncPlatfCSys(NodeSystem(obj, node), 1);
        obj.Refresh();
        obj.Dirty();
    }
    // The qualified call skips virtual dispatch on a path that runs with every display and query.
    // It relies on GObj not giving IsDirty another meaning, which CoreM asserts.
    if (!obj.HCell::IsDirty()) return BuiltClean(obj);
    ++s_builds;
    ++s_dirty_builds;
    return obj.Build();
}

long MaxObject::s_builds = 0;
long MaxObject::s_dirty_builds = 0;

long MaxObject::Builds() { return s_builds; }
long MaxObject::DirtyBuilds() { return s_dirty_builds; }

MaxElements& MaxObject::ElementsM() { return static_cast<MaxElements&>(CoreM().m_elem); }

// The core object is looked up once and its address kept, so it must stay the same object for as
// long as this one lives. The assertion runs only at that first lookup.
GObj& MaxObject::CoreM()
{
    if (!m_core) {
        m_core = &GObjM();
        KALDO_ASSERT(m_core->IsDirty() == m_core->HCell::IsDirty(), "the core object keeps the cell's dirty flag");
    }
    return *m_core;
}

Mesh& MaxObject::FindMesh()
{
    auto* e = dynamic_cast<MaxElements*>(&CoreM().m_elem);
    if (!e) return EmptyMesh();
    m_mesh = &e->mesh;
    return *m_mesh;
}

void MaxObject::TouchRefresh()
{
    // The parameter is touched with the undo system suspended, so the change does not become a
    // step the user could undo. Suspend and Resume must stay paired.
    theHold.Suspend();
    if (MaxNumPanel* panel = PanelM()) panel->TouchRefreshParam();
    theHold.Resume();
}

void MaxObject::SyncFromParamBlock()
{
    MaxNumPanel* panel = PanelM();
    // The rows take their values from the block first; the node matrix is read from the same block
    // afterwards, and only for the focused object. Other objects keep the system they have.
    if (panel) panel->ResetControls();
    GObj& obj = GObjM();
    if (panel && Focused(&obj)) {
        Matrix3 m;
        Interface* core = GetCOREInterface();
        panel->GetNodeMatrix(m, core ? core->GetTime() : 0);
        obj.SyncPlatfCSys(MaxWrap::ToCSys(m), 1);
    }
    if (!obj.IsEmpty()) obj.DirtyRecur();
}

// The host combines mat with ref, so ref is divided out here. If the system lies at x = 12 and ref
// moves by 10, mat moves by 2, and mat * ref gives 12 again. When the object computes no system,
// or its owner is 1 but it has no wrap, mat is left as it came.
void MaxObject::SetCreationMatrix(Matrix3& mat, const Matrix3& ref, TimeValue)
{
    GObj& obj = GObjM();
    CSys<double> cs;
    if (obj.CSysOwner() == 0 && obj.CalcObjCSys(cs)) mat = MaxWrap::ToMatrix(cs) * ref.Inverse();
    else if (obj.CSysOwner() == 1 && obj.m_wrap.Obj()) mat = MaxWrap::ToMatrix(obj.ParentCSys()) * ref.Inverse();
}

void MaxObject::EndMouseMode()
{
    if (MaxCommandMode* mode = MaxCommandMode::Get()) mode->ClearObject();
    if (MaxMouseCallBack* cb = MaxMouseCallBack::Get()) cb->ClearObject();
    if (MaxScene* scene = MaxScene::Get()) scene->EndChoice();
    if (MaxNumPanel* panel = PanelM()) panel->Enable(false);
    // ip is set only between BeginEditParams and EndEditParams; outside an edit session there is
    // nothing to redraw through.
    if (ip) ip->RedrawViews(ip->GetTime(), REDRAW_NORMAL);
}

// ---- parameter editing ----
void MaxObject::BeginEditParams(IObjParam* editIp, ULONG flags, Animatable* prev)
{
    ip = editIp;
    MaxScene* scene = MaxScene::Get();
    GObj& obj = GObjM();
    // The focus is allocated for this object's key before the option tags are focused;
    // EndEditParams undoes the two in reverse order, tags first.
    if (scene) scene->ReAllocFocus(obj.ShortKey());
    obj.FocusOptTags();
    obj.DirtyRecur();
    if (ClassDesc2* cd = ClassDescP()) cd->BeginEditParams(editIp, this, flags, prev);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_MOD_DISPLAY_ON);
    ToolDisplayHelper::Show();
    MaxNumPanel* panel = PanelM();
    // Creation leaves early: it needs only the panel and the creation mouse callback. The choice,
    // the node system and the edit command mode belong to an existing object.
    if (flags == BEGIN_EDIT_CREATE) {
        if (panel) {
            panel->SetParamBlock(pblock);
            panel->BeginEditObj(true);
        }
        if (MaxCreateMouseCallBack* cb = MaxCreateMouseCallBack::Get()) cb->SetObject(master);
        return;
    }
    if (scene) scene->BeginChoice(FOCUS_EDIT, ChoiceHandle(obj));
    // The node may have moved since the last edit, so its current system is taken over before the
    // panel opens.
    obj.SyncPlatfCSys(NodeSystem(obj, FindNode()), 3);
    if (panel) {
        panel->SetParamBlock(pblock);
        panel->BeginEditObj(false);
    }
    if (MaxMouseCallBack* cb = MaxMouseCallBack::Get()) cb->SetObject(master);
    MaxCommandMode* mode = MaxCommandMode::Get();
    // The mode receives its object before the host switches to it, so it never starts without one.
    if (mode) mode->SetObject(master);
    if (editIp && mode) editIp->SetCommandMode(mode);
    if (editIp) editIp->GetSysCursor(kEditCursor);
}

CreateMouseCallBack* MaxObject::GetCreateMouseCallBack()
{
    MaxCreateMouseCallBack* cb = MaxCreateMouseCallBack::Get();
    // The callback is shared by all objects, so it is pointed at this one each time the host asks
    // for it.
    if (cb) cb->SetObject(master);
    return cb;
}

void MaxObject::EndEditParams(IObjParam* editIp, ULONG flags, Animatable* next)
{
    MaxScene* scene = MaxScene::Get();
    GObj& obj = GObjM();
    Focus* focus = scene ? scene->FocusP() : nullptr;
    // Focus on this object in edit mode tells an edit session from a creation. The test must run
    // before EndChoice and ResetFocus, which act on the state it reads.
    if (focus && Focused(&obj) && focus->m_mode == FOCUS_EDIT) {
        MaxCommandMode* mode = MaxCommandMode::Get();
        if (mode) mode->ClearObject();
        // The shared mode is taken off the host's mode stack after it has let go of the object;
        // left there, the host could return to it with nothing to edit.
        if (editIp && mode) editIp->DeleteMode(mode);
        if (MaxMouseCallBack* cb = MaxMouseCallBack::Get()) cb->ClearObject();
    } else if (MaxCreateMouseCallBack* cb = MaxCreateMouseCallBack::Get()) {
        cb->ClearObject();
    }
    if (scene) scene->EndChoice();
    ToolDisplayHelper::Remove();
    if (MaxNumPanel* panel = PanelM()) panel->EndEditObj();
    // The wrap is asked whether it is still valid because the node can disappear while its object
    // is being edited; in that case the last known system stays.
    if (Wrap* w = obj.m_wrap.Obj(); w && w->IsValid()) obj.SyncPlatfCSys(w->NodeCSys(), 4);
    if (ClassDesc2* cd = ClassDescP()) cd->EndEditParams(editIp, this, flags, next);
    options_record::Save();
    obj.UnfocusOptTags();
    ip = nullptr;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_MOD_DISPLAY_OFF);
    if (scene) scene->ResetFocus();
}

// ---- cloning ----
ReferenceTarget* MaxObject::Clone(RemapDir& remap)
{
    void* made = MaxPluginDescTable::Get().CreatePluginObject(GObjC().ShortKey());
    // The void pointer is first read as Animatable, the type the table's product is taken to be,
    // and only then tested for MaxObject. A failed creation or another class ends the clone with
    // null.
    auto* copy = made ? dynamic_cast<MaxObject*>(static_cast<Animatable*>(made)) : nullptr;
    if (!copy) return nullptr;
    copy->scene_sync_pending = scene_sync_pending;
    copy->creating = creating;
    copy->GObjM().CopyValue(GObjC());
    // The copy has no node yet, so its first build looks for one, makes the wrap and takes over
    // the node's system.
    copy->node_sync_pending = true;
    copy->GObjM().DirtyRecur();
    // The block is cloned through remap, so original and copy do not share parameters and a block
    // already cloned in this operation is reused.
    copy->ReplaceReference(0, remap.CloneRef(pblock));
    BaseClone(this, copy, remap);
    return copy;
}

// ---- viewport queries ----
int MaxObject::HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt)
{
    HitRegion region;
    MakeHitRegion(region, type, crossing, kHitPixels, p);
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    RefreshWrap(node, 16);
    BuildGObj();
    // The build comes before this test, so the object is up to date even when there is no window
    // to hit in.
    if (!gw || !node) return 0;
    // The mesh is stored in the node's space, so the window needs the node's transform before the
    // region is compared with it.
    gw->setTransform(node->GetNodeTM(t));
    return MeshM().select(gw, &region, (flags & HIT_ABORTONHIT) != 0, 1);
}

// Draws nothing itself: the mesh reaches the viewport through the render items of PrepareDisplay
// and UpdatePerNodeItems. The call still brings the object up to date and resets the window's
// transform.
int MaxObject::Display(TimeValue, INode* node, ViewExp* vpt, int)
{
    RefreshWrap(node, 16);
    BuildGObj();
    if (GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr) gw->setTransform(Matrix3());
    return 0;
}

void MaxObject::Snap(TimeValue t, INode* node, SnapInfo* snap, IPoint2* p, ViewExp* vpt)
{
    // The object being edited offers no snap points, so a drag cannot snap to the geometry it is
    // changing.
    if (Focused(&GObjC())) return;
    RefreshWrap(node, 16);
    BuildGObj();
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw || !node || !snap || !p) return;
    const Matrix3 tm = node->GetNodeTM(t);
    gw->setTransform(tm);
    MeshM().snap(gw, snap, p, tm);
}

void MaxObject::GetWorldBoundBox(TimeValue t, INode* node, ViewExp*, Box3& box)
{
    RefreshWrap(node, 16);
    BuildGObj();
    const CSys<double> cs = node ? MaxWrap::ToCSys(node->GetNodeTM(t)) : CSys<double>::World();
    BBox<double, false> b;
    // The core object measures itself in the node's system, which can give a tighter box than
    // turning the local box and enclosing its corners.
    GObjC().CalcOutBoxWorld(b, cs);
    box = ToBox(b);
}

void MaxObject::GetLocalBoundBox(TimeValue, INode* node, ViewExp*, Box3& box)
{
    RefreshWrap(node, 16);
    BuildGObj();
    BBox<double, false> b;
    GObjC().CalcOutBoxLocal(b);
    box = ToBox(b);
}

const MCHAR* MaxObject::GetObjectName()
{
    // Static storage keeps the returned pointer valid after the call, but all objects share it:
    // the next call overwrites the text.
    static WStr name;
    GetClassName(name);
    return name.data();
}

int MaxObject::IntersectRay(TimeValue, Ray& ray, float& at, Point3& normal)
{
    BuildGObj();
    unsigned long face = 0;
    Point3 bary;
    return MeshM().IntersectRay(ray, at, normal, face, bary) ? 1 : 0;
}

void MaxObject::GetDeformBBox(TimeValue, Box3& box, Matrix3*, BOOL)
{
    BuildGObj();
    BBox<double, false> b;
    GObjC().CalcOutBoxLocal(b);
    box = ToBox(b);
}

Mesh* MaxObject::GetRenderMesh(TimeValue, INode*, RenderView&, BOOL& needDelete)
{
    BuildGObj();
    // The mesh belongs to this object, so the renderer must not delete it. A later build can
    // change its contents.
    needDelete = FALSE;
    return &MeshM();
}

// ---- conversion ----
int MaxObject::CanConvertToType(Class_ID type)
{
    return type == patchObjectClassID || type == defObjectClassID || type == mapObjectClassID ||
                   type == triObjectClassID
               ? 1
               : 0;
}

Object* MaxObject::ConvertToType(TimeValue t, Class_ID type)
{
    // These three types all receive the same patch object made from the mesh. As with the triangle
    // object below, the result is a new object holding a copy, and it passes to the caller.
    if (type == patchObjectClassID || type == defObjectClassID || type == mapObjectClassID) {
        auto* patch = new (std::nothrow) PatchObject();
        if (!patch) return nullptr;
        BuildGObj();
        patch->patch = MeshM();
        patch->SetChannelValidity(TOPO_CHAN_NUM, ObjectValidity(t));
        patch->SetChannelValidity(GEOM_CHAN_NUM, ObjectValidity(t));
        return patch;
    }
    if (type == triObjectClassID) {
        TriObject* tri = CreateNewTriObject();
        if (!tri) return nullptr;
        BuildGObj();
        tri->GetMesh() = MeshM();
        tri->SetChannelValidity(TOPO_CHAN_NUM, ObjectValidity(t));
        tri->SetChannelValidity(GEOM_CHAN_NUM, ObjectValidity(t));
        return tri;
    }
    return GeomObject::CanConvertToType(type) ? GeomObject::ConvertToType(t, type) : nullptr;
}

// ---- storage ----
double MaxObject::StoredVersion(const DynamicString<char>& text) { return CellTagVersion(text); }

// The stream starts with a 32-bit character count and the version text in 16-bit units; the cells
// follow. A text of four characters therefore puts 4 + 8 = 12 bytes before the cells.
// ReadCellStream must match this layout.
bool MaxObject::WriteCellStream(const GObj& obj, MemBlock& block)
{
    block.SetPieceSize(kPiece);
    MemBlockWriter writer(block);
    const std::int32_t count = std::int32_t(std::char_traits<char>::length(kVersionText));
    if (!writer.Add(count)) return false;
    for (int i = 0; i < count; ++i)
        if (!writer.Add(std::uint16_t(static_cast<unsigned char>(kVersionText[i])))) return false;
    return obj.Export(writer, false);
}

bool MaxObject::ReadCellStream(GObj& obj, MemBlock& block)
{
    MemBlockReader reader(block);
    std::int32_t count = 0;
    // Each character takes two bytes, so with 10 bytes left a count of 5 passes and 6 is refused
    // before the loop starts.
    if (!reader.ReadNext(count) || count < 0 || std::uint64_t(count) > reader.RemainingBytes() / 2) return false;
    DynamicString<char> text;
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint16_t unit = 0;
        if (!reader.ReadNext(unit)) return false;
        // The number's characters are ASCII; anything else cannot be part of it.
        const char c[2] = {unit > 0 && unit < 0x80 ? char(unit) : '?', 0};
        // A zero unit has become a question mark as well, so it cannot silently drop out of the
        // text as a terminator would.
        text.AddString(c);
    }
    // The version read from the text tells Import which layout the cells were written in, so it
    // has to be known before the first cell is read.
    return obj.Import(reader, StoredVersion(text), nullptr);
}

IOResult MaxObject::SaveCellData(ISave* isave) const
{
    // The stream is built in memory first because its length is written ahead of it. It then goes
    // out in pieces: a length of two and a half kPiece takes three writes, the last one half full.
    MemBlock block;
    if (!WriteCellStream(GObjC(), block)) return IO_ERROR;
    const std::uint64_t n = block.ContentSize();
    ULONG written = 0;
    if (IOResult r = isave->Write(&n, sizeof n, &written); r != IO_OK) return r;
    MemBlockReader reader(block);
    unsigned char piece[kPiece];
    for (std::uint64_t rest = n; rest > 0;) {
        const auto size = ULONG(std::min<std::uint64_t>(rest, kPiece));
        if (!reader.ReadNextRaw(piece, size)) return IO_ERROR;
        if (IOResult r = isave->Write(piece, size, &written); r != IO_OK) return r;
        rest -= size;
    }
    return IO_OK;
}

IOResult MaxObject::Save(ISave* isave)
{
    if (!isave) return IO_ERROR;
    isave->BeginChunk(kMeshChunk);
    // A failure is kept until both chunks are closed, so the chunk nesting stays balanced. If both
    // parts fail, the mesh's error is the one reported.
    const IOResult mesh = MeshM().Save(isave);
    isave->EndChunk();
    isave->BeginChunk(kCellChunk);
    const IOResult cells = SaveCellData(isave);
    isave->EndChunk();
    return mesh != IO_OK ? mesh : cells;
}

IOResult MaxObject::LoadCellData(ILoad* iload)
{
    std::uint64_t n = 0;
    ULONG read = 0;
    if (IOResult r = iload->Read(&n, sizeof n, &read); r != IO_OK) return r;
    // The length comes from the file: never more than the chunk still holds.
    if (n > iload->CurChunkLengthLeft()) return IO_ERROR;
    MemBlock block;
    block.SetPieceSize(kPiece);
    MemBlockWriter writer(block);
    unsigned char piece[kPiece];
    for (std::uint64_t rest = n; rest > 0;) {
        const auto size = ULONG(std::min<std::uint64_t>(rest, kPiece));
        if (IOResult r = iload->Read(piece, size, &read); r != IO_OK) return r;
        // The pieces are collected into one block because ReadCellStream needs to know how many
        // bytes remain in order to check its counts.
        if (!writer.AddRaw(piece, size)) return IO_ERROR;
        rest -= size;
    }
    return ReadCellStream(GObjM(), block) ? IO_OK : IO_ERROR;
}

IOResult MaxObject::Load(ILoad* iload)
{
    if (!iload) return IO_ERROR;
    if (auto* cb = new (std::nothrow) MaxPostLoadCallback()) iload->RegisterPostLoadCallback(cb);
    // The nodes may not be linked to their objects while the file is still loading, so that work
    // waits for the first build, in RebindScene. With creating off, block changes during the load
    // do not refresh the core object.
    scene_sync_pending = true;
    creating = false;
    while (iload->OpenChunk() == IO_OK) {
        IOResult r = IO_OK;
        switch (iload->CurChunkID()) {
            case kMeshChunk:
                r = MeshM().Load(iload);
                break;
            case kCellChunk:
                r = LoadCellData(iload);
                break;
            // An unknown chunk is skipped, not refused: CloseChunk moves past whatever was left
            // unread.
            default:
                break;
        }
        // The chunk is closed before the error is returned, so the loader is not left inside it.
        iload->CloseChunk();
        if (r != IO_OK) return r;
    }
    if (MaxNumPanel* panel = PanelM()) panel->SetParamBlock(pblock);
    // Faces that refer to vertices the mesh does not have are removed before anything draws or
    // intersects it. The topology cache is dropped afterwards, since it may describe the faces
    // from before.
    MeshM().RemoveIllegalFaces();
    MeshM().InvalidateTopologyCache();
    return IO_OK;
}

// ---- MaxSync's part ----
MaxObject* MaxObjectOf(Object* object) { return dynamic_cast<MaxObject*>(object); }

namespace {
// The pointer that becomes void here is a MaxObject pointer, and the two functions below cast it
// back to exactly that type; all three must change together. Objects of other classes give null.
void* AsProduct(Object* object) { return MaxObjectOf(object); }
void DeleteLinked(void* product)
{
    auto* obj = static_cast<MaxObject*>(product);
    // The object is marked dirty before the parameter is touched, so a build set off by that touch
    // does not find it clean.
    obj->GObjM().Dirty();
    obj->TouchRefresh();
}
void SyncBlock(void* product, INode*) { static_cast<MaxObject*>(product)->SyncFromParamBlock(); }
}  // namespace

// MaxSync reaches objects only through these three function pointers and so needs no knowledge of
// MaxObject. RemoveMaxObjectSync puts a default table in their place.
void InstallMaxObjectSync()
{
    MaxSyncObjectOps ops;
    ops.asProduct = &AsProduct;
    ops.deleteLinked = &DeleteLinked;
    ops.syncFromParamBlock = &SyncBlock;
    SetMaxSyncObjectOps(ops);
}

void RemoveMaxObjectSync() { SetMaxSyncObjectOps(MaxSyncObjectOps()); }
