// The Reduce tool's form: the angle threshold and what is reduced.
#include "core/options/Options.h"
#include "hosts/lightwave/classic/Reduce.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Shows and changes the three reduce settings, which live in the shared OPTIONS object and not in
// the form's record. The get hands out their addresses, the set writes and saves them, and the
// record only receives the test and dirty marks.
void* GetReduce(void* inst, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    if (!inst || !o) return nullptr;
    switch (id) {
        case kReduceAngle:
            return &o->reduceAngleThreshold;
        case kReduceSurfaces:
            return &o->reduceSurfaces;
        case kReducePoints:
            return &o->reducePoints;
        default:
            return nullptr;
    }
}

int SetReduce(void* inst, std::uint32_t id, void* value)
{
    st_ReduceData* d = static_cast<st_ReduceData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    switch (id) {
        case kReduceAngle: {
            const double v = *static_cast<const double*>(value);
            if (!LwFrame::Storable(v)) return 0;
            // A negative angle is raised to zero and not refused: -0.2 is stored as 0.0.
            o->reduceAngleThreshold = v < 0.0 ? 0.0 : v;
            break;
        }
        case kReduceSurfaces:
            o->reduceSurfaces = *static_cast<const int*>(value);
            break;
        case kReducePoints:
            o->reducePoints = *static_cast<const int*>(value);
            break;
        default:
            return 0;
    }
    // Unknown ids and refused numbers have returned by now, so only a real store is saved and
    // marks the record.
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

LwXPanel* PanelReduce(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kReduceAngle, "Angle Threshold", "angle", "angle"},
        {kReduceSurfaces, "Reduce Surfaces", "iBoolean", "integer"},
        {kReducePoints, "Reduce Points", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<3> tables(kRows);
    // The lone zero is an empty hint list, so the rows get no limits or dividers.
    const LwXPanelHint hints[] = {0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetReduce, &SetReduce, hints, inst);
}
