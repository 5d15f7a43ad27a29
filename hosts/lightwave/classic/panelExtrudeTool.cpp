// The Extrude tool's form: the geometry kind, extend mode, freeze error, the vector tool's
// distance, the UV map options and the dimension display.
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/ExtrudeTool.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Ties nine rows to the general options, the options record and the vector tool. GetExtrude
// returns addresses of the stored values, or null for a row that does not apply in the current
// state, and SetExtrude checks and stores an edit before LwFrame::Accepted reports it. Two rows
// steer others: the geometry kind decides whether the freeze error has a value, and the UV
// switches decide it for the size rows. PanelExtrude builds the form and has its function table
// stored in this variable.
LwXPanelFuncs* xpanfExtrude = nullptr;

namespace {
using namespace form_cells;

// Looks the tag up afresh on each call, and gives null while the options object does not exist.
Tag* OptTag(int position)
{
    Opt* opt = g_opt.Obj();
    return opt ? opt->TagValueAt(position) : nullptr;
}

// True only when the kind is known and is 0, the place of "polygons" in the form's list. A missing
// tag therefore counts as not polygons, and the freeze error row stays without a value.
bool Polygons()
{
    const int* kind = IntOf(OptTag(Opt::kPolygonsNurbs));
    return kind && *kind == 0;
}
}  // namespace

void* GetExtrude(void* inst, std::uint32_t id)
{
    st_ExtrudeToolData* d = static_cast<st_ExtrudeToolData*>(inst);
    // Both the record and the options are needed for every row, but the tool is not: only the
    // offset row tests it.
    OPTIONS* o = options.Obj();
    if (!d || !o) return nullptr;
    const st_UV_OPTIONS& uv = o->primitiveUV;
    switch (id) {
        case kExtrudeToolGeometry:
            return IntOf(OptTag(Opt::kPolygonsNurbs));
        case kExtrudeToolExtend:
            return &o->extrudeExtendMode;
        case kExtrudeToolFreezeErr:
            return Polygons() ? DblOf(OptTag(Opt::kFreezeErr)) : nullptr;
        case kExtrudeToolOffset:
            return d->tool ? DblOf(d->tool->TagValueAt(VectorTool::kDist)) : nullptr;
        case kExtrudeToolMakeUV:
            return &o->primitiveUV.Active;
        case kExtrudeToolRealWorld:
            return uv.Active ? &o->primitiveUV.RealWorld : nullptr;
        case kExtrudeToolSizeU:
            // The sizes need both switches. With Active 1 and RealWorld 0 the real-world row has a
            // value while U Size and V Size return null.
            return uv.Active && uv.RealWorld ? &o->primitiveUV.SizeU : nullptr;
        case kExtrudeToolSizeV:
            return uv.Active && uv.RealWorld ? &o->primitiveUV.SizeV : nullptr;
        case kExtrudeToolShowDim:
            return &o->extrudeShowDimension;
        default:
            return nullptr;
    }
}

int SetExtrude(void* inst, std::uint32_t id, void* value)
{
    st_ExtrudeToolData* d = static_cast<st_ExtrudeToolData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    st_UV_OPTIONS& uv = o->primitiveUV;
    // Taken for every id, but used only by the integer rows; the distance rows read the same
    // pointer as a double.
    const int iv = *static_cast<const int*>(value);
    switch (id) {
        case kExtrudeToolGeometry: {
            int kind = 0;
            // The choice goes through a local first, so a value that FoldChoice refuses never
            // reaches the option. The 2 matches the two names in the list, polygons and nurbs.
            if (!LwFrame::FoldChoice(iv, 2, kind) || !StoreDirt(OptTag(Opt::kPolygonsNurbs), kind)) return 0;
            break;
        }
        case kExtrudeToolExtend:
            o->extrudeExtendMode = iv;
            break;
        case kExtrudeToolFreezeErr: {
            Opt* opt = g_opt.Obj();
            if (!opt || !StoreDblDirt(OptTag(Opt::kFreezeErr), *static_cast<const double*>(value))) return 0;
            // Must follow the store, because the fix takes only the pixel size and has to find the
            // new error already in the options.
            opt->FreezeErrFix(LwFrame::PixelSize());
            break;
        }
        case kExtrudeToolOffset: {
            const double v = *static_cast<const double*>(value);
            if (!d->tool || !LwFrame::Storable(v)) return 0;
            d->tool->ChangeDist(v);
            break;
        }
        case kExtrudeToolMakeUV:
            // Kept as sent, since the readers test only for nonzero. Turning the map off leaves
            // RealWorld and both sizes untouched, so they return with it.
            uv.Active = iv;
            break;
        case kExtrudeToolRealWorld:
            // Without a UV map there is nothing to size.
            if (!uv.Active) return 0;
            uv.RealWorld = iv;
            break;
        case kExtrudeToolSizeU:
        case kExtrudeToolSizeV: {
            double* v = static_cast<double*>(value);
            // The same two conditions as in GetExtrude, so a size cannot be changed while its row
            // has no value.
            if (!uv.Active || !uv.RealWorld || !LwFrame::Storable(*v)) return 0;
            // A negative size becomes 0: -0.25 is stored as 0. The correction is also written into
            // the caller's buffer, so value must point to writable memory.
            if (*v < 0) *v = 0;
            (id == kExtrudeToolSizeU ? uv.SizeU : uv.SizeV) = *v;
            break;
        }
        case kExtrudeToolShowDim:
            o->extrudeShowDimension = iv;
            break;
        default:
            return 0;
    }
    // The tool may be null here, as the option rows are accepted without one.
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

LwXPanel* PanelExtrude(st_ExtrudeToolData* d)
{
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kExtrudeToolGeometry, "Geometry Type", "iChoice", "integer"},
        {kExtrudeToolExtend, "Extend Mode", "iBoolean", "integer"},
        {kExtrudeToolFreezeErr, "max freeze error", "distance", "distance"},
        {kExtrudeToolOffset, "Offset", "distance", "distance"},
        {kExtrudeToolMakeUV, "Make UV Map", "iBoolean", "integer"},
        {kExtrudeToolRealWorld, "Real-World Size", "iBoolean", "integer"},
        {kExtrudeToolSizeU, "U Size", "distance", "distance"},
        {kExtrudeToolSizeV, "V Size", "distance", "distance"},
        {kExtrudeToolShowDim, "Show Dimension", "iBoolean", "integer"},
    };
    // The 9 is the number of entries in kRows and has to change with it.
    static const LwFrame::FormTables<9> tables(kRows);
    // The third entry stays null and ends the list. The array is static because its address goes
    // into the hints, while the two texts are fetched again each time a form is made.
    static const char* names[3] = {};
    names[0] = LWMakeString("polygons");
    names[1] = LWMakeString("nurbs");
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kExtrudeToolGeometry,
                                  LwFrame::HintWord(names),
                                  0,
                                  kLwXpDivider,
                                  kExtrudeToolOffset,
                                  0,
                                  kLwXpDivider,
                                  kExtrudeToolSizeV,
                                  0,
                                  0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetExtrude, &SetExtrude, hints, d, &xpanfExtrude);
}
