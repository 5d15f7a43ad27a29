// The MAXScript functions as scripts call them, the scene commands under them and the tool
// display helper.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/objects/host/BoxObj.h"
#include "core/objects/host/WallObj.h"
#include "core/scene/CleanupCmd.h"
#include "hosts/max/MaxDisplayHelper.h"
#include "hosts/max/MaxMouse.h"
#include "hosts/max/MaxScript.h"
#include "hosts/max/tests/MaxObjectSupport.h"
#include "standins/max/MaxSim.h"
#include "standins/max/host/MaxHost.h"

namespace {

class MaxScriptTest : public MaxObjectTest {
protected:
    void SetUp() override
    {
        MaxObjectTest::SetUp();
        maxsim::SetClassDirectory(&LibNumberClasses, &LibClassDesc);
        MaxHost::InstallSceneFiles();
        std::filesystem::remove(At("C/Users/me/.Ostrafen/kaldo_python.log"));
    }
    void TearDown() override
    {
        maxsim::SetSceneFiles(nullptr);
        maxsim::SetClassDirectory(nullptr, nullptr);
        MaxObjectTest::TearDown();
    }
    static Value* Call(const wchar_t* name, std::vector<Value*> args)
    {
        // An ArgCountError passes through to the test. For an empty args, data() may be null,
        // which goes with the count of 0.
        return maxsim::CallPrimitive(name, args.data(), int(args.size()));
    }
    static std::string Log() { return ReadAt("C/Users/me/.Ostrafen/kaldo_python.log"); }
    // The log's lines without their time stamps.
    static std::vector<std::string> LogLines()
    {
        std::vector<std::string> lines;
        const std::string text = Log();
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find('\n', at);
            // A last line without a line feed counts too. For "ab\ncd" the second search finds
            // nothing, end becomes 5 and at becomes 6, which ends the loop.
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(at, end - at);
            // The stamp takes the first 22 characters, beginning with the bracket. A line without
            // a bracket, or with no text after the stamp, is kept with a "?" in front, so that it
            // fails the comparison instead of vanishing.
            lines.push_back(line.size() > 22 && line[0] == '[' ? line.substr(22) : "?" + line);
            at = end + 1;
        }
        return lines;
    }
    static int Nodes() { return int(MaxHost::Nodes().size()); }
};

TEST_F(MaxScriptTest, AWrongCountThrowsBeforeAnythingIsDone)
{
    // This is the number of functions the plug-in registers; it has to change when one is added or
    // removed.
    EXPECT_EQ(maxsim::PrimitiveCount(), 12);
    String one(L"x");
    try {
        Call(L"EnableLog", {&one});
        FAIL();
    } catch (const ArgCountError& e) {
        // The error carries the name KALDO_pyth_function, not EnableLog, the name used in the
        // call.
        EXPECT_STREQ(e.Function(), L"KALDO_pyth_function");
        EXPECT_EQ(e.Wanted(), 0);
        EXPECT_EQ(e.Given(), 1);
    }
    EXPECT_FALSE(g_pyth_log_enabled);
    // Logging must be on before the next wrong call, or the empty log checked below would prove
    // nothing.
    Call(L"EnableLog", {});
    try {
        Call(L"CreateGObj", {&one});
        FAIL();
    } catch (const ArgCountError& e) {
        EXPECT_EQ(e.Wanted(), 2);
        EXPECT_EQ(e.Given(), 1);
    }
    EXPECT_EQ(Nodes(), 0);
    EXPECT_EQ(Log(), "");
    // The toolbar counts nothing.
    EXPECT_EQ(Call(L"CreateKALDO5Toolbar", {&one, &one}), ok);
}

TEST_F(MaxScriptTest, TheCommandsLogTheirCallsAndAnswer)
{
    // Line ends inside the text are logged as blanks, "a b c", so that one call stays one line in
    // the log.
    String text(L"a\nb\rc");
    EXPECT_EQ(Call(L"PrintLog", {&text}), ok);
    EXPECT_EQ(Log(), "");  // logging off
    Call(L"EnableLog", {});
    Call(L"PrintLog", {&text});
    String path(L"C:\\x.max");
    auto* answer = dynamic_cast<Integer*>(Call(L"LoadScene", {&path}));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->value, 0);  // no such file
    auto* saved = dynamic_cast<Integer*>(Call(L"SaveScene", {&path}));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->value, 1);
    // The same path loads now, because SaveScene has written the file in between.
    answer = dynamic_cast<Integer*>(Call(L"LoadScene", {&path}));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->value, 1);
    Value* mesh = Call(L"PrintMeshOut", {});
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(mesh, ok);
    // PrintMeshOut answers with a text value of its own instead of ok. The text is empty as the
    // scene has no object yet, and the same value stands in the thread's result slot.
    EXPECT_STREQ(mesh->to_string(), L"");
    EXPECT_EQ(ThreadResultSlot(), mesh);
    String name(L"W1"), wall(L"WallObj");
    Call(L"CreateGObj", {&name, &wall});
    Call(L"CreateBox", {});
    Call(L"SelectAll", {});
    Call(L"ConvertCmd", {});
    Call(L"CloseScene", {});
    // The load that failed is logged like the one that worked. The first PrintLog is missing
    // because logging was still off, and ConvertCmd leaves no line of its own.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "a b c", "MaxScene::CMD_LoadScene(\"C:\\x.max\")",
                              "MaxScene::CMD_SaveScene(\"C:\\x.max\")", "MaxScene::CMD_LoadScene(\"C:\\x.max\")",
                              "GObj::CMD_PrintMeshOut()", "Scene::CMD_CreateGObj(\"W1\",\"WallObj\")",
                              "BoxObj::CMD_CreateBox()", "Scene::CMD_SelectAll()", "MaxScene::CMD_CloseScene()"}));
    // CloseScene is one reset of the host's file that does not ask the user, and the two created
    // nodes go with it.
    EXPECT_EQ(maxsim::FileResets(), 1);
    EXPECT_TRUE(maxsim::LastResetWithoutPrompt());
    EXPECT_EQ(Nodes(), 0);
}

TEST_F(MaxScriptTest, ConvertWithNothingSelectedChangesNothing)
{
    Call(L"EnableLog", {});
    MaxObject* box = NewObject(BoxObj::kShortKey);
    NodeOf(box, L"b");
    Call(L"ConvertCmd", {});
    EXPECT_EQ(Nodes(), 1);
    // The node count alone would miss a conversion in place, so the object under the node is
    // compared as well.
    EXPECT_EQ(MaxHost::Nodes()[0]->GetObjectRef(), box);
    EXPECT_EQ(Log(), "");
}

TEST_F(MaxScriptTest, ThePythonFileRunsAsOneEscapedLiteral)
{
    // Each backslash is doubled and each quote gets a backslash in front, so \" in the path
    // becomes \\\" in the text. An unescaped quote would end the literal early.
    EXPECT_STREQ(PythonExecuteText(Path<wchar_t>(L"C:\\a\\\"b.py")).Text(),
                 L"python.ExecuteFile \"C:\\\\a\\\\\\\"b.py\"");
    const std::size_t before = maxsim::PythonFiles().size();
    EXPECT_TRUE(ExecutePythonScript(Path<wchar_t>(L"C:\\a\\\"b.py")));
    ASSERT_EQ(maxsim::PythonFiles().size(), before + 1);
    // What arrives is the plain path again: reading the literal undoes the escaping.
    EXPECT_STREQ(maxsim::PythonFiles().back().data(), L"C:\\a\\\"b.py");
    maxsim::SetPythonAnswer(false);
    // The host's answer decides the result, so a Python file that fails is reported as false.
    EXPECT_FALSE(ExecutePythonScript(Path<wchar_t>(L"C:\\p.py")));
    EXPECT_TRUE(maxsim::RecordedScripts().empty());
}

TEST_F(MaxScriptTest, SceneCommandsMakeNodesInOneStepEach)
{
    // The checks below compare with this starting value, so holds accepted earlier do not matter.
    const int accepts = maxsim::HoldAccepts();
    EXPECT_TRUE(Scene::CMD_CreateGObj(*scene, "W1", "WallObj"));
    ASSERT_EQ(Nodes(), 1);
    INode* w1 = MaxHost::Nodes()[0];
    EXPECT_EQ(MaxHost::Utf8(w1->GetName()), "W1");
    MaxObject* obj = MaxObjectOf(w1->GetObjectRef());
    ASSERT_NE(obj, nullptr);
    ASSERT_NE(obj->GObjC().m_wrap.Obj(), nullptr);
    EXPECT_EQ(obj->GObjC().m_wrap.Obj()->m_kind, Wrap::kKindObject);
    EXPECT_EQ(scene->ObjWrapsC().Count(), 1);
    EXPECT_EQ(maxsim::HoldAccepts(), accepts + 1);
    // One command makes a step in both undo systems, under different names: the host shows "Object
    // created", while the core's step has the command's name and the class as its description.
    EXPECT_EQ(MaxHost::Utf8(maxsim::LastAcceptName().data()), "Object created");
    const BUndo& undo = *scene->UndoC();
    EXPECT_FALSE(undo.m_open);
    ASSERT_GT(undo.StepCount(), 0);
    EXPECT_STREQ(undo.StepName(undo.StepCount() - 1), "CMD_CreateGObj");
    EXPECT_STREQ(undo.Step(undo.StepCount() - 1)->description.Text(), "WallObj");

    // Empty, a utility's, a command's and an unknown name: nothing made, the step closed.
    for (const char* name : {"", "MoveUtil", "ConvertCmd", "NoSuchObj"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Scene::CMD_CreateGObj(*scene, "X", name));
        EXPECT_EQ(Nodes(), 1);
        EXPECT_FALSE(scene->UndoC()->m_open);
    }
    BoxObj::CMD_CreateBox(*scene);
    BoxObj::CMD_CreateBox(*scene);
    ASSERT_EQ(Nodes(), 3);
    EXPECT_EQ(MaxHost::Utf8(MaxHost::Nodes()[1]->GetName()), "BoxObj");
    // Both boxes get the class name as it is; the command does not make node names unique.
    EXPECT_EQ(MaxHost::Utf8(MaxHost::Nodes()[2]->GetName()), "BoxObj");
    // W1 and the two boxes make three accepted holds; the four refused names added none.
    EXPECT_EQ(maxsim::HoldAccepts(), accepts + 3);
    EXPECT_STREQ(undo.StepName(undo.StepCount() - 1), "CMD");
    EXPECT_STREQ(undo.Step(undo.StepCount() - 1)->description.Text(), "BoxObj");

    // Saved, reset and loaded: the same nodes and the wall's mesh.
    obj->BuildGObj();
    const std::string mesh = MaxHost::MeshObj(obj->MeshM());
    EXPECT_TRUE(MaxScene::CMD_SaveScene(L"C:\\scene.max"));
    MaxScene::CMD_CloseScene();
    EXPECT_EQ(Nodes(), 0);
    EXPECT_TRUE(MaxScene::CMD_LoadScene(L"C:\\scene.max"));
    ASSERT_EQ(Nodes(), 3);
    // The reset took the earlier nodes with it, so the wall is fetched anew from the host's list
    // and obj is not used again.
    MaxObject* loaded = MaxObjectOf(MaxHost::Nodes()[0]->GetObjectRef());
    ASSERT_NE(loaded, nullptr);
    // The mesh is built before it is read, as it was before saving, so both texts describe a
    // finished mesh.
    loaded->BuildGObj();
    EXPECT_EQ(MaxHost::MeshObj(loaded->MeshM()), mesh);
    EXPECT_FALSE(MaxScene::CMD_SaveScene(L"Q:\\no\\such\\folder\\scene.max"));
}

TEST_F(MaxScriptTest, ExecuteEndsTheActiveToolBeforeItsStep)
{
    MaxObject* wall = NewObject(WallObj::kShortKey);
    NodeOf(wall, L"w");
    IObjParam& core = *static_cast<IObjParam*>(GetCOREInterface());
    wall->BeginEditParams(&core, 0, nullptr);
    // BeginEditParams makes the tool active: the scene has a focus choice and the host is in the
    // plug-in's command mode. Without both, the checks after Execute would pass with nothing to
    // end.
    ASSERT_NE(scene->FocusChoice(), nullptr);
    ASSERT_EQ(core.Mode(), MaxCommandMode::Get());
    const int pops = maxsim::CommandModePops();
    const int begins = maxsim::HoldBegins();
    ConvertCmd command;
    command.Execute(*scene);
    EXPECT_EQ(maxsim::CommandModePops(), pops + 1);
    EXPECT_EQ(scene->FocusChoice(), nullptr);  // ended through the mode's end, before the step
    EXPECT_EQ(core.Mode(), nullptr);
    EXPECT_EQ(maxsim::HoldBegins(), begins + 1);
    // This pairs with BeginEditParams although Execute has already ended the tool, so
    // EndEditParams must cope with finding no focus choice and no mode.
    wall->EndEditParams(&core, 0, nullptr);
}

TEST_F(MaxScriptTest, TheHelperIsShownOnceAndBoxedBeforeTheEye)
{
    ToolDisplayHelper::Remove();  // nothing shown: nothing happens
    EXPECT_EQ(Nodes(), 0);
    ToolDisplayHelper::Show();
    // The second call finds the helper already there and adds no second node.
    ToolDisplayHelper::Show();
    ASSERT_EQ(Nodes(), 1);
    INode* node = MaxHost::Nodes()[0];
    EXPECT_EQ(MaxHost::Utf8(node->GetName()), "KALDO display helper");
    auto* helper = dynamic_cast<ToolDisplayHelper*>(node->GetObjectRef());
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(ToolDisplayHelper::s_current, helper);
    EXPECT_EQ(helper->SuperClassID(), HELPER_CLASS_ID);
    EXPECT_TRUE(helper->DisplayEnabled());
    ASSERT_NE(helper->pblock, nullptr);
    // Showing the helper leaves no record in the host's undo, so an undo by the user does not
    // touch it.
    EXPECT_EQ(maxsim::HeldRecords(), 0);

    ViewExp view;
    view.viewType = VIEW_PERSP_USER;
    view.perspective = true;
    IPoint2 p{0, 0};
    // A result of 0 means no hit: the helper cannot be picked, and the checks below show that it
    // is neither snapped to nor rendered.
    EXPECT_EQ(helper->HitTest(0, node, POINT_RGN, 0, 0, &p, &view), 0);
    SnapInfo snap;
    helper->Snap(0, node, &snap, &p, &view);
    EXPECT_FALSE(snap.found);
    EXPECT_FALSE(helper->IsRenderable());
    // The point starts away from the origin, so the result shows that NormalAlignVector really
    // writes it.
    Point3 at(9, 9, 9), normal;
    EXPECT_TRUE(helper->NormalAlignVector(0, at, normal));
    EXPECT_EQ(at, Point3(0, 0, 0));
    EXPECT_EQ(normal, Point3(0, 0, -1));
    const Interval valid = helper->ObjectValidity(0);
    // An end before the start is an empty interval: the object counts as valid at no time, so the
    // host cannot keep an earlier state of it.
    EXPECT_LT(valid.end, valid.start);
    EXPECT_FALSE(ToolDisplayHelper_GetClassDesc()->OkToCreate(GetCOREInterface()));
    EXPECT_FALSE(ToolDisplayHelper_GetClassDesc()->IsPublic());

    // The eye at (1, 2, 3) looking along -z, then moved to (5, 0, 0).
    for (const Point3& eye : {Point3(1, 2, 3), Point3(5, 0, 0)}) {
        view.affine = Matrix3();
        // affine leads from world to view space. Without rotation its translation row is the
        // negated eye position, so the eye (1, 2, 3) is stored as (-1, -2, -3).
        view.affine.SetRow(3, eye * -1.f);
        Box3 box;
        helper->GetWorldBoundBox(0, node, &view, box);
        // The box has edges of 2 and its centre 10 units ahead of the eye. For the eye (1, 2, 3)
        // the centre is (1, 2, -7) and the box runs from (0, 1, -8) to (2, 3, -6). The second eye
        // shows that the box follows the view.
        EXPECT_EQ(box.pmin, Point3(eye.x - 1, eye.y - 1, eye.z - 11));
        EXPECT_EQ(box.pmax, Point3(eye.x + 1, eye.y + 1, eye.z - 9));
    }
    EXPECT_EQ(maxsim::HeldRecords(), 0);

    ToolDisplayHelper::Remove();
    EXPECT_EQ(Nodes(), 0);
    EXPECT_EQ(ToolDisplayHelper::s_current, nullptr);
    ToolDisplayHelper::Remove();
}

// The scene commands' growth steps: a created object's wrap list grows by 1, a box's by 16.
TEST_F(MaxScriptTest, TheSceneCommandsGrowTheWrapListsByTheirSteps)
{
    // The list starts without storage, so the capacities below are made of the growth steps alone.
    ASSERT_EQ(scene->ObjWrapsC().Capacity(), 0);
    EXPECT_TRUE(Scene::CMD_CreateGObj(*scene, "W1", "WallObj"));
    EXPECT_EQ(scene->ObjWrapsC().Capacity(), 1);
    BoxObj::CMD_CreateBox(*scene);
    EXPECT_EQ(scene->ObjWrapsC().Count(), 2);
    // The list was full with one wrap, so the box's wrap made it grow by 16: 1 + 16 = 17.
    EXPECT_EQ(scene->ObjWrapsC().Capacity(), 17);
}

}  // namespace
