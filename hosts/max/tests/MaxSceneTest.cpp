// MaxScene: wraps of the host's visible nodes, the selection in host order, the material scan
// with its MAXScript text and KALDOAddMaterial, the end of an active choice, and the hooks.
#include <string>

#include "core/cell/requests/Cmd.h"
#include "core/curves/MaterialsCell.h"
#include "core/objects/host/BoxObj.h"
#include "hosts/max/MaxMaterial.h"
#include "hosts/max/MaxScript.h"
#include "hosts/max/tests/MaxSceneTestSupport.h"
#include "standins/max/MaxScript.h"

// The empty class only gives these tests a suite name of their own; set-up, scene pointer and node
// builders come from MaxSceneTest.
class MaxSceneSyncTest : public MaxSceneTest {};

TEST_F(MaxSceneSyncTest, EmptySceneMakesNoWrap)
{
    MaxSceneCount count;
    GetCOREInterface7()->GetScene()->EnumTree(&count, false, true);
    // The enumeration does not report the scene's root, so the count stays 0 until a node is made.
    EXPECT_EQ(count.m_count, 0);
    scene->SyncAll();
    EXPECT_EQ(scene->HostWrapsC().Count(), 0);
    EXPECT_EQ(scene->AllWrapsC().Count(), 0);
}

TEST_F(MaxSceneSyncTest, VisibleNodesWithObjectsThatAreNoHelpers)
{
    INode* mesh = MeshNode(L"mesh", Cube());
    // conv hangs below mesh, so SyncAll must walk deeper than the root's direct children to find
    // it.
    INode* convertible = Node(L"conv", maxsim::NewConvertibleObject(Cube()), mesh);
    MeshNode(L"hidden", Cube())->Hide(TRUE);
    Node(L"helper", maxsim::NewPlainObject(Class_ID(0x1234, 0), HELPER_CLASS_ID));
    Node(L"empty", nullptr);
    MaxSceneCount count;
    GetCOREInterface7()->GetScene()->EnumTree(&count, false, true);
    // The enumeration reports all five nodes, the hidden one and the one without an object too. It
    // is therefore SyncAll that leaves out three of them: hidden, helper and empty.
    EXPECT_EQ(count.m_count, 5);

    scene->SyncAll();
    ASSERT_EQ(scene->HostWrapsC().Count(), 2);
    EXPECT_EQ(scene->AllWrapsC().Count(), 2);
    EXPECT_EQ(WrapOf(mesh)->m_kind, Wrap::kKindHostMesh);
    EXPECT_EQ(WrapOf(convertible)->m_kind, MaxWrap::kKindConvertible);
    SSlave<Wrap> first = scene->FindPlatfWrap(mesh);
    ASSERT_NE(first.Obj(), nullptr);

    // Every SyncAll makes the platform wraps anew: a handle kept from the first reads empty.
    scene->SyncAll();
    EXPECT_EQ(scene->HostWrapsC().Count(), 2);
    EXPECT_EQ(first.Obj(), nullptr);
    EXPECT_NE(scene->FindPlatfWrap(mesh).Obj(), nullptr);

    // The helper test is made on the object reference: a helper under a modifier is registered.
    INode* stacked =
        Node(L"stacked", maxsim::NewModifierStack(maxsim::NewPlainObject(Class_ID(1, 2), HELPER_CLASS_ID)));
    scene->SyncAll();
    EXPECT_EQ(scene->HostWrapsC().Count(), 3);
    ASSERT_NE(WrapOf(stacked), nullptr);
    // The node gets a wrap but no kind of its own: what lies under the modifier is neither a mesh
    // nor convertible.
    EXPECT_EQ(WrapOf(stacked)->m_kind, Wrap::kKindNone);
}

TEST_F(MaxSceneSyncTest, SelectionInHostOrderWithEveryWrapOfANode)
{
    INode* a = MeshNode(L"a", Cube());
    INode* b = MeshNode(L"b", Cube());
    INode* hidden = MeshNode(L"h", Cube());
    hidden->Hide(TRUE);
    Interface* ip = GetCOREInterface();
    // The 1 clears the host's selection first and a 0 adds to it, so the host holds b, h, a. The
    // nodes were made in the order a, b, h, which lets the checks tell host order from scene
    // order.
    ip->SelectNode(b, 1);
    ip->SelectNode(hidden, 0);
    ip->SelectNode(a, 0);
    scene->SyncAll();
    // SyncSel looks among the wraps that exist, so SyncAll has to come first.
    scene->SyncSel();
    // Three nodes are selected in the host, but the hidden one has no wrap and so leaves no entry.
    ASSERT_EQ(scene->SelWrapsC().Count(), 2);
    EXPECT_EQ(MaxWrap::NodeOfWrap(*scene->SelWrapsC()[0]->Obj()), b);
    EXPECT_EQ(MaxWrap::NodeOfWrap(*scene->SelWrapsC()[1]->Obj()), a);

    // A second wrap of b: both are selected, in all-wraps order.
    SSlave<Wrap> second = scene->MoveWrap(new (std::nothrow) MaxWrap(*scene, b), 1);
    // SyncAll is not repeated here: it would make the platform wraps anew, while this check needs
    // the wraps as they stand, with the second one added.
    scene->SyncSel();
    ASSERT_EQ(scene->SelWrapsC().Count(), 3);
    // The host order decides between nodes, the all-wraps order between the wraps of one node: b
    // gives entries 0 and 1, and a, selected after it, moves to entry 2.
    EXPECT_EQ(scene->SelWrapsC()[0]->Obj(), scene->FindPlatfWrap(b).Obj());
    EXPECT_EQ(scene->SelWrapsC()[1]->Obj(), second.Obj());
    EXPECT_EQ(MaxWrap::NodeOfWrap(*scene->SelWrapsC()[2]->Obj()), a);
}

class MaxSceneMaterialTest : public MaxSceneTest {};

TEST_F(MaxSceneMaterialTest, ScanTextByteForByte)
{
    // The tabs before each line end are part of the text: 11, 1, 13 and 20 of them. Building them
    // by count keeps them readable, and a tab lost or added in the script fails here.
    const std::wstring expected = L"for aMtlType in material.classes do (" + std::wstring(11, L'\t') + L"\n" + L"\t" +
                                  L"for aMtl in (getClassInstances aMtlType processAllAnimatables:true) do (" +
                                  std::wstring(1, L'\t') + L"\n" + L"\t\t" + L"KALDOAddMaterial aMtl" +
                                  std::wstring(13, L'\t') + L"\n" + L"))" + std::wstring(20, L'\t') + L"\n";
    EXPECT_EQ(std::wstring(MaxScene::kMaterialScanScript), expected);
}

TEST_F(MaxSceneMaterialTest, ScanListsPlainMaterialsOnly)
{
    StdMat* s1 = NewDefaultStdMat();
    s1->SetName(L"s1");
    NewDefaultStdMat()->SetName(L"s2");
    MultiMtl* multi = NewDefaultMultiMtl();
    multi->SetNumSubMtls(2);
    StdMat* sub1 = NewDefaultStdMat();
    StdMat* sub2 = NewDefaultStdMat();
    multi->SetSubMtlAndName(0, sub1, L"one");
    multi->SetSubMtlAndName(1, sub2, L"two");
    maxsim::NewMtlOfClass(MaxScene::kUnlistedMtlClass);
    MeshNode(L"m", Cube())->SetMtl(multi);

    MaterialsCell materials;
    scene->ScanMaterials(materials);
    // The four are s1, s2, sub1 and sub2. The multi-material is left out although its
    // sub-materials are listed, and so is the material of kUnlistedMtlClass.
    ASSERT_EQ(materials.m_cont.Count(), 4);
    auto* first = dynamic_cast<MaxMaterial*>(materials.m_cont[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetMtl(), s1);
    EXPECT_STREQ(first->NameP(), "s1");
    for (int i = 0; i < 4; ++i) {
        auto* m = dynamic_cast<MaxMaterial*>(materials.m_cont[i]);
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->GetMtl()->IsMultiMtl());
    }
    // The script function fills this global list and ScanMaterials empties it again, so a later
    // scan does not get the same materials twice.
    EXPECT_EQ(g_add_material_list.Count(), 0);
    EXPECT_TRUE(maxsim::RecordedScripts().empty());

    // A failing script adds none; the list is emptied all the same.
    maxsim::SetScanFails(true);
    MaterialsCell none;
    scene->ScanMaterials(none);
    EXPECT_EQ(none.m_cont.Count(), 0);
    EXPECT_EQ(g_add_material_list.Count(), 0);
}

TEST_F(MaxSceneMaterialTest, AddMaterialFunction)
{
    MAXMaterial material(NewDefaultStdMat());
    Integer number(3);
    // The first argument is a valid material, so the error can come from the count alone; the
    // list, still empty afterwards, shows that the count is checked before an argument is used.
    Value* two[] = {&material, &number};
    try {
        maxsim::CallPrimitive(L"KALDOAddMaterial", two, 2);
        ADD_FAILURE() << "no count error";
    } catch (const ArgCountError& e) {
        EXPECT_STREQ(e.Function(), L"KALDOAddMaterial");
        EXPECT_EQ(e.Wanted(), 1);
        EXPECT_EQ(e.Given(), 2);
    }
    EXPECT_EQ(g_add_material_list.Count(), 0);
    Value* notMaterial[] = {&number};
    // A value that is no material is passed over without an error: the script gets ok, and the
    // list alone shows that nothing was added.
    EXPECT_EQ(maxsim::CallPrimitive(L"KALDOAddMaterial", notMaterial, 1), ok);
    EXPECT_EQ(g_add_material_list.Count(), 0);
    Value* one[] = {&material};
    EXPECT_EQ(maxsim::CallPrimitive(L"KALDOAddMaterial", one, 1), ok);
    ASSERT_EQ(g_add_material_list.Count(), 1);
    EXPECT_EQ(g_add_material_list[0], material.mat);
    // No ScanMaterials runs here to empty the global list, so the test removes its entry by hand
    // before later tests meet it.
    g_add_material_list.ReAlloc(0);

    // Made by the load routine, gone at unload.
    MaxUnload();
    EXPECT_EQ(maxsim::CallPrimitive(L"KALDOAddMaterial", one, 1), nullptr);
    MaxLoad();
}

TEST_F(MaxSceneTest, DropActiveChoiceOnlyWithAFocus)
{
    scene->DropActiveChoice();
    EXPECT_EQ(maxsim::CommandModePops(), 0);
    EXPECT_EQ(maxsim::UtilityCloses(), 0);
    scene->ReAllocFocus(BoxObj::kShortKey);
    ASSERT_NE(scene->FocusP(), nullptr);
    scene->DropActiveChoice();
    EXPECT_EQ(maxsim::CommandModePops(), 1);
    EXPECT_EQ(maxsim::UtilityCloses(), 1);
    scene->ResetFocus();
}

TEST_F(MaxSceneTest, InitialisationInstallsAndShutDownRestoresTheHooks)
{
    // SetExecuteHook hands back the hook it replaces. The test reads the installed hook by
    // swapping in null and puts it back straight away.
    const ScnCmd::ExecuteHook installed = ScnCmd::SetExecuteHook(nullptr);
    EXPECT_EQ(installed, &MaxScene::ExecuteSceneCommand);
    ScnCmd::SetExecuteHook(installed);
    EXPECT_EQ(scene->EventM(), &scene->MaxEventM());
    EXPECT_EQ(scene->ViewportM(), &scene->MaxViewportM());
    EXPECT_EQ(scene->UndoM(), &scene->MaxUndoM());
    LibShutdown();
    // The one MaxScene is gone after LibShutdown, so the fixture's scene pointer must not be used
    // from here on.
    EXPECT_EQ(MaxScene::Get(), nullptr);
    const ScnCmd::ExecuteHook after = ScnCmd::SetExecuteHook(nullptr);
    EXPECT_NE(after, &MaxScene::ExecuteSceneCommand);
    ScnCmd::SetExecuteHook(after);
}

TEST_F(MaxSceneSyncTest, ValidatorFindsForeignWraps)
{
    MeshNode(L"a", Cube());
    scene->SyncAll();
    const char* why = nullptr;
    EXPECT_TRUE(MaxScene::Check(*scene, &why));
    // A selected wrap outside the scene's lists.
    MaxWrap outside(*scene, MeshNode(L"b", Cube()));
    scene->SelWrapsM().Move(new SSlave<Wrap>(outside.Handle()), 1);
    EXPECT_FALSE(MaxScene::Check(*scene, &why));
    EXPECT_STREQ(why, "a selected wrap is not in the all-wraps list");
    // With the selection emptied, the next Check can fail only through the foreign wrap added
    // below. It also removes the handle to outside before that wrap goes out of scope.
    scene->SelWrapsM().Reset();
    // A wrap of another class among the platform wraps.
    scene->MoveWrap(new Wrap(scene, nullptr), 1);
    EXPECT_FALSE(MaxScene::Check(*scene, &why));
    EXPECT_STREQ(why, "a wrap of the scene is no MaxWrap");
}
