// Opt: the options tree's items and defaults, its actions and in-place resets, and FreeOptions.
#include "core/options/Opt.h"

#include "core/cell/requests/MessageCell.h"
#include "core/cell/stream/CellStream.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/foundation/Log.h"
#include "core/foundation/MemBlock.h"
#include "core/foundation/Path.h"
#include "core/foundation/SysIO.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/options/Options.h"
#include "core/options/OptionsRecord.h"

#include <new>

// Builds the options tree from one ordered table of items and changes it in place on request.
// Processing sends four action keys to the matching methods and passes other keys on to the base
// cell. The constructor, the folder dialog and the default reset all end in SetPresetPath, which
// shares one lookup with PresetPath. A reset makes a fresh tree, exports it to memory and imports
// it over the existing one. The process shares g_opt and one toolbar hook, and FreeOptions empties
// g_opt together with the legacy record's holder.
constinit SObject<Opt> g_opt;

namespace {

// Constant initialization puts the null in place before other start-up code runs, so a hook set
// early is not overwritten. While it is null, OpenToolbar does nothing.
constinit Opt::ToolbarHook s_toolbar_hook = nullptr;

// Library types of the element and shingle-roof references.
constexpr int kLibElements = 8;
// Both library types are used twice, by the makers in kTags and by DefaultTags, so a new tree and
// a reset tree get the same values.
constexpr int kLibShingleRoofPresets = 10;
// Auto-parent modes: 0 manual, 2 picked.
constexpr int kManual = 0;
constexpr int kPicked = 2;

// The enumeration at the first item of an option cell (the mode of an auto-parent choice, the
// type of a library reference), or null.
EnumICell* FirstEnum(Cell* cell)
{
    // A null cell, a cell that is not hierarchical and a first item of another type all end in
    // null here, so callers may pass the result of a failed creation directly.
    HCell* h = dynamic_cast<HCell*>(cell);
    const Tag* tag = h ? h->TagValueAt(0) : nullptr;
    return tag ? dynamic_cast<EnumICell*>(tag->Value()) : nullptr;
}

// The mode is a template argument because the tag table stores plain function pointers, which take
// no arguments. Each mode therefore has its own maker function.
template <int Mode>
Cell* MakeAutoParent()
{
    AutoParentOpt* c = new (std::nothrow) AutoParentOpt();
    if (EnumICell* e = FirstEnum(c)) e->IntM() = Mode;
    return c;
}

// A library reference of a higher layer with its type set before its tag is made.
template <int Type>
Cell* MakeLibOpt()
{
    // The result is null when the class is not registered. FirstEnum accepts that, and the item
    // then holds no cell.
    Cell* c = Cell::CreateByKey(Crc64OfName("LibOpt"));
    if (EnumICell* e = FirstEnum(c)) e->IntM() = Type;
    return c;
}

// The mode or type is set inside the maker function and does not appear in the table entry, which
// is why DefaultTags has to write it again from its own list.
constexpr s_TagDecl AutoParentTag(const char* name, Cell* (*make)()) { return s_TagDecl{name, make, nullptr, false}; }

}  // namespace

// The order must match the enumeration in Opt.h, since items are fetched by position: "FreezeErr"
// is the twelfth entry and kFreezeErr is kBaseTags + 11. A new item needs an entry here, an
// enumerator at the same place and a higher count in KALDO_DECLARE_TAGS.
const s_TagDecl Opt::kTags[] = {
    ValueTag<GlobalOpt>("Global"),
    ValueTag<SnapOpt>("SnapData"),
    AutoParentTag("BoolAutoParent", &MakeAutoParent<kManual>),
    AutoParentTag("PickAutoParent", &MakeAutoParent<kPicked>),
    AutoParentTag("WinDoorAutoParent", &MakeAutoParent<kPicked>),
    ValueTag<IntCell, 1>("AutoLock"),
    ValueTag<IntCell, 0>("Fix"),
    RegisteredTag<Crc64OfName("RectToolSize")>("RectSize"),
    RegisteredTag<Crc64OfName("ArcToolSize")>("ArcSize"),
    ValueTag<CircToolSize>("CircSize"),
    ValueTag<ec_PolysType, 0>("PolygonsNurbs"),
    ValueTag<DistCell, DblArg(0.05)>("FreezeErr"),
    ValueTag<IntCell, 12>("SketchColor"),
    ValueTag<DocObjData>("Doctor"),
    ValueTag<PrimOpt>("Prim"),
    RegisteredTag<Crc64OfName("BoolObjOpt")>("BoolOpt"),
    RegisteredTag<Crc64OfName("UVOpt")>("PrimUV"),
    ValueTag<LineObjOpt>("Line"),
    ValueTag<RectObjOpt>("Rect"),
    ValueTag<ArcObjOpt>("Arc"),
    ValueTag<CircObjOpt>("Circ"),
    ValueTag<PolObjOpt>("Pol"),
    ValueTag<BoxObjOpt>("Box"),
    ValueTag<ArcsecObjOpt>("Arcsec"),
    ValueTag<CylObjOpt>("Cyl"),
    ValueTag<SphObjOpt>("Sph"),
    RegisteredTag<Crc64OfName("PipeObjOpt")>("Pipe"),
    RegisteredTag<Crc64OfName("NetPnt")>("PipePnt"),
    ValueTag<CutUtilOpt>("Cut"),
    ValueTag<UVUtilOpt>("UtilUV"),
    ValueTag<RectUVOpt>("RectUV"),
    ValueTag<QuadUVOpt>("QuadUV"),
    RegisteredTag<Crc64OfName("RandUVOpt")>("RandUV"),
    ValueTag<ec_UtilMode, 0>("UtilMode"),
    ValueTag<ec_ScaleType, 0>("ScaleType"),
    ValueTag<IntCell, 1>("MirrorClone"),
    ValueTag<ec_SegFull, 0>("ModifySegFull"),
    ValueTag<IntCell, 2>("ArrayCloneCountX"),
    ValueTag<IntCell, 2>("ArrayCloneCountY"),
    ValueTag<IntCell, 0>("ArrayCloneCountZ"),
    ValueTag<IntCell, 0>("ArrayCloneShowDist"),
    ValueTag<IntCell, 0>("CloneBoolean"),
    RegisteredTag<Crc64OfName("CloneSrcOpt")>("CloneSrc"),
    RegisteredTag<Crc64OfName("LibOpt")>("CloneLibOpt"),
    RegisteredTag<Crc64OfName("CloneRailOpt")>("CloneRail"),
    RegisteredTag<Crc64OfName("CloneRandOpt")>("CloneRand"),
    RegisteredTag<Crc64OfName("CloneCollOpt")>("CloneColl"),
    ValueTag<IntCell, 2>("VectorCloneCount"),
    ValueTag<PointCloneOpt>("PointClone"),
    ValueTag<LineCloneOpt>("LineClone"),
    RegisteredTag<Crc64OfName("ArrayCloneOpt")>("ArrayClone"),
    RegisteredTag<Crc64OfName("RadialCloneOpt")>("RadialClone"),
    RegisteredTag<Crc64OfName("SurfaceCloneOpt")>("SurfaceClone"),
    RegisteredTag<Crc64OfName("RoundObjOpt")>("Round"),
    ValueTag<ProfileObjOpt>("Profile"),
    ValueTag<ExtrudeOpt>("Extrude"),
    ValueTag<InfoOpt>("Info"),
    ValueTag<WallObjOpt>("Wall"),
    RegisteredTag<Crc64OfName("UVOpt")>("WallUV"),
    ValueTag<FloorObjOpt>("Floor"),
    RegisteredTag<Crc64OfName("UVOpt")>("FloorUV"),
    ValueTag<RoofOpt>("Roof"),
    RegisteredTag<Crc64OfName("UVOpt")>("RoofUV"),
    ValueTag<ec_LRC, 2>("RoofLineSide"),
    ValueTag<DistCell, DblArg(1.0)>("RoofLineWidth"),
    ValueTag<ec_TCirMode, 0>("RoofCircMode"),
    ValueTag<ec_RoofTipEdge, 0>("RoofCircTipEdge"),
    ValueTag<IntCell, 8>("RoofCircSides"),
    AutoParentTag("ShinglesLibOpt", &MakeLibOpt<kLibShingleRoofPresets>),
    ValueTag<ec_PolInst, 0>("ElemPolInst"),
    RegisteredTag<Crc64OfName("WinDoorObjOpt")>("WinDoor"),
    ValueTag<ec_TRectMode, 1>("FurnitureMode"),
    RegisteredTag<Crc64OfName("FenceObjOpt")>("Fence"),
    AutoParentTag("ElementLOpt", &MakeLibOpt<kLibElements>),
    RegisteredTag<Crc64OfName("AddLibView")>("AddLib"),
    RegisteredTag<Crc64OfName("StepsOpt")>("Steps"),
    ValueTag<StairsOpt>("Stairs"),
};

Opt::Opt()
{
    Path<char> presets;
    // Without a default folder the path stays empty. The fresh tree in ResetInPlace also runs
    // this, so a reset brings in the default folder and SetDefaultOpt has to put the user's own
    // back.
    if (SysIO::DefaultPathToUsersOstrafenPresetssDir(presets)) SetPresetPath(presets.Text());
}

void Opt::DefaultTags()
{
    OptionCell::DefaultTags();
    // The nested cells' own defaults ran first; the item-level values follow.
    struct ItemValue {
        int item;
        int value;
    };
    static constexpr ItemValue kItemValues[] = {
        {kElementLOpt, kLibElements},  {kShinglesLibOpt, kLibShingleRoofPresets},
        {kWinDoorAutoParent, kPicked}, {kPickAutoParent, kPicked},
        {kBoolAutoParent, kManual},
    };
    for (const ItemValue& v : kItemValues) {
        Tag* tag = TagValueAt(v.item);
        EnumICell* e = tag ? FirstEnum(tag->Value()) : nullptr;
        // An item without a cell is skipped and the loop goes on, so an unregistered LibOpt does
        // not keep the three auto-parent modes from being set.
        if (!e) continue;
        e->IntM() = v.value;
        tag->Dirty();
    }
}

// The four actions handled here return an empty result, and the bool of SetLibPath is dropped, so
// the sender cannot tell a cancelled dialog from an accepted folder. A key added here must be
// added to IsProcess too.
SSlave<Cell> Opt::Processing(const Cell& action)
{
    const unsigned long long key = action.ShortKey();
    if (key == Opt_SetLibPath::kShortKey) SetLibPath();
    else if (key == Opt_SetDefaultOpt::kShortKey) SetDefaultOpt();
    else if (key == Opt_OpenToolbar::kShortKey) OpenToolbar();
    else if (key == Opt_OpenLibPan::kShortKey) OpenLibPan();
    else return OptionCell::Processing(action);
    return SSlave<Cell>();
}

bool Opt::IsProcess(unsigned long long key) const
{
    return key == Opt_SetLibPath::kShortKey || key == Opt_SetDefaultOpt::kShortKey ||
           key == Opt_OpenToolbar::kShortKey || key == Opt_OpenLibPan::kShortKey || OptionCell::IsProcess(key);
}

bool Opt::SetLibPath()
{
    SysIO* io = sys.ObjDefer();
    if (!io) return false;
    Path<char> folder;
    if (!io->SelectFolderDialog(folder, LWMakeString("Shape Library Directory"))) return false;
    // The record goes first because it can refuse the folder. The tree is changed only after the
    // record has accepted, so an early return leaves both as they were.
    if (!options_record::SetLibraryFolder(folder.Text())) {
        LogPrintf<true>(nullptr, "Shape library folder refused: longer than %d characters!",
                        OPTIONS::kLibraryFolderBytes - 1);
        return false;
    }
    SetPresetPath(folder.Text());
    io->MessageInfo(LWMakeString("Shape Library Directory updated!\nRestart the tool to take effect!"), nullptr);
    return true;
}

bool Opt::ResetInPlace()
{
    Opt* fresh = new (std::nothrow) Opt();
    if (!fresh) return false;
    MemBlock block;
    MemBlockWriter writer(block);
    const bool exported = fresh->Export(writer, false);
    // The memory block now holds all that the import needs, so the fresh tree is freed before the
    // result is tested and neither path leaks it.
    delete fresh;
    if (!exported) return false;
    MemBlockReader reader(block);
    Import(reader, 0.0, nullptr);
    return true;
}

void Opt::SetDefaultOpt()
{
    // This has to be a copy: PresetPath gives a pointer to the text inside the tree, and the
    // import replaces that text.
    const DynamicString<char> kept(PresetPath());
    if (!ResetInPlace()) return;
    SetPresetPath(kept.Text());
    Dirty();
    if (SysIO* io = sys.ObjDefer()) io->MessageInfo(LWMakeString("Default options loaded!"), nullptr);
}

void Opt::FreezeErrFix(double length)
{
    Tag* tag = TagValueAt(kFreezeErr);
    DblCell* err = tag ? dynamic_cast<DblCell*>(tag->Value()) : nullptr;
    // With the default of 0.05, a length of 1.0 gives 0.05 < 0.1 and raises the value to 0.1,
    // while a length of 0.4 gives 0.04 and changes nothing. The negated comparison also leaves the
    // value alone when either number is NaN.
    if (!err || !(err->Value() < length * 0.1)) return;
    tag->Dirty();
    err->ValueM() = length * 0.1;
}

void Opt::OpenToolbar()
{
    if (s_toolbar_hook) s_toolbar_hook();
}

// A caller can keep the returned hook and set it again later. Passing null turns OpenToolbar off.
Opt::ToolbarHook Opt::SetOpenToolbarHook(ToolbarHook hook)
{
    const ToolbarHook previous = s_toolbar_hook;
    s_toolbar_hook = hook;
    return previous;
}

Tag* Opt::OptionTag(const char* group, const char* name) const
{
    // Both steps search by the names in the tag tables: "Wall" with "Width" gives the width item
    // of WallObjOpt, whose default is 0.2.
    const Tag* holder = TagValueAt(FindTag(group));
    HCell* option = holder ? dynamic_cast<HCell*>(holder->Value()) : nullptr;
    return option ? option->TagValueAt(option->FindTag(name)) : nullptr;
}

// Null can mean a missing item or an item that holds no cell. The cell comes back writable
// although the method is const.
Cell* Opt::Item(int position) const
{
    const Tag* tag = TagValueAt(position);
    return tag ? tag->Value() : nullptr;
}

namespace {
// Finds the path's cell for reading and for writing. The writer also asks for the tag, to mark it
// dirty. A cell is returned only when its tag was found, so SetPresetPath needs to test the cell
// alone.
StringCell* PresetPathCell(const Opt& opt, Tag** tag)
{
    const HCell* global = dynamic_cast<const HCell*>(opt.Item(Opt::kGlobal));
    Tag* t = global ? global->TagValueAt(GlobalOpt::kPresetPath) : nullptr;
    if (tag) *tag = t;
    return t ? dynamic_cast<StringCell*>(t->Value()) : nullptr;
}
}  // namespace

const char* Opt::PresetPath() const
{
    const StringCell* s = PresetPathCell(*this, nullptr);
    return s ? s->Text() : "";
}

void Opt::SetPresetPath(const char* text)
{
    Tag* tag = nullptr;
    StringCell* s = PresetPathCell(*this, &tag);
    if (!s) return;
    tag->Dirty();
    s->ValueM().SetString(text ? text : "");
}

void FreeOptions()
{
    g_opt.ResetObj();
    options.ResetObj();
}
