#include "core/edit/tests/EditFixtures.h"

#include "core/cell/model/Tag.h"
#include "core/edit/MoveUtil.h"
#include "core/tools/CsArea.h"

void AddTestCellClasses(CellClassList& list)
{
    AddToolFixtureClasses(list);
    // The scene's test objects, by key as the nodes' kinds ask (TestKaldoObj is a product mesh
    // object).
    AddSceneFixtureClasses(list);
    AddCellClass<VectorToolOwnerObj>(list);
    AddCellClass<AngleToolOwnerObj>(list);
}

VectorToolOwnerObj::VectorToolOwnerObj() : GObj(m_elemHolder)
{
    AllocTags();
    IniObj();
}

void VectorToolOwnerObj::AllocTags()
{
    GObj::AllocTags();
    m_toolTag = FindTag("Tool");
    if (m_toolTag < 0) {
        AddValueTag("Tool", new VectorTool());
        m_toolTag = TagCount() - 1;
    }
}

VectorTool* VectorToolOwnerObj::ToolP() const
{
    const Tag* t = TagValueAt(m_toolTag);
    return t ? dynamic_cast<VectorTool*>(t->Value()) : nullptr;
}

AngleToolOwnerObj::AngleToolOwnerObj() : GObj(m_elemHolder)
{
    AllocTags();
    IniObj();
}

void AngleToolOwnerObj::AllocTags()
{
    GObj::AllocTags();
    m_toolTag = FindTag("Tool");
    if (m_toolTag >= 0) return;
    AddValueTag("Tool", new AngleTool());
    m_toolTag = TagCount() - 1;
    AddValueTag("Step", new BoolCell(false));
    AddValueTag("StepDist", new DistCell());
    AddValueTag("Count", new IntCell());
}

AngleTool* AngleToolOwnerObj::ToolP() const
{
    const Tag* t = TagValueAt(m_toolTag);
    return t ? dynamic_cast<AngleTool*>(t->Value()) : nullptr;
}

void AngleToolOwnerObj::LinkStep(bool on, double dist)
{
    Tag* step = TagValueAt(FindTag("Step"));
    Tag* stepDist = TagValueAt(FindTag("StepDist"));
    static_cast<BoolCell*>(step->Value())->ValueM() = on;
    static_cast<DblCell*>(stepDist->Value())->ValueM() = dist;
    ToolP()->SetStep(*step);
    ToolP()->SetStepDist(*stepDist);
}

void AngleToolOwnerObj::LinkCount(int n)
{
    Tag* count = TagValueAt(FindTag("Count"));
    *count->IntM() = n;
    ToolP()->SetSegCount(*count);
}

std::vector<std::unique_ptr<Cell>> FilledEditCells()
{
    std::vector<std::unique_ptr<Cell>> out;
    // A scale vector after typed values: mode 3, 2.5 long, the scale handle halfway.
    std::unique_ptr<VectorTool> tool(new VectorTool());
    *tool->TagValueAt(VectorTool::kMode)->IntM() = VectorTool::kModeScale;
    static_cast<DblCell*>(tool->TagValueAt(VectorTool::kDist)->Value())->ValueM() = 2.5;
    static_cast<DblCell*>(tool->TagValueAt(VectorTool::kScale)->Value())->ValueM() = 0.5;
    static_cast<DblCell*>(tool->TagValueAt(VectorTool::kScaleDist)->Value())->ValueM() = 1.25;
    out.push_back(std::move(tool));
    // An angle drawn past a turn in mode 2, divided into four segments, the inner radius halfway.
    std::unique_ptr<AngleTool> angle(new AngleTool());
    *angle->TagValueAt(AngleTool::kMode)->IntM() = AngleTool::kModeScale;
    static_cast<DblCell*>(angle->TagValueAt(AngleTool::kRadius)->Value())->ValueM() = 2.5;
    static_cast<DblCell*>(angle->TagValueAt(AngleTool::kAngle)->Value())->ValueM() = 7.0;
    static_cast<DblCell*>(angle->TagValueAt(AngleTool::kAngleSeg)->Value())->ValueM() = 1.75;
    static_cast<DblCell*>(angle->TagValueAt(AngleTool::kScale)->Value())->ValueM() = 0.5;
    out.push_back(std::move(angle));
    // A mode cell as a stored value of its own.
    std::unique_ptr<ec_TVecMode> mode(new ec_TVecMode(4));
    out.push_back(std::move(mode));
    // A move utility cloning four times along a 3 m vector.
    std::unique_ptr<MoveUtil> move(new MoveUtil());
    ToolUtil::SetIntDirt(move->CloneTag(CsCloned::kCloned), 1);
    ToolUtil::SetIntDirt(move->CloneTag(CsCloned::kCount), 4);
    static_cast<DblCell*>(move->VecP()->TagValueAt(VectorTool::kDist)->Value())->ValueM() = 3.0;
    out.push_back(std::move(move));
    return out;
}
