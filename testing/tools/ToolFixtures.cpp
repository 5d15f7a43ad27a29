// The scripted test tool and the owner fixture of the tools tests.
#include "testing/tools/ToolFixtures.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/viewport/Viewport.h"
#include "core/options/Opt.h"
#include "core/scene/BEvent.h"
#include "core/scene/Scene.h"
#include "core/tools/RectToolSize.h"

#include <cstdio>
#include <new>

void ScriptedBTool::Reset()
{
    m_calls.push_back("reset");
    m_figure.clear();
    BTool::Reset();
}

void ScriptedBTool::Draw(Viewport& v)
{
    m_calls.push_back("draw");
    BTool::Draw(v);
    for (size_t i = 1; i < m_figure.size(); ++i) v.DRAW_LINE(m_figure[i - 1], m_figure[i], BRUSH_WHITE);
}

void ScriptedBTool::Record(const char* entry, const BEvent& ev)
{
    const Viewport* v = ev.viewport.Obj();
    const Vec3<double>& p = ev.ray.origin;
    char text[160];
    std::snprintf(text, sizeof text, "%s %d (%g, %g, %g)%s%s", entry, v ? int(v->m_viewType) : 6, p.x, p.y, p.z,
                  (ev.keys & BEvent::kKeyShift) ? " shift" : "", (ev.keys & BEvent::kKeyCtrl) ? " ctrl" : "");
    m_calls.push_back(text);
}

int ScriptedBTool::MouseHover(BEvent& ev)
{
    if (const int taken = BTool::MouseHover(ev)) return taken;
    Record("hover", ev);
    return m_hoverAnswer;
}

int ScriptedBTool::MouseDown(BEvent& ev, Scene& scene)
{
    if (const int taken = BTool::MouseDown(ev, scene)) return taken;
    Record("down", ev);
    m_figure.push_back(ev.outPnt);
    Dirty();
    return m_downAnswer;
}

int ScriptedBTool::MouseUp(BEvent& ev, Scene& scene)
{
    if (const int taken = BTool::MouseUp(ev, scene)) return taken;
    Record("up", ev);
    return m_upAnswer;
}

int ScriptedBTool::MouseMove(BEvent& ev, Scene& scene)
{
    if (const int taken = BTool::MouseMove(ev, scene)) return taken;
    Record("move", ev);
    return m_moveAnswer;
}

ToolOwnerObj::ToolOwnerObj() : GObj(m_elemHolder)
{
    AllocTags();
    IniObj();
}

void ToolOwnerObj::AllocTags()
{
    GObj::AllocTags();
    m_toolTag = FindTag("Tool");
    if (m_toolTag < 0) {
        AddValueTag("Tool", new ScriptedBTool());
        m_toolTag = TagCount() - 1;
    }
    m_sizeTag = FindTag("RectSize");
    if (m_sizeTag < 0) {
        AddValueTag("RectSize", new RectToolSize());
        m_sizeTag = TagCount() - 1;
    }
}

ScriptedBTool* ToolOwnerObj::ToolP() const
{
    const Tag* t = TagValueAt(m_toolTag);
    return t ? dynamic_cast<ScriptedBTool*>(t->Value()) : nullptr;
}

void ToolOwnerObj::BindOptions(Opt& options)
{
    ConnectTagsOpt(options);
    FocusOptTags();
    if (ScriptedBTool* tool = ToolP()) {
        tool->ConnectTagsOpt(options);
        tool->FocusOptTags();
    }
}

void ToolOwnerObj::Refresh()
{
    const bool dirty = IsDirty();
    GObj::Refresh();
    if (dirty) RefreshGeomFromTool();
}

void ToolOwnerObj::RefreshGeomFromTool()
{
    ResetGeom();
    const ScriptedBTool* tool = ToolP();
    if (!tool || tool->m_figure.size() < 3) return;
    std::vector<int> chain;
    for (const Vec3<double>& p : tool->m_figure) chain.push_back(m_polys.pnts.AddPoint(p, 4));
    m_polys.AddPol(chain.data(), int(chain.size()), 4);
}

void ToolOwnerObj::Write() { m_elem.WritePolys(m_polys.pols, m_polys.uvMaps, nullptr); }

void TestCsTool::FirstMouseClick(BEvent& event, Scene& scene)
{
    CsTool::FirstMouseClick(event, scene);
    if (Tag* phase = TagValueAt(kPhase))
        if (int* v = phase->IntDirt()) *v = 1;
    if (!m_withPivot || m_pivot) return;
    CSys<double> f;
    CalcToolCSys(f);
    if (CsHnd* h = AddCsHnd(f.origin, kPivotCross)) m_pivot = h;
}

void TestCsTool::Reset()
{
    m_ownHnds.Reset();
    CsTool::Reset();
}

CsHnd* TestCsTool::AddCsHnd(const Vec3<double>& p, uint32_t flags)
{
    CsHnd* h = new (std::nothrow) CsHnd(*this);
    if (!h) return nullptr;
    h->m_pos = h->m_downPos = p;
    h->m_type = flags;
    const int before = m_ownHnds.Count();
    m_ownHnds.Move(h, 4);
    if (m_ownHnds.Count() == before) return nullptr;
    SSlave<Hnd>* s = new (std::nothrow) SSlave<Hnd>();
    if (!s) return h;
    *s = static_cast<const Hnd*>(h);
    m_hnds.Move(s, 4);
    return h;
}

CsToolOwnerObj::CsToolOwnerObj() : GObj(m_elemHolder)
{
    AllocTags();
    IniObj();
}

void CsToolOwnerObj::AllocTags()
{
    GObj::AllocTags();
    m_toolTag = FindTag("Tool");
    if (m_toolTag < 0) {
        AddValueTag("Tool", new TestCsTool());
        m_toolTag = TagCount() - 1;
    }
}

TestCsTool* CsToolOwnerObj::ToolP() const
{
    const Tag* t = TagValueAt(m_toolTag);
    return t ? dynamic_cast<TestCsTool*>(t->Value()) : nullptr;
}

PointCsToolOwnerObj::PointCsToolOwnerObj() : GObj(m_elemHolder)
{
    AllocTags();
    IniObj();
}

void PointCsToolOwnerObj::AllocTags()
{
    GObj::AllocTags();
    m_toolTag = FindTag("Tool");
    if (m_toolTag < 0) {
        AddValueTag("Tool", new PointCsTool());
        m_toolTag = TagCount() - 1;
    }
}

PointCsTool* PointCsToolOwnerObj::ToolP() const
{
    const Tag* t = TagValueAt(m_toolTag);
    return t ? dynamic_cast<PointCsTool*>(t->Value()) : nullptr;
}

PointToolOwnerObj::PointToolOwnerObj() : GObj(m_elemHolder)
{
    AllocTags();
    IniObj();
}

void PointToolOwnerObj::AllocTags()
{
    GObj::AllocTags();
    m_toolTag = FindTag("Tool");
    if (m_toolTag < 0) {
        AddValueTag("Tool", new PointTool());
        m_toolTag = TagCount() - 1;
    }
}

PointTool* PointToolOwnerObj::ToolP() const
{
    const Tag* t = TagValueAt(m_toolTag);
    return t ? dynamic_cast<PointTool*>(t->Value()) : nullptr;
}

EditToolOwnerObj::EditToolOwnerObj() : GObj(m_elemHolder)
{
    AllocTags();
    IniObj();
}

void EditToolOwnerObj::SetTool(EditTool* tool)
{
    if (!tool) return;
    if (m_toolTag >= 0) {
        delete tool;
        return;
    }
    AddValueTag("Tool", tool);
    m_toolTag = TagCount() - 1;
}

EditTool* EditToolOwnerObj::ToolP() const
{
    const Tag* t = m_toolTag < 0 ? nullptr : TagValueAt(m_toolTag);
    return t ? dynamic_cast<EditTool*>(t->Value()) : nullptr;
}

ChainOwnerObj::ChainOwnerObj() : GObj(m_elemHolder)
{
    ChainOwnerObj::AllocTags();
    IniObj();
}

void ChainOwnerObj::AllocTags()
{
    GObj::AllocTags();
    m_toolTag = FindTag("Tool");
    if (m_toolTag < 0) {
        AddValueTag("Tool", new NetTool());
        m_toolTag = TagCount() - 1;
    }
}

NetTool* ChainOwnerObj::ToolP() const
{
    const Tag* t = TagValueAt(m_toolTag);
    return t ? dynamic_cast<NetTool*>(t->Value()) : nullptr;
}

void ChainOwnerObj::Refresh()
{
    const bool dirty = IsDirty();
    if (NetTool* tool = ToolP()) tool->Refresh();
    GObj::Refresh();
    if (!dirty) return;
    ResetGeom();
    if (!ReadChain() || m_points.m_count < 3) return;
    std::vector<int> chain;
    for (int i = 0; i < m_points.m_count; ++i) chain.push_back(m_polys.pnts.AddPoint(m_points.m_array[i], 4));
    m_polys.AddPol(chain.data(), int(chain.size()), 4);
}

bool ChainOwnerObj::ReadChain()
{
    m_points.m_count = m_values.m_count = m_normals.m_count = m_ends.m_count = 0;
    const NetTool* tool = ToolP();
    return tool && tool->ExportChain(m_points, &m_values, nullptr, &m_ends);
}

void ChainOwnerObj::Write() { m_elem.WritePolys(m_polys.pols, m_polys.uvMaps, nullptr); }

void ChainOwnerObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    NetTool* tool = ToolP();
    if (!tool) return;
    const BEvent* ev = scene.EventM();
    const bool shift = ev && (ev->keys & 1) != 0;
    tool->DrawHelpers(v, shift, false, true, false, true, true);
}

WallOwnerObj::WallOwnerObj()
{
    WallOwnerObj::AllocTags();
    NetTool* tool = ToolP();
    Tag* side = TagValueAt(m_sideTag);
    Tag* width = TagValueAt(m_widthTag);
    if (!tool || !side || !width) return;
    tool->IniMode(1);
    tool->IniWidth(*side, *width);
    tool->IniTangent();
    if (Tag* own = tool->TagValueAt(NetTool::kSide)) m_rightBut = tool->IniLeftCentRight(*own);
}

void WallOwnerObj::AllocTags()
{
    ChainOwnerObj::AllocTags();
    m_sideTag = FindTag("Side");
    if (m_sideTag < 0) {
        ec_LRC* side = new ec_LRC();
        side->IntM() = 2;
        AddValueTag("Side", side);
        m_sideTag = TagCount() - 1;
    }
    m_widthTag = FindTag("Width");
    if (m_widthTag < 0) {
        DistCell* width = new DistCell();
        width->ValueM() = 0.25;
        AddValueTag("Width", width);
        m_widthTag = TagCount() - 1;
    }
}

bool WallOwnerObj::ReadChain()
{
    m_points.m_count = m_values.m_count = m_normals.m_count = m_ends.m_count = 0;
    const NetTool* tool = ToolP();
    return tool && tool->ExportChainCS(m_points, &m_values, nullptr, &m_ends);
}

PipeOwnerObj::PipeOwnerObj()
{
    if (NetTool* tool = ToolP()) tool->IniMode(0);
}

bool PipeOwnerObj::ReadChain()
{
    m_points.m_count = m_values.m_count = m_normals.m_count = m_ends.m_count = 0;
    const NetTool* tool = ToolP();
    return tool && tool->ExportChainOffset(m_points, m_values, m_normals, 0.0, false);
}

void AddToolFixtureClasses(CellClassList& list)
{
    AddCellClass<ChainOwnerObj>(list);
    AddCellClass<CsToolOwnerObj>(list);
    AddCellClass<EditToolOwnerObj>(list);
    AddCellClass<PointCsToolOwnerObj>(list);
    AddCellClass<PipeOwnerObj>(list);
    AddCellClass<PointToolOwnerObj>(list);
    AddCellClass<ScriptedBTool>(list);
    AddCellClass<TestCsTool>(list);
    AddCellClass<ToolOwnerObj>(list);
    AddCellClass<WallOwnerObj>(list);
}
