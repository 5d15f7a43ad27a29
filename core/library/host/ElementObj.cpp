// ElementObj: the element object's tags, its set-up from the options and the placing of the
// chosen element shape at one or between two points of its vector tool.
#include "core/library/host/ElementObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/edit/VectorTool.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/library/ObjectViews.h"
#include "core/library/Shape3D.h"
#include "core/objects/LibOpt.h"
#include "core/options/Opt.h"
#include "core/scene/Hnd.h"
#include "core/scene/Wrap.h"

// Builds one library shape into the object's mesh from three inputs held in its own tags: the tool
// gives points and a frame, the view gives the shape, and the mode tag chooses polygons or an
// instance. IniObj links these parts to the options tree and the panel before use. After that a
// dirty object rebuilds in Refresh, which empties the geometry and calls AllocElement.
// AllocElement may also switch the tool's mode to suit the shape's pivot count, so control runs
// from shape to tool as well as back.
static_assert(ElementObj::kShortKey == 0x0cc6284d50edcee2ull && ElementObj::kBaseShortKey == 0x86c8da3802f4ec93ull);

namespace {

using V3 = Vec3<double>;

struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

constexpr unsigned long long kLibTypeViewKey = Crc64OfName("LibTypeView");

// The view browses the element library, both sub-types unset.
void SetElementView(Cell& cell)
{
    // A cell that is no HCell, or a view lacking one of these tags, is left as it is; each step
    // tests its own pointer.
    HCell* view = dynamic_cast<HCell*>(&cell);
    if (!view) return;
    for (int position : {int(LibView::kSubType), int(LibView::kSubType2)})
        if (Tag* tag = view->TagValueAt(position))
            if (int* v = tag->IntM()) *v = -1;
    const Tag* opt = view->TagValueAt(LibTypeView::kLOpt);
    HCell* lopt = opt ? dynamic_cast<HCell*>(opt->Value()) : nullptr;
    if (Tag* type = lopt ? lopt->TagValueAt(LibOpt::kLType) : nullptr)
        if (int* v = type->IntM()) *v = ElementObj::kElementType;
}

Cell* MakeElementView()
{
    Cell* view = Cell::CreateByKey(kLibTypeViewKey);
    if (view) SetElementView(*view);
    return view;
}

// The point in the tool's frame.
V3 Local(const CSys<double>& cs, const V3& p)
{
    // The dot products give true coordinates only while the three axes are unit and perpendicular.
    // With origin (10,0,0), I = (0,1,0) and J = (-1,0,0), the point (10,5,0) has d = (0,5,0) and
    // becomes (5,0,0).
    const V3 d = p - cs.origin;
    return V3(cs.I.Dot(d), cs.J.Dot(d), cs.K.Dot(d));
}

}  // namespace

// The order must match the enum that starts at kVecT, because a tag's position is its index here
// plus kBaseTags.
const s_TagDecl ElementObj::kTags[] = {
    ValueTag<VectorTool>("VecT"),
    s_TagDecl{"Lib", &MakeElementView, &SetElementView, false},
    ValueTag<ec_PolInst, 0>("ShapeInstances"),
    ValueTag<PanCell>("Pan"),
};

int ElementObj::StatTagFind(const char* name)
{
    // "Pan" has index 3 here, so with two base tags it answers 5. A negative index means the name
    // is not one of these, and the base lookup decides; its number output is not used.
    const int i = FindTagDecl(kTags, kOwnTags, name);
    if (i >= 0) return kBaseTags + i;
    int number = 0;
    return GObj::StatTagFind568(name, number);
}

VectorTool* ElementObj::ToolP() const
{
    const Tag* t = TagValueAt(kVecT);
    return t ? dynamic_cast<VectorTool*>(t->Value()) : nullptr;
}

LibView* ElementObj::ViewP() const
{
    const Tag* t = TagValueAt(kLib);
    return t ? dynamic_cast<LibView*>(t->Value()) : nullptr;
}

void ElementObj::Refresh()
{
    if (!IsDirty()) return;
    UcsObj::Refresh();
    // Emptying must come before AllocElement, which adds to m_polys and then remaps materials from
    // polygon 0 on.
    ResetGeom();
    AllocElement();
}

SSlave<Cell> ElementObj::Processing(const Cell& message)
{
    // The message counts as handled once its key matches: the empty result is returned even if the
    // tag is absent and nothing was stored.
    if (message.ShortKey() == ec_PolInst::kShortKey) {
        if (const ec_PolInst* mode = dynamic_cast<const ec_PolInst*>(&message))
            if (Tag* t = TagValueAt(kShapeInstances))
                if (int* v = t->IntDirt()) *v = mode->Int();
        return SSlave<Cell>();
    }
    return HCell::Processing(message);
}

void ElementObj::IniObj()
{
    UcsObj::IniObj();
    // Linking needs both the view's option and the options tree. It is done before the tool is
    // looked up, so a missing tool does not prevent it.
    Tag* option = g_opt.Obj() ? g_opt->TagValueAt(Opt::kElementLOpt) : nullptr;
    LibView* view = ViewP();
    if (Tag* lopt = view ? view->TagValueAt(LibTypeView::kLOpt) : nullptr; lopt && option)
        lopt->ConnectOptRecur(*option);
    VectorTool* tool = ToolP();
    if (!tool) return;
    if (Tag* mode = tool->TagValueAt(VectorTool::kMode))
        if (int* v = mode->IntM()) *v = VectorTool::kModeCentre;

    ObjPanel* panel = PanelM();
    if (!panel) return;
    panel->AddTagsRootPath(*this, true);
    panel->AddTagsRootPath(*tool, true);
    const Tag* ucs = tool->TagValueAt(CsTool::kWorkUcs);
    if (HCell* u = ucs ? dynamic_cast<HCell*>(ucs->Value()) : nullptr) panel->AddTagsRootPath(*u, true);
    if (g_opt.Obj()) panel->AddTagsRootPath(*g_opt.Obj(), false);
    if (ObjPanel* source = ElementObj_GetNumPanel()) panel->Ini(*source);
}

void ElementObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    if (VectorTool* tool = ToolP()) tool->DrawHelpers(v, false);
}

const char* ElementObj::StartNote() const { return LWMakeString("Create Element"); }
const SceneTool* ElementObj::Tool() const { return ToolP(); }
SceneTool* ElementObj::ToolM() { return ToolP(); }

ObjPanel* ElementObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}

void ElementObj::Write() { WriteOwnGeometry(); }

bool ElementObj::AllocElement()
{
    LibView* view = ViewP();
    Shape3D* shape = view ? dynamic_cast<Shape3D*>(view->ShapeDeferMP()) : nullptr;
    VectorTool* tool = ToolP();
    CSys<double> cs;
    // All conditions are tested before the node is renamed or the tool's mode is changed, so a
    // refusal here leaves both alone. CalcToolCSys also fills cs, which the Local calls below
    // depend on.
    if (!shape || !tool || !tool->CalcToolCSys(cs) || !shape->IsPresetValid() || !tool->IsPhased()) return false;

    V3 first(0, 0, 0), second(0, 0, 0);
    const Hnd* pivot = tool->PivotHnd();
    const Hnd* dir = tool->m_dirHnd.Obj();
    if (pivot) first = Local(cs, pivot->m_pos);
    if (dir) second = Local(cs, dir->m_pos);

    // The shape's up (its Y) along the tool's Z: a left-handed frame.
    CSys<double> placement;
    // Coordinates (1,2,3) in this frame mean 1*I + 2*J + 3*K = (1,3,2): the shape's Y and Z trade
    // places.
    placement.I = V3(1, 0, 0);
    placement.J = V3(0, 0, 1);
    placement.K = V3(0, 1, 0);
    placement.origin = V3(0, 0, 0);

    if (Wrap* wrap = m_wrap.Obj()) {
        // view cannot be null here, since shape was obtained through it. The file name is used
        // whole, unlike LibFileStem, which cuts the extension; without an option the name becomes
        // empty.
        const LibOpt* opt = view->OptP();
        DynamicString<char> name;
        name.SetString(opt ? opt->FileName() : "");
        wrap->SetName(name);
    }

    const Tag* instances = TagValueAt(kShapeInstances);
    // Only the value 1 asks for an instance; 0, 2 or a missing tag all give 0.
    const int mode = instances && instances->Int() == 1 ? 1 : 0;
    bool fitted = false;
    const int pivots = shape->m_pivots.m_count;
    if (pivots < 2) {
        tool->ChangeMode(VectorTool::kModePoint);
        if (pivot) {
            shape->_TransfElement1P(m_polys, first, placement, mode);
            fitted = true;
        }
    } else if (pivots == 2) {
        // Reset runs only when ChangeMode answers true. The handles are then fetched again,
        // because the pointers taken earlier may no longer be the tool's current ones.
        if (tool->ChangeMode(VectorTool::kModeCentre)) tool->Reset();
        pivot = tool->PivotHnd();
        dir = tool->m_dirHnd.Obj();
        // Two points at the same place give no direction or length to stretch along, hence the
        // distance above zero.
        if (pivot && dir && tool->DistValue() > 0) {
            shape->_TransfElement2P(m_polys, first, second, placement, mode);
            fitted = true;
        }
    }
    if (fitted) {
        Container<BMaterial> mats;
        if (shape->m_elements) mats = shape->m_elements->mats;
        // The range covers the whole mesh, which is right only because Refresh emptied it first:
        // 12 polygons give first 0, length 12. A shape without elements passes an empty material
        // list.
        Interval1D range;
        range.first = 0;
        range.length = m_polys.pols.Count();
        m_polys.RemapMat(range, mats);
    }
    return fitted;
}

ObjPanel* ElementObj_GetNumPanel() { return Choice::GetNumPanel(ElementObj::kShortKey); }
