// ToolUtil: the shape of the transform utilities (tags, panel roots, buttons, mesh and clone steps).
#include "core/edit/ToolUtil.h"

#include "core/cell/model/Tag.h"
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/options/Opt.h"
#include "core/scene/EditMesh.h"
#include "core/scene/GObj.h"
#include "core/tools/CsArea.h"
#include "core/tools/UtilPanelOps.h"

#include <climits>
#include <new>

namespace {
// The key is hashed from the name at compile time, so AllocTags can ask for the panel cell without
// including its class.
constexpr unsigned long long kObjPanelKey = Crc64OfName("ObjPanel");
constexpr int kSegFullFull = 1;
}  // namespace

// Both members are set before the body runs, because AllocTags reads them. A virtual call inside a
// constructor reaches this class's own AllocTags, so tags of a subclass are not built here.
ToolUtil::ToolUtil(const char* toolTag, Cell* (*makeTool)()) : m_toolTag(toolTag), m_makeTool(makeTool) { AllocTags(); }

ToolUtil::~ToolUtil() = default;

void ToolUtil::AllocTags()
{
    // Each test compares the count with the position about to be filled: 0 becomes 1 with
    // "SetSuggest", 2 with the tool, 3 with "Pan". If one step adds nothing, the next test fails,
    // and no tag lands at another's position.
    if (TagCount() > kPan) return;
    if (TagCount() == 0) Choice::AllocTags();
    if (TagCount() == kTool) {
        Cell* tool = m_makeTool ? m_makeTool() : nullptr;
        // The fallback cell keeps position 1 taken, so "Pan" still gets position 2; ToolP and
        // BToolP then find no tool in it.
        AddValueTag(m_toolTag, tool ? tool : HCell::Create());
    }
    if (TagCount() == kPan) {
        Cell* pan = Cell::CreateByKey(kObjPanelKey);
        AddValueTag("Pan", pan ? pan : HCell::Create());
    }
}

void ToolUtil::DefaultTags()
{
    if (HCell* pan = PanCell()) pan->DefaultTags();
    if (CsTool* tool = ToolP()) tool->DefaultTags();
    Choice::SetSuggestDefault();
}

CsTool* ToolUtil::ToolP() const
{
    const Tag* t = TagValueAt(kTool);
    return t ? dynamic_cast<CsTool*>(t->Value()) : nullptr;
}

BTool* ToolUtil::BToolP() const
{
    const Tag* t = TagValueAt(kTool);
    return t ? dynamic_cast<BTool*>(t->Value()) : nullptr;
}

HCell* ToolUtil::PanCell() const
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<HCell*>(t->Value()) : nullptr;
}

ObjPanel* ToolUtil::PanelM() { return UtilPanelOf(PanCell()); }

void ToolUtil::IniPanel()
{
    CsTool* tool = ToolP();
    const Tag* ucs = tool ? tool->TagValueAt(CsTool::kWorkUcs) : nullptr;
    // Absent parts stay in the array as null cells, so the count passed below remains 4 and must
    // change together with this list.
    const s_UtilPanelRoot roots[] = {
        {this, true}, {g_opt.Obj(), false}, {tool, true}, {ucs ? dynamic_cast<HCell*>(ucs->Value()) : nullptr, true}};
    IniUtilPanel(PanCell(), ShortKey(), roots, 4);
}

void ToolUtil::Draw(Viewport& v, Scene& scene)
{
    Util::Draw(v, scene);
    DrawToolHelpers(v);
}

CsCloned* ToolUtil::CloneP() const
{
    const CsTool* tool = ToolP();
    return tool ? tool->CloneP() : nullptr;
}

Tag* ToolUtil::CloneTag(int position) const
{
    const CsCloned* c = CloneP();
    return c ? c->TagValueAt(position) : nullptr;
}

bool ToolUtil::IsCloned() const
{
    const Tag* t = CloneTag(CsCloned::kCloned);
    return t && t->Int() != 0;
}

int ToolUtil::CloneCount() const
{
    const Tag* t = CloneTag(CsCloned::kCount);
    // A missing tag, zero or a negative count all give 1, while 5 stays 5, so the result can be
    // used as a divisor. The "Cloned" switch is not consulted here.
    const int n = t ? t->Int() : 1;
    return n > 1 ? n : 1;
}

int ToolUtil::OptInt(int position)
{
    const Opt* opt = g_opt.Obj();
    const Tag* t = opt ? opt->TagValueAt(position) : nullptr;
    // A missing option reads the same as a stored 0, so callers cannot tell the two apart.
    return t ? t->Int() : 0;
}

bool ToolUtil::HasEditableMesh(const Wrap& wrap)
{
    return wrap.m_kind == Wrap::kKindHostMesh || wrap.m_kind == Wrap::kKindKaldoObj;
}

void ToolUtil::ReportMeshError()
{
    if (SysIO* io = sys.ObjDefer())
        io->MessageErrorLatched(LWMakeString("Mesh is not editable!"),
                                LWMakeString("Mesh mode works only with Editable Mesh or KALDO Objects!"));
}

Vec3<double> ToolUtil::ToNodeAxes(const CSys<double>& node, const Vec3<double>& v)
{
    // The dot products are the components only while I, J and K are perpendicular unit vectors.
    // With I = (0,1,0), J = (-1,0,0), K = (0,0,1), the vector (3,4,5) becomes (4,-3,5).
    return Vec3<double>(v.Dot(node.I), v.Dot(node.J), v.Dot(node.K));
}

GObj* ToolUtil::BeginMeshEdit(Wrap& wrap) { return wrap.EditMeshM().Begin(ObjAllocFlag(kMeshEditFlags)).Obj(); }

void ToolUtil::UnwritePnts(GObj& obj)
{
    DynamicArray<int>& e = obj.m_polys.pnts.elemI;
    for (int k = 0; k < e.m_count; ++k) e.m_array[k] = -1;
}

void ToolUtil::WriteMesh(GObj& obj)
{
    obj.m_elem.WritePolys(obj.m_polys.pols, obj.m_polys.uvMaps, nullptr);
    obj.m_elem.DrawSurfaces(obj.m_polys.surfs, obj.m_polys.pnts);
}

int ToolUtil::RefreshClones(Wrap& wrap, int index, int count, Scene& scene)
{
    if (index < 0) return 0;
    return RefreshWrapClones(wrap, index, count, scene);
}

Wrap* ToolUtil::CloneAt(int index, int j) const
{
    // The table has two levels, wrap index and then clone number, and each bound is tested before
    // its subscript. A slot that exists can still hold no wrap or an invalid one, hence the last
    // test.
    if (index < 0 || index >= m_clones.Count()) return nullptr;
    const Container<SSlave<Wrap>>* entry = m_clones[index];
    if (!entry || j < 0 || j >= entry->Count()) return nullptr;
    const SSlave<Wrap>* slot = (*entry)[j];
    Wrap* w = slot ? slot->Obj() : nullptr;
    return w && w->IsValid() ? w : nullptr;
}

SSlave<But> ToolUtil::AddToolBut(But* b)
{
    BTool* tool = BToolP();
    ButGroup* group = tool ? tool->m_buttons.m_cornGroup.Obj() : nullptr;
    // This method takes ownership of b on every path, so callers must not use or delete it
    // afterwards. Deleting a null b does nothing.
    if (!b || !group) {
        delete b;
        return SSlave<But>();
    }
    // A group that could not store the button has deleted it.
    But* stored = group->AddBut(b);
    // The handle is built from the stored pointer, since b itself may already be gone.
    return stored ? SSlave<But>(stored->m_self) : SSlave<But>();
}

void ToolUtil::ShowBut(const SSlave<But>& b, bool shown)
{
    // An empty handle is ignored, so buttons that AddCloneButs did not create need no test by the
    // caller.
    if (But* but = b.Obj()) but->m_shown = shown;
}

void ToolUtil::AddModeButs()
{
    const Opt* opt = g_opt.Obj();
    if (Tag* mode = opt ? opt->TagValueAt(Opt::kUtilMode) : nullptr) {
        AddToolBut(NewNoted<ChoiceBut>(LWMakeString("Node"), *mode, kModeNode, Vec2<int>(1, 1)));
        AddToolBut(NewNoted<ChoiceBut>(LWMakeString("Mesh"), *mode, kModeMesh, Vec2<int>(2, 1)));
    }
}

void ToolUtil::AddCloneButs(SSlave<But>& clone, SSlave<But>& minus, SSlave<But>& plus)
{
    Tag* cloned = CloneTag(CsCloned::kCloned);
    Tag* count = CloneTag(CsCloned::kCount);
    // Without the tag the caller's handle is left as it was, not cleared.
    if (cloned) clone = AddToolBut(NewNoted<BoolBut>(LWMakeString("Clone"), *cloned, Vec2<int>(2, 2)));
    if (cloned && count) {
        SSlave<Tag> off;
        off = cloned;
        minus = AddToolBut(NewNoted<DecrBut>("-", *count, off, 1, Vec2<int>(1, 2)));
        plus = AddToolBut(NewNoted<IncrBut>("+", *count, INT_MAX, Vec2<int>(2, 2)));
    }
}

void ToolUtil::ShowCloneButs(const SSlave<But>& clone, const SSlave<But>& minus, const SSlave<But>& plus) const
{
    const bool cloned = IsCloned();
    // "Clone" and "+" share the place (2, 2), so they must be shown in turn; one reading of the
    // switch drives all three buttons.
    ShowBut(clone, !cloned);
    ShowBut(minus, cloned);
    ShowBut(plus, cloned);
}

// Without the options tree OptInt gives 0, which differs from kSegFullFull, so the step counts as
// not shared.
bool ToolUtil::IsStepShared() const { return IsCloned() && OptInt(Opt::kModifySegFull) == kSegFullFull; }

void ToolUtil::SetIntDirt(Tag* tag, int v)
{
    if (int* p = tag ? tag->IntDirt() : nullptr) *p = v;
}
