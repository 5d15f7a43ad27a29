// The scale tool's form: the scale mode, the vector tool's factor, the scaled distance and the
// distance display.
#include <cmath>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_ScaleTool.h"

namespace {
using namespace form_cells;

// The distance Get hands out, live until the next Get.
double g_distOut = 0.0;

// The scale mode lives in the shared options, not in the tool, so the Mode row works even when the
// record has no tool.
Tag* ModeTag()
{
    Opt* opt = g_opt.Obj();
    return opt ? opt->TagValueAt(Opt::kScaleType) : nullptr;
}
}  // namespace

void* GetScale(void* inst, std::uint32_t id)
{
    st_ScaleData* d = static_cast<st_ScaleData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o) return nullptr;
    switch (id) {
        case kScaleMode:
            return IntOf(ModeTag());
        case kScaleFactor:
            return d->tool ? DblOf(d->tool->TagValueAt(VectorTool::kScale)) : nullptr;
        case kScaleDistance: {
            // The distance is worked out by the tool and handed out as a copy, so writing to the
            // returned pointer would not scale anything. The one copy is shared by all instances
            // and must be read before the next call replaces it.
            const double* dist = d->tool ? d->tool->CalcScaleDistMP() : nullptr;
            if (!dist) return nullptr;
            g_distOut = *dist;
            return &g_distOut;
        }
        case kScaleShowDist:
            return &o->scaleShowDistance;
        default:
            return nullptr;
    }
}

// Factor and distance are two views of one stored number. An entered distance is never kept: it is
// turned into a factor, and GetScale later asks the tool for the distance again.
int SetScale(void* inst, std::uint32_t id, void* value)
{
    st_ScaleData* d = static_cast<st_ScaleData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    switch (id) {
        case kScaleMode: {
            int mode = 0;
            if (!LwFrame::FoldChoice(*static_cast<const int*>(value), 3, mode) || !StoreDirt(ModeTag(), mode)) return 0;
            break;
        }
        case kScaleFactor:
        case kScaleDistance: {
            const double v = *static_cast<const double*>(value);
            if (!d->tool || !LwFrame::Storable(v)) return 0;
            double factor = v;
            if (id == kScaleDistance) {
                // A reference distance of about nothing gives no factor: the old one stays.
                const double dist = d->tool->DistValue();
                // Written as a negated comparison so that a NaN distance is refused too; a plain
                // less-than test would be false for NaN and let it through.
                if (!(std::fabs(dist) >= VectorTool::kZeroDist)) return 0;
                // With a reference distance of 2.0, an entered 3.0 gives a factor of 1.5.
                factor = v / dist;
            }
            DblCell* scale = d->tool->ScaleDirtSynap();
            // The quotient is a new number, so it needs its own check even though the entered
            // value has passed one.
            if (!scale || !LwFrame::Storable(factor)) return 0;
            scale->ValueM() = factor;
            break;
        }
        case kScaleShowDist:
            o->scaleShowDistance = *static_cast<const int*>(value);
            break;
        default:
            return 0;
    }
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

LwXPanel* PanelScale(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kScaleMode, "Mode", "iChoice", "integer"},
        {kScaleFactor, "Factor", "percent", "percent"},
        {kScaleDistance, "Distance", "distance", "distance"},
        {kScaleShowDist, "Show Distance", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<4> tables(kRows);
    // Four slots for three names: the last stays null and ends the list. The array is static
    // because the hints carry its address beyond this call.
    static const char* names[4] = {};
    names[0] = LWMakeString("1D");
    names[1] = LWMakeString("2D");
    names[2] = LWMakeString("3D");
    const LwXPanelHint hints[] = {
        kLwXpStringList, kScaleMode, LwFrame::HintWord(names), 0, kLwXpDivider, kScaleDistance, 0, 0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetScale, &SetScale, hints, inst);
}
