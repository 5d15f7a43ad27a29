// ShinglesObj: the shingles' tags, the preset state machine of its refresh, the transfer of its
// settings to and from presets, its commands, and the build over its parent's mesh.
#include "core/library/host/ShinglesObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/foundation/Log.h"
#include "core/foundation/SysIO.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/library/Lib.h"
#include "core/library/ObjectViews.h"
#include "core/library/ParamPreset.h"
#include "core/library/Shape3D.h"
#include "core/library/ShingleRoof.h"
#include "core/library/ShinglesPresetCell.h"
#include "core/objects/LibOpt.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/scene/Wrap.h"

// Covers the parent's mesh with shingles whose shapes come from library views, one per slot, plus
// a list of connectors. Refresh is the centre: it either loads a newly chosen preset into the
// slots or, after a manual edit, marks the preset as modified and clears the choice, then rebuilds
// the geometry. Export and import translate between the tags and a preset; saving and building
// both go through the export. RoofShapes gathers the loaded shapes for the roof builder, and
// Processing maps the panel's messages to the commands.
static_assert(ShinglesObj::kShortKey == 0xd80d4c2c85d0f1faull && ShinglesObj::kBaseShortKey == PickObj::kShortKey);
// The total includes the base tags; the table below supplies 25 of them.
static_assert(ShinglesObj::kTagCount == 27);
// Both constants must agree, since AllocShingles passes this class's tolerance to the roof
// builder.
static_assert(ShinglesObj::kTolerance == ShingleRoof::kTolerance);

namespace {

struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

// A view's sub-type pair and its choice's library type.
void SetViewKind(LibTypeView& view, int type, int sub, int sub2)
{
    if (Tag* t = view.TagValueAt(LibView::kSubType))
        if (int* v = t->IntM()) *v = sub;
    if (Tag* t = view.TagValueAt(LibView::kSubType2))
        if (int* v = t->IntM()) *v = sub2;
    if (LibOpt* opt = view.OptP())
        if (Tag* t = opt->TagValueAt(LibOpt::kLType))
            if (int* v = t->IntM()) *v = type;
}

// The numbers are template parameters so that each instance is a function without arguments, as a
// tag declaration needs for its maker. Returns null when the view could not be allocated.
template <int Type, int Sub, int Sub2>
Cell* MakeView()
{
    LibTypeView* view = NewNoted<LibTypeView>();
    if (view) SetViewKind(*view, Type, Sub, Sub2);
    return view;
}

// Each view's kind, by tag position from "PresetLib".
struct ViewKind {
    int position, type, sub, sub2;
};
// These numbers repeat the MakeView arguments in kTags and must be changed together with them: the
// maker uses one set, DefaultTags the other. The left view, for example, is type 7 with sub-types
// 1 and 8, the plain and the barge shape.
constexpr ViewKind kViewKinds[] = {
    {ShinglesObj::kPresetLib, 10, -1, -1},    {ShinglesObj::kShingleShapeLib, 7, 0, -1},
    {ShinglesObj::kLeftShapeLib, 7, 1, 8},    {ShinglesObj::kRightShapeLib, 7, 2, 9},
    {ShinglesObj::kSlopeShapeLib, 7, 6, -1},  {ShinglesObj::kSlopeEndShapeLib, 7, 7, -1},
    {ShinglesObj::kTopShapeLib, 7, 3, -1},    {ShinglesObj::kTopStartShapeLib, 7, 4, -1},
    {ShinglesObj::kTopEndShapeLib, 7, 5, -1}, {ShinglesObj::kConnectorShapeLib, 7, 10, -1},
};

// Null for a position that holds no view, which is how DefaultTags tells views from other tags.
const ViewKind* KindOfView(int position)
{
    for (const ViewKind& k : kViewKinds)
        if (k.position == position) return &k;
    return nullptr;
}

// Marks the tag dirty even if the value stays the same. Returns false, with nothing changed, when
// the tag does not hold a BoolCell.
bool SetBool(Tag* t, bool value)
{
    BoolCell* b = t ? dynamic_cast<BoolCell*>(t->Value()) : nullptr;
    if (!b) return false;
    b->ValueM() = value;
    t->Dirty();
    return true;
}

// The tag is marked dirty even when it holds no integer to set.
void SetIntDirty(Tag* t, int value)
{
    if (!t) return;
    if (int* v = t->IntM()) *v = value;
    t->Dirty();
}

Tag* LOptTag(LibTypeView* view) { return view ? view->TagValueAt(LibTypeView::kLOpt) : nullptr; }

bool IsTagDirty(const LibOpt* opt, int position)
{
    const Tag* t = opt ? opt->TagValueAt(position) : nullptr;
    return t && t->IsDirty();
}

// A view without its own library falls back to the global one; the result can still be null, so
// callers test it.
Lib* LibOf(const LibView* view)
{
    Lib* lib = view ? view->LibP() : nullptr;
    return lib ? lib : g_lib.Obj();
}

// A shape that is known but not loaded counts as absent, so its slot is left out of the build.
Shape3D* SlotShape(LibTypeView* view)
{
    Shape3D* s = view ? dynamic_cast<Shape3D*>(view->ShapeDeferMP()) : nullptr;
    return s && s->m_loaded ? s : nullptr;
}

void MergeMaterials(Elements& into, const Shape3D& shape)
{
    if (!shape.m_elements) return;
    const Container<BMaterial>& mats = shape.m_elements->mats;
    for (int i = 0; i < mats.Count(); ++i)
        if (const BMaterial* m = mats[i]) into.AddMatRGBunique(m->Value(), m->colour, mats.Count());
}

}  // namespace

// The order is relied on in three places: SlotOfKind returns indices into it, RoofShapes lists its
// fields in parallel, and the barge tests there expect left at 1 and right at 2.
const ShinglesObj::Slot ShinglesObj::kSlots[kSlotCount] = {
    {kShingleShapeLib, kShingleEnabled},   {kLeftShapeLib, kLeftEnabled},         {kRightShapeLib, kRightEnabled},
    {kSlopeShapeLib, kSlopeEnabled},       {kSlopeEndShapeLib, kSlopeEndEnabled}, {kTopShapeLib, kTopEnabled},
    {kTopStartShapeLib, kTopStartEnabled}, {kTopEndShapeLib, kTopEndEnabled},
};

// The order must follow the position enum, as DefaultTags and StatTagFind work from the index.
// Views carry no default setter; DefaultTags resets them through their own method.
const s_TagDecl ShinglesObj::kTags[] = {
    s_TagDecl{"PresetLib", &MakeView<10, -1, -1>, nullptr, false},
    ValueTag<BoolCell, false>("ShingleEnabled"),
    s_TagDecl{"ShingleShapeLib", &MakeView<7, 0, -1>, nullptr, false},
    s_TagDecl{"LeftShapeLib", &MakeView<7, 1, 8>, nullptr, false},
    s_TagDecl{"RightShapeLib", &MakeView<7, 2, 9>, nullptr, false},
    ValueTag<IntCell, 0>("LeftRightSwitch"),
    ValueTag<BoolCell, false>("LeftEnabled"),
    ValueTag<BoolCell, false>("RightEnabled"),
    s_TagDecl{"SlopeShapeLib", &MakeView<7, 6, -1>, nullptr, false},
    s_TagDecl{"SlopeEndShapeLib", &MakeView<7, 7, -1>, nullptr, false},
    ValueTag<IntCell, 0>("SlopeSwitch"),
    ValueTag<BoolCell, false>("SlopeEnabled"),
    ValueTag<BoolCell, false>("SlopeEndEnabled"),
    s_TagDecl{"TopShapeLib", &MakeView<7, 3, -1>, nullptr, false},
    s_TagDecl{"TopStartShapeLib", &MakeView<7, 4, -1>, nullptr, false},
    s_TagDecl{"TopEndShapeLib", &MakeView<7, 5, -1>, nullptr, false},
    ValueTag<IntCell, 0>("TopSwitch"),
    ValueTag<BoolCell, false>("TopEnabled"),
    ValueTag<BoolCell, false>("TopStartEnabled"),
    ValueTag<BoolCell, false>("TopEndEnabled"),
    s_TagDecl{"ConnectorShapeLib", &MakeView<7, 10, -1>, nullptr, false},
    ValueTag<LibOptContCell>("ConnectorList"),
    ValueTag<IntCell, 0>("ConnectorListAct"),
    ValueTag<ShinglesPresetCell>("Param"),
    ValueTag<PanCell>("Pan"),
};

int ShinglesObj::SlotOfKind(int kind)
{
    // Kinds 0 to 9 in slot order: shingle, left, right, top, top start, top end, slope, slope end,
    // barge left, barge right.
    static constexpr int kSlotOf[10] = {0, 1, 2, 5, 6, 7, 3, 4, 1, 2};
    // Kind 3, a top, gives slot 5, and kind 8, a left barge, shares slot 1 with the plain left
    // shape. Anything outside 0 to 9 gives -1, which must not be used as an index into kSlots.
    return kind >= 0 && kind < 10 ? kSlotOf[kind] : -1;
}

ShinglesObj::ShinglesObj() { AllocTags(); }

void ShinglesObj::AllocTags()
{
    // A second call finds the full count and adds nothing, so tags are not duplicated.
    if (TagCount() >= kTagCount) return;
    // The base tags must stand first, because own positions start at kBaseTags.
    if (TagCount() < kBaseTags) GObj::AllocTags();
    for (const s_TagDecl& d : kTags)
        if (!AddValueTag(d.name, d.make())) break;  // the later tags would stand too early
}

void ShinglesObj::DefaultTags()
{
    for (int i = kOwnTags - 1; i >= 0; --i) {
        const int position = kBaseTags + i;
        Tag* t = TagValueAt(position);
        // Allocation may have stopped early, so a position can be empty.
        if (!t || !t->Value()) continue;
        if (const ViewKind* k = KindOfView(position)) {
            if (LibTypeView* view = dynamic_cast<LibTypeView*>(t->Value())) {
                view->DefaultTags();
                // The view's own defaults come first and the kind is written over them; in the
                // other order the view could lose the library type it is meant to show.
                SetViewKind(*view, k->type, k->sub, k->sub2);
            }
        } else if (HCell* h = dynamic_cast<HCell*>(t->Value())) {
            h->DefaultTags();
        } else if (LibOptContCell* list = dynamic_cast<LibOptContCell*>(t->Value())) {
            // The default connector list is an empty one.
            list->m_cont.Reset();
        } else if (kTags[i].set_default) {
            kTags[i].set_default(*t->Value());
        }
        t->Dirty();
    }
    GObj::DefaultTags();
}

int ShinglesObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    int number = 0;
    return i >= 0 ? kBaseTags + i : GObj::StatTagFind568(name, number);
}

LibTypeView* ShinglesObj::ViewP(int position) const
{
    const Tag* t = TagValueAt(position);
    return t ? dynamic_cast<LibTypeView*>(t->Value()) : nullptr;
}

LibOptContCell* ShinglesObj::ConnectorsP() const
{
    const Tag* t = TagValueAt(kConnectorList);
    return t ? dynamic_cast<LibOptContCell*>(t->Value()) : nullptr;
}

ShinglesPresetCell* ShinglesObj::ParamP() const
{
    const Tag* t = TagValueAt(kParam);
    return t ? dynamic_cast<ShinglesPresetCell*>(t->Value()) : nullptr;
}

// A missing tag or one of another type counts as off.
bool ShinglesObj::IsOn(int position) const
{
    const Tag* t = TagValueAt(position);
    const BoolCell* b = t ? dynamic_cast<const BoolCell*>(t->Value()) : nullptr;
    return b && b->Value();
}

// Decides first whether the edit chose a preset or changed the settings, then refreshes the base
// and builds. The two cases exclude each other within one pass, and m_presetModified carries the
// outcome to the next.
void ShinglesObj::Refresh()
{
    if (!IsDirty()) return;
    bool imported = false;
    Tag* presetTag = TagValueAt(kPresetLib);
    LibTypeView* presetView = ViewP(kPresetLib);
    LibOpt* choice = presetView ? presetView->OptP() : nullptr;
    if (presetTag && presetTag->IsDirty() && choice) {
        // Both flags are read before the view is refreshed, as that call works on the same choice.
        const bool dirDirty = IsTagDirty(choice, LibOpt::kDir);
        const bool fileDirty = IsTagDirty(choice, LibOpt::kFile);
        Lib* lib = LibOf(presetView);
        // Choosing a file loads it in any case. Changing only the folder loads a preset only while
        // the settings are unmodified; after a manual edit the branch below just refreshes the
        // view, so the edit is not overwritten.
        if (lib && (fileDirty || (dirDirty && !m_presetModified))) {
            lib->RefreshLibView(*presetView, true, true);
            if (ShinglesPreset* preset = presetView->PresetDeferMP()) {
                // The import marks the slot, list and "Param" tags dirty, which is why the flag
                // below must keep them from being taken for manual edits.
                ImportShinglePreset(preset);
                m_presetModified = false;
                imported = true;
            }
        } else if (lib && dirDirty) {
            lib->RefreshLibView(*presetView, true, false);
        }
        // The choice is resolved: the view's own refresh must not pick a file again.
        if (Tag* t = LOptTag(presetView)) t->Refresh();
    }

    // Skipped after an import: the tags tested here were made dirty by the import itself, and the
    // preset just loaded would be cleared at once.
    if (!imported) {
        bool changed = false;
        for (const Slot& s : kSlots) {
            const Tag* on = TagValueAt(s.enabled);
            LibTypeView* view = ViewP(s.view);
            // A slot counts as edited when its switch or its chosen file changed; a change of
            // folder alone does not.
            changed = changed || (on && on->IsDirty()) || IsTagDirty(view ? view->OptP() : nullptr, LibOpt::kFile);
        }
        const Tag* param = TagValueAt(kParam);
        if (changed || (param && param->IsDirty())) {
            m_presetModified = true;
            if (choice) {
                // The settings no longer match a stored preset, so name, index and file link are
                // cleared together and the choice does not point at a file in part.
                SetLibOptText(*choice, LibOpt::kFile, "");
                choice->m_fileIndex = -1;
                choice->m_file = SSlave<LibFile>();
            }
            PresetLibDirtSynap();
        }
    }

    GObj::Refresh();
    // Without a wrap there is no parent mesh to cover, and nothing is built.
    if (Wrap* wrap = m_wrap.Obj()) {
        RefreshSetSuggest(true);
        // The old geometry is reset before the new shingles are built.
        ResetGeom();
        AllocShingles(*wrap);
    }
}

// Marks the links of the preset tag dirty and returns the view among them, or null if the result
// is of another type.
LibTypeView* ShinglesObj::PresetLibDirtSynap() { return dynamic_cast<LibTypeView*>(DirtTagLinks(kPresetLib)); }

// Compares the message's key with each command in turn. A handled message returns an empty result;
// an unknown one goes on to Choice. The library commands mark the preset tag dirty before they
// touch files.
SSlave<Cell> ShinglesObj::Processing(const Cell& message)
{
    const unsigned long long key = message.ShortKey();
    LibTypeView* presetView = ViewP(kPresetLib);
    Tag* presetTag = TagValueAt(kPresetLib);
    if (key == ShinglesObj_NewPreset::kShortKey) {
        NewPreset();
    } else if (key == ShinglesObj_SavePreset::kShortKey) {
        SavePreset();
    } else if (key == ShinglesObj_DeletePreset::kShortKey) {
        if (presetTag) presetTag->Dirty();
        if (presetView) presetView->DelFile();
    } else if (key == ShinglesObj_NewLib::kShortKey) {
        if (presetTag) presetTag->Dirty();
        SysIO* io = sys.ObjDefer();
        // Without a system interface the name stays empty, and the test below then creates no
        // folder.
        const DynamicString<char> name = io ? io->GetStringDialog("") : DynamicString<char>();
        // The view refuses names that are not one plain path piece.
        if (presetView && name.Count() > 0 && !name.IsEmpty()) presetView->NewDir(name.Text());
    } else if (key == ShinglesObj_DeleteLib::kShortKey) {
        if (presetTag) presetTag->Dirty();
        if (presetView) presetView->DelDir();
    } else if (key == ShinglesObj_AddConnector::kShortKey) {
        AddConnector();
    } else if (key == ShinglesObj_DeleteConnector::kShortKey) {
        DeleteConnector();
    } else {
        return Choice::Processing(message);
    }
    return SSlave<Cell>();
}

void ShinglesObj::IniObj()
{
    GObj::IniObj();
    Tag* option = g_opt.Obj() ? g_opt->TagValueAt(Opt::kShinglesLibOpt) : nullptr;
    // Only the preset choice is linked to the options tree; the slot views are not.
    if (Tag* choice = LOptTag(ViewP(kPresetLib)); choice && option) choice->ConnectOptRecur(*option);
    IniPickPanel(PanelM(), ShinglesObj_GetNumPanel());
}

const char* ShinglesObj::StartNote() const { return LWMakeString("Create Shingles"); }

ObjPanel* ShinglesObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}

void ShinglesObj::Write()
{
    m_elem.WritePolys(m_polys.pols, m_polys.uvMaps, nullptr);
    m_elem.DrawSurfaces(m_polys.surfs, m_polys.pnts);
}

// The frame is the world frame, except in a LightWave host build, where its axes are set up again
// as a left-handed system about Z.
CSys<double> ShinglesObj::BuildFrame()
{
    CSys<double> frame = CSys<double>::World();
    SysIO* io = sys.ObjDefer();
    if (io && io->HostBuild() == SysIO::HostBuild_LightWave) frame.AllocPAxisLeft(PAXIS_Z);
    return frame;
}

// Runs from the settings to the polygons: export them to a preset, take the parent's volume into
// the roof, check its size, collect the shapes, build. Each early return leaves the object without
// new shingles.
void ShinglesObj::AllocShingles(Wrap& wrap)
{
    ShinglesPreset preset;
    ExportShinglePreset(preset);
    ShingleRoof roof(m_elem);
    if (!wrap.CalcParent_nvol(roof, false, true)) return;
    // The wrap takes the name of the chosen preset file. After a manual edit Refresh has cleared
    // that name, so the wrap keeps the one it has.
    if (LibTypeView* view = ViewP(kPresetLib))
        if (const LibOpt* choice = view->OptP(); choice && choice->FileName()[0] != '\0')
            wrap.SetName(DynamicString<char>(choice->FileName()));
    // A roof of exactly the maximum is still built; one polygon more is refused with a log entry.
    if (roof.m_elem.PolCount() > ShingleRoof::kMaxRoofPolygons) {
        LogTimePrintf(nullptr, "Shingles: the roof has %d polygons, more than %d; no shingles built",
                      roof.m_elem.PolCount(), ShingleRoof::kMaxRoofPolygons);
        return;
    }
    // Made only after the size check, since collecting the shapes looks up library files and
    // merges materials into this object.
    RoofShapes shapes(*this);
    roof.BuildShingles(m_polys, BuildFrame(), preset, shapes, kTolerance, nullptr);
}

RoofShapes::RoofShapes(ShinglesObj& obj)
{
    // The entries stand in the order of kSlots, so the same index picks a slot and the field it
    // fills.
    Shape3D** fields[ShinglesObj::kSlotCount] = {&regular, &left, &right, &slope, &slopeEnd, &top, &topStart, &topEnd};
    for (int i = 0; i < ShinglesObj::kSlotCount; ++i) {
        if (!obj.IsOn(ShinglesObj::kSlots[i].enabled)) continue;
        Shape3D* s = SlotShape(obj.ViewP(ShinglesObj::kSlots[i].view));
        // A switched-on slot without a loaded shape leaves its field as it was.
        if (!s) continue;
        MergeMaterials(obj.m_elem, *s);
        // The left and right slots serve two kinds each. A left shape of variant 8 goes to
        // bargeLeft; any other, such as variant 1, goes to the plain left field.
        if (i == 1 && s->m_variant == 8) bargeLeft = s;
        else if (i == 2 && s->m_variant == 9) bargeRight = s;
        else *fields[i] = s;
    }
    LibOptContCell* list = obj.ConnectorsP();
    Lib* lib = LibOf(obj.ViewP(ShinglesObj::kConnectorShapeLib));
    if (!list || !lib) return;
    for (int i = 0; i < list->m_cont.Count(); ++i) {
        LibOpt* entry = list->m_cont[i];
        // The lookup comes before the file link of the entry is read; entries it cannot find are
        // passed over.
        if (!entry || !lib->FindShapeDefer(*entry, -1, -1)) continue;
        LibFile* f = entry->m_file.Obj();
        Shape3D* s = f ? dynamic_cast<Shape3D*>(f->ShapeP()) : nullptr;
        if (s && s->m_loaded) connectors.Add(s, 4);
    }
}

// Copies the choice of the connector view into the list, so a later change of the view does not
// alter the entry. Does nothing unless the choice names a file.
void ShinglesObj::AddConnector()
{
    LibTypeView* view = ViewP(kConnectorShapeLib);
    const LibOpt* choice = view ? view->OptP() : nullptr;
    LibOptContCell* list = ConnectorsP();
    if (!choice || !choice->IsFile() || !list) return;
    LibOpt* copy = choice->Clone();
    if (!copy) return;
    if (Tag* t = TagValueAt(kConnectorList)) t->Dirty();
    if (!list->m_cont.Move(copy, 4)) return;
    // The new entry becomes the active one: with three entries in the list, that is index 2. It is
    // set only after the entry went in.
    SetIntDirty(TagValueAt(kConnectorListAct), list->m_cont.Count() - 1);
}

void ShinglesObj::DeleteConnector()
{
    LibOptContCell* list = ConnectorsP();
    const int active = IntAt(kConnectorListAct);
    // The active index is an ordinary tag value and may lie outside the list, so it is checked at
    // both ends, which also covers an empty list.
    if (!list || active < 0 || active >= list->m_cont.Count()) return;
    if (Tag* t = TagValueAt(kConnectorList)) t->Dirty();
    if (Tag* t = TagValueAt(kConnectorListAct)) t->Dirty();
    list->m_cont.Delete(active);
}

void ShinglesObj::ParamDefault()
{
    if (ShinglesPresetCell* p = ParamP()) p->DefaultTags();
    if (Tag* t = TagValueAt(kParam)) t->Dirty();
}

// Writes the switched-on slots first, then the connectors, then the parameters. The preset is
// reset at the start, so earlier content does not mix in.
void ShinglesObj::ExportShinglePreset(ShinglesPreset& preset) const
{
    preset.Reset();
    for (const Slot& s : kSlots) {
        // A switched-off slot is left out even if its view still has a file chosen.
        if (!IsOn(s.enabled)) continue;
        const LibTypeView* view = ViewP(s.view);
        const LibOpt* opt = view ? view->OptP() : nullptr;
        if (!opt) continue;
        // Adding 11 before the remainder keeps the index from going negative: -1 becomes 10, while
        // 7 stays 7. The import does the same with the stored type.
        const e_LibType type = e_LibType((LibOptType(*opt) + 11) % 11);
        preset.m_toolList.Move(
            new (std::nothrow) PFile(LibOptText(*opt, LibOpt::kDir), LibOptText(*opt, LibOpt::kFile), type), 4);
    }
    if (const LibOptContCell* list = ConnectorsP())
        for (int i = 0; i < list->m_cont.Count(); ++i)
            if (const LibOpt* opt = list->m_cont[i])
                preset.m_toolList.Move(
                    new (std::nothrow)
                        PFile(LibOptText(*opt, LibOpt::kDir), LibOptText(*opt, LibOpt::kFile), e_LibType(kShingleLib)),
                    4);
    if (const ShinglesPresetCell* p = ParamP()) p->Export(preset);
}

// The reverse of ExportShinglePreset. It empties the slots and the connector list, then places
// each stored file by the kind of the shape found there. A null preset changes nothing.
void ShinglesObj::ImportShinglePreset(const ShinglesPreset* preset)
{
    if (!preset) return;
    // All slots are switched off first, so those the preset does not mention stay off.
    for (const Slot& s : kSlots) SetBool(TagValueAt(s.enabled), false);
    SetIntDirty(TagValueAt(kConnectorListAct), 0);
    LibOptContCell* list = ConnectorsP();
    if (Tag* t = TagValueAt(kConnectorList)) t->Dirty();
    if (list) list->m_cont.Reset();

    Lib* lib = LibOf(ViewP(kPresetLib));
    // Without a library no shapes are placed, but the parameters below are still imported.
    for (int i = 0; lib && i < preset->m_toolList.Count(); ++i) {
        const PFile* entry = preset->m_toolList[i];
        if (!entry) continue;
        LibOpt opt((int(entry->type) + 11) % 11, entry->folder, entry->name);
        // A file that the library cannot find is skipped, and the rest of the preset still loads.
        if (!lib->FindShapeDefer(opt, -1, -1)) continue;
        LibFile* f = opt.m_file.Obj();
        const Shape3D* shape = f ? dynamic_cast<const Shape3D*>(f->ShapeP()) : nullptr;
        // The slot follows from the shape itself, not from its place in the preset. Kind 8 goes
        // through slot 1 to the left view. If two entries share a slot, the later one replaces the
        // earlier.
        const int kind = shape ? shape->m_variant : -1;
        // Rejects unknown kinds before SlotOfKind is used as an index.
        if (kind < 0 || kind > kConnectorKind) continue;
        const int view = kind == kConnectorKind ? int(kConnectorShapeLib) : kSlots[SlotOfKind(kind)].view;
        LibTypeView* v = ViewP(view);
        if (Tag* t = LOptTag(v)) {
            t->Dirty();
            if (LibOpt* own = v->OptP()) own->Copy(opt);
        }
        // A connector has no switch: besides being shown in its view it joins the list, so several
        // can be loaded.
        if (kind == kConnectorKind) {
            SetIntDirty(TagValueAt(kConnectorListAct), 0);
            if (Tag* t = TagValueAt(kConnectorList)) t->Dirty();
            if (LibOpt* copy = list ? opt.Clone() : nullptr) list->m_cont.Move(copy, 4);
        } else {
            SetBool(TagValueAt(kSlots[SlotOfKind(kind)].enabled), true);
        }
    }
    if (Tag* t = TagValueAt(kParam)) t->Dirty();
    if (ShinglesPresetCell* p = ParamP()) p->Import(*preset);
}

// Clears the slots, the connectors and the parameters but leaves the files chosen in the slot
// views. The modified flag keeps a later change of folder from loading a preset over the new one.
void ShinglesObj::NewPreset()
{
    for (const Slot& s : kSlots) SetBool(TagValueAt(s.enabled), false);
    if (Tag* t = TagValueAt(kConnectorList)) t->Dirty();
    if (LibOptContCell* list = ConnectorsP()) list->m_cont.Reset();
    ParamDefault();
    m_presetModified = true;
}

// The flag is cleared only once the file is written; after a failed save the settings still count
// as modified.
bool ShinglesObj::SavePreset()
{
    ShinglesPreset preset;
    ExportShinglePreset(preset);
    LibTypeView* view = ViewP(kPresetLib);
    if (!view || !view->SaveFile(preset)) return false;
    m_presetModified = false;
    return true;
}

ObjPanel* ShinglesObj_GetNumPanel() { return Choice::GetNumPanel(ShinglesObj::kShortKey); }
