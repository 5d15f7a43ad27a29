#include "core/options/OptionCells.h"

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/options/Opt.h"

static_assert(RoofOpt::kBaseShortKey == 0x3c9b5c209794d713ull);

// pi / 4: 45 degrees.
static constexpr double kQuarterPi = 0.7853981633974483;

const s_TagDecl ArcObjOpt::kTags[] = {
    ValueTag<ec_TArcMode, 0>("Mode"), ValueTag<ec_2D3D, 0>("DepthType"), ValueTag<DistCell, DblArg(0.0)>("Depth"),
    ValueTag<IntCell, 0>("ShowDim"),  ValueTag<IntCell, 0>("ShowAng"),
};

const s_TagDecl ArcsecObjOpt::kTags[] = {
    ValueTag<ec_TArcMode, 2>("Mode"),          ValueTag<IntCell, 4>("Sides"),   ValueTag<IntCell, 0>("Invert"),
    ValueTag<DistCell, DblArg(1.0)>("InvRad"), ValueTag<IntCell, 0>("ShowDim"), ValueTag<IntCell, 0>("ShowAng"),
};

const s_TagDecl CircObjOpt::kTags[] = {
    ValueTag<ec_TCirMode, 0>("Mode"),
    ValueTag<IntCell, 0>("ShowRad"),
};

const s_TagDecl CylObjOpt::kTags[] = {
    ValueTag<ec_TCirMode, 0>("Mode"),          ValueTag<ec_CylPrim, 0>("Prim"), ValueTag<IntCell, 4>("Sides"),
    ValueTag<DistCell, DblArg(0.1)>("Offset"), ValueTag<IntCell, 0>("ShowDim"),
};

const s_TagDecl DocObjData::kTags[] = {
    ValueTag<ec_OffIdPos, 0>("ElemPntIPos"),
    ValueTag<ec_OffIdPos, 0>("CursPntIPos"),
    ValueTag<ec_OffIdPos, 0>("SurfPntIPos"),
    ValueTag<IntCell, 0>("ElemPol"),
    ValueTag<IntCell, 0>("Curs"),
    ValueTag<IntCell, 0>("Polys"),
    ValueTag<IntCell, 0>("CurSegI"),
    ValueTag<ec_OffIdNormTan, 0>("SurfEdgI"),
    ValueTag<IntCell, 0>("Knots"),
    ValueTag<ec_OffPntDerAcc, 0>("Iso"),
    ValueTag<IntCell, 1>("DivCount"),
};

const s_TagDecl ExtrudeOpt::kTags[] = {
    ValueTag<IntCell, 1>("Groupping"), ValueTag<IntCell, 1>("Thickness"), ValueTag<IntCell, 1>("AutoSurf"),
    ValueTag<IntCell, 1>("ShowHnd"),   ValueTag<IntCell, 0>("ShowDim"),
};

const s_TagDecl LineObjOpt::kTags[] = {
    ValueTag<IntCell, 0>("Mode"),    ValueTag<IntCell, 3>("Degree"), ValueTag<IntCell, 0>("ShowDist"),
    ValueTag<IntCell, 0>("ShowAng"), ValueTag<IntCell, 0>("ShowWi"), ValueTag<IntCell, 0>("ShowId"),
};

const s_TagDecl PolObjOpt::kTags[] = {
    ValueTag<IntCell, 1>("Join"),    ValueTag<IntCell, 1>("Align"),  ValueTag<IntCell, 0>("ShowDist"),
    ValueTag<IntCell, 0>("ShowAng"), ValueTag<IntCell, 0>("ShowId"),
};

const s_TagDecl ProfileObjOpt::kTags[] = {
    ValueTag<Vec2DCell, DblArg(0.5), DblArg(0.5)>("Pivot"),
};

const s_TagDecl RectObjOpt::kTags[] = {
    ValueTag<ec_TRectMode, 1>("Mode"),
    ValueTag<ec_HV, 0>("OrientHV"),
    ValueTag<IntCell, 0>("Prim"),
    ValueTag<IntCell, 0>("ShowDim"),
};

const s_TagDecl RoofOpt::kTags[] = {
    ValueTag<ec_RoofType, 0>("Type"),
    ValueTag<ec_HV, 0>("OrientHV"),
    ValueTag<IntCell, 1>("Unify"),
    ValueTag<DblCell, DblArg(kQuarterPi)>("SideSlope"),
    ValueTag<IntCell, 0>("CustFrontBack"),
    ValueTag<DblCell, DblArg(kQuarterPi)>("FrontSlope"),
    ValueTag<DblCell, DblArg(kQuarterPi)>("BackSlope"),
    ValueTag<IntCell, 10000>("MaxIter"),
    ValueTag<DistCell, DblArg(0.5)>("Extend"),
    ValueTag<DistCell, DblArg(0.1)>("Thickness"),
    ValueTag<IntCell, 1>("Reduce"),
};

const s_TagDecl SphObjOpt::kTags[] = {
    ValueTag<ec_TCirMode, 0>("Mode"),
    ValueTag<IntCell, 4>("Sides"),
    ValueTag<IntCell, 0>("ShowRad"),
};

void AddOptionCellClasses(CellClassList& list)
{
    KALDO_OPTION_CELL_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
