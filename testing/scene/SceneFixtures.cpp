// The scene tests' event builder, scripted tools, registered test choices and options reset.
#include "testing/scene/SceneFixtures.h"

#include "testing/scene/RecScene.h"

// These fixtures place an event on an axis view, log and answer mouse calls, and swap the global
// options for a scope. SetEventAt sets up the view first, because the ray is built from its axes:
// the point (2, 3) gives a ray from 2 I + 3 J + 10 K running along -K.
void SetEventAt(BEvent& ev, RecViewport& v, e_MouseEventType t, double x, double y, RecView view)
{
    BBox2D<double, false> box;
    box.set = true;
    box.min = Vec2<double>(-10, -10);
    box.max = Vec2<double>(10, 10);
    v.SetOrtho(view, 0.01, box);
    ev.viewport = &v;
    ev.type = t;
    ev.vptPnt = Vec2<double>(x, y);
    const Vec3<double> on = v.m_view.I * x + v.m_view.J * y;
    ev.ray = BRay<double>(on + v.m_view.K * 10.0, v.m_view.K * -1.0);
    ev.RefreshSystem();
}

void ScriptedTool::Reset()
{
    // The log outlives a reset, which is itself an entry in it.
    m_log.push_back("reset");
    SceneTool::Reset();
}

int ScriptedTool::MouseHover(BEvent&)
{
    m_log.push_back("hover");
    return m_answer;
}

int ScriptedTool::MouseDown(BEvent&, Scene&)
{
    m_log.push_back("down");
    return m_answer;
}

int ScriptedTool::MouseUp(BEvent&, Scene&)
{
    m_log.push_back("up");
    return m_answer;
}

int ScriptedTool::MouseMove(BEvent&, Scene&)
{
    m_log.push_back("move");
    return m_answer;
}

TestToolObj::TestToolObj() : GObj(m_elemHolder) { m_tool.SetObj(new ScriptedCsTool()); }

void TestToolObj::UsePlainTool() { m_tool.SetObj(new ScriptedTool()); }

bool TestToolObj::IsSuggestValid(SSlave<Wrap>& w) const
{
    const Wrap* node = w.Obj();
    // No node is accepted without a lookup; one that is not a RecWrap is looked up as "?".
    return !node || m_accept.count(RecWrap::NameOf(*node)) > 0;
}

bool TestToolObj::SyncPlatfCSys(const CSys<double>&, e_SyncNodeCSys mode)
{
    m_syncModes.push_back(mode);
    return true;
}

void AddSceneFixtureClasses(CellClassList& list)
{
    AddCellClass<TestKaldoObj>(list);
    AddCellClass<TestModifierObj>(list);
    AddCellClass<TestPlainChoice>(list);
    AddCellClass<TestPlainToolObj>(list);
    AddCellClass<TestToolObj>(list);
    AddCellClass<TestUtil>(list);
}

// The previous objects are taken out before the new ones go in and are held here until the
// destructor puts them back, so nested resets must end in reverse order.
OptionsReset::OptionsReset() : m_prevOpt(g_opt.ExcludeObj()), m_prevOptions(options.ExcludeObj())
{
    g_opt.SetObj(new Opt());
    options.SetObj(new OPTIONS());
}

OptionsReset::~OptionsReset()
{
    g_opt.SetObj(m_prevOpt);
    options.SetObj(m_prevOptions);
}

Tag* OptionsReset::Snap(const char* name) const { return g_opt->OptionTag("SnapData", name); }
