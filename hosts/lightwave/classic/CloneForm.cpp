// The clone forms' shared controls.
#include "hosts/lightwave/classic/CloneForm.h"

#include "core/foundation/Language.h"
#include "core/objects/PipeObjOpt.h"
#include "hosts/lightwave/classic/CloneHost.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace clone_form {
namespace {
using namespace form_cells;

// Values Get hands out live until the next Get.
double g_pivotOut = 0.0;
int g_viewOut = 0;

Tag* SrcTag(const CloneObj& c, int position) { return c.SrcP() ? c.SrcP()->TagValueAt(position) : nullptr; }
Tag* RandTag(const CloneObj& c, int position) { return c.RandP() ? c.RandP()->TagValueAt(position) : nullptr; }
Tag* CollTag(const CloneObj& c, int position) { return c.CollP() ? c.CollP()->TagValueAt(position) : nullptr; }

// A missing tag reads as 0, so callers get the first choice or "off" instead of a null access.
int TagInt(const Tag* t) { return t ? t->Int() : 0; }
// Type 1 is the library and 0 the scene; a clone without source options therefore counts as a
// scene source.
bool FromLibrary(const CloneObj& c) { return TagInt(SrcTag(c, CloneSrcOpt::kType)) == 1; }

// Returns the address inside the cell, not a copy. Whoever writes through it must call Dirty on
// the tag, because the write itself bypasses the tag.
Vec3<double>* Vec3Of(Tag* t)
{
    Vec3DCell* c = t ? dynamic_cast<Vec3DCell*>(t->Value()) : nullptr;
    return c ? &c->ValueM() : nullptr;
}

// The value is folded against count first, and a refused fold stops the && before the tag is
// touched. count has to match the number of texts AppendList gives the same control.
bool StoreChoice(Tag* t, int v, int count)
{
    int folded = 0;
    return LwFrame::FoldChoice(v, count, folded) && StoreDirt(t, folded);
}

// The library's current record while the source is the library.
st_LIB_OPTIONS* View(const CloneObj& c)
{
    BShapeLibrary* lib = c.LibraryP();
    return lib && FromLibrary(c) ? lib->m_current : nullptr;
}

// Indexes follow the order in which CloneHost::IniLibrary registers the records: 0 to 2 are 1D, 2D
// and 3D, 3 is the block without folder. With cloneLibraryType 1, a library source selects the 2D
// record and a scene source selects 3.
void SelectLibrary(CloneObj& c)
{
    BShapeLibrary* lib = c.LibraryP();
    const OPTIONS* o = options.Obj();
    if (lib && o) lib->ChangeLibIndex_LOCK(FromLibrary(c) ? o->cloneLibraryType : 3, true);
}
}  // namespace

// Many results point straight into option storage; the pivot, shape and folder values are copied
// to the two file-level variables instead. A null with handled true means the control is known but
// has nothing to show now.
void* Get(CloneObj& c, std::uint32_t id, bool& handled)
{
    handled = true;
    OPTIONS* o = options.Obj();
    switch (id) {
        case kSource:
            return IntOf(SrcTag(c, CloneSrcOpt::kType));
        case kSourceViewport:
            return FromLibrary(c) ? nullptr : IntOf(SrcTag(c, CloneSrcOpt::kAxis));
        case kPivotX:
        case kPivotY:
        case kPivotZ: {
            // Relies on the three pivot ids being consecutive: kPivotZ - kPivotX is 2, the z axis.
            const int axis = int(id - kPivotX);
            // An axis the clone reports as bound shows no pivot value, even though the cell still
            // holds one.
            const bool bound = axis == 0 ? c.IsBoundX() : axis == 1 ? c.IsBoundY() : c.IsBoundZ();
            const Vec3<double>* p = Vec3Of(SrcTag(c, CloneSrcOpt::kPivot));
            if (bound || !p) return nullptr;
            g_pivotOut = axis == 0 ? p->x : axis == 1 ? p->y : p->z;
            return &g_pivotOut;
        }
        case kScale:
            return DblOf(SrcTag(c, CloneSrcOpt::kScale));
        case kLibType:
            return o && FromLibrary(c) ? &o->cloneLibraryType : nullptr;
        case kInstances:
            return c.IsLib3D() ? IntOf(SrcTag(c, CloneSrcOpt::kInstance)) : nullptr;
        case kThumbnail:
            return nullptr;
        case kShape:
        case kLibrary: {
            const st_LIB_OPTIONS* view = View(c);
            if (!view) return nullptr;
            // Shape and folder share this one variable, so a caller has to use the first result
            // before asking for the other.
            g_viewOut = id == kShape ? view->file : view->folder;
            return &g_viewOut;
        }
        case kPreviewRows: {
            st_LIB_OPTIONS* view = View(c);
            return view && view->kind != -1 ? &view->rows : nullptr;
        }
        case kRandom:
            return IntOf(RandTag(c, CloneRandOpt::kEnabled));
        case kRandPos:
        case kRandRot:
        case kRandScale: {
            // Position, rotation and scale stay blank while random is off; their stored values are
            // not changed.
            if (!TagInt(RandTag(c, CloneRandOpt::kEnabled))) return nullptr;
            if (id == kRandPos) {
                Vec3<double>* p = Vec3Of(RandTag(c, CloneRandOpt::kPos));
                // The address of x stands for the whole vector; Set takes the same control back as
                // three doubles, dv[0] to dv[2].
                return p ? &p->x : nullptr;
            }
            return DblOf(RandTag(c, id == kRandRot ? CloneRandOpt::kRot : CloneRandOpt::kScale));
        }
        case kCollision:
            return c.IsInst() ? IntOf(CollTag(c, CloneCollOpt::kType)) : nullptr;
        case kRatio:
            return c.IsColl() ? DblOf(CollTag(c, CloneCollOpt::kRatio)) : nullptr;
        case kSelf:
        case kScene:
            return c.IsColl() ? IntOf(CollTag(c, id == kSelf ? CloneCollOpt::kSelf : CloneCollOpt::kScene)) : nullptr;
        default:
            handled = false;
            return nullptr;
    }
}

// The control's id decides whether value holds an int, a double or three doubles. The two casts
// only view the same address, so a case must dereference the one that fits its control.
int Set(CloneObj& c, std::uint32_t id, void* value, LwXPanelFuncs* funcs, LwXPanel* panel)
{
    if (!value) return 0;
    int* iv = static_cast<int*>(value);
    double* dv = static_cast<double*>(value);
    OPTIONS* o = options.Obj();
    BShapeLibrary* lib = c.LibraryP();
    switch (id) {
        case kSource:
            if (!StoreChoice(SrcTag(c, CloneSrcOpt::kType), *iv, 2)) return 0;
            // Runs after the new type is stored, because SelectLibrary reads the source tag again
            // to choose the record.
            SelectLibrary(c);
            return 1;
        case kSourceViewport:
            return StoreChoice(SrcTag(c, CloneSrcOpt::kAxis), *iv, 6) ? 1 : 0;
        case kPivotX:
        case kPivotY:
        case kPivotZ: {
            Tag* t = SrcTag(c, CloneSrcOpt::kPivot);
            Vec3<double>* p = Vec3Of(t);
            if (!p || !LwFrame::Storable(*dv)) return 0;
            t->Dirty();
            (id == kPivotX ? p->x : id == kPivotY ? p->y : p->z) = *dv;
            return 1;
        }
        case kScale:
            return StoreDblDirt(SrcTag(c, CloneSrcOpt::kScale), *dv) ? 1 : 0;
        case kLibType: {
            int folded = 0;
            // The count of 3 covers 1D, 2D and 3D; the record without folder at index 3 is not a
            // choice of this control.
            if (!o || !LwFrame::FoldChoice(*iv, 3, folded)) return 0;
            o->cloneLibraryType = folded;
            if (lib) lib->ChangeLibIndex_LOCK(folded, true);
            if (panel && funcs && funcs->viewRefresh) funcs->viewRefresh(panel);
            return 1;
        }
        case kInstances:
            // Any nonzero input is stored as 1, so 5 switches instances on just as 1 does.
            return StoreDirt(SrcTag(c, CloneSrcOpt::kInstance), *iv != 0 ? 1 : 0) ? 1 : 0;
        case kThumbnail:
            return 1;
        case kShape: {
            if (!lib) return 0;
            st_LIB_OPTIONS* view = lib->m_current;
            // The record takes only an index inside the current folder: with 4 presets, 3 is kept
            // and 4 leaves view->file unchanged.
            if (view && *iv >= 0 && *iv < lib->PresetCount()) view->file = *iv;
            return StoreDirt(lib->TagValueAt(BShapeLibrary::kFileIndex), *iv) ? 1 : 0;
        }
        case kLibrary:
            if (!lib) return 0;
            lib->ChangeDirIndex_LOCK(*iv);
            return StoreDirt(lib->TagValueAt(BShapeLibrary::kDirIndex), *iv) ? 1 : 0;
        case kPreviewRows: {
            st_LIB_OPTIONS* view = lib ? lib->m_current : nullptr;
            if (!view) return 0;
            view->rows = LwFrame::PreviewRows(*iv);
            return 1;
        }
        case kRandom:
            return StoreDirt(RandTag(c, CloneRandOpt::kEnabled), *iv != 0 ? 1 : 0) ? 1 : 0;
        case kRandPos: {
            Tag* t = RandTag(c, CloneRandOpt::kPos);
            Vec3<double>* p = Vec3Of(t);
            // All three components are checked before the cell is marked or written, so one
            // refused number leaves the old position whole.
            if (!p || !LwFrame::Storable3(dv)) return 0;
            t->Dirty();
            *p = Vec3<double>(dv[0], dv[1], dv[2]);
            return 1;
        }
        case kRandRot:
            return StoreDblDirt(RandTag(c, CloneRandOpt::kRot), *dv) ? 1 : 0;
        case kRandScale:
            return StoreDblDirt(RandTag(c, CloneRandOpt::kScale), *dv) ? 1 : 0;
        case kCollision:
            return StoreChoice(CollTag(c, CloneCollOpt::kType), *iv, 4) ? 1 : 0;
        case kRatio:
            return StoreDblDirt(CollTag(c, CloneCollOpt::kRatio), *dv) ? 1 : 0;
        case kSelf:
            return StoreChoice(CollTag(c, CloneCollOpt::kSelf), *iv, 2) ? 1 : 0;
        case kScene:
            return StoreChoice(CollTag(c, CloneCollOpt::kScene), *iv, 2) ? 1 : 0;
        default:
            // Distinct from the 0 of a refused value, so a form can go on to handle ids of its
            // own.
            return -1;
    }
}

// Copies are not built here. test and dirty are the caller's own variables, taken by reference,
// and only flag that an update and a redraw are due.
int Accepted(CloneObj& clone, int& test, int& dirty)
{
    SaveOptions(options, g_opt);
    clone.Refresh();
    test = kLwTestUpdate;
    dirty = 1;
    return 2;
}

// The arrays are static because the hint list carries their addresses beyond this call. Each ends
// in a null, and the position of a text is the number stored for that choice: "Front" is 2. They
// are filled once, so the texts stay as they were made at the first call.
void AppendList(std::vector<LwXPanelHint>& h, std::uint32_t id)
{
    static const char* sources[] = {LWMakeString("Scene"), LWMakeString("Lib"), nullptr};
    static const char* views[] = {LWMakeString("Right"),
                                  LWMakeString("Top"),
                                  LWMakeString("Front"),
                                  LWMakeString("Left"),
                                  LWMakeString("Bottom"),
                                  LWMakeString("Back"),
                                  nullptr};
    static const char* libTypes[] = {LWMakeString("1D"), LWMakeString("2D"), LWMakeString("3D"), nullptr};
    static const char* collisions[] = {LWMakeString("Off"), LWMakeString("Bubb"), LWMakeString("Box"),
                                       LWMakeString("Cyl"), nullptr};
    static const char* dels[] = {LWMakeString("None"), LWMakeString("Del"), nullptr};
    const char** texts = id == kSource                 ? sources
                         : id == kSourceViewport       ? views
                         : id == kLibType              ? libTypes
                         : id == kCollision            ? collisions
                         : id == kSelf || id == kScene ? dels
                                                       : nullptr;
    if (texts) h.insert(h.end(), {kLwXpStringList, id, LwFrame::HintWord(texts), 0});
}

// One flat run of words that is read by position: a word added, dropped or moved shifts the
// meaning of those after it.
void AppendLibraryHints(std::vector<LwXPanelHint>& h)
{
    h.insert(h.end(), {kLwXpDrawFunc, kThumbnail, LwFrame::HintWord(&DrawFunc_libthumb_F), kLwXpZoomFunc, kThumbnail,
                       LwFrame::HintWord(&ZoomFunc_libthumb_F), 0, kLwXpDrawnStyle, kThumbnail, 0,
                       // The host reads the word as a sign-extended int.
                       0xFFFFFFFF80000008ull, kLwXpPopFuncs, kShape, LwFrame::HintWord(&PopCnt_preset_F),
                       LwFrame::HintWord(&PopFnc_preset_F), kLwXpPopFuncs, kLibrary, LwFrame::HintWord(&PopCnt_dir_F),
                       LwFrame::HintWord(&PopFnc_dir_F)});
}

void AppendHints(std::vector<LwXPanelHint>& h, bool self)
{
    AppendList(h, kSource);
    AppendList(h, kSourceViewport);
    AppendList(h, kLibType);
    AppendLibraryHints(h);
    AppendList(h, kCollision);
    if (self) AppendList(h, kSelf);
    AppendList(h, kScene);
}

// glv is one slot shared by the module, so it has to be set again when another clone's form takes
// over. Clearing lib2 and presetLib drops what an earlier form may have left, and CloneHost::Done
// releases the slot before the clone is deleted.
void UseLibrary(CloneObj& clone, LwXPanelFuncs* funcs)
{
    glv.xpanf = funcs;
    glv.lib = CloneHost::FormLibrary(&clone);
    glv.lib2 = nullptr;
    glv.presetLib = nullptr;
}

}  // namespace clone_form
