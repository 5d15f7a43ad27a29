// The Curves to Surface tool's form: the geometry type, the freeze error and the four switches.
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_CursToSurfTool.h"

namespace {
// Shows and edits the settings for turning curves into a surface. The geometry type and the freeze
// error live in option tags, while the four switches are fields of the global options that Switch
// finds for both Get and Set. An accepted value is followed by a save of the options and by marks
// on the instance data.
int* Switch(OPTIONS& o, std::uint32_t id)
{
    switch (id) {
        case kCtsConvex:
            return &o.curvesToSurfaceConvex;
        case kCtsHoles:
            return &o.curvesToSurfaceHoles;
        case kCtsRemoveCurves:
            return &o.curvesToSurfaceRemoveCurves;
        case kCtsFlip:
            return &o.curvesToSurfaceFlip;
        default:
            return nullptr;
    }
}
}  // namespace

void* GetCursToSurf(void* inst, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    // The instance is only tested for presence; the values themselves come from the options.
    if (!inst || !o) return nullptr;
    if (id == kCtsGeometry) return form_cells::IntOf(OptItemTag(Opt::kPolygonsNurbs));
    if (id == kCtsFreezeErr) return form_cells::DblOf(OptItemTag(Opt::kFreezeErr));
    return Switch(*o, id);
}

int SetCursToSurf(void* inst, std::uint32_t id, void* value)
{
    st_CursToSurfData* d = static_cast<st_CursToSurfData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    if (id == kCtsGeometry) {
        int folded = 0;
        // The choice is folded for two entries first; if that fails, the store is skipped and the
        // row refused.
        if (!LwFrame::FoldChoice(*static_cast<const int*>(value), 2, folded) ||
            !form_cells::StoreDirt(OptItemTag(Opt::kPolygonsNurbs), folded))
            return 0;
    } else if (id == kCtsFreezeErr) {
        if (!form_cells::StoreDblDirt(OptItemTag(Opt::kFreezeErr), *static_cast<const double*>(value))) return 0;
        // Runs after the store, so it works on the new freeze error together with the current
        // pixel size.
        if (Opt* opt = g_opt.Obj()) opt->FreezeErrFix(LwFrame::PixelSize());
    } else if (int* field = Switch(*o, id)) {
        *field = *static_cast<const int*>(value);
    } else {
        // An unknown id leaves here, so it causes neither a save nor an update.
        return 0;
    }
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

LwXPanel* PanelCursToSurf(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kCtsGeometry, "Geometry Type", "iChoice", "integer"},
        {kCtsFreezeErr, "max freeze error", "distance", "distance"},
        {kCtsConvex, "Convex Polygons", "iBoolean", "integer"},
        {kCtsHoles, "Make Holes", "iBoolean", "integer"},
        {kCtsRemoveCurves, "Remove Curves", "iBoolean", "integer"},
        {kCtsFlip, "Flip Polygons", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<6> tables(kRows);
    // Three slots for two labels: the last stays null and ends the list. Static, because the hints
    // carry its address, whereas labels is needed only while the loop runs.
    static const char* names[3] = {};
    const char* labels[] = {"polygons", "nurbs"};
    for (int k = 0; k < 2; ++k) names[k] = LWMakeString(labels[k]);
    const LwXPanelHint hints[] = {
        kLwXpStringList, kCtsGeometry, LwFrame::HintWord(names), 0, kLwXpDivider, kCtsFreezeErr, 0, 0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetCursToSurf, &SetCursToSurf, hints, inst);
}
