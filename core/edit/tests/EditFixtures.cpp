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
