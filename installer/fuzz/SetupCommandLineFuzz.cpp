// Command lines (UTF-16 units, little-endian pairs) to the entry's decision: only a well-formed
// "-admin_service <GUID> <pid>" reaches the helper, and the decision starts nothing itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/cell/args/Arg.h"
#include "core/cell/args/Arguments.h"
#include "installer/AdminPipe.h"
#include "installer/AdminService.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

// Whether the units hold the ASCII text at some position.
bool HoldsText(const std::vector<wchar_t>& units, const char* text)
{
    const std::size_t n = std::strlen(text);
    for (std::size_t i = 0; i + n < units.size(); ++i) {
        std::size_t k = 0;
        while (k < n && units[i + k] == wchar_t(static_cast<unsigned char>(text[k]))) ++k;
        if (k == n) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The system's command lines are at most 32,767 units.
    if (size > 2 * 32767) return 0;
    std::vector<wchar_t> line(size / 2 + 1, 0);
    for (std::size_t i = 0; i < size / 2; ++i) line[i] = wchar_t(data[2 * i] | (data[2 * i + 1] << 8));
    const Arguments args(0, line.data(), nullptr);
    const AdminServiceArg* helper = nullptr;
    const e_SetupDecision decision = DecideSetupEntry(args, &helper);
    Check((decision == SetupDecision_Helper) == (helper != nullptr));
    Check((decision == SetupDecision_Installer) == (args.Find<AdminServiceArg>() == nullptr));
    if (helper) {
        Check(AdminPipeNameValid(helper->m_pipe_name.Text()));
        Check(helper->m_process_id != 0);
        Check(HoldsText(line, "-admin_service"));
        Check(HoldsText(line, helper->m_pipe_name.Text()));
    }
    return 0;
}
