#include "core/options/GlobalOpt.h"

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/UnitsData.h"

const s_TagDecl GlobalOpt::kTags[] = {
    ValueTag<StringCell>("PresetPath"),
    ValueTag<UnitsData>("Units"),
    ValueTag<ec_StartupToolbar, 1>("StartupToolbar"),
    ValueTag<IntCell, 1>("ButtonsEnabled"),
    ValueTag<IntCell, 40>("ButtonSizePix"),
    ValueTag<IntCell, 2>("ButtonGapPix"),
    ValueTag<Vec2ICell, 0, 0>("ButtonCornOffset"),
};

const s_TagDecl AutoParentOpt::kTags[] = {
    ValueTag<ec_Suggest, 0>("Mode"),
};
