#include "core/edit/tests/EditFixtures.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/edit/MoveUtil.h"
#include "core/tools/CsArea.h"
#include "testing/host/BlockBytes.h"

#include <bit>
#include <cstdint>
#include <string>

void AddTestCellClasses(CellClassList& list)
{
    AddToolFixtureClasses(list);
    // The scene's test objects, by key as the nodes' kinds ask (TestKaldoObj is a product mesh
    // object).
    AddSceneFixtureClasses(list);
    AddCellClass<VectorToolOwnerObj>(list);
    AddCellClass<AngleToolOwnerObj>(list);
    AddCellClass<CircToolOwnerObj>(list);
    AddCellClass<ArrayToolOwnerObj>(list);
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

CircToolOwnerObj::CircToolOwnerObj()
{
    AllocTags();
    IniObj();
}

void CircToolOwnerObj::AllocTags()
{
    GObj::AllocTags();
    m_toolTag = FindTag("Tool");
    if (m_toolTag >= 0) return;
    AddValueTag("Tool", new CircTool());
    m_toolTag = TagCount() - 1;
    AddValueTag("CircMode", new ec_TCirMode(0));
    m_modeTag = TagCount() - 1;
    AddValueTag("DepthType", new IntCell(0));
    m_depthTypeTag = TagCount() - 1;
    AddValueTag("Depth", new DistCell());
    m_depthTag = TagCount() - 1;
}

void CircToolOwnerObj::BindOptions()
{
    CircTool* tool = ToolP();
    if (!tool) return;
    tool->IniMode(*TagValueAt(m_modeTag), true);
    tool->IniDepthType(*TagValueAt(m_depthTypeTag), *TagValueAt(m_depthTag));
}

ArrayToolOwnerObj::ArrayToolOwnerObj()
{
    AllocTags();
    IniObj();
}

void ArrayToolOwnerObj::AllocTags()
{
    GObj::AllocTags();
    m_toolTag = FindTag("Tool");
    if (m_toolTag >= 0) return;
    AddValueTag("Tool", new ArrayTool());
    m_toolTag = TagCount() - 1;
    AddValueTag("CountX", new IntCell(1));
    m_countXTag = TagCount() - 1;
    AddValueTag("CountY", new IntCell(1));
    m_countYTag = TagCount() - 1;
}

void ArrayToolOwnerObj::BindButtons()
{
    if (ArrayTool* tool = ToolP())
        tool->IniHandlesButtons(*TagValueAt(m_countXTag), *TagValueAt(m_countYTag), *TagValueAt(m_countYTag));
}

namespace {

void PutText(std::vector<unsigned char>& out, const char* text)
{
    const std::string s(text);
    PutLE(out, int32_t(s.size()));
    for (char c : s) PutLE(out, int16_t((signed char)c));
}

// One stored tag: its name, the value's class key, the value's size and stream.
void PutTag(std::vector<unsigned char>& out, const char* name, unsigned long long key,
            const std::vector<unsigned char>& data)
{
    PutText(out, name);
    PutLE(out, key);
    PutLE(out, (unsigned long long)data.size());
    out.insert(out.end(), data.begin(), data.end());
}

std::vector<unsigned char> DblData(double v)
{
    std::vector<unsigned char> data;
    PutText(data, "");
    PutLE(data, std::bit_cast<unsigned long long>(v));
    data.push_back(0);
    return data;
}

}  // namespace

std::vector<unsigned char> CircToolLegacyStream(unsigned long long key)
{
    std::vector<unsigned char> bytes;
    PutLE(bytes, int32_t(4));
    PutTag(bytes, "RadiusA", key, DblData(2.5));
    PutTag(bytes, "RadiusB", key, DblData(1.25));
    PutTag(bytes, "RadiusC", key, DblData(0.75));
    std::vector<unsigned char> flag;
    PutText(flag, "");
    PutLE(flag, int32_t(1));
    flag.push_back(0);
    PutTag(bytes, "But2d", IntCell::kShortKey, flag);
    return bytes;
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
    // An ellipse of radii 2 and 1, 0.5 high.
    std::unique_ptr<CircTool> circ(new CircTool());
    *circ->TagValueAt(CircTool::kMode)->IntM() = CircTool::kModeElliptic;
    circ->SetRadiusADirt(2.0);
    circ->SetRadiusBDirt(1.0);
    circ->SetSizeZDirt(0.5);
    out.push_back(std::move(circ));
    // An array 2 m back along its first axis and 3 m along its second, 0.5 m deep, without size
    // handles.
    std::unique_ptr<ArrayTool> array(new ArrayTool());
    static_cast<DblCell*>(array->TagValueAt(ArrayTool::kSizeX)->Value())->ValueM() = -2.0;
    static_cast<DblCell*>(array->TagValueAt(ArrayTool::kSizeY)->Value())->ValueM() = 3.0;
    static_cast<DblCell*>(array->TagValueAt(ArrayTool::kSizeZ)->Value())->ValueM() = 0.5;
    static_cast<BoolCell*>(array->TagValueAt(ArrayTool::kSizeHnd)->Value())->ValueM() = false;
    out.push_back(std::move(array));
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
