// The radial clone tool's form: the angle tool's angle and depth, the copies and the angle guides.
#include "core/foundation/Language.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/ModifyTools.h"
#include "hosts/lightwave/classic/RadialClone.h"

using namespace form_cells;

// Reads the form's values from the angle tool: the angle, depth type and depth from its tags, and
// the clone count from the clone tag. The clone mode and the angle guide switch come from the
// options. SetRot writes to the same places, and PanelRadialClone joins both callbacks to the
// form. Null means that the row has no value at the moment, as the count and mode have none while
// the tool is not cloning.
void* GetRot(void* inst, std::uint32_t id)
{
    st_RadialCloneData* d = static_cast<st_RadialCloneData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o) return nullptr;
    AngleTool& tool = *d->tool;
    const bool cloning = ModifyTool::IsCloning(tool);
    switch (id) {
        case kRadialAngle:
            return DblOf(tool.TagValueAt(AngleTool::kAngle));
        case kRadialDepthType:
            return IntOf(tool.TagValueAt(CsTool::kDepthType));
        case kRadialDepth:
            // Type 1 is "3D" in the depths list, and only then is there a depth to show; for "2D",
            // index 0, the row gets null.
            return tool.DepthTypeValue() == 1 ? DblOf(tool.DepthTagP()) : nullptr;
        case kRadialCount:
            return cloning ? IntOf(ModifyTool::CloneTag(tool, CsCloned::kCount)) : nullptr;
        case kRadialMode:
            return cloning ? IntOf(OptItemTag(Opt::kModifySegFull)) : nullptr;
        case kRadialShowAngle:
            return &o->rotateShowAngle;
        default:
            return nullptr;
    }
}

// Stores one value and returns 0 if it cannot be stored, which leaves test and dirty alone. The
// pointer is viewed as int or double according to the id.
int SetRot(void* inst, std::uint32_t id, void* value)
{
    st_RadialCloneData* d = static_cast<st_RadialCloneData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o || !value) return 0;
    AngleTool& tool = *d->tool;
    const int* iv = static_cast<const int*>(value);
    const double* dv = static_cast<const double*>(value);
    int folded = 0;
    switch (id) {
        case kRadialAngle:
            if (!StoreDblDirt(tool.TagValueAt(AngleTool::kAngle), *dv)) return 0;
            break;
        case kRadialDepthType:
            // The 2 is the number of entries in the depths list; the folded choice is stored in
            // place of the raw one.
            if (!LwFrame::FoldChoice(*iv, 2, folded) || !StoreDirt(tool.TagValueAt(CsTool::kDepthType), folded))
                return 0;
            break;
        case kRadialDepth:
            if (!StoreDblDirt(tool.DepthTagP(), *dv)) return 0;
            break;
        case kRadialCount:
            if (!StoreDirt(ModifyTool::CloneTag(tool, CsCloned::kCount), *iv)) return 0;
            break;
        case kRadialMode:
            if (!LwFrame::FoldChoice(*iv, 2, folded) || !StoreDirt(OptItemTag(Opt::kModifySegFull), folded)) return 0;
            break;
        case kRadialShowAngle:
            // Any non-zero int is stored as 1, so the switch holds just 0 or 1.
            o->rotateShowAngle = *iv != 0 ? 1 : 0;
            break;
        default:
            return 0;
    }
    // The count is passed along only when it is the value that changed; the other ids pass null,
    // which lets the closing step tell a new clone count from another edit.
    return ModifyTool::Accepted(tool, id == kRadialCount ? iv : nullptr, d->test, d->dirty);
}

// Builds the form for one record, or none for a null record. CreateForm is given no place to store
// the function table, so nothing in these functions can refresh the panel later.
LwXPanel* PanelRadialClone(void* inst)
{
    st_RadialCloneData* d = static_cast<st_RadialCloneData*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kRadialAngle, "Angle", "angle", "angle"},         {kRadialDepthType, "", "iChoice", "integer"},
        {kRadialDepth, "Depth", "distance", "distance"},   {kRadialCount, "Clone Count", "integer", "integer"},
        {kRadialMode, "Clone Mode", "iChoice", "integer"}, {kRadialShowAngle, "Show Angle", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<6> tables(kRows);
    // The position in the list is the stored number, and GetRot relies on "3D" being 1.
    static const char* depths[] = {LWMakeString("2D"), LWMakeString("3D"), nullptr};
    static const char* modes[] = {LWMakeString("Segment"), LWMakeString("Full"), nullptr};
    // Two name lists, then a divider group naming the depth and mode rows and closed by a 0. The
    // last 0 ends the whole table.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kRadialDepthType,
                                  LwFrame::HintWord(depths),
                                  0,
                                  kLwXpStringList,
                                  kRadialMode,
                                  LwFrame::HintWord(modes),
                                  0,
                                  kLwXpDivider,
                                  kRadialDepth,
                                  kRadialMode,
                                  0,
                                  0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetRot, &SetRot, hints, d);
}
