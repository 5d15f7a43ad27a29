// The Pipe tool's form: its rows over the pipe options, the chain and the UV block, get and set,
// and the Close and Delete last buttons.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "core/scene/Hnd.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PipeTool.h"
#include "hosts/lightwave/classic/ProfileTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Connects the pipe tool to a form of 32 rows. Row values come from option tags, the shared
// options with their UV block, the running tool, its active handle and the active surface. GetPipe
// returns an address, or null for a row with no value at present; SetPipe checks the input, writes
// it and reports through Accepted. The buttons skip both and act on the tool. PanelPipe must
// attach the record to the kPipeDeleteLast control, because the buttons and ReleasePipeForm go by
// that id.
LwXPanelFuncs* xpanfPipe = nullptr;

namespace {
using namespace form_cells;

// The form the panel made: done clears its user data.
LwXPanel* panelPipe = nullptr;

// Values Get hands out live until the next Get.
int g_intOut = 0;
// One slot serves both weight and radius. HandleValue fills it on a successful read, and SetPipe
// calls HandleValue as a check, so a pointer from an earlier read then shows the newer value.
double g_dblOut = 0.0;
double g_posOut[3] = {0.0, 0.0, 0.0};

int PipeInt(int position) { return LineOptInt(PipeOptTag(position), 0); }
bool Nurbs() { return LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0) != 0; }

// A missing cell also gives 0, so a test for a width above 0 treats both cases alike.
double PipeWidth()
{
    const double* w = DblOf(PipeOptTag(PipeObjOpt::kWidth));
    return w ? *w : 0.0;
}

// Null both without a tool and without an active handle, so callers need only one test.
Hnd* Active(const st_PipeData& d) { return d.tool ? d.tool->m_activeHnd.Obj() : nullptr; }

// The active handle's value (its weight or radius) while the rail mode binds that kind.
double* HandleValue(const st_PipeData& d, int railMode)
{
    const Hnd* h = Active(d);
    // The rail mode must match the kind asked for: in mode 1 a request for kind 2 gives null.
    // Value writes into g_dblOut, and a false result also means no value.
    if (PipeInt(PipeObjOpt::kMode) != railMode || !h || !h->m_val.Value(g_dblOut)) return nullptr;
    return &g_dblOut;
}

// A tag's int written as it is (not dirtied).
bool Store(Tag* t, int v)
{
    int* cell = IntOf(t);
    if (!cell) return false;
    *cell = v;
    return true;
}
// Folds v into a list of count names before storing it. When the fold refuses, the tag is left
// alone. dirt chooses between StoreDirt and the plain write of Store.
bool StoreFolded(Tag* t, int v, int count, bool dirt)
{
    int folded = 0;
    if (!LwFrame::FoldChoice(v, count, folded)) return false;
    return dirt ? StoreDirt(t, folded) : Store(t, folded);
}
// A distance written as it is, 0 for a negative one; what is not finite is refused.
bool StoreLength(Tag* t, double v)
{
    double* cell = DblOf(t);
    // The finite test comes before the sign test, as NaN is not below 0 and would pass into the
    // cell. -2.5 is stored as 0, and 2.5 as it is.
    if (!cell || !LwFrame::Storable(v)) return false;
    *cell = v < 0.0 ? 0.0 : v;
    return true;
}
}  // namespace

void* GetPipe(void* inst, std::uint32_t id)
{
    st_PipeData* d = static_cast<st_PipeData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o) return nullptr;
    NetTool& tool = *d->tool;
    st_UV_OPTIONS& uv = o->primitiveUV;
    // Both settings are read once here because several rows depend on them: nurbs hides the
    // boolean, sides and UV rows, and the rail mode governs the divisions and the weight and
    // radius displays.
    const bool nurbs = Nurbs();
    const int rail = PipeInt(PipeObjOpt::kMode);
    switch (id) {
        case kPipeSketchColor:
            return IntOf(OptItemTag(Opt::kSketchColor));
        case kPipeSurface:
            return get_surfindex(get_active_surface_name());
        case kPipeGeometry:
            return IntOf(OptItemTag(Opt::kPolygonsNurbs));
        case kPipeBoolean:
            return nurbs ? nullptr : IntOf(BoolOptTag(BoolObjOpt::kBoolMode));
        case kPipeReduce:
            // Reducing belongs to a boolean, so mode 0, "off", gives no value.
            return LineOptInt(BoolOptTag(BoolObjOpt::kBoolMode), 0) != 0 ? IntOf(BoolOptTag(BoolObjOpt::kReduce))
                                                                         : nullptr;
        case kPipeShapeType:
            return IntOf(PipeOptTag(PipeObjOpt::kShapeType));
        case kPipeWidth:
            return DblOf(PipeOptTag(PipeObjOpt::kWidth));
        case kPipeSides:
            // Sides have a value only for polygons, with shape 1 (Circle) and a width above 0. The
            // negated comparison also catches NaN.
            if (nurbs || PipeInt(PipeObjOpt::kShapeType) != 1 || !(PipeWidth() > 0.0)) return nullptr;
            return IntOf(PipeOptTag(PipeObjOpt::kSides));
        case kPipeRailMode:
            return IntOf(PipeOptTag(PipeObjOpt::kMode));
        case kPipeRailDivisions:
            // Rail modes 1 and 2, Curve and Round, show divisions; mode 0, Line, does not.
            return rail == 1 || rail == 2 ? &o->railDivisions : nullptr;
        case kPipeOffsetMode:
            return IntOf(PipeOptTag(PipeObjOpt::kOfsMode));
        case kPipeOffset:
            return PipeInt(PipeObjOpt::kOfsMode) != 0 ? DblOf(PipeOptTag(PipeObjOpt::kOffset)) : nullptr;
        case kPipeLocked:
            g_intOut = tool.LockedValue();
            return &g_intOut;
        case kPipeAutoLock:
            return IntOf(OptItemTag(Opt::kAutoLock));
        case kPipePointIndex:
            // The cast drops const only to fit the return type; a new index goes through
            // ChangeIndex. Null means no chain is in progress.
            return const_cast<int*>(tool.ChainI_MP());
        case kPipePosition: {
            const Hnd* h = Active(*d);
            if (!h) return nullptr;
            // The handle holds host coordinates, while the form shows UCS ones. The result is
            // copied to g_posOut, so the returned address does not depend on the converter's own
            // storage.
            const double p[3] = {h->m_pos.x, h->m_pos.y, h->m_pos.z};
            const double* ucs = tool.ConvHndPosLWtoUCS(p);
            if (!ucs) return nullptr;
            std::copy(ucs, ucs + 3, g_posOut);
            return g_posOut;
        }
        case kPipeDistance:
            return const_cast<double*>(tool.DistanceMP());
        case kPipeAngle:
            return const_cast<double*>(tool.AngleMP());
        case kPipePointMode:
            return IntOf(tool.TagValueAt(NetTool::kSingleAll));
        case kPipeWeight:
            return HandleValue(*d, 1);
        case kPipeRadius:
            return HandleValue(*d, 2);
        case kPipeUVActive:
            // The UV rows open in steps: for polygons, Active; with Active on, RealWorld; with
            // both on, the two sizes.
            return nurbs ? nullptr : &uv.Active;
        case kPipeUVRealWorld:
            return nurbs || !uv.Active ? nullptr : &uv.RealWorld;
        case kPipeUVSizeU:
            return nurbs || !uv.Active || !uv.RealWorld ? nullptr : &uv.SizeU;
        case kPipeUVSizeV:
            return nurbs || !uv.Active || !uv.RealWorld ? nullptr : &uv.SizeV;
        case kPipeShowId:
            return IntOf(PipeOptTag(PipeObjOpt::kShowId));
        case kPipeShowDist:
            return IntOf(PipeOptTag(PipeObjOpt::kShowDist));
        case kPipeShowAng:
            return IntOf(PipeOptTag(PipeObjOpt::kShowAng));
        case kPipeShowWght:
            return rail == 1 ? IntOf(PipeOptTag(PipeObjOpt::kShowWght)) : nullptr;
        case kPipeShowRad:
            return rail == 2 ? IntOf(PipeOptTag(PipeObjOpt::kShowRad)) : nullptr;
        default:
            return nullptr;
    }
}

int SetPipe(void* inst, std::uint32_t id, void* value)
{
    st_PipeData* d = static_cast<st_PipeData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !value || !o) return 0;
    NetTool& tool = *d->tool;
    // Both pointers view the same host value. Each case must read the one that fits its row type
    // in PanelPipe: iv for integer rows, dv for distances, the angle and the weight, and dv as
    // three doubles for the position.
    const int* iv = static_cast<const int*>(value);
    const double* dv = static_cast<const double*>(value);
    st_UV_OPTIONS& uv = o->primitiveUV;
    // A switch's value as stored: 0 or 1.
    const auto on = [iv] { return *iv != 0 ? 1 : 0; };
    switch (id) {
        case kPipeSketchColor:
            // Indices outside the colour table are refused; the options are saved at once.
            if (*iv < 0 || *iv >= kSketchColorCount || !Store(OptItemTag(Opt::kSketchColor), *iv)) return 0;
            SaveOptions(options, g_opt);
            break;
        case kPipeSurface:
            // The upper bound is the current surface count, so the index is within the list when
            // its name is looked up. With 4 surfaces, 0 to 3 pass and 4 is refused.
            if (*iv < 0 || *iv >= get_surfcount(nullptr)) return 0;
            set_active_surface_name(get_surfname(nullptr, *iv));
            break;
        case kPipeGeometry:
            // The 2 is the length of the geometries list in PanelPipe. Each folded row here must
            // keep its count equal to the length of its list.
            if (!StoreFolded(OptItemTag(Opt::kPolygonsNurbs), *iv, 2, false)) return 0;
            break;
        case kPipeBoolean:
            // The tool reads the mode modulo 4; stored so, the row stays within its list.
            if (!StoreFolded(BoolOptTag(BoolObjOpt::kBoolMode), *iv, 4, true)) return 0;
            break;
        case kPipeReduce:
            if (!StoreDirt(BoolOptTag(BoolObjOpt::kReduce), on())) return 0;
            break;
        case kPipeShapeType:
            if (!StoreFolded(PipeOptTag(PipeObjOpt::kShapeType), *iv, 2, false)) return 0;
            break;
        case kPipeWidth:
            if (!StoreLength(PipeOptTag(PipeObjOpt::kWidth), *dv)) return 0;
            break;
        case kPipeSides:
            // Numbers out of range are pulled in rather than refused: 0 becomes 1, and a number
            // above kPipeMaxSides becomes that limit.
            if (!Store(PipeOptTag(PipeObjOpt::kSides), std::clamp(*iv, 1, kPipeMaxSides))) return 0;
            break;
        case kPipeRailMode:
            if (!StoreFolded(PipeOptTag(PipeObjOpt::kMode), *iv, 3, true)) return 0;
            break;
        case kPipeRailDivisions:
            o->railDivisions = std::clamp(*iv, 1, kProfMaxRailDivisions);
            break;
        case kPipeOffsetMode:
            if (!StoreFolded(PipeOptTag(PipeObjOpt::kOfsMode), *iv, 3, false)) return 0;
            break;
        case kPipeOffset:
            if (!StoreLength(PipeOptTag(PipeObjOpt::kOffset), *dv)) return 0;
            break;
        case kPipeLocked:
            tool.LockUnLock();
            break;
        case kPipeAutoLock:
            if (!StoreDirt(OptItemTag(Opt::kAutoLock), on())) return 0;
            break;
        case kPipePointIndex:
            // No chain in progress: nothing to make current.
            if (!tool.ChainI_MP()) return 0;
            tool.ChangeIndex(*iv);
            break;
        case kPipePosition: {
            // Without an active handle there is nothing to move. The UCS input is then turned back
            // into host coordinates, the reverse of GetPipe, and a failed conversion leaves the
            // handle where it was.
            if (!Active(*d) || !LwFrame::Storable3(dv)) return 0;
            const double* w = tool.ConvHndPosUCStoLW(dv);
            if (!w) return 0;
            tool.ChangePos(Vec3<double>(w[0], w[1], w[2]));
            break;
        }
        case kPipeDistance:
            // The address serves only as a test: null means there is no distance to change at
            // present. The angle case works the same way.
            if (!tool.DistanceMP() || !LwFrame::Storable(*dv)) return 0;
            tool.ChangeDistance(*dv);
            break;
        case kPipeAngle:
            if (!tool.AngleMP() || !LwFrame::Storable(*dv)) return 0;
            tool.ChangeAngle(*dv);
            break;
        case kPipePointMode:
            if (!StoreFolded(tool.TagValueAt(NetTool::kSingleAll), *iv, 2, true)) return 0;
            break;
        case kPipeWeight:
            // A weight not above 0 would make the rational rail divide by zero.
            if (!HandleValue(*d, 1) || !(*dv > 0.0) || !std::isfinite(*dv)) return 0;
            // HandleValue has just shown that the active handle exists, so it is used here without
            // another null test.
            Active(*d)->SetValue(*dv);
            break;
        case kPipeRadius:
            if (!HandleValue(*d, 2) || !LwFrame::Storable(*dv)) return 0;
            Active(*d)->SetValue(*dv);
            break;
        case kPipeUVActive:
            uv.Active = on();
            break;
        case kPipeUVRealWorld:
            // RealWorld needs Active, and the sizes need both, so turning Active off also closes
            // the size rows to changes.
            if (!uv.Active) return 0;
            uv.RealWorld = on();
            break;
        case kPipeUVSizeU:
        case kPipeUVSizeV:
            if (!uv.Active || !uv.RealWorld || !LwFrame::Storable(*dv)) return 0;
            (id == kPipeUVSizeU ? uv.SizeU : uv.SizeV) = *dv < 0.0 ? 0.0 : *dv;
            break;
        case kPipeShowId:
            if (!Store(PipeOptTag(PipeObjOpt::kShowId), on())) return 0;
            break;
        case kPipeShowDist:
            if (!Store(PipeOptTag(PipeObjOpt::kShowDist), on())) return 0;
            break;
        case kPipeShowAng:
            if (!Store(PipeOptTag(PipeObjOpt::kShowAng), on())) return 0;
            break;
        case kPipeShowWght:
            if (!Store(PipeOptTag(PipeObjOpt::kShowWght), on())) return 0;
            break;
        case kPipeShowRad:
            if (!Store(PipeOptTag(PipeObjOpt::kShowRad), on())) return 0;
            break;
        default:
            return 0;
    }
    // Reached only after the change was accepted; refused input has already returned 0 with test
    // and dirty untouched.
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

// Both buttons find the record in the user data of "Delete last".
void BtnPipeCloseClickFunc(LwXPanel* panel, std::uint32_t)
{
    st_PipeData* d = static_cast<st_PipeData*>(LwFrame::FormData(xpanfPipe, panel, kPipeDeleteLast));
    if (!d || !d->tool) return;
    d->tool->Close();
    // The button does not pass through SetPipe, so the test value is set here.
    d->test = kLwTestUpdate;
}

void BtnPipeUndoClickFunc(LwXPanel* panel, std::uint32_t)
{
    st_PipeData* d = static_cast<st_PipeData*>(LwFrame::FormData(xpanfPipe, panel, kPipeDeleteLast));
    if (!d || !d->tool) return;
    d->tool->DeleteLast();
    d->test = kLwTestUpdate;
}

// The id must be the one PanelPipe attached the record to, or the pointer to the record would stay
// with the control.
void ReleasePipeForm() { LwFrame::ClearForm(xpanfPipe, panelPipe, kPipeDeleteLast); }

LwXPanel* PanelPipe(void* inst)
{
    st_PipeData* d = static_cast<st_PipeData*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kPipeSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kPipeSurface, "Surface", "iPopChoice", "integer"},
        {kPipeGeometry, "Geometry Type", "iChoice", "integer"},
        {kPipeBoolean, "Polygon Boolean", "iChoice", "integer"},
        {kPipeReduce, "Reduce", "iBoolean", "integer"},
        {kPipeShapeType, "Shape Type", "iChoice", "integer"},
        {kPipeWidth, "Width/Diameter", "distance", "distance"},
        {kPipeSides, "Sides per Segment", "integer", "integer"},
        {kPipeRailMode, "Rail Mode", "iChoice", "integer"},
        {kPipeRailDivisions, "Rail Divisions", "integer", "integer"},
        {kPipeOffsetMode, "Offset Mode", "iChoice", "integer"},
        {kPipeOffset, "Offset", "distance", "distance"},
        {kPipeLocked, "Locked", "iBoolean", "integer"},
        {kPipeAutoLock, "Auto Lock", "iBoolean", "integer"},
        {kPipeClose, "Close", "vButton", "vButton"},
        {kPipeDeleteLast, "Delete last", "vButton", "vButton"},
        {kPipePointIndex, "Point Index", "integer", "integer"},
        {kPipePosition, "Position", "distance3", "distance3"},
        {kPipeDistance, "Distance", "distance", "distance"},
        {kPipeAngle, "Angle", "angle", "angle"},
        {kPipePointMode, "Mode", "iChoice", "integer"},
        {kPipeWeight, "Weight", "float", "float"},
        {kPipeRadius, "Radius", "distance", "distance"},
        {kPipeUVActive, "Make UV Map", "iBoolean", "integer"},
        {kPipeUVRealWorld, "Real-World Size", "iBoolean", "integer"},
        {kPipeUVSizeU, "U Size", "distance", "distance"},
        {kPipeUVSizeV, "V Size", "distance", "distance"},
        {kPipeShowId, "Show Point Index", "iBoolean", "integer"},
        {kPipeShowDist, "Show Distance", "iBoolean", "integer"},
        {kPipeShowAng, "Show Angle", "iBoolean", "integer"},
        {kPipeShowWght, "Show Weight", "iBoolean", "integer"},
        {kPipeShowRad, "Show Radius", "iBoolean", "integer"},
    };
    // The 32 has to match the number of rows. The tables are static, so they are built on the
    // first call and later forms share them.
    static const LwFrame::FormTables<32> tables(kRows);
    // The lists are translated again at every call; the host keeps them.
    static const char* geometries[3];
    // Each list has one slot more than its names, for the closing null: booleans has 4 names and 5
    // slots.
    static const char* booleans[5];
    static const char* offsets[4];
    static const char* shapes[3];
    static const char* rails[4];
    static const char* points[3];
    // The lambda does not know the array size, so a new name needs a larger array as well as a
    // larger count in its StoreFolded call. For shapes, k ends at 2 and list[2] becomes the null.
    const auto translate = [](const char** list, std::initializer_list<const char*> english) {
        int k = 0;
        for (const char* e : english) list[k++] = LWMakeString(e);
        list[k] = nullptr;
    };
    translate(geometries, {"polygons", "nurbs"});
    translate(booleans, {"off", "add", "sub", "int"});
    translate(offsets, {"off", "Offset", "Handle"});
    // A name's position is its stored number: Circle is 1, the value GetPipe tests before it shows
    // the sides.
    translate(shapes, {"Square", "Circle"});
    translate(rails, {"Line", "Curve", "Round"});
    translate(points, {"Point", "All"});
    // The entries are runs that start with a code and a control id. A button adds its function, a
    // string list its array and a 0, and the popup its count and name functions; a divider lists
    // ids up to a 0. Keep each run whole and in order.
    const LwXPanelHint hints[] = {kLwXpButton,
                                  kPipeClose,
                                  LwFrame::HintWord(&BtnPipeCloseClickFunc),
                                  kLwXpButton,
                                  kPipeDeleteLast,
                                  LwFrame::HintWord(&BtnPipeUndoClickFunc),
                                  kLwXpStringList,
                                  kPipeGeometry,
                                  LwFrame::HintWord(geometries),
                                  0,
                                  kLwXpStringList,
                                  kPipeSketchColor,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpPopFuncs,
                                  kPipeSurface,
                                  LwFrame::HintWord(&get_surfcount),
                                  LwFrame::HintWord(&get_surfname),
                                  kLwXpStringList,
                                  kPipeBoolean,
                                  LwFrame::HintWord(booleans),
                                  0,
                                  kLwXpStringList,
                                  kPipeOffsetMode,
                                  LwFrame::HintWord(offsets),
                                  0,
                                  kLwXpStringList,
                                  kPipeShapeType,
                                  LwFrame::HintWord(shapes),
                                  0,
                                  kLwXpStringList,
                                  kPipeRailMode,
                                  LwFrame::HintWord(rails),
                                  0,
                                  kLwXpStringList,
                                  kPipePointMode,
                                  LwFrame::HintWord(points),
                                  0,
                                  kLwXpDivider,
                                  kPipeReduce,
                                  kPipeSides,
                                  kPipeOffset,
                                  kPipeDeleteLast,
                                  kPipeRadius,
                                  kPipeUVSizeV,
                                  0,
                                  0};
    LwXPanel* panel = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetPipe, &SetPipe, hints, d, &xpanfPipe);
    // The buttons look here for the record, so it has to be attached before the first click. It
    // comes after CreateForm, which supplies both the panel and xpanfPipe.
    if (panel && xpanfPipe && xpanfPipe->setData) xpanfPipe->setData(panel, kPipeDeleteLast, d);
    // Kept for ReleasePipeForm, which gets no panel argument.
    panelPipe = panel;
    return panel;
}
