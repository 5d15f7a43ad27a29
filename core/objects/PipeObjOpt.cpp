// The declared tags of the pipe, window and door, clone source and surface clone option cells.
#include "core/objects/PipeObjOpt.h"

#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/objects/LibOpt.h"

// Holds the tag tables of the option cells; a row gives a cell type, usually a default, and a
// name. A row's place in its table is its position counted from kBaseTags, so rows must keep the
// order of the enum in the header, and their number must equal the count in KALDO_DECLARE_TAGS.
// Readers find tags by that position, so swapping two rows of one type changes their meaning
// without an error. The fence's two views need more than a default value, so template functions
// create them by key and preset their library type.
const s_TagDecl PipeObjOpt::kTags[] = {
    ValueTag<ec_PipePrim, 0>("Mode"),         ValueTag<IntCell, 4>("RailDiv"),
    ValueTag<ec_PipeShape, 0>("ShapeType"),   ValueTag<IntCell, 4>("Sides"),
    ValueTag<DistCell, DblArg(0.1)>("Width"), ValueTag<ec_PipeOffset, 0>("OfsMode"),
    ValueTag<DblCell, DblArg(0.5)>("Offset"), ValueTag<IntCell, 0>("ShowId"),
    ValueTag<IntCell, 0>("ShowDist"),         ValueTag<IntCell, 0>("ShowAng"),
    ValueTag<IntCell, 0>("ShowWght"),         ValueTag<IntCell, 0>("ShowRad"),
};

namespace {
// Hashed from the class names at compile time, so the views can be created here without including
// a header of theirs.
constexpr unsigned long long kWinDoorView = Crc64OfName("WinDoorView");
constexpr unsigned long long kLibTypeView = Crc64OfName("LibTypeView");

// The view's type and sub-types: its option's library type, and -1 for both sub-types.
template <int Type>
void SetViewType(Cell& cell)
{
    // A cell that is no HCell is left as it is; below, a missing tag or one without an int is
    // skipped in the same way.
    HCell* view = dynamic_cast<HCell*>(&cell);
    if (!view) return;
    for (int position : {FenceObjOpt::kViewSubType, FenceObjOpt::kViewSubType2})
        if (Tag* tag = view->TagValueAt(position))
            if (int* v = tag->IntM()) *v = -1;
    // The library type sits one level deeper than the sub-types: in the option cell held by the
    // view's tag at kViewLOpt.
    Tag* opt = view->TagValueAt(FenceObjOpt::kViewLOpt);
    HCell* lopt = opt ? dynamic_cast<HCell*>(opt->Value()) : nullptr;
    if (Tag* type = lopt ? lopt->TagValueAt(LibOpt::kLType) : nullptr)
        if (int* v = type->IntM()) *v = Type;
}

// Creation by key can give null, which is passed on to the caller instead of being preset.
template <int Type>
Cell* MakeTypeView()
{
    Cell* view = Cell::CreateByKey(kLibTypeView);
    if (view) SetViewType<Type>(*view);
    return view;
}

// The type is a template argument because the row stores plain function pointers, which can't
// carry a value. SetViewType serves twice: inside MakeTypeView for a new view and as the row's own
// setter for an existing one.
template <int Type>
constexpr s_TagDecl TypeViewTag(const char* name)
{
    return s_TagDecl{name, &MakeTypeView<Type>, &SetViewType<Type>, false};
}
}  // namespace

// Layers repeat in blocks of four rows, which EnabledOf, ViewOf, OffsetOf and RotOf count on:
// ViewOf(2) is kView0 + 8, the row "View2". Just layer 0 starts enabled.
const s_TagDecl WinDoorObjOpt::kTags[] = {
    ValueTag<ec_TRectMode, 1>("Mode"),          ValueTag<ec_HV, 0>("OrientHV"),
    ValueTag<ec_DrillMode, 1>("DrillMode"),     ValueTag<DistCell, DblArg(0.0)>("DrillDepth"),
    ValueTag<BoolCell, true>("Enabled0"),       RegisteredTag<kWinDoorView>("View0"),
    ValueTag<DistCell, DblArg(0.0)>("Offset0"), ValueTag<IntCell, 0>("Rot0"),
    ValueTag<BoolCell, false>("Enabled1"),      RegisteredTag<kWinDoorView>("View1"),
    ValueTag<DistCell, DblArg(0.0)>("Offset1"), ValueTag<IntCell, 0>("Rot1"),
    ValueTag<BoolCell, false>("Enabled2"),      RegisteredTag<kWinDoorView>("View2"),
    ValueTag<DistCell, DblArg(0.0)>("Offset2"), ValueTag<IntCell, 0>("Rot2"),
};

// The two view rows differ in their preset type alone: 5 for the fence panels, 6 for the columns.
const s_TagDecl FenceObjOpt::kTags[] = {
    ValueTag<IntCell, 0>("FenceStep"),
    ValueTag<DistCell, DblArg(0.0)>("FenceStepDist"),
    ValueTag<DistCell, DblArg(0.0)>("FenceStepOffset"),
    ValueTag<BoolCell, true>("EnabledFen"),
    ValueTag<DistCell, DblArg(1.0)>("HeightFen"),
    TypeViewTag<FenceObjOpt::kFenceType>("FenView"),
    ValueTag<BoolCell, true>("EnabledCol"),
    ValueTag<DistCell, DblArg(1.2)>("HeightCol"),
    TypeViewTag<FenceObjOpt::kColumnType>("ColView"),
};

// "Instance" is declared without a default argument, unlike its neighbours; giving it one would
// end its keeping of the value through DefaultTags.
const s_TagDecl CloneSrcOpt::kTags[] = {
    ValueTag<ec_SceneLib, 0>("Type"),
    ValueTag<IntCell, 0>("Axis"),
    ValueTag<Vec3DCell, DblArg(0.5), DblArg(0.5), DblArg(0.0)>("Pivot"),
    ValueTag<DblCell, DblArg(1.0)>("Scale"),
    ValueTag<IntCell>("Instance"),
    ValueTag<IntCell, 16>("NurbsDiv"),
};

const s_TagDecl CloneRailOpt::kTags[] = {
    ValueTag<ec_CloneSpacing, 0>("Spacing"), ValueTag<ec_ClonePriority, 0>("Priority"),
    ValueTag<IntCell, 1>("Scaling"),         ValueTag<IntCell, 3>("Count"),
    ValueTag<DistCell, DblArg(0.0)>("Gap"),  ValueTag<ec_CloneAlign, 1>("Align"),
};

// "Pos" has no default argument for the same reason as "Instance" above.
const s_TagDecl CloneRandOpt::kTags[] = {
    ValueTag<IntCell, 0>("Enabled"),
    ValueTag<Vec3DCell>("Pos"),
    ValueTag<DblCell, DblArg(0.0)>("Rot"),
    ValueTag<DblCell, DblArg(0.0)>("Scale"),
};

const s_TagDecl CloneCollOpt::kTags[] = {
    ValueTag<ec_CollType, 0>("Type"),   ValueTag<DblCell, DblArg(1.0)>("Ratio"), ValueTag<ec_CloneColl, 0>("Self"),
    ValueTag<ec_CloneColl, 0>("Scene"), ValueTag<IntCell, 1>("Boolean"),
};

const s_TagDecl RadialCloneOpt::kTags[] = {
    ValueTag<IntCell, 3>("Count"),
    ValueTag<ec_2D3D, 0>("DepthType"),
    ValueTag<DistCell, DblArg(0.0)>("Depth"),
    ValueTag<IntCell, 0>("Spiral"),
    ValueTag<DblCell, DblArg(0.0)>("RadiusEnd"),
    ValueTag<DblCell, DblArg(1.0)>("ScaleEnd"),
    ValueTag<IntCell, 0>("ShowRad"),
    ValueTag<IntCell, 0>("ShowAng"),
};

const s_TagDecl SurfaceCloneOpt::kTags[] = {
    ValueTag<ec_CloneSurCount, 0>("CountMode"),
    ValueTag<IntCell, 16>("Count"),
    ValueTag<IntCell, 0>("RandRot"),
    ValueTag<DblCell, DblArg(0.0)>("RandScale"),
};

// The defaults describe a flat grid: 3 by 3 copies in one layer, with zero gaps and no drift.
const s_TagDecl ArrayCloneOpt::kTags[] = {
    ValueTag<ec_CloneSpacing, 0>("Spacing"), ValueTag<ec_ClonePriority, 0>("Priority"),
    ValueTag<IntCell, 1>("Scaling"),         ValueTag<IntCell, 3>("CountX"),
    ValueTag<IntCell, 3>("CountY"),          ValueTag<IntCell, 1>("CountZ"),
    ValueTag<DistCell, DblArg(0.0)>("GapX"), ValueTag<DistCell, DblArg(0.0)>("GapY"),
    ValueTag<DistCell, DblArg(0.0)>("GapZ"), ValueTag<DistCell, DblArg(0.0)>("DriftX"),
    ValueTag<IntCell, 1>("Zipper"),          ValueTag<IntCell, 0>("ShowDim"),
};
