// RectToolSize: the declared tags of the rectangle tool's size record.
#include "core/tools/RectToolSize.h"

#include "core/cell/values/ValueCells.h"

const s_TagDecl RectToolSize::kTags[] = {
    ValueTag<DistCell, DblArg(1.0)>("X"),
    ValueTag<DistCell, DblArg(1.0)>("Y"),
    ValueTag<DblCell, DblArg(1.0)>("SignX"),
    ValueTag<DblCell, DblArg(1.0)>("SignY"),
};
