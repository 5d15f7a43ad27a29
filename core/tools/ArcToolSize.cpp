// ArcToolSize: the declared tags of the arc tool's size record.
#include "core/tools/ArcToolSize.h"

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"

const s_TagDecl ArcToolSize::kTags[] = {
    ValueTag<DistCell, DblArg(0.0)>("Radius"),
    ValueTag<DblCell, DblArg(0.0)>("Angle"),
    ValueTag<IntCell, 0>("Spiral"),
    ValueTag<DblCell, DblArg(0.0)>("RadiusEnd"),
};
