// The declared tags of the pipe, window and door, clone source and surface clone option cells.
#include "core/objects/PipeObjOpt.h"

#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"

const s_TagDecl PipeObjOpt::kTags[] = {
    ValueTag<ec_PipePrim, 0>("Mode"),         ValueTag<IntCell, 4>("RailDiv"),
    ValueTag<ec_PipeShape, 0>("ShapeType"),   ValueTag<IntCell, 4>("Sides"),
    ValueTag<DistCell, DblArg(0.1)>("Width"), ValueTag<ec_PipeOffset, 0>("OfsMode"),
    ValueTag<DblCell, DblArg(0.5)>("Offset"), ValueTag<IntCell, 0>("ShowId"),
    ValueTag<IntCell, 0>("ShowDist"),         ValueTag<IntCell, 0>("ShowAng"),
    ValueTag<IntCell, 0>("ShowWght"),         ValueTag<IntCell, 0>("ShowRad"),
};

const s_TagDecl WinDoorObjOpt::kTags[] = {
    ValueTag<ec_TRectMode, 1>("Mode"),
    ValueTag<ec_DrillMode, 1>("DrillMode"),
};

const s_TagDecl CloneSrcOpt::kTags[] = {
    ValueTag<ec_SceneLib, 0>("Type"),
};

const s_TagDecl SurfaceCloneOpt::kTags[] = {
    ValueTag<ec_CloneSurCount, 0>("CountMode"),
};
