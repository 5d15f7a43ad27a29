// C4dObject: the object plug-in's host callbacks (the stored object, the cache request, the box,
// the drawing answer), its lazy initialisation, the editing and mouse calls of the main tool, the
// scene geometry; CreateGObjCommand.
#include <algorithm>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/stream/CellStream.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/MemBlock.h"
#include "core/foundation/NumberText.h"
#include "core/scene/Wrap.h"
#include "hosts/c4d/C4dElements.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/C4dWrap.h"
#include "standins/c4d/C4dTool.h"

namespace {

BaseObject* AsObject(GeListNode* node) { return dynamic_cast<BaseObject*>(node); }

// The handle starts empty and then takes the object through its Choice base, the form in which
// BeginEdit passes it to BeginChoice.
SSlave<Choice> ChoiceHandle(GObj& obj)
{
    SSlave<Choice> h;
    h = static_cast<Choice*>(&obj);
    return h;
}

}  // namespace

// Null text, empty text and any text that starts with '0' are all read as kOldVersionText, so
// "0.9" does not parse as 0.9 while "1.5" gives 1.5. Read passes the number on to the import.
double C4dObject::StoredVersion(const DynamicString<char>& text)
{
    const char* t = text.Text();
    if (!t || !*t || *t == '0') t = kOldVersionText;
    return ParseDouble(t, nullptr);
}

// The block is stored as its byte length followed by pieces of kChunk bytes, the last one shorter.
// A length of two and a half kChunk gives two full pieces and a half one; an empty block stores
// just the length 0. ReadCellBlock expects exactly this split, so the two must change together.
bool C4dObject::WriteCellBlock(HyperFile& hf, const MemBlock& block)
{
    const unsigned long long n = block.ContentSize();
    if (!hf.WriteUInt64(n)) return false;
    MemBlockReader reader(block);
    std::vector<unsigned char> chunk(kChunk);
    for (unsigned long long rest = n; rest > 0;) {
        const unsigned long long piece = std::min(rest, kChunk);
        if (!reader.ReadNextRaw(chunk.data(), piece) || !hf.WriteMemory(chunk.data(), Int(piece))) return false;
        rest -= piece;
    }
    return true;
}

bool C4dObject::ReadCellBlock(HyperFile& hf, MemBlock& block)
{
    UInt64 n = 0;
    if (!hf.ReadUInt64(&n)) return false;
    // The length comes from the document: never more than the file still holds.
    if (n > UInt64(hf.GetBytesLeft())) return false;
    MemBlockWriter writer(block);
    for (UInt64 rest = n; rest > 0;) {
        void* data = nullptr;
        Int size = 0;
        if (!hf.ReadMemory(&data, &size)) return false;
        // Each piece must have the very size WriteCellBlock would have given it. This also
        // guarantees progress: a piece of size 0 never matches while bytes remain, so the loop
        // cannot spin.
        const bool added = UInt64(size) == std::min(rest, kChunk) && writer.AddRaw(data, UInt64(size));
        // ReadMemory hands over a buffer the caller must free. It is released before the result is
        // tested, so the failure path frees it too.
        DeleteMem(data);
        if (!added) return false;
        rest -= UInt64(size);
    }
    return true;
}

namespace {
C4dNumPanel* NumPanelOf(C4dObject& bridge) { return dynamic_cast<C4dNumPanel*>(bridge.PanelM()); }
}  // namespace

// The panel's row values go into the node's own container, so the host starts from the core
// object's values. Without a panel or node that step is skipped and the call still succeeds.
Bool C4dObject::Init(GeListNode* node)
{
    if (C4dNumPanel* panel = NumPanelOf(*this); panel && node) panel->ExportToPanel(node->GetDataInstance());
    if (BaseObject* op = AsObject(node)) op->SetPhong(true, true, 0.0);
    return true;
}

// The version text and the cells share one length-prefixed block; the matrix follows it outside.
// Read takes them back in the same order, and needs the version before it can import the cells.
Bool C4dObject::Write(GeListNode* node, HyperFile* hf)
{
    BaseObject* op = AsObject(node);
    if (!hf) return false;
    MemBlock block;
    MemBlockWriter writer(block);
    if (!DynamicString<char>(kVersionText).Export(writer)) return false;
    if (!GObjC().Export(writer, false)) return false;
    if (!WriteCellBlock(*hf, block)) return false;
    const Wrap* wrap = GObjC().m_wrap.Obj();
    // The wrap's coordinate system comes first, then the host object's global matrix, then a
    // default matrix, so a matrix is written in every case and Read can count on finding one.
    const Matrix m = wrap ? C4dWrap::ToMatrix(wrap->NodeCSys()) : op ? op->GetMg() : Matrix();
    return hf->WriteMatrix(m);
}

Bool C4dObject::Read(GeListNode* node, HyperFile* hf, Int32)
{
    GObj& obj = GObjM();
    // The object must be initialised before the import fills it, since a file can be loaded before
    // any callback has gone through InitGObj.
    if (!obj.IsIni()) obj.IniObj();
    MemBlock block;
    if (!hf || !ReadCellBlock(*hf, block)) return false;
    MemBlockReader reader(block);
    DynamicString<char> version;
    if (!version.Import(reader)) return false;
    m_readVersion = StoredVersion(version);
    if (!obj.Import(reader, m_readVersion, nullptr)) return false;
    Matrix m;
    if (!hf->ReadMatrix(&m)) return false;
    obj.SyncPlatfCSys(C4dWrap::ToCSys(m), 0);
    if (C4dNumPanel* panel = NumPanelOf(*this); panel && node) {
        // The stored switch values name the cases the rows show.
        panel->RebindSwitches();
        // This comes after the rebinding, so that the container receives the values of the rows
        // the switches now show.
        panel->ExportToPanel(node->GetDataInstance());
    }
    return true;
}

// The panel's answer is dropped: the host gets true whether or not the message was handled.
Bool C4dObject::Message(GeListNode* node, Int32 type, void* data)
{
    if (type == kMsgDirtyRecur) GObjM().DirtyRecur();
    else if (C4dNumPanel* panel = dynamic_cast<C4dNumPanel*>(PanelM())) panel->Message(node, type, data);
    return true;
}

Bool C4dObject::GetDEnabling(GeListNode*, const DescID& id, const GeData&, Int32, const BaseContainer*)
{
    const C4dNumPanel* panel = dynamic_cast<const C4dNumPanel*>(Panel());
    // The first level of the description id is the host id that the panel's rows own.
    return panel ? panel->CalculateEnabled(id[0].id) : true;
}

Bool C4dObject::GetDDescription(GeListNode* node, Description* description, Int32& flags)
{
    BaseObject* op = AsObject(node);
    if (!op || !op->GetDocument()) return false;
    // The object and its panel must be ready before rows are described. With the main tool active
    // the full panel is shown; otherwise a single selected object gets the rows up to the first
    // button, and a multiple selection adds none.
    InitGObj(op);
    if (C4dNumPanel* panel = NumPanelOf(*this)) {
        BaseDocument* doc = op->GetDocument();
        AtomArray selection;
        doc->GetSelection(selection);
        if (doc->GetAction() == kMainToolId) panel->IniPanel(node, description, flags);
        else if (selection.GetCount() == 1) panel->IniEditButtonPanel(node, description, flags);
    }
    return ObjectData::GetDDescription(node, description, flags);
}

void C4dObject::GetDimension(BaseObject*, Vector* mp, Vector* rad)
{
    BBox<double, false> box;
    GObjC().CalcOutBoxLocal(box);
    const Vec3<double> c = (box.min + box.max) * 0.5, h = (box.max - box.min) * 0.5;
    // The z axis of the core runs opposite to the host's, so the centre changes sign while the
    // half sizes do not. A box with z from 2 to 6 has centre 4 and half size 2, and gives -4 and
    // 2.
    if (mp) *mp = Vector{c.x, c.y, -c.z};
    if (rad) *rad = Vector{h.x, h.y, h.z};
}

Int32 C4dObject::Draw(BaseObject* op, Int32 pass, BaseDraw*, BaseDrawHelp*)
{
    const BaseDocument* doc = op ? op->GetDocument() : nullptr;
    return pass == DRAWPASS_HANDLES && doc && doc->GetAction() == kMainToolId ? DRAWRESULT_OK : DRAWRESULT_SKIP;
}

BaseObject* C4dObject::GetVirtualObjects(BaseObject* op, HierarchyHelp* hh)
{
    if (!op) return nullptr;
    RefreshWrap(op, 16);
    InitGObj(op);
    GObj& obj = GObjM();
    const Int32 children = PlatfChildCount(op);
    // A drop in the number of direct children forces a rebuild: going from 3 to 2 marks the object
    // dirty, going from 2 to 3 does not do so here. The count is stored on every call for the next
    // comparison.
    if (children < m_childCount) obj.Dirty();
    m_childCount = children;
    if (!op->CheckCache(hh) && !op->IsDirty(DIRTYFLAGS_DATA) && !obj.IsDirty()) return op->GetCache(hh);
    // Changed host data (a mouse event of the tools marks it) is a change of the core object: the
    // cell cycle may have refreshed it clean without a build.
    if (op->IsDirty(DIRTYFLAGS_DATA)) obj.Dirty();
    obj.Build();
    auto* elements = dynamic_cast<C4dElements*>(&obj.m_elem);
    PolygonObject* built = elements ? elements->Built() : nullptr;
    // The host takes over the object returned here, so it gets a clone and the built mesh stays
    // with the elements.
    BaseObject* result = built ? built->GetClone(0) : nullptr;
    if (result) C4dWrap::CopyC4dTags(result, built, C4dCopyTags_Uvw | C4dCopyTags_PolySel | C4dCopyTags_TexMerge);
    else result = PolygonObject::Alloc(0, 0);
    if (!result) return nullptr;
    result->Message(MSG_UPDATE);
    result->SetPhong(true, true, 0.0);
    result->SetName(op->GetName());
    return result;
}

// Can be called repeatedly, and the callbacks do so before they use the object. The container is
// bound again as long as the panel lacks a container or a scene; everything after the IsIni test
// runs once, including the descent into the children.
void C4dObject::InitGObj(BaseObject* op)
{
    GObj& obj = GObjM();
    if (!op) return;
    C4dNumPanel* panel = NumPanelOf(*this);
    if (panel && !(panel->ContainerP() && panel->SceneP())) {
        panel->BindContainer(op->GetDataInstance());
        panel->ExportToPanel(op->GetDataInstance());
    }
    if (obj.IsIni()) return;
    if (op->GetDocument()) RefreshWrap(op, 16);
    obj.IniObj();
    if (panel) {
        // The host's values win; a row the container holds nothing for keeps its cell (a missing
        // entry would read as the kind's default, a fresh object's values lost).
        BaseContainer* held = op->GetDataInstance();
        BaseContainer own;
        panel->ExportToPanel(&own);
        for (Int32 i = 0; i < own.GetCount(); ++i) {
            const Int32 id = own.GetIndexId(i);
            // Only gaps are filled. If the container holds id 7 but not id 8, 7 keeps the host's
            // value and 8 takes the cell's, so the import below finds an entry for both.
            if (!held->GetDataPointer(id))
                if (const GeData* d = own.GetDataPointer(id)) held->SetData(id, *d);
        }
        panel->ImportFromPanel(held);
    }
    obj.SyncPlatfCSys(C4dWrap::ToCSys(op->GetMg()), 1);
    for (BaseObject* child = op->GetDown(); child; child = child->GetNext()) {
        if (!C4dPluginDescTable::IsInstanceOfC4dObject(child->GetType())) continue;
        if (auto* bridge = dynamic_cast<C4dObject*>(child->GetNodeData())) bridge->InitGObj(child);
    }
}

// Any running choice is ended first. A refused choice stops the call only in create mode; a mode
// other than create or edit starts no choice but still focuses the option tags and takes over the
// host's matrix.
bool C4dObject::BeginEdit(e_FocusMode mode, BaseDocument* doc, BaseObject* op)
{
    C4dScene* scene = C4dScene::FindSceneDefer(doc);
    scene->EndChoice();
    GObj& obj = GObjM();
    if (mode == FOCUS_CREATE) {
        if (!scene->BeginChoice(FOCUS_CREATE, ChoiceHandle(obj))) return false;
    } else if (mode == FOCUS_EDIT) {
        scene->BeginChoice(FOCUS_EDIT, ChoiceHandle(obj));
    }
    obj.FocusOptTags();
    if (op) obj.SyncPlatfCSys(C4dWrap::ToCSys(op->GetMg()), 3);
    return true;
}

// The object takes its final position from the wrap and drops its option tags while the choice is
// still running; the choice ends last.
void C4dObject::EndEdit(BaseDocument* doc)
{
    GObj& obj = GObjM();
    if (const Wrap* wrap = obj.m_wrap.Obj()) obj.SyncPlatfCSys(wrap->NodeCSys(), 4);
    obj.UnfocusOptTags();
    C4dScene::FindSceneDefer(doc)->EndChoice();
}

bool C4dObject::MouseProc(BaseObject* op, BaseDocument* doc, BaseDraw* bd, double x, double y, Int32 qualifier,
                          e_MouseEventType type)
{
    if (!GObjC().IsIni() || !op) return false;
    C4dScene* scene = C4dScene::FindSceneDefer(doc);
    InitGObj(op);
    const Vector at = op->GetMg().off;
    C4dViewBinding binding(scene->C4dViewportM(), bd, Vec3<double>(at.x, at.y, at.z));
    // The event has to be filled before Mouse() runs, as the scene works from it, and the binding
    // above stays in scope until the call returns.
    scene->C4dEventM().RefreshC4dSystem(Vector{x, y, 0}, qualifier, type, op, doc, bd, scene->C4dViewportM());
    scene->Mouse();
    // The cell cycle after an event: what the event changed is brought in step at once.
    GObjM().Refresh();
    // This mark makes the next GetVirtualObjects pass over its cache and build again, even if the
    // Refresh above has left the core object clean.
    op->SetDirty(DIRTYFLAGS_DATA);
    op->Message(MSG_UPDATE);
    return true;
}

Int32 C4dObject::PlatfChildCount(GeListNode* node)
{
    Int32 n = 0;
    if (BaseObject* op = AsObject(node))
        for (BaseObject* c = op->GetDown(); c; c = c->GetNext()) ++n;
    return n;
}

void C4dObject::GetSceneGeometry(C4dElements& elements, BaseDocument* doc, BaseObject* skip)
{
    if (!doc) return;
    for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext()) GetSceneGeometryRecur(elements, doc, op, skip);
}

void C4dObject::GetSceneGeometryRecur(C4dElements& elements, BaseDocument* doc, BaseObject* op, BaseObject* skip)
{
    // Skipping an object leaves out its whole subtree, because the children are visited only
    // further down.
    if (!op || op == skip) return;
    BaseObject* geometry = C4dWrap::ClonePolygonObject(op);
    if (geometry && geometry->GetType() == Opolygon)
        elements.AddMeshC4d(doc, op, static_cast<PolygonObject*>(geometry));
    for (BaseObject* c = op->GetDown(); c; c = c->GetNext()) GetSceneGeometryRecur(elements, doc, c, skip);
}

// ---- CreateGObjCommand ----
Bool CreateGObjCommand::Execute(BaseDocument* doc)
{
    if (!doc) return false;
    // The selection is cleared only when the tool is being switched on, so running the command
    // again with the tool active keeps it.
    if (doc->GetAction() != C4dObject::kMainToolId) doc->SetActiveObject(nullptr, SELECTION_NEW);
    doc->SetAction(C4dObject::kMainToolId);
    C4dScene* scene = C4dScene::FindSceneDefer(doc);
    // An object being edited ends its edit first.
    if (auto* edited = dynamic_cast<GObj*>(scene->FocusChoice()))
        if (auto* wrap = dynamic_cast<C4dWrap*>(edited->m_wrap.Obj()))
            if (C4dObject* bridge = wrap->NodeObjM()) bridge->EndEdit(doc);
    // Still needed after EndEdit, for a choice that is not an object or has no bridge to end it.
    scene->EndChoice();
    scene->ResetFocus();
    // The new focus carries the object class key, which GetState compares to show the command as
    // checked.
    scene->ReAllocFocus(GObjSKey());
    doc->SetMode(1);
    doc->SetMode(11);
    EventAdd();
    GeUpdateUI();
    return true;
}

Int32 CreateGObjCommand::GetState(BaseDocument* doc)
{
    if (!doc) return kC4dCommandEnabled;
    const Focus* focus = C4dScene::FindSceneDefer(doc)->FocusP();
    return focus && focus->m_key == GObjSKey() ? kStateChecked : kC4dCommandEnabled;
}
