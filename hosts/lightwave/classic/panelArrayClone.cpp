// The array clone tool's form: its rows, get and set (the tool is not refreshed by a set).
#include "core/edit/ArrayTool.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/classic/ArrayClone.h"
#include "hosts/lightwave/classic/FormCells.h"

namespace {
using namespace form_cells;
using D = st_ArrayCloneData;

// Within the offsets and within the counts, the ids must run on in X, Y, Z order, because SizeTag
// and CountPosition turn the distance from the first id into a position.
enum : std::uint32_t {
    kOffsetX = 0x8013,
    kOffsetY = 0x8014,
    kOffsetZ = 0x8015,
    kMode = 0x8026,
    kCountX = 0x8023,
    kCountY = 0x8024,
    kCountZ = 0x8025,
    kShowDist = 0x8030,
};

// Null when there are no options, so callers pass the result on to helpers that report a missing
// tag.
Tag* OptTag(int position)
{
    Opt* opt = g_opt.Obj();
    return opt ? opt->TagValueAt(position) : nullptr;
}
// The offset rows edit the tool's size tags. For kOffsetZ, 0x8015 less 0x8013 is 2, which gives
// kSizeX + 2. Only the three offset ids may be passed.
Tag* SizeTag(const D& d, std::uint32_t id)
{
    return d.tool ? d.tool->TagValueAt(ArrayTool::kSizeX + int(id - kOffsetX)) : nullptr;
}
// The same step for the counts: kCountY is one above kCountX, so it gives kArrayCloneCountX + 1.
int CountPosition(std::uint32_t id) { return Opt::kArrayCloneCountX + int(id - kCountX); }

// Offsets are read from the tool, while mode, counts and the distance switch are read from the
// shared options. Without a tool no row has a value, even those kept in the options.
void* GetArray(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->tool) return nullptr;
    switch (id) {
        case kOffsetX:
        case kOffsetY:
        case kOffsetZ:
            return DblOf(SizeTag(*d, id));
        case kMode:
            return IntOf(OptTag(Opt::kModifySegFull));
        case kCountX:
        case kCountY:
        case kCountZ:
            return IntOf(OptTag(CountPosition(id)));
        case kShowDist:
            return IntOf(OptTag(Opt::kArrayCloneShowDist));
        default:
            return nullptr;
    }
}

int SetArray(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->tool || !value) return 0;
    // Used by the integer rows only; the offset rows read the same value as a double.
    const int iv = *static_cast<int*>(value);
    int folded = 0;
    bool stored = false;
    switch (id) {
        case kOffsetX:
        case kOffsetY:
        case kOffsetZ:
            stored = StoreDblDirt(SizeTag(*d, id), *static_cast<double*>(value));
            break;
        case kMode:
            // Both parts must succeed: the choice has to fold into the two modes, and the option
            // must exist to take it.
            stored = LwFrame::FoldChoice(iv, 2, folded) && StoreDirt(OptTag(Opt::kModifySegFull), folded);
            break;
        case kCountX:
        case kCountY:
        case kCountZ:
            // Negative counts become 0, so -3 is stored as 0. There is no upper limit here.
            stored = StoreDirt(OptTag(CountPosition(id)), iv < 0 ? 0 : iv);
            break;
        case kShowDist:
            stored = StoreDirt(OptTag(Opt::kArrayCloneShowDist), iv != 0 ? 1 : 0);
            break;
        default:
            break;
    }
    // The single exit for refusals: an unknown id, a missing tag or a refused value all leave
    // stored false.
    if (!stored) return 0;
    return LwFrame::Accepted(nullptr, d->test, d->dirty);
}
}  // namespace

// Needs a tool as well as a record, since get would have no value for any row without one.
LwXPanel* PanelArrayClone(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->tool) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kOffsetX, "Offset X", "distance", "distance"},   {kOffsetY, "Offset Y", "distance", "distance"},
        {kOffsetZ, "Offset Z", "distance", "distance"},   {kMode, "Clone Mode", "iChoice", "integer"},
        {kCountX, "Clone Count X", "integer", "integer"}, {kCountY, "Clone Count Y", "integer", "integer"},
        {kCountZ, "Clone Count Z", "integer", "integer"}, {kShowDist, "Show Distance", "iBoolean", "integer"},
    };
    // Eight rows, laid out above two to a line; the argument has to follow when one is added.
    static const LwFrame::FormTables<8> tables(kRows);
    static const char* modes[] = {LWMakeString("Segment"), LWMakeString("Full"), nullptr};
    const LwXPanelHint hints[] = {
        kLwXpStringList, kMode, LwFrame::HintWord(modes), 0, kLwXpDivider, kOffsetZ, kCountZ, 0, 0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetArray, &SetArray, hints, d);
}
