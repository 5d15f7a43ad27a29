// ShinglesPresetCell: the shingle settings' tags and their transfer to and from a preset.
#include "core/library/ShinglesPresetCell.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/library/ParamPreset.h"

// Moves the shingle settings between a tagged cell and a preset's flags word and value array. One
// position number serves both sides: it finds the tag, and less kOverlayX it is the index into the
// preset's values. Export reads through Flag and Number, while Import writes the cells in place
// and dirties their tags, so both depend on the tag table, the position enum and the preset
// keeping the same order.
static_assert(ShinglesPresetCell::kShortKey == 0xbf89f0a188b04baaull &&
              ShinglesPresetCell::kBaseShortKey == HCell::kShortKey);
// Both transfers index m_values by position, so the enum must span exactly the preset's values: 2
// to 15 past the base gives 14.
static_assert(ShinglesPresetCell::kInnerOffset - ShinglesPresetCell::kOverlayX + 1 == ShinglesPreset::kValueCount);

const s_TagDecl ShinglesPresetCell::kTags[] = {
    ValueTag<BoolCell, false>("Scaling"),
    ValueTag<BoolCell, false>("OverlayYFix"),
    ValueTag<DistCell, DblArg(0.0)>("OverlayX"),
    ValueTag<DblCell, DblArg(0.0)>("DriftX"),
    ValueTag<DistCell, DblArg(0.0)>("OverhangX"),
    ValueTag<DistCell, DblArg(0.0)>("OverlayY"),
    ValueTag<DistCell, DblArg(0.0)>("OverhangY"),
    ValueTag<DistCell, DblArg(0.0)>("OverlayTop"),
    ValueTag<DistCell, DblArg(0.0)>("OverhangTop"),
    ValueTag<DistCell, DblArg(0.0)>("OffsetTop"),
    ValueTag<DistCell, DblArg(0.0)>("OverlaySlope"),
    ValueTag<DistCell, DblArg(0.0)>("OffsetSlope"),
    ValueTag<DistCell, DblArg(0.0)>("OverlayBarge"),
    ValueTag<DistCell, DblArg(0.0)>("OverhangBarge"),
    ValueTag<DistCell, DblArg(0.0)>("OffsetBarge"),
    ValueTag<DistCell, DblArg(0.0)>("InnerOffset"),
};

// The row found is shifted past the base tags to give a position: "DriftX" is row 3, so the result
// is kBaseTags + 3, which is kDriftX.
int ShinglesPresetCell::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    return i >= 0 ? kBaseTags + i : -1;
}

bool ShinglesPresetCell::Flag(int position) const
{
    const Tag* t = TagValueAt(position);
    const BoolCell* b = t ? dynamic_cast<const BoolCell*>(t->Value()) : nullptr;
    return b && b->Value();
}

// A missing tag or a value of another type reads as 0.0, the same as the declared default.
double ShinglesPresetCell::Number(int position) const
{
    const Tag* t = TagValueAt(position);
    const DblCell* d = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return d ? d->Value() : 0.0;
}

void ShinglesPresetCell::Export(ShinglesPreset& preset) const
{
    preset.m_flags =
        (Flag(kOverlayYFix) ? ShinglesPreset::OverlayYFix : 0) | (Flag(kScaling) ? ShinglesPreset::Scaling : 0);
    for (int i = 0; i < ShinglesPreset::kValueCount; ++i) preset.m_values[i] = Number(kOverlayX + i);
}

void ShinglesPresetCell::Import(const ShinglesPreset& preset)
{
    for (int position = kScaling; position <= kInnerOffset; ++position) {
        Tag* t = TagValueAt(position);
        if (!t) continue;
        if (BoolCell* b = dynamic_cast<BoolCell*>(t->Value())) {
            // Only two positions hold switches, so one that is not kScaling must be kOverlayYFix.
            const int bit = position == kScaling ? ShinglesPreset::Scaling : ShinglesPreset::OverlayYFix;
            b->ValueM() = (preset.m_flags & bit) != 0;
        } else if (DblCell* d = dynamic_cast<DblCell*>(t->Value())) {
            // For kOverhangX the index is 2, the third preset value.
            d->ValueM() = preset.m_values[position - kOverlayX];
        }
        t->Dirty();
    }
}
