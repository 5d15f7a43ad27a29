// The Circle tool's form: its rows, get and set.
#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/scene/Hnd.h"
#include "hosts/lightwave/classic/CircleLwTool.h"
#include "hosts/lightwave/classic/CurveBoolRows.h"
#include "hosts/lightwave/classic/CylinderTool.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using namespace form_cells;
using D = st_CircleData;

// Values Get hands out live until the next Get.
double g_centreOut[3] = {0.0, 0.0, 0.0};
}  // namespace

// Binds the circle tool held by a st_CircleData record to an XPanel form. PanelCircle builds the
// form from a row table and a hint list and registers GetCircle and SetCircle as its callbacks,
// which then run with the record and a row id. GetCircle answers with a pointer to the value, or
// null when the row has nothing to show; SetCircle checks and stores a value and answers 0 when it
// is refused. Some rows belong to the tool and others to the shared options, but an accepted write
// to either ends in LwFrame::Accepted with the record's test and dirty fields.
void* GetCircle(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->tool) return nullptr;
    CircTool& tool = *d->tool;
    switch (id) {
        case kCircSketchColor:
            return IntOf(OptItemTag(Opt::kSketchColor));
        case kCircBoolGeometry:
            return curve_bool_rows::Geometry(d->autoBool, d->gobj);
        case kCircBoolMode:
            return IntOf(PrimOptTag(PrimOpt::kCurBoolean));
        case kCircPolygon:
            return IntOf(curve_bool_rows::PolygonLink(d->tool));
        case kCircBaseMode:
            return IntOf(tool.TagValueAt(CircTool::kMode));
        case kCircFreezeErr:
            // The freeze error is shown only while the boolean mode and the polygon option are
            // both nonzero; with either at 0 the row reads null.
            if (LineOptInt(PrimOptTag(PrimOpt::kCurBoolean), 0) == 0 ||
                LineOptInt(PrimOptTag(PrimOpt::kCurPolBoolean), 0) == 0)
                return nullptr;
            return curve_bool_rows::FreezeErr();
        case kCircCenter: {
            const CsHnd* h = tool.m_centreHnd.Obj();
            // The address of x is passed as the start of a position, so the conversion relies on
            // x, y and z lying next to each other. A missing handle skips the conversion and ends
            // in the same null.
            const double* p = h ? tool.ConvHndPosLWtoUCS(&h->m_pos.x) : nullptr;
            if (!p) return nullptr;
            // The result is copied to file-level storage so that the returned pointer outlives
            // this call. All circle records share that buffer, so the next read of a centre
            // overwrites it.
            for (int k = 0; k < 3; ++k) g_centreOut[k] = p[k];
            return g_centreOut;
        }
        case kCircRadiusA:
            return CircRadiusA(tool);
        case kCircRadiusB:
            return tool.RadiusB_MP();
        case kCircShowDim:
            return IntOf(CylOptTag(CylObjOpt::kShowDim));
        default:
            return nullptr;
    }
}

// A refused value returns 0 from inside the switch; only a stored one reaches the common exit.
int SetCircle(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->tool || !value) return 0;
    CircTool& tool = *d->tool;
    // Both pointers look at the same cell. A case must dereference the one that matches its row in
    // kRows: iv for the integer rows, dv for the distance rows.
    const int* iv = static_cast<const int*>(value);
    const double* dv = static_cast<const double*>(value);
    switch (id) {
        case kCircSketchColor:
            // Indices outside the table are refused; the options are saved at once.
            if (*iv < 0 || *iv >= kSketchColorCount || !StoreDirt(OptItemTag(Opt::kSketchColor), *iv)) return 0;
            SaveOptions(options, g_opt);
            break;
        case kCircBoolGeometry:
            if (!curve_bool_rows::SetGeometry(d->autoBool, *iv)) return 0;
            break;
        case kCircBoolMode:
            // With polygons the value as typed goes modulo 4, as in the Line form.
            if (!curve_bool_rows::SetMode(*iv, true)) return 0;
            break;
        case kCircPolygon:
            if (!curve_bool_rows::SetPolygon(tool, *iv)) return 0;
            break;
        case kCircBaseMode:
            // The mode cell is linked to the options' circle mode; the tool folds into its four.
            tool.ChangeMode(*iv);
            break;
        case kCircFreezeErr:
            if (!curve_bool_rows::SetFreezeErr(*dv)) return 0;
            break;
        case kCircCenter: {
            // All three coordinates are checked before anything is converted, so a refused centre
            // leaves the tool as it was.
            if (!LwFrame::Storable3(dv)) return 0;
            const double* w = tool.ConvHndPosUCStoLW(dv);
            // The conversion runs before DirtyRecur, so a failed one returns without marking or
            // moving anything. It is the reverse of the conversion GetCircle applies, which lets a
            // centre that was read be written back.
            if (!w) return 0;
            tool.DirtyRecur();
            tool.ToolCSysOriginModif(Vec3<double>(w[0], w[1], w[2]));
            break;
        }
        case kCircRadiusA:
            // ChangeRadiusA gives no result to test here, so the value has to pass Storable first.
            // Radius B follows the same order.
            if (!LwFrame::Storable(*dv)) return 0;
            tool.ChangeRadiusA(*dv);
            break;
        case kCircRadiusB:
            if (!LwFrame::Storable(*dv)) return 0;
            tool.ChangeRadiusB(*dv);
            break;
        case kCircShowDim:
            // Any nonzero input is stored as 1, so 5 and -1 both switch the dimension on.
            if (!StoreDirt(CylOptTag(CylObjOpt::kShowDim), *iv != 0 ? 1 : 0)) return 0;
            break;
        default:
            return 0;
    }
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

// Only the record is required here. A record without a tool still gets its form, because GetCircle
// and SetCircle test d->tool on each call and answer null or 0.
LwXPanel* PanelCircle(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kCircSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kCircBoolGeometry, "Boolean Geometry", "iChoice", "integer"},
        {kCircBoolMode, "Boolean Mode", "iChoice", "integer"},
        {kCircPolygon, "Polygon", "iBoolean", "integer"},
        {kCircBaseMode, "Base Mode", "iChoice", "integer"},
        {kCircFreezeErr, "max freeze error", "distance", "distance"},
        {kCircCenter, "Center", "distance3", "distance3"},
        {kCircRadiusA, "Radius A", "distance", "distance"},
        {kCircRadiusB, "Radius B", "distance", "distance"},
        {kCircShowDim, "show radius (diameter)", "iBoolean", "integer"},
    };
    // The template argument has to equal the number of entries in kRows, ten here, so adding or
    // removing a row means changing both. The tables are static and are built once, on the first
    // call.
    static const LwFrame::FormTables<10> tables(kRows);
    // These lists end with a null pointer and are static because the hints carry just their
    // addresses. The position of a text is the choice value, so "curves" is 0 and "polygons" is 1.
    static const char* geometries[] = {LWMakeString("curves"), LWMakeString("polygons"), nullptr};
    static const char* modes[] = {LWMakeString("off"), LWMakeString("add"), LWMakeString("sub"),
                                  LWMakeString("int"), LWMakeString("cut"), nullptr};
    static const char* bases[] = {LWMakeString("Radius"), LWMakeString("Diameter"), LWMakeString("3point"),
                                  LWMakeString("Elliptic"), nullptr};
    // The hints are one flat run of words read by tag: a string list takes an id, an address and a
    // 0. The divider takes ids up to the first 0, and the last 0 ends the whole list.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kCircSketchColor,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpStringList,
                                  kCircBoolGeometry,
                                  LwFrame::HintWord(geometries),
                                  0,
                                  kLwXpStringList,
                                  kCircBoolMode,
                                  LwFrame::HintWord(modes),
                                  0,
                                  kLwXpStringList,
                                  kCircBaseMode,
                                  LwFrame::HintWord(bases),
                                  0,
                                  kLwXpValue,
                                  kCircBaseMode,
                                  1,
                                  kLwXpDivider,
                                  kCircPolygon,
                                  kCircFreezeErr,
                                  kCircRadiusB,
                                  0,
                                  0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetCircle, &SetCircle, hints, d);
}
