// Fuzz target: any bytes as a maxhost script. A script parses into steps whose words and points
// are what their verbs take (points finite, within 1e6), in line order, or it is refused with its
// line's number and nothing kept. Seeds: the end-to-end scripts and broken lines.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "standins/max/host/MaxHostScript.h"

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

std::size_t WordsOf(MaxHostStep::Kind kind)
{
    switch (kind) {
        case MaxHostStep::kCreate:
        case MaxHostStep::kObj:
            return 2;
        case MaxHostStep::kEdit:
        case MaxHostStep::kSave:
        case MaxHostStep::kLoad:
        case MaxHostStep::kDraw:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<MaxHostStep> steps;
    std::string error;
    if (!ParseMaxHostScript(text, steps, error)) {
        Check(steps.empty() && error.rfind("line ", 0) == 0);
        return 0;
    }
    int line = 0;
    for (const MaxHostStep& s : steps) {
        Check(s.line > line);
        line = s.line;
        Check(s.words.size() == WordsOf(s.kind));
        for (const std::string& w : s.words) Check(!w.empty() && w.find_first_of(" \t\n#") == std::string::npos);
        Check(std::isfinite(s.x) && std::isfinite(s.y) && std::fabs(s.x) <= 1e6 && std::fabs(s.y) <= 1e6);
    }
    return 0;
}
