#include "core/foundation/Log.h"
#include "core/mesh/tests/VolumeFixtures.h"
#include "core/scene/GObj.h"
#include "core/scene/Scene.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/MeshChecks.h"
#include "testing/scene/RecScene.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/viewport/RecViewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using V3 = Vec3<double>;
using Log = std::vector<std::string>;

// Elements (quad elements by default) that log the build calls as "<name>: <call>" and answer a
// set output box; their BuildEnd can report an abandoned write.
template <class Base>
class LogElementsOf : public Base {
public:
    void ResetIn() override
    {
        Note("in");
        Base::ResetIn();
    }
    void ResetOut() override
    {
        Note("out");
        Base::ResetOut();
    }
    void BuildBegin(Wrap& w) override
    {
        Note("begin");
        Base::BuildBegin(w);
    }
    bool BuildEnd() override
    {
        Note("end");
        const bool done = Base::BuildEnd();
        return done && !m_abandon;
    }
    void WriteMat(Wrap&) override { Note("mat"); }
    BBox<double, false> OutBox() const override { return m_box; }
    bool IsOutBoxValid() const override { return m_box.IsValid(); }

    void Note(const char* what)
    {
        if (m_log) m_log->push_back(m_name + ": " + what);
    }

    Log* m_log = nullptr;
    std::string m_name;
    BBox<double, false> m_box;
    bool m_abandon = false;
};

template <class E>
struct LogElementsHolder {
    E m_elemHolder;
};

// An object that logs its writes; whether it builds, modifies and holds geometry is set.
template <class E>
class BuildObjOn : private LogElementsHolder<E>, public GObj {
    using LogElementsHolder<E>::m_elemHolder;

public:
    BuildObjOn(Log& log, const char* name, bool build, bool modify, bool empty = false)
        : GObj(m_elemHolder), m_log(log), m_name(name), m_build(build), m_modify(modify)
    {
        m_elemHolder.m_log = &log;
        m_elemHolder.m_name = name;
        if (!empty) m_polys.pnts.AddPoint(V3(0, 0, 0), 4);
        IniObj();
    }
    bool IsBuild() const override { return m_build; }
    bool IsModify() const override { return m_modify; }
    void Write() override { m_log.push_back(m_name + ": write"); }
    bool WriteModifier(Wrap& target, double tol) override
    {
        char t[32];
        std::snprintf(t, sizeof t, "%g", tol);
        m_log.push_back(m_name + ": modify " + RecWrap::NameOf(target) + " " + t);
        return true;
    }
    E& Elem() { return m_elemHolder; }

    Log& m_log;
    std::string m_name;
    bool m_build;
    bool m_modify;
};

using LogElements = LogElementsOf<TestQuadElements>;
using BuildObj = BuildObjOn<LogElements>;
// A host whose elements are no quad elements (LightWave's).
using PlainBuildObj = BuildObjOn<LogElementsOf<FakeElements>>;

BBox<double, false> Box(const V3& a, const V3& b)
{
    BBox<double, false> box;
    box.Set2Pnt(a, b);
    return box;
}

// A building parent P (output box diagonal 5) with, in child order, an empty modifier E, a plain
// child object C, and the modifiers M1 and M2 (neither builds its own geometry).
struct Stack : ::testing::Test {
    Log log;
    RecScene scene;
    BuildObj* p = new BuildObj(log, "P", true, false);
    BuildObj* e = new BuildObj(log, "E", false, true, true);
    BuildObj* c = new BuildObj(log, "C", true, false);
    BuildObj* m1 = new BuildObj(log, "M1", false, true);
    BuildObj* m2 = new BuildObj(log, "M2", false, true);
    RecWrap* pNode = nullptr;

    void SetUp() override
    {
        pNode = scene.AddObjNode("P", p);
        scene.AddObjNode("E", e, pNode);
        scene.AddObjNode("C", c, pNode);
        scene.AddObjNode("M1", m1, pNode);
        scene.AddObjNode("M2", m2, pNode);
        p->Elem().m_box = Box(V3(0, 0, 0), V3(3, 4, 0));
    }
};

}  // namespace

TEST(GObjBuild, NoBuildWithoutInitialisationOrNodeAndNothingForACleanObject)
{
    Log log;
    RecScene scene;
    BuildObj* obj = new BuildObj(log, "P", true, false);
    obj->m_ini = false;
    EXPECT_FALSE(obj->Build());
    scene.AddObjNode("P", obj);
    EXPECT_FALSE(obj->Build());
    obj->IniObj();
    BuildObj loose(log, "L", true, false);
    EXPECT_FALSE(loose.Build());
    EXPECT_TRUE(log.empty());

    ASSERT_TRUE(obj->Build());
    EXPECT_FALSE(obj->IsDirty());
    log.clear();
    EXPECT_TRUE(obj->Build());
    EXPECT_TRUE(log.empty());
}

TEST_F(Stack, TheModifiersApplyInChildOrderOntoTheOutputBeforeThem)
{
    ASSERT_TRUE(p->Build());
    // The own write, then per non-empty modifier child the output turned into input and its write
    // into P, with P's box diagonal / 10000.
    EXPECT_EQ(log, (Log{"P: in", "P: begin", "P: write", "P: end", "P: mat",                       //
                        "P: in", "P: out", "P: begin", "M1: modify P 0.0005", "P: end", "P: mat",  //
                        "P: in", "P: out", "P: begin", "M2: modify P 0.0005", "P: end", "P: mat"}));
    EXPECT_EQ(p->m_modifier.Obj(), m2);
    EXPECT_EQ(pNode->m_dirtied, 0);
}

TEST_F(Stack, AModifierBuildsIntoItsParentOnlyWhenItIsTheLast)
{
    ASSERT_TRUE(p->Build());
    p->m_modifier = m1;

    // M1 builds nothing of its own (elements reset) and is not P's last modifier: P gets dirty.
    log.clear();
    ASSERT_TRUE(m1->Build());
    EXPECT_EQ(log, (Log{"M1: in", "M1: out"}));
    EXPECT_TRUE(p->IsDirty());
    EXPECT_EQ(pNode->m_dirtied, 1);
    EXPECT_EQ(p->m_modifier.Obj(), m1);

    // M2 is: P's output becomes input once, then M2 writes into P.
    p->Refresh();
    log.clear();
    ASSERT_TRUE(m2->Build());
    EXPECT_EQ(log,
              (Log{"M2: in", "M2: out", "P: in", "P: out", "P: begin", "M2: modify P 0.0005", "P: end", "P: mat"}));
    EXPECT_EQ(p->m_modifier.Obj(), m2);
    EXPECT_FALSE(p->IsDirty());
    EXPECT_EQ(pNode->m_dirtied, 2);

    // Built again, it starts from the same input: P's state before it.
    log.clear();
    m2->Dirty();
    ASSERT_TRUE(m2->Build());
    EXPECT_EQ(log, (Log{"M2: in", "M2: out", "P: begin", "M2: modify P 0.0005", "P: end", "P: mat"}));
    EXPECT_EQ(pNode->m_dirtied, 3);
}

TEST_F(Stack, AnEmptyOutputBoxGivesTheLeastToleranceAndAnAbandonedWriteFails)
{
    p->Elem().m_box = BBox<double, false>();
    ASSERT_TRUE(p->Build());
    EXPECT_EQ(log[8], "M1: modify P 1e-10");
    // A box too large for its diagonal is treated as empty.
    p->Elem().m_box = Box(V3(-1e308, -1e308, 0), V3(1e308, 1e308, 0));
    log.clear();
    m2->Dirty();
    ASSERT_TRUE(m2->Build());
    EXPECT_EQ(log[3], "M2: modify P 1e-10");

    // The host abandons P's write: no modifier is applied and the build fails.
    p->Elem().m_abandon = true;
    p->Dirty();
    log.clear();
    EXPECT_FALSE(p->Build());
    EXPECT_EQ(log, (Log{"P: in", "P: begin", "P: write", "P: end", "P: mat"}));
    // Abandoned in a modifier's write into P.
    m2->Dirty();
    EXPECT_FALSE(m2->Build());
}

TEST(GObjBuild, ElementsThatAreNoQuadElementsKeepTheirInputForTheModifiers)
{
    Log log;
    RecScene scene;
    PlainBuildObj* p = new PlainBuildObj(log, "P", true, false);
    RecWrap* node = scene.AddObjNode("P", p);
    scene.AddObjNode("M", new PlainBuildObj(log, "M", false, true), node);
    ASSERT_TRUE(p->Build());
    EXPECT_EQ(log, (Log{"P: in", "P: begin", "P: write", "P: end", "P: mat", "P: begin", "M: modify P 1e-10", "P: end",
                        "P: mat"}));
}

TEST(GObjBuild, BuildModifierNeedsGeometryAndAnObjectNode)
{
    Log log;
    RecScene scene;
    BuildObj* target = new BuildObj(log, "T", true, false);
    RecWrap* node = scene.AddObjNode("T", target);
    RecWrap* plain = scene.AddNode("H");
    BuildObj mod(log, "M", false, true), empty(log, "E", false, true, true);
    EXPECT_FALSE(empty.BuildModifier(*node, 1.0));
    EXPECT_FALSE(mod.BuildModifier(*plain, 1.0));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(mod.BuildModifier(*node, 0.25));
    EXPECT_EQ(log, (Log{"T: begin", "M: modify T 0.25", "T: end", "T: mat"}));
}

TEST(GObjBuild, ResetInElemClearsTheHostLinksThenTheInput)
{
    Log log;
    BuildObj obj(log, "O", true, false);
    obj.m_polys.pnts.AddPoint(V3(1, 0, 0), 7, 4);
    obj.Elem().inPnts.Add(V3(1, 0, 0), 4);
    obj.ResetInElem();
    EXPECT_EQ(obj.m_polys.pnts.elemI[1], -1);
    EXPECT_EQ(obj.Elem().inPnts.m_count, 0);
    EXPECT_EQ(log, (Log{"O: in"}));
}

TEST(GObjBuild, OutputBoxesLocalAndWorld)
{
    Log log;
    BuildObj obj(log, "O", true, false);
    CSys<double> cs = CSys<double>::World();
    cs.origin = V3(10, 0, 0);
    cs.I = V3(0, 1, 0);
    cs.J = V3(-1, 0, 0);
    BBox<double, false> box;
    EXPECT_FALSE(obj.CalcOutBoxLocal(box));
    EXPECT_TRUE(box.set);
    EXPECT_EQ(box.min, V3(0, 0, 0));
    EXPECT_EQ(box.max, V3(0, 0, 0));
    EXPECT_FALSE(obj.CalcOutBoxWorld(box, cs));
    EXPECT_EQ(box.min, V3(10, 0, 0));
    EXPECT_EQ(box.max, V3(10, 0, 0));

    obj.Elem().m_box = Box(V3(1, 2, 3), V3(2, 4, 5));
    EXPECT_TRUE(obj.CalcOutBoxLocal(box));
    EXPECT_EQ(box.min, V3(1, 2, 3));
    EXPECT_TRUE(obj.CalcOutBoxWorld(box, cs));
    EXPECT_EQ(box.min, V3(6, 1, 3));
    EXPECT_EQ(box.max, V3(8, 2, 5));
}

TEST(GObjBuild, DrawingTheToolThenTheDottedLinkToTheParent)
{
    RecScene scene;
    TestToolObj* child = new TestToolObj();
    TestToolObj* parentObj = new TestToolObj();
    RecWrap* parent = scene.AddObjNode("parent", parentObj);
    RecWrap* node = scene.AddObjNode("child", child);
    // In the top view's plane (x, z).
    node->m_box = Box(V3(0, 0, 0), V3(2, 0, 2));
    parent->m_box = Box(V3(4, 0, 4), V3(6, 0, 8));
    RecViewport v;
    SetEventAt(scene.event, v, MOUSE_HOVER, 0, 0);
    child->Draw(v, scene);
    EXPECT_EQ(child->ToolP()->m_log, (Log{"draw"}));
    EXPECT_TRUE(v.m_calls.empty());
    node->m_parent = parent->Handle();
    child->Draw(v, scene);
    // From the centre (1, 0, 1) to (5, 0, 6): 640.3 pixels, a dot every 10 of brush 2, size 0.
    ASSERT_EQ(v.m_calls.size(), 65u);
    EXPECT_EQ(v.m_calls[0].pa, v.CalcPntWorldToPix(V3(1, 0, 1)));
    for (const RecCall& call : v.m_calls) {
        EXPECT_EQ(call.kind, RecCall::PntPix);
        EXPECT_EQ(call.brush, 2);
        EXPECT_EQ(call.size, 0);
    }
}

TEST(GObjBuild, TheToolPlacesTheNodeOfAnObjectItOwns)
{
    // Owner 0: the focused object's node takes the tool's system.
    struct ToolOwned : TestToolObj {
        int CSysOwner() const override { return 0; }
    };
    struct FramedTool : ScriptedCsTool {
        bool CalcToolCSys(CSys<double>& out) const override
        {
            if (!m_has) return false;
            out = CSys<double>::World();
            out.origin = V3(1, 2, 3);
            return true;
        }
        bool m_has = false;
    };
    TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;
    Log log;
    RecScene scene;
    ToolOwned* obj = new ToolOwned();
    FramedTool* tool = new FramedTool();
    obj->m_tool.SetObj(tool);
    RecWrap* node = scene.AddObjNode("obj", obj);
    node->m_log = &log;
    scene.SetFocus(obj, nullptr);
    obj->Dirty();
    obj->Refresh();
    EXPECT_TRUE(log.empty());  // the tool has no system yet
    tool->m_has = true;
    obj->Dirty();
    obj->Refresh();
    EXPECT_EQ(log, (Log{"obj SetNodeCSys 0"}));
    EXPECT_EQ(node->m_set_cs.origin, V3(1, 2, 3));
    TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave;
}

namespace {

// A parent writing the box 0..2 (inside out on request) as its own geometry.
class BoxParent : public BuildObj {
public:
    BoxParent(Log& log, bool inverted) : BuildObj(log, "P", true, false), m_inverted(inverted) {}
    void Write() override
    {
        std::vector<volume_test::Loop> faces = volume_test::BoxFaces(V3(0, 0, 0), V3(2, 2, 2));
        if (m_inverted)
            for (volume_test::Loop& f : faces) std::reverse(f.begin(), f.end());
        m_polys.Reset();
        volume_test::AddMeshFaces(m_polys, faces);
        WriteOwnGeometry();
    }
    bool m_inverted;
};

// A modifier cutting the box 1..3 out of its parent's current mesh.
class BoxCut : public BuildObj {
public:
    explicit BoxCut(Log& log) : BuildObj(log, "M", false, true) {}
    bool WriteModifier(Wrap& target, double tol) override
    {
        GObj a(target.GObjM()->m_elem);
        a.AllocVolumesUV(true, false);
        GObj b(a.m_elem);
        volume_test::AddMeshFaces(b.m_polys, volume_test::BoxFaces(V3(1, 1, 1), V3(3, 3, 3)));
        return b.WriteLegacy(RTBOOL_SUB, false, 0.01, 1, &a, CSys<double>::World(), false, tol, nullptr);
    }
};

MeshFaces OutputOf(const QuadElem& elem)
{
    MeshFaces m;
    m.points.assign(elem.outPnts.m_array, elem.outPnts.m_array + elem.outPnts.m_count);
    for (int q = 0; q < elem.outQuads.m_count; ++q) {
        const Quad& f = elem.outQuads.m_array[q];
        if (f.Corners() > 0) m.faces.emplace_back(f.pnt, f.pnt + f.Corners());
    }
    return m;
}

std::vector<std::string> LogFileLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(std::min(line.find("] "), line.size())));
    return lines;
}

}  // namespace

// A modifier whose boolean is refused (the parent's box inside out is no solid to cut): the build
// answers false and logs it, and the parent's output is its own mesh as written.
TEST(GObjBuild, ARefusedModifierFailsTheBuildAndKeepsTheParentsMesh)
{
    TempHome home;
    const std::string path = home / "build.log";
    const std::string old = g_log_path.Text();
    g_log_path.SetString(path.c_str());
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted parent" : "solid parent");
        Log log;
        RecScene scene;
        BoxParent* p = new BoxParent(log, inverted);
        p->Elem().m_box = Box(V3(0, 0, 0), V3(2, 2, 2));
        RecWrap* node = scene.AddObjNode("wall", p);
        scene.AddObjNode("Sub", new BoxCut(log), node);
        std::remove(path.c_str());
        EXPECT_EQ(p->Build(), !inverted);
        const MeshFaces out = OutputOf(p->Elem());
        EXPECT_NEAR(std::fabs(SignedVolume(out)), inverted ? 8.0 : 7.0, 1e-9);
        if (inverted) {
            EXPECT_EQ(out.faces.size(), 12u);
            EXPECT_EQ(LogFileLines(path),
                      (std::vector<std::string>{
                          "] Boolean not done: the result would not be a closed solid; nothing was written.",
                          "] Modifier \"Sub\" not applied to \"wall\": the mesh before it was kept."}));
        } else {
            EXPECT_TRUE(LogFileLines(path).empty());
        }
    }
    g_log_path.SetString(old.c_str());
}
