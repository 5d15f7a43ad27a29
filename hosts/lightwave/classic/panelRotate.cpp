// The rotate tool's form: the angle, the copies (on, count, segment or full) and the angle
// display.
#include <algorithm>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/tools/CsArea.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_RotTool.h"

namespace {
st_RotData* Rec(void* inst) { return static_cast<st_RotData*>(inst); }
// Gives null when there is no tool, no angle tag, or a value of another cell type, which the
// dynamic_cast detects. One test in the caller therefore covers all three.
DblCell* RotAngleCell(const st_RotData& d)
{
    Tag* t = d.tool ? d.tool->TagValueAt(AngleTool::kAngle) : nullptr;
    return t ? dynamic_cast<DblCell*>(t->Value()) : nullptr;
}
// The copy settings belong to a separate object reached through the tool. A missing tool or
// missing object gives null, and the callers treat that as a row without a value.
Tag* CloneTag(const st_RotData& d, int position)
{
    CsCloned* c = d.tool ? d.tool->CloneP() : nullptr;
    return c ? c->TagValueAt(position) : nullptr;
}
// The copies' count and mode are offered only while copying is enabled and on.
bool Copying(const st_RotData& d)
{
    // Two separate switches must both be on. Enabled at 1 with cloned at 0 gives false, and so
    // does a missing tag.
    const Tag* enabled = CloneTag(d, CsCloned::kEnabled);
    const Tag* cloned = CloneTag(d, CsCloned::kCloned);
    return enabled && cloned && enabled->Int() != 0 && cloned->Int() != 0;
}
// The cell to write comes from IntDirt, not from the IntM used for reading, so that the change is
// noted on the tag. False means nothing was written, and SetRot turns it into a refusal.
bool StoreDirt(Tag* t, int v)
{
    int* cell = t ? t->IntDirt() : nullptr;
    if (!cell) return false;
    *cell = v;
    return true;
}
}  // namespace

// Angle, count and switches come back as pointers to their live storage. The count and mode rows
// turn null as soon as copying is off, although their stored values remain.
void* GetRot(st_RotData* d, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    if (!d || !o) return nullptr;
    switch (id) {
        case kRotAngle: {
            DblCell* c = RotAngleCell(*d);
            return c ? &c->ValueM() : nullptr;
        }
        case kRotCloned: {
            Tag* t = CloneTag(*d, CsCloned::kCloned);
            return t ? t->IntM() : nullptr;
        }
        case kRotCloneCount: {
            Tag* t = Copying(*d) ? CloneTag(*d, CsCloned::kCount) : nullptr;
            return t ? t->IntM() : nullptr;
        }
        case kRotCloneMode: {
            // The mode is kept in the global options, not in the tool's copy object, yet it is
            // offered only while this tool is copying.
            Tag* t = Copying(*d) ? OptItemTag(Opt::kModifySegFull) : nullptr;
            return t ? t->IntM() : nullptr;
        }
        case kRotShowAngle:
            return &o->rotateShowAngle;
        default:
            return nullptr;
    }
}

// For the angle, value must point at a double; for the other rows it must point at an int.
int SetRot(st_RotData* d, std::uint32_t id, void* value)
{
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    const int iv = *static_cast<const int*>(value);
    switch (id) {
        case kRotAngle: {
            const double a = *static_cast<const double*>(value);
            DblCell* c = RotAngleCell(*d);
            if (!c || !LwFrame::Storable(a)) return 0;
            // A nonnull cell from RotAngleCell already proves that the tool and its tag exist, so
            // neither is tested again. The tag is marked only after both checks pass, so a refused
            // angle leaves it untouched.
            d->tool->TagValueAt(AngleTool::kAngle)->DirtyRecur();
            c->ValueM() = a;
            break;
        }
        case kRotCloned:
            // This row is not gated by Copying, because it is the switch that turns copying on;
            // with such a gate it could never be set from 0 to 1.
            if (!StoreDirt(CloneTag(*d, CsCloned::kCloned), iv != 0 ? 1 : 0)) return 0;
            break;
        case kRotCloneCount:
            // A bound on the copies belongs to the tool; a negative count is none.
            if (!Copying(*d) || !StoreDirt(CloneTag(*d, CsCloned::kCount), std::max(0, iv))) return 0;
            break;
        case kRotCloneMode: {
            int folded = 0;
            // The tests run in order, so the option is written only when copying is on and the
            // choice folds into the two modes listed in PanelRot.
            if (!Copying(*d) || !LwFrame::FoldChoice(iv, 2, folded) ||
                !StoreDirt(OptItemTag(Opt::kModifySegFull), folded))
                return 0;
            break;
        }
        case kRotShowAngle:
            o->rotateShowAngle = iv != 0 ? 1 : 0;
            break;
        default:
            return 0;
    }
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

LwXPanel* PanelRot(void* inst)
{
    st_RotData* d = Rec(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kRotAngle, "Angle", "angle", "angle"},
        {kRotCloned, "Cloned <ShiftKey>", "iBoolean", "integer"},
        {kRotCloneCount, "Clone Count", "integer", "integer"},
        {kRotCloneMode, "Clone Mode", "iChoice", "integer"},
        {kRotShowAngle, "Show Angle", "iBoolean", "integer"},
    };
    // The 5 must follow the number of rows above.
    static const LwFrame::FormTables<5> tables(kRows);
    // Position is the stored value: Segment is 0 and Full is 1. The null ends the list.
    static const char* modes[] = {LWMakeString("Segment"), LWMakeString("Full"), nullptr};
    static const LwXPanelHint hints[] = {kLwXpStringList,
                                         kRotCloneMode,
                                         LwFrame::HintWord(modes),
                                         0,
                                         kLwXpDivider,
                                         kRotAngle,
                                         0,
                                         kLwXpDivider,
                                         kRotCloneMode,
                                         0,
                                         0};
    static LwXPanelFuncs* funcs = nullptr;
    // These adapters turn the host's untyped instance pointer into the record that GetRot and
    // SetRot take. They must stay without captures, since the plus sign converts them to plain
    // function pointers.
    const auto get = [](void* inst, std::uint32_t id) { return GetRot(Rec(inst), id); };
    const auto set = [](void* inst, std::uint32_t id, void* value) { return SetRot(Rec(inst), id, value); };
    return LwFrame::CreateForm(tables.ctl, tables.cdata, +get, +set, hints, d, &funcs);
}
