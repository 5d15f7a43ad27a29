// AddToLibUtil: the tags and the library of its tool, the commands, the collection of the
// selection, saving and previewing the shape.
#include "core/library/AddToLibUtil.h"

#include "core/cell/model/Tag.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/curves/Elements.h"
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/library/AddLibTool.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/Shape3D.h"
#include "core/mesh/Polys.h"
#include "core/objects/LibOpt.h"
#include "core/options/Opt.h"
#include "core/scene/GObj.h"
#include "core/scene/Scene.h"
#include "core/scene/Wrap.h"
#include "core/tools/UtilPanelOps.h"

#include <cstring>

namespace {
// The panel is created by key in AllocTags, so this code needs no definition of its class.
constexpr unsigned long long kObjPanelKey = Crc64OfName("ObjPanel");
constexpr int kMeshEditFlags = 20;

const char* PresetPath()
{
    // Without options this is an empty string, not null, so callers can pass it on directly.
    const Opt* opt = g_opt.Obj();
    return opt ? opt->PresetPath() : "";
}
}  // namespace

AddToLibUtil::AddToLibUtil()
{
    // The tags come first, because ToolP, the option link and IniPanel all look them up by
    // position. IniPanel comes last, when the tool and its tags are in place.
    AllocTags();
    m_elements.SetObj(MakeLibElements());
    for (int i = 0; i < kLibCount; ++i) {
        m_records[i].kind = LIB_WINDOW + i;
        m_records[i].primitive = -1;
        // The library receives pointers into m_records, so that array must stay where it is for as
        // long as the library uses them.
        m_library.m_records.Add(&m_records[i], kLibCount);
    }
    SyncRoot();
    if (AddLibTool* tool = ToolP()) tool->m_lib = &m_library;
    Tag* lib = TagValueAt(kLib);
    Opt* opt = g_opt.Obj();
    Tag* option = opt ? opt->TagValueAt(Opt::kAddLib) : nullptr;
    // The tags are linked only when both hold a value of the same cell type; otherwise the view
    // keeps its own values.
    if (lib && option && lib->Value() && option->Value() && lib->Value()->ShortKey() == option->Value()->ShortKey())
        lib->ConnectOptRecur(*option);
    IniPanel();
}

AddToLibUtil::~AddToLibUtil()
{
    // The tool holds a bare pointer to m_library and lives in a tag, so the pointer is cleared
    // before the members are destroyed. The geometry was built on m_elements and is dropped while
    // they still exist.
    if (AddLibTool* tool = ToolP()) tool->m_lib = nullptr;
    m_geometry.ResetObj();
}

void AddToLibUtil::AllocTags()
{
    // Each step runs only when the count equals the tag's position, so every tag lands at its enum
    // index. A repeated call adds nothing, and one on a partly filled cell continues where it
    // stopped.
    if (TagCount() > kPan) return;
    if (TagCount() == 0) Choice::AllocTags();
    if (TagCount() == kAddLibT) AddValueTag("AddLibT", NewNoted<AddLibTool>());
    if (TagCount() == kLib) AddValueTag("Lib", NewNoted<AddLibView>());
    if (TagCount() == kPan) {
        Cell* pan = Cell::CreateByKey(kObjPanelKey);
        // A plain cell fills the place if the panel cannot be created, so position kPan exists in
        // either case.
        AddValueTag("Pan", pan ? pan : HCell::Create());
    }
}

void AddToLibUtil::DefaultTags()
{
    if (const Tag* t = TagValueAt(kPan))
        if (HCell* pan = dynamic_cast<HCell*>(t->Value())) pan->DefaultTags();
    if (AddLibView* view = ViewP()) view->DefaultTags();
    if (AddLibTool* tool = ToolP()) tool->DefaultTags();
    Choice::SetSuggestDefault();
}

int AddToLibUtil::StatTagFind(const char* name)
{
    static const char* const kNames[] = {"SetSuggest", "AddLibT", "Lib", "Pan"};
    if (!name) return -1;
    // A name's index in the table is its tag position, so the table must follow the enum. Null and
    // unknown names give -1.
    for (int i = kPan; i >= 0; --i)
        if (std::strcmp(kNames[i], name) == 0) return i;
    return -1;
}

AddLibTool* AddToLibUtil::ToolP() const
{
    const Tag* t = TagValueAt(kAddLibT);
    // Null when the tag is missing or holds another type; callers have to test for it.
    return t ? dynamic_cast<AddLibTool*>(t->Value()) : nullptr;
}

AddLibView* AddToLibUtil::ViewP() const
{
    const Tag* t = TagValueAt(kLib);
    return t ? dynamic_cast<AddLibView*>(t->Value()) : nullptr;
}

const SceneTool* AddToLibUtil::Tool() const { return ToolP(); }
SceneTool* AddToLibUtil::ToolM() { return ToolP(); }

ObjPanel* AddToLibUtil::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return UtilPanelOf(t ? t->Value() : nullptr);
}

void AddToLibUtil::IniPanel()
{
    AddLibTool* tool = ToolP();
    const Tag* ucs = tool ? tool->TagValueAt(CsTool::kWorkUcs) : nullptr;
    const Tag* pan = TagValueAt(kPan);
    // Entries may be null, as when there is no tool, work plane or options cell. The count passed
    // below must match this table.
    const s_UtilPanelRoot roots[] = {
        {this, true}, {tool, true}, {ucs ? dynamic_cast<HCell*>(ucs->Value()) : nullptr, true}, {g_opt.Obj(), false}};
    IniUtilPanel(pan ? pan->Value() : nullptr, ShortKey(), roots, 4);
}

const char* AddToLibUtil::StartNote() const { return LWMakeStringOld("Choose viewport!"); }

void AddToLibUtil::SyncRoot()
{
    // The path is read afresh on each call, so a changed preset path reaches the library at the
    // next library switch, where Refresh calls this.
    m_root.SetString(PresetPath());
    m_library.IniElemRootPathNotify(m_elements.Obj(), m_root.Text(), SSlave<Cell>());
}

SSlave<Cell> AddToLibUtil::Processing(const Cell& action)
{
    const unsigned long long key = action.ShortKey();
    AddLibView* view = ViewP();
    if (key == AddToLibUtil_SaveShape::kShortKey) {
        SaveShape();
    } else if (key == AddToLibUtil_DelShape::kShortKey) {
        if (view) view->DelFile();
    } else if (key == AddToLibUtil_AddDir::kShortKey) {
        SysIO* io = sys.ObjDefer();
        if (view && io) {
            const DynamicString<char> name = io->GetStringDialog("");
            // An empty name, such as from a cancelled dialog, makes no directory.
            if (name.Count() > 0) view->NewDir(name.Text());
        }
    } else if (key == AddToLibUtil_DelDir::kShortKey) {
        if (view) view->DelDir();
    } else {
        // Other actions go to the base; the commands above answer with an empty reference.
        return HCell::Processing(action);
    }
    return SSlave<Cell>();
}

bool AddToLibUtil::BuildShape(Shape3D& shape, int variant, CSys<double>& placement, bool report)
{
    AddLibTool* tool = ToolP();
    CSys<double> frame;
    // Saving and preview share this, so both use the same geometry, frame and markings. They
    // differ in the variant passed and in report. It fails before the shape is touched if the
    // tool, the geometry or the frame is missing.
    if (!tool || !m_geometry || !tool->CalcToolCSys(frame)) return false;
    return shape.CreateFromScene(PresetPath(), m_geometry.Obj(), nullptr, 0, variant, placement, frame,
                                 tool->m_settings, report);
}

namespace {
e_LibType ViewType(const AddLibView& view)
{
    const LibOpt* opt = view.OptP();
    const int type = opt ? LibOptType(*opt) : LIB_WINDOW;
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again: with N types, -1 gives N - 1 and N gives 0.
    return e_LibType(((type % kLibTypeCount) + kLibTypeCount) % kLibTypeCount);
}
}  // namespace

bool AddToLibUtil::SaveShape()
{
    AddLibView* view = ViewP();
    AddLibTool* tool = ToolP();
    Elements* elements = m_elements.Obj();
    if (!view || !tool || !elements) return false;
    // 1.
    Shape3D shape(*elements, ViewType(*view));
    // 2.
    tool->Refresh();
    // 3. to 5.
    CSys<double> placement;
    // The variant comes from the view, whereas the preview in Draw uses the tool's m_variant. On
    // failure no file is written.
    if (!BuildShape(shape, view->ShapeTypeI(), placement, true)) return false;
    // 6.
    return view->SaveFile(shape);
}

void AddToLibUtil::Draw(Viewport& v, Scene& scene)
{
    Util::Draw(v, scene);
    AddLibTool* tool = ToolP();
    AddLibView* view = ViewP();
    if (!tool) return;
    tool->DrawHelpers(v);
    if (!tool->IsPhased() || !view || !m_elements || !m_geometry) return;
    Shape3D shape(*m_elements, ViewType(*view));
    CSys<double> placement;
    // The preview shape is rebuilt on every draw and discarded afterwards, so marking changes show
    // without a cache to invalidate. Reporting is off here, as this runs repeatedly.
    if (BuildShape(shape, tool->m_variant, placement, false)) shape.drawShapeViewport(&v, placement);
}

void AddToLibUtil::Refresh()
{
    // 1.
    if (!IsDirty()) return;
    // 2.
    AddLibView* view = ViewP();
    AddLibTool* tool = ToolP();
    if (view && tool && view->IsDirty()) {
        const Tag* libI = view->TagValueAt(AddLibView::kLibI);
        const Tag* shapeTypeI = view->TagValueAt(AddLibView::kShapeTypeI);
        // A library change is handled first, since ChangeMode resets the tool with its markings
        // and variant. SyncRoot has to run before it, because ChangeMode rescans the library from
        // that root.
        if (libI && libI->IsDirty()) {
            view->Refresh();
            SyncRoot();
            tool->ChangeMode(view->LibI());
        } else if (shapeTypeI && shapeTypeI->IsDirty()) {
            view->Refresh();
            // The variant is set before the tool refreshes, because the pivot buttons of type 7
            // depend on it. The markings are kept.
            tool->m_variant = view->ShapeTypeI();
            tool->Dirty();
            tool->Refresh();
        }
    }
    // 3.
    const SysIO* io = sys.ObjDefer();
    Scene* scene = SceneP();
    // Runs once per geometry: CollectSelection stores its object even for an empty selection, so a
    // later change of selection is not picked up. The LightWave host is left out.
    if (scene && !m_geometry && io && io->HostBuild() != SysIO::HostBuild_LightWave) CollectSelection(*scene);
    // 4.
    Util::Refresh();
}

namespace {
// The polygon-instance mode an object keeps in a tag of its own; 0 for one that keeps none.
int PolInstMode(const GObj& obj)
{
    // The first tag holding an ec_PolInst decides, and a value other than 1 counts as 0.
    for (int i = 0; i < obj.TagCount(); ++i) {
        const Tag* t = obj.TagValueAt(i);
        if (const ec_PolInst* mode = t ? dynamic_cast<const ec_PolInst*>(t->Value()) : nullptr)
            return mode->Int() == 1 ? 1 : 0;
    }
    return 0;
}

void SendPolInst(GObj& obj, int mode)
{
    // The mode travels as an action, and the cell lives only for the duration of the call.
    const ec_PolInst cell(mode);
    obj.Processing(cell);
}
}  // namespace

void AddToLibUtil::CollectSelection(Scene& scene)
{
    Elements* elements = m_elements.Obj();
    if (!elements) return;
    GObj* geometry = new (std::nothrow) GObj(*elements);
    if (!geometry) return;
    // Ownership passes to m_geometry before the loop, so the early continues below need no
    // cleanup.
    m_geometry.SetObj(geometry);
    Polys& out = geometry->m_polys;
    const Container<SSlave<Wrap>>& selection = scene.SelWrapsC();
    for (int i = 0; i < selection.Count(); ++i) {
        Wrap* wrap = selection[i] ? selection[i]->Obj() : nullptr;
        if (!wrap || wrap->IsHidden() || !wrap->IsValid()) continue;
        // A parametric object is rebuilt with its shapes as instances; dirtied, so that one that
        // ignores the mode still builds again after its geometry was reset.
        GObj* param = wrap->m_kind == Wrap::kKindObject ? wrap->GObjM() : nullptr;
        // Remembered before mode 1 is sent, as it is needed to restore the object at the end of
        // the pass.
        const int mode = param ? PolInstMode(*param) : 0;
        if (param) {
            param->ResetGeom();
            SendPolInst(*param, 1);
            param->Dirty();
            param->Refresh();
        }
        SSlave<GObj> edit = wrap->EditMeshM().EditObjDefer(ObjAllocFlag(kMeshEditFlags));
        // The edit mesh makes nothing for a parametric object: its build is its mesh.
        GObj* obj = edit.Obj() ? edit.Obj() : param;
        if (!obj) continue;
        const CSys<double> cs = wrap->CalcWrapCSys();
        // Taken before the append, so the loops below touch only what this object adds. Without
        // them, earlier objects would be transformed and remapped again.
        const int firstPnt = out.pnts.Count(), firstPol = out.pols.Count(), firstInst = out.insts.Count();
        out.AddPolysNurbsUV(obj->m_polys, true, false, true);
        DynamicArray<int> map;
        // The map translates the object's material indices into those of the shared elements; it
        // is applied to the new polygons below.
        elements->UnifyMaterials(map, obj->m_elem);
        if (wrap->IsObjWrap()) {
            // The edit mesh is released only after its polygons and materials have been taken
            // over; obj must not be used from here on.
            wrap->EditMeshM().Reset();
            // Back to the mode the object kept (0 for one that keeps none).
            if (GObj* own = wrap->GObjM()) SendPolInst(*own, mode);
        }
        for (int k = firstPnt; k < out.pnts.Count(); ++k) {
            // The appended points are still in the object's own space; a separate result keeps the
            // source intact while it is converted.
            Vec3<double> world;
            cs.CalcPntCsToWorld(world, out.pnts.pos[k]);
            out.pnts.pos[k] = world;
        }
        for (int k = firstInst; k < out.insts.Count(); ++k)
            if (out.insts[k]) out.insts[k]->TransfCStoWorld(cs);
        for (int k = firstPol; k < out.pols.Count(); ++k) {
            Pol* pol = out.pols[k];
            // With a map of {0, 3}, material 1 becomes 3. A negative index or one past the map's
            // end is left as it is.
            if (pol && pol->matI >= 0 && pol->matI < map.m_count) pol->matI = map.m_array[pol->matI];
        }
    }
}

ObjPanel* AddToLibUtil_GetNumPanel() { return Choice::GetNumPanel(AddToLibUtil::kShortKey); }
