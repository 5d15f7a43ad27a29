// The Rectangle Stair tool's form: the stair forms' step rows and the rectangle's own.
#include <cmath>

#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/tools/CsTool.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/RectangleStairTool.h"
#include "hosts/lightwave/classic/SpiralStairTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/panelSpiralStair.h"
#include "hosts/lightwave/classic/viewportApi.h"

// The form and its function table while the tool's form lives (each accepted Set refreshes it).
LwXPanelFuncs* xpanfRectangleStair = nullptr;
LwXPanel* panelRectangleStair = nullptr;

namespace {
using namespace form_cells;

// Address of one size cell, or null when the tool has no size object, so the two get rows need no
// test of their own.
double* SizeOf(RectTool& tool, int position)
{
    RectToolSize* size = tool.SizeP();
    return size ? DblOf(size->TagValueAt(position)) : nullptr;
}
}  // namespace

// Splits the ids in two: the step rows go to the helpers shared with the other stair forms, and
// the switch serves what belongs to the rectangle and its height. Null means the row has no value
// to show.
void* GetRectangleStair(void* inst, std::uint32_t id)
{
    st_RectangleStairData* d = static_cast<st_RectangleStairData*>(inst);
    if (!d || !d->tool) return nullptr;
    // The numeric ids of the form's table, such as 0x8008, have no case in the switch below. This
    // test has to claim them, or they would fall to the default and show nothing.
    if (IsStairStepsRow(id)) return GetStairStepsRow(id);
    RectTool& tool = *d->tool;
    switch (id) {
        case kRectStairMode:
            return IntOf(tool.TagValueAt(RectTool::kMode));
        case kRectStairWidth:
            return SizeOf(tool, RectToolSize::kX);
        case kRectStairLength:
            return SizeOf(tool, RectToolSize::kY);
        case kRectStairDepthType:
            return IntOf(tool.TagValueAt(CsTool::kDepthType));
        case kRectStairHeight:
            // The height has no value while StairFormIn2D is true. The depth type row above is
            // still answered then, so the user can see which of 2D and 3D is chosen.
            return StairFormIn2D() ? nullptr : DblOf(tool.DepthTagP());
        case kRectStairShowDim:
            return IntOf(StairsOptTag(StairsOpt::kRectShowdim));
        default:
            return nullptr;
    }
}

// Follows the same split as the get. A refusal returns 0 at once, while every accepted row, step
// row or not, runs on to the shared tail that reports the change and redraws the form.
int SetRectangleStair(void* inst, std::uint32_t id, void* value)
{
    st_RectangleStairData* d = static_cast<st_RectangleStairData*>(inst);
    if (!d || !d->tool || !value) return 0;
    RectTool& tool = *d->tool;
    const int* iv = static_cast<const int*>(value);
    const double* dv = static_cast<const double*>(value);
    if (IsStairStepsRow(id)) {
        // The rows this form has not: geometry and sides per segment.
        if (id == 0x8404 || id == 0x8405 || !SetStairStepsRow(id, value, true)) return 0;
    } else {
        // Reached only for ids that are not step rows, so a new step row belongs in the stair
        // helpers and a new rectangle row here.
        switch (id) {
            case kRectStairMode: {
                // Starts at 0, the Center entry of baseMode, so a choice for which the fold writes
                // nothing ends up as Center. That is why the fold's answer is not tested on the
                // next line.
                int mode = 0;
                LwFrame::FoldChoice(*iv, RectTool::kModeCount, mode);
                tool.ChangeMode(mode);
                break;
            }
            case kRectStairWidth:
                // A missing size object is passed on as a null cell, and the answer of
                // StoreDblDirt decides whether the row is refused.
                if (!StoreDblDirt(tool.SizeP() ? tool.SizeP()->TagValueAt(RectToolSize::kX) : nullptr, *dv)) return 0;
                break;
            case kRectStairLength:
                if (!StoreDblDirt(tool.SizeP() ? tool.SizeP()->TagValueAt(RectToolSize::kY) : nullptr, *dv)) return 0;
                break;
            case kRectStairDepthType:
                // The 2 is the length of the dim2d3d list: 0 for 2D and 1 for 3D.
                if (!StairFoldStore(tool.TagValueAt(CsTool::kDepthType), *iv, 2)) return 0;
                break;
            case kRectStairHeight:
                // Both tests stand before the handle is made active, so a refused number leaves
                // the active handle as it was.
                if (!LwFrame::Storable(*dv) || !DblOf(tool.DepthTagP())) return 0;
                tool.SetDepthHndActive();
                // The answer is not looked at, because the number and the cell were both tested
                // two lines up.
                StoreDblDirt(tool.DepthTagP(), *dv);
                break;
            case kRectStairShowDim:
                // Any non-zero value is stored as 1, so a 5 from the host becomes 1 and a 0 stays
                // 0.
                if (!StoreDirt(StairsOptTag(StairsOpt::kRectShowdim), *iv != 0 ? 1 : 0)) return 0;
                break;
            default:
                return 0;
        }
    }
    const int answer = LwFrame::Accepted(d->tool, d->test, d->dirty);
    // The redraw needs the table, the panel and the entry itself. Before the form exists, and
    // after ReleaseRectangleStairForm, the pointers are null and the set still returns its answer.
    if (xpanfRectangleStair && panelRectangleStair && xpanfRectangleStair->viewRefresh)
        xpanfRectangleStair->viewRefresh(panelRectangleStair);
    return answer;
}

// Only forgets the two pointers and frees nothing. It takes no record, as the form keeps no
// library or other resource of its own here.
void ReleaseRectangleStairForm()
{
    xpanfRectangleStair = nullptr;
    panelRectangleStair = nullptr;
}

// Builds the tables and hints, then keeps the panel for later redraws. A null record gives no
// panel and leaves the globals untouched.
LwXPanel* PanelRectangleStair(void* inst)
{
    st_RectangleStairData* d = static_cast<st_RectangleStairData*>(inst);
    if (!d) return nullptr;
    // Numeric ids are the step rows and named ids the rectangle's own. Two rows carry the label
    // "Offset" and only the id tells them apart: 0x8016 stands with the railing rows, 0x8019 with
    // the beam rows.
    static constexpr LwFrame::FormRow kRows[] = {
        {0x8400, "Sketch Color", "iPopChoice", "integer"},
        {0x8402, "Surface", "iPopChoice", "integer"},
        {0x8001, "Type", "iChoice", "integer"},
        {0x8002, "Reduce", "iBoolean", "integer"},
        {0x8008, "Step Depth (aprox)", "distance", "distance"},
        {0x8009, "Step Snap", "iBoolean", "integer"},
        {0x8010, "Step Height", "distance", "distance"},
        {0x8011, "Step Thickness", "distance", "distance"},
        {0x8012, "Step Depth Offset", "distance", "distance"},
        {0x8013, "Railing", "iChoice", "integer"},
        {0x8014, "High", "distance", "distance"},
        {0x8015, "Low", "distance", "distance"},
        {0x8016, "Offset", "distance", "distance"},
        {0x8017, "Beams", "iChoice", "integer"},
        {0x8018, "Count", "integer", "integer"},
        {0x8019, "Offset", "distance", "distance"},
        {kRectStairMode, "Rect Mode", "iChoice", "integer"},
        {kRectStairWidth, "Width", "distance", "distance"},
        {kRectStairLength, "Length", "distance", "distance"},
        {kRectStairDepthType, "", "iChoice", "integer"},
        {kRectStairHeight, "Height", "distance", "distance"},
        {kRectStairShowDim, "Show Dimension", "iBoolean", "integer"},
    };
    // Built once and kept, since the host is given these tables. The 22 must follow the row count:
    // sixteen step rows and six of the rectangle's.
    static const LwFrame::FormTables<22> tables(kRows);
    // The position is the stored value: 0 box, 1 slab, 2 steps. The null ends the list, as it does
    // in the three lists below.
    static const char* stair_type[] = {LWMakeString("box"), LWMakeString("slab"), LWMakeString("steps"), nullptr};
    static const char* baseMode[] = {LWMakeString("Center"), LWMakeString("Corner"), LWMakeString("Rotate"), nullptr};
    // Serves two rows, railing 0x8013 and beams 0x8017, so a word added here appears in both.
    static const char* railMode[] = {LWMakeString("None"), LWMakeString("Curve"), LWMakeString("Surface"), nullptr};
    static const char* dim2d3d[] = {LWMakeString("2D"), LWMakeString("3D"), nullptr};
    // Groups of a code, a row id and its arguments. The surface row gets two callbacks instead of
    // a fixed list, so its names come from get_surfcount and get_surfname. The minimum group keeps
    // the count in 0x8018 at 1 or more. Six ids follow the divider code; the first zero after them
    // ends that group and the second ends the list.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  0x8400,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpPopFuncs,
                                  0x8402,
                                  LwFrame::HintWord(&get_surfcount),
                                  LwFrame::HintWord(&get_surfname),
                                  kLwXpStringList,
                                  0x8001,
                                  LwFrame::HintWord(stair_type),
                                  0,
                                  kLwXpStringList,
                                  0x8013,
                                  LwFrame::HintWord(railMode),
                                  0,
                                  kLwXpStringList,
                                  0x8017,
                                  LwFrame::HintWord(railMode),
                                  0,
                                  kLwXpMin,
                                  0x8018,
                                  1,
                                  kLwXpStringList,
                                  kRectStairMode,
                                  LwFrame::HintWord(baseMode),
                                  0,
                                  kLwXpStringList,
                                  kRectStairDepthType,
                                  LwFrame::HintWord(dim2d3d),
                                  0,
                                  kLwXpDivider,
                                  0x8016,
                                  0x8019,
                                  0x8402,
                                  0x8002,
                                  0x8012,
                                  kRectStairHeight,
                                  0,
                                  0};
    // The address of xpanfRectangleStair is passed along because SetRectangleStair redraws through
    // that table.
    LwXPanel* panel = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetRectangleStair, &SetRectangleStair, hints, d,
                                          &xpanfRectangleStair);
    panelRectangleStair = panel;
    return panel;
}
