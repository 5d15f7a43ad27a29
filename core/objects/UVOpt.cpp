// UVOpt: the declared tags of an object family's UV options.
#include "core/objects/UVOpt.h"

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/EnumCells.h"

const s_TagDecl UVOpt::kTags[] = {
    ValueTag<IntCell, 0>("Active"),
    ValueTag<IntCell, 0>("RealWorld"),
    ValueTag<ec_UVStretchMode, 0>("StretchMode"),
    ValueTag<DistCell, DblArg(1.0)>("SizeU"),
    ValueTag<DistCell, DblArg(1.0)>("SizeV"),
    ValueTag<DblCell, DblArg(1.0)>("Ratio"),
};
