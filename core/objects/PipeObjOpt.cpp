// The declared tags of the pipe, window and door, clone source and surface clone option cells.
#include "core/objects/PipeObjOpt.h"

#include "core/cell/values/EnumCells.h"

const s_TagDecl PipeObjOpt::kTags[] = {
    ValueTag<ec_PipePrim, 0>("Mode"),
    ValueTag<ec_PipeShape, 0>("ShapeType"),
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
