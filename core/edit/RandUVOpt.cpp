// RandUVOpt: the four ranges. DefaultTags walks them from the last ("Scale") to the first.
#include "core/edit/RandUVOpt.h"

#include "core/cell/values/ValueCells.h"

const s_TagDecl RandUVOpt::kTags[] = {
    ValueTag<DblCell, DblArg(0.0)>("PosU"),
    ValueTag<DblCell, DblArg(0.0)>("PosV"),
    ValueTag<DblCell, DblArg(0.0)>("Rotate"),
    ValueTag<DblCell, DblArg(0.0)>("Scale"),
};
