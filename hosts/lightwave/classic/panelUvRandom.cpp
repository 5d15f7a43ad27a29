// The UV random tool's form: its four limits over the options tree's "RandUV".
#include "core/edit/RandUVOpt.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/UvRandom.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
// Maps the four form ids onto the double cells of the options tree's RandUV item by a constant
// offset, so kUvRandPosU + 2 reaches RandUVOpt::kPosU + 2. GetSpray and SetSpray both go through
// this lookup, which means the ids and the cell's tags must keep the same order.
Tag* RandTag(std::uint32_t id)
{
    // The range test has to precede the subtraction below: id is unsigned, and one under
    // kUvRandPosU would wrap to a huge offset.
    if (id < kUvRandPosU || id > kUvRandScale) return nullptr;
    Opt* opt = g_opt.Obj();
    HCell* cell = opt ? dynamic_cast<HCell*>(opt->Item(Opt::kRandUV)) : nullptr;
    return cell ? cell->TagValueAt(RandUVOpt::kPosU + int(id - kUvRandPosU)) : nullptr;
}
}  // namespace

void* GetSpray(void* inst, std::uint32_t id) { return inst ? form_cells::DblOf(RandTag(id)) : nullptr; }

int SetSpray(void* inst, std::uint32_t id, void* value)
{
    st_UvRandData* d = static_cast<st_UvRandData*>(inst);
    if (!d || !value) return 0;
    // Stored as typed: no limit is clamped or wrapped.
    if (!form_cells::StoreDblDirt(RandTag(id), *static_cast<const double*>(value))) return 0;
    // Reached only after a successful store, so a refused value neither saves the options nor
    // marks the record.
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

LwXPanel* PanelUvRand(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kUvRandPosU, "Pos U", "percent", "percent"},
        {kUvRandPosV, "Pos V", "percent", "percent"},
        {kUvRandRotate, "Rotate", "angle", "angle"},
        {kUvRandScale, "Scale", "percent", "percent"},
    };
    static const LwFrame::FormTables<4> tables(kRows);
    const LwXPanelHint hints[] = {0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetSpray, &SetSpray, hints, inst);
}
