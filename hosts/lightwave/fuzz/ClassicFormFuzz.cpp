// Fuzz target: the classic forms as a careless or hostile user drives them: sets of any control
// id with any int, NaN, infinities and huge doubles, button presses and builds, over the forms of
// the registry below (the frame's test form first; each classic form adds its line). Every
// stored choice stays within its list and nothing the forms do is undefined.
//
// Input: byte 0 picks the form (modulo the registry); then steps of 10 bytes: byte 0 the action
// (bits 0 and 1: 0 set, 1 press, 2 build, 3 get; bits 2 to 4 the value of a set: 0 the bytes as
// they are, 1 NaN, 2 +infinity, 3 -infinity, 4 1e308, 5 -1e308, 6 the lowest int, 7 the highest
// int), byte 1 the control (modulo the form's controls; 0xFF an id the form lacks), bytes 2 to 9
// the value (an int from the first four bytes for an "integer" control, else one or three doubles
// repeating the eight bytes). At most 64 steps.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/FrameIITestTool.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

// The registered forms: a tool's activation whose panel slot makes the form.
struct FormEntry {
    const char* name;
    LwActivateFunc activate;
};
const FormEntry kForms[] = {
    {"frame II test", &Activate_q_FrameIITest},
};
constexpr int kFormCount = int(sizeof kForms / sizeof kForms[0]);

void CheckChoices(LwHostForm& form)
{
    for (const LwHostForm::Control& c : form.controls) {
        if (c.ctrlClass != "iChoice") continue;
        const int n = int(form.StringList(c.id).size());
        const int* v = static_cast<const int*>(form.Get(c.id));
        if (n > 0 && v) Check(*v >= 0 && *v < n);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kStep = 10, kMaxSteps = 64;
    if (size < 1) return 0;
    static void* started = Startup();
    Check(started != nullptr || options.Obj() != nullptr);

    LwHost host;
    host.MakeCurrent();
    {
        LwToolRun run(host);
        if (run.Activate(kForms[data[0] % kFormCount].activate, kLwMeshEditToolVersion) != 0) return 0;
        LwHostForm* form = run.Panel();
        Check(form != nullptr);
        CheckChoices(*form);
        std::size_t steps = (size - 1) / kStep;
        if (steps > kMaxSteps) steps = kMaxSteps;
        for (std::size_t s = 0; s < steps; ++s) {
            const std::uint8_t* p = data + 1 + s * kStep;
            const int count = int(form->controls.size());
            const std::uint32_t id = p[1] == 0xFF || count == 0 ? 0x8FFE : form->controls[p[1] % count].id;
            const LwHostForm::Control* c = form->Find(id);
            switch (p[0] & 3) {
                case 0: {
                    std::int32_t i = 0;
                    double d = 0.0;
                    std::memcpy(&i, p + 2, sizeof i);
                    std::memcpy(&d, p + 2, sizeof d);
                    switch ((p[0] >> 2) & 7) {
                        case 1:
                            d = std::numeric_limits<double>::quiet_NaN();
                            break;
                        case 2:
                            d = std::numeric_limits<double>::infinity();
                            break;
                        case 3:
                            d = -std::numeric_limits<double>::infinity();
                            break;
                        case 4:
                            d = 1e308;
                            break;
                        case 5:
                            d = -1e308;
                            break;
                        case 6:
                            i = std::numeric_limits<std::int32_t>::min();
                            break;
                        case 7:
                            i = std::numeric_limits<std::int32_t>::max();
                            break;
                        default:
                            break;
                    }
                    double three[3] = {d, d, d};
                    const bool integer = c && c->dataType == "integer";
                    const int answer = run.Set(id, integer ? static_cast<void*>(&i) : static_cast<void*>(three));
                    Check(answer == 0 || answer == 2);
                    if (!c) Check(answer == 0);
                    break;
                }
                case 1:
                    run.Press(id);
                    break;
                case 2:
                    run.Build();
                    break;
                default:
                    if (!c) Check(form->Get(id) == nullptr);
                    break;
            }
            CheckChoices(*form);
        }
        run.End((data[0] & 0x80) != 0);
        run.Done();
    }
    return 0;
}
