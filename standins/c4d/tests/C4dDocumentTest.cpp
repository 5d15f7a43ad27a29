// The stand-in documents: links by host-side id, the tree and the selection, undo and redo of the
// three record types with the state before them, and the document container.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standins/c4d/C4dHost.h"
#include "standins/c4d/C4dHyperFile.h"

namespace {

BaseObject* Add(BaseDocument* doc, Int32 type, const char* name, BaseObject* parent = nullptr)
{
    BaseObject* op = BaseObject::Alloc(type);
    op->SetName(String(name));
    BaseObject* last = nullptr;
    for (BaseObject* c = parent ? parent->GetDown() : doc->GetFirstObject(); c; c = c->GetNext()) last = c;
    doc->InsertObject(op, parent, last);
    return op;
}

std::vector<std::string> TopNames(const BaseDocument* doc)
{
    std::vector<std::string> out;
    for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext()) out.push_back(op->GetName().ToUtf8());
    return out;
}

// An object plug-in whose generator asks its own current state from inside the build.
struct StateAskingData : ObjectData {
    static int s_builds;
    static int s_innerAnswer;
    BaseObject* GetVirtualObjects(BaseObject* op, HierarchyHelp*) override
    {
        ++s_builds;
        ModelingCommandData inner;
        inner.op = op;
        s_innerAnswer = SendModelingCommand(MCOMMAND_CURRENTSTATETOOBJECT, inner) ? 1 : 0;
        return PolygonObject::Alloc(3, 1);
    }
    static NodeData* Alloc() { return NewHostObj<StateAskingData>(); }
};
int StateAskingData::s_builds = 0;
int StateAskingData::s_innerAnswer = -1;

}  // namespace

TEST(C4dDocument, CurrentStateOfAPluginObjectIsItsRebuiltCache)
{
    C4dHost host;
    ASSERT_TRUE(RegisterObjectPlugin(1099001, String("Asker"), 0, &StateAskingData::Alloc, String(""), nullptr, 0));
    BaseDocument* doc = GetActiveDocument();
    BaseObject* op = Add(doc, 1099001, "asker");
    ModelingCommandData cmd;
    cmd.doc = doc;
    cmd.op = op;
    ASSERT_TRUE(SendModelingCommand(MCOMMAND_CURRENTSTATETOOBJECT, cmd));
    ASSERT_NE(op->GetCache(), nullptr);
    EXPECT_EQ(op->GetCache()->GetType(), Opolygon);
    EXPECT_EQ(static_cast<PolygonObject*>(op->GetCache())->GetPointCount(), 3);
    // The request from inside the build got the kept cache (none yet), not a second build.
    EXPECT_EQ(StateAskingData::s_builds, 1);
    EXPECT_EQ(StateAskingData::s_innerAnswer, 0);
    EXPECT_EQ(host.cacheRequests, 1);
    EXPECT_EQ(host.modelingCommands.size(), 2u);
    // A plain object without node data still fails.
    cmd.op = Add(doc, Onull, "null");
    EXPECT_FALSE(SendModelingCommand(MCOMMAND_CURRENTSTATETOOBJECT, cmd));
}

TEST(C4dDocument, LinksReadNullOnceFreed)
{
    C4dHost host;
    BaseDocument* doc = GetActiveDocument();
    BaseDocument* other = BaseDocument::Alloc();
    InsertBaseDocument(other);
    BaseObject* cube = Add(doc, Ocube, "cube");
    BaseLink* link = BaseLink::Alloc();
    link->SetLink(cube);
    EXPECT_EQ(link->GetLink(doc, Obase), cube);
    EXPECT_EQ(link->GetLink(other), nullptr);
    EXPECT_EQ(link->GetLink(doc, Opolygon), nullptr);
    EXPECT_FALSE(link->IsCacheLink());
    ModelingCommandData cmd;
    cmd.op = cube;
    ASSERT_TRUE(SendModelingCommand(245, cmd));
    ASSERT_NE(cube->GetCache(), nullptr);
    link->SetLink(cube->GetCache());
    EXPECT_TRUE(link->IsCacheLink());
    EXPECT_EQ(link->GetLink(doc), cube->GetCache());
    link->SetLink(cube);
    BaseObject::Free(cube);
    EXPECT_EQ(link->GetLink(nullptr), nullptr);
    BaseLink::Free(link);
    EXPECT_EQ(BaseLink::LiveLinks(), 0);
    EXPECT_EQ(host.modelingCommands.size(), 1u);
}

// Inserting an object after or under a node of its own subtree would cut it from the document:
// such a place counts as none (the top, first).
TEST(C4dDocument, InsertingIntoItsOwnSubtreeGoesToTheTop)
{
    C4dHost host;
    BaseDocument* doc = GetActiveDocument();
    Add(doc, Onull, "a");
    BaseObject* p = Add(doc, Onull, "p");
    BaseObject* kid = Add(doc, Onull, "kid", p);
    doc->InsertObject(p, nullptr, kid);
    EXPECT_EQ(TopNames(doc), (std::vector<std::string>{"p", "a"}));
    EXPECT_EQ(p->GetDown(), kid);
    doc->InsertObject(p, kid, nullptr);
    EXPECT_EQ(TopNames(doc), (std::vector<std::string>{"p", "a"}));
    EXPECT_EQ(kid->GetUp(), p);
}

TEST(C4dDocument, UndoRestoresTheStateBefore)
{
    C4dHost host;
    BaseDocument* doc = GetActiveDocument();
    BaseObject* a = Add(doc, Onull, "a");
    BaseObject* b = Add(doc, Onull, "b");
    const Int64 bId = b->HostId();

    doc->StartUndo();
    doc->AddUndo(UNDOTYPE_CHANGE, a, 1);
    a->SetName(String("a moved"));
    a->InsertUnder(b);
    doc->EndUndo();
    EXPECT_EQ(TopNames(doc), std::vector<std::string>{"b"});
    EXPECT_TRUE(doc->DoUndo());
    EXPECT_EQ(TopNames(doc), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(doc->DoRedo());
    EXPECT_EQ(b->GetDown(), a);
    EXPECT_EQ(a->GetName().ToUtf8(), "a moved");

    // Deleted: the record keeps the object; undo puts it back under the same id.
    doc->StartUndo();
    doc->AddUndo(UNDOTYPE_DELETE, b, 0);
    BaseObject::Free(b);
    doc->EndUndo();
    EXPECT_EQ(doc->GetFirstObject(), nullptr);
    BaseLink* link = BaseLink::Alloc();
    EXPECT_TRUE(doc->DoUndo());
    ASSERT_NE(doc->GetFirstObject(), nullptr);
    EXPECT_EQ(doc->GetFirstObject()->HostId(), bId);
    link->SetLink(doc->GetFirstObject());
    EXPECT_TRUE(doc->DoRedo());
    EXPECT_EQ(link->GetLink(doc), nullptr);
    EXPECT_TRUE(doc->DoUndo());
    EXPECT_NE(link->GetLink(doc), nullptr);
    BaseLink::Free(link);

    // Created: undo takes it out, redo puts it back; an empty group is no step.
    const Int32 groups = doc->UndoGroupCount();
    doc->StartUndo();
    doc->EndUndo();
    EXPECT_EQ(doc->UndoGroupCount(), groups);
    doc->StartUndo();
    BaseObject* c = BaseObject::Alloc(Onull);
    doc->InsertObject(c, nullptr, nullptr);
    doc->AddUndo(UNDOTYPE_NEW, c, 0);
    doc->EndUndo();
    EXPECT_TRUE(doc->DoUndo());
    EXPECT_EQ(c->GetDocument(), nullptr);
    EXPECT_TRUE(doc->DoRedo());
    EXPECT_EQ(c->GetDocument(), doc);
    // Outside a group: logged, in no group.
    doc->AddUndo(UNDOTYPE_CHANGE, c, 1);
    EXPECT_EQ(doc->undoLog.back().group, -1);
}

TEST(C4dDocument, SelectionModes)
{
    C4dHost host;
    BaseDocument* doc = GetActiveDocument();
    BaseObject* a = Add(doc, Onull, "a");
    BaseObject* b = Add(doc, Onull, "b", a);
    doc->SetActiveObject(b);
    doc->SetActiveObject(a, SELECTION_ADD);
    AtomArray sel;
    doc->GetSelection(sel);
    ASSERT_EQ(sel.GetCount(), 2);
    EXPECT_EQ(sel.GetIndex(0), a);
    doc->SetActiveObject(a, SELECTION_SUB);
    EXPECT_EQ(doc->GetActiveObject(), b);
    doc->SetActiveObject(a);
    EXPECT_FALSE(b->GetBit(BIT_ACTIVE));
    a->SetEditorMode(MODE_OFF);
    EXPECT_FALSE(CheckEditorVisibility(b));
    b->SetEditorMode(MODE_ON);
    EXPECT_TRUE(CheckEditorVisibility(b));
}

TEST(C4dDocument, ContainerRoundTripAndRefusals)
{
    C4dHost host;
    BaseDocument* doc = GetActiveDocument();
    auto* poly = static_cast<PolygonObject*>(Add(doc, Opolygon, "poly \xc3\xa9"));
    poly->ResizeObject(3, 1);
    poly->GetPointW()[2] = Vector{1, 2, 3};
    poly->GetPolygonW()[0] = CPolygon{0, 1, 2, 2};
    poly->EdgeSelection(EDGESELECTIONTYPE_HIDDEN).Select(2);
    Add(doc, Onull, "child", poly)->SetEditorMode(MODE_OFF);
    BaseTag* tag = BaseTag::Alloc(Ttexture);
    tag->GetDataInstance()->SetInt32(TEXTURETAG_PROJECTION, 5);
    tag->GetDataInstance()->SetString(TEXTURETAG_RESTRICTION, String("sel"));
    poly->InsertTag(tag);
    const std::vector<unsigned char> bytes = WriteDocumentBytes(doc);
    BaseDocument* back = ReadDocumentBytes(bytes.data(), bytes.size());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(WriteDocumentBytes(back), bytes);
    auto* p = static_cast<PolygonObject*>(back->GetFirstObject());
    EXPECT_EQ(p->GetName().ToUtf8(), "poly \xc3\xa9");
    EXPECT_EQ(p->GetPointR()[2].z, 3.0);
    EXPECT_EQ(p->GetDown()->GetEditorMode(), MODE_OFF);
    EXPECT_EQ(p->GetFirstTag()->GetDataInstance()->GetInt32(TEXTURETAG_PROJECTION), 5);
    BaseDocument::Free(back);
    // Cut anywhere, or one byte more: no document.
    for (std::size_t n = 0; n < bytes.size(); ++n) EXPECT_EQ(ReadDocumentBytes(bytes.data(), n), nullptr) << n;
    std::vector<unsigned char> longer = bytes;
    longer.push_back(0);
    EXPECT_EQ(ReadDocumentBytes(longer.data(), longer.size()), nullptr);
    // A huge point count is refused before anything is allocated.
    std::vector<unsigned char> huge = bytes;
    // Magic, version, an empty name, the count; then type, parent, the name (7 bytes), the
    // matrix, bits and mode.
    const std::size_t points = 16 + 8 + 4 + 7 + 96 + 8;
    ASSERT_EQ(huge[points], 3);
    huge[points + 3] = 0x7F;
    EXPECT_EQ(ReadDocumentBytes(huge.data(), huge.size()), nullptr);
    EXPECT_FALSE(SaveDocument(doc, Filename(String("/nonexistent/dir/x.c4d")), 4, 1001026));
    EXPECT_FALSE(SaveDocument(doc, Filename(String("x.c4d")), 0, 1001026));
    EXPECT_EQ(LoadDocument(Filename(String("/nonexistent/x.c4d")), 8195, nullptr, nullptr), nullptr);
}

TEST(C4dHyperFile, TypedItemsReadInOrderAndRefuseOtherTypesAndCutLengths)
{
    HyperFile hf;
    const unsigned char bytes[5] = {1, 2, 3, 4, 5};
    Matrix m;
    m.off = Vector{1, 2, 3};
    m.v3 = Vector{0, 0, -1};
    ASSERT_TRUE(hf.WriteUInt64(~0ull));
    ASSERT_TRUE(hf.WriteMemory(bytes, 5));
    ASSERT_TRUE(hf.WriteMemory(nullptr, 0));
    ASSERT_TRUE(hf.WriteMatrix(m));
    EXPECT_FALSE(hf.WriteMemory(nullptr, 3));
    // Type byte and value: 1 + 8, 1 + 8 + 5, 1 + 8, 1 + 96.
    ASSERT_EQ(hf.Bytes().size(), 9u + 14 + 9 + 97);

    HyperFile in(hf.Bytes().data(), hf.Bytes().size());
    Matrix got;
    void* data = nullptr;
    Int size = -1;
    EXPECT_FALSE(in.ReadMatrix(&got)) << "another item";
    UInt64 v = 0;
    ASSERT_TRUE(in.ReadUInt64(&v));
    EXPECT_EQ(v, ~0ull);
    ASSERT_TRUE(in.ReadMemory(&data, &size));
    ASSERT_EQ(size, 5);
    EXPECT_EQ(std::memcmp(data, bytes, 5), 0);
    DeleteMem(data);
    EXPECT_EQ(data, nullptr);
    ASSERT_TRUE(in.ReadMemory(&data, &size));
    EXPECT_EQ(size, 0);
    EXPECT_EQ(data, nullptr);
    ASSERT_TRUE(in.ReadMatrix(&got));
    EXPECT_EQ(got.off.z, 3.0);
    EXPECT_EQ(got.v3.z, -1.0);
    EXPECT_EQ(in.GetBytesLeft(), 0);

    // A chunk whose length runs past the file is refused before anything is allocated.
    std::vector<unsigned char> cut = hf.Bytes();
    cut.resize(9 + 9 + 4);
    HyperFile short_(cut.data(), cut.size());
    ASSERT_TRUE(short_.ReadUInt64(&v));
    EXPECT_FALSE(short_.ReadMemory(&data, &size));
    EXPECT_EQ(short_.GetBytesLeft(), 13) << "the position kept";
    // Writes refused from the second on.
    HyperFile failing;
    failing.failWriteAt = 1;
    EXPECT_TRUE(failing.WriteUInt64(1));
    EXPECT_FALSE(failing.WriteUInt64(2));
}
