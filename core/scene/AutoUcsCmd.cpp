// AutoUcsCmd, FixUcsCmd, GridCmd: the toolbar commands that switch the UCS mode and the grid.
#include "core/scene/AutoUcsCmd.h"

#include "core/cell/values/ValueCells.h"
#include "core/options/Opt.h"

namespace {

constexpr int kUcsOff = 0;
constexpr int kUcsAuto = 1;
constexpr int kUcsFix = 2;

Tag* SnapTag(const char* name)
{
    const Opt* opt = g_opt.Obj();
    return opt ? opt->OptionTag("SnapData", name) : nullptr;
}

int UcsMode()
{
    const Tag* mode = SnapTag("Mode");
    return mode ? mode->Int() : -1;
}

// Switches the mode to on, or to off when it is on already.
void ToggleUcsMode(int on)
{
    Tag* mode = SnapTag("Mode");
    int* value = mode ? mode->IntDirt() : nullptr;  // dirty first, then the change
    if (value) *value = *value == on ? kUcsOff : on;
}

}  // namespace

bool AutoUcsCmd::IsActive() const { return UcsMode() == kUcsAuto; }
void AutoUcsCmd::Execute(Scene&) { ToggleUcsMode(kUcsAuto); }

bool FixUcsCmd::IsActive() const { return UcsMode() == kUcsFix; }
void FixUcsCmd::Execute(Scene&) { ToggleUcsMode(kUcsFix); }

bool GridCmd::IsEnabled() const
{
    const int mode = UcsMode();
    return mode == kUcsAuto || mode == kUcsFix;
}

static BoolCell* GridSwitch(Tag* grid) { return grid ? dynamic_cast<BoolCell*>(grid->Value()) : nullptr; }

bool GridCmd::IsActive() const
{
    const BoolCell* grid = GridSwitch(SnapTag("Grid"));
    return grid && grid->Value();
}

void GridCmd::Execute(Scene&)
{
    Tag* tag = SnapTag("Grid");
    BoolCell* grid = GridSwitch(tag);
    if (!grid) return;
    tag->Dirty();  // dirty first, then the change
    grid->ValueM() = !grid->Value();
}
