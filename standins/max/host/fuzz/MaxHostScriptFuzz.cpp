// Fuzz target: any bytes as a maxhost script. A script parses into steps whose words and points
// are what their verbs take (points finite, within 1e6), in line order, or it is refused with its
// line's number and nothing kept. Seeds: the end-to-end scripts, the parameter, call and toolbar
// steps and broken lines.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "standins/max/host/MaxHostScript.h"

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

// The fewest and most words a verb takes.
std::pair<std::size_t, std::size_t> WordsOf(MaxHostStep::Kind kind)
{
    switch (kind) {
        case MaxHostStep::kCreate:
        case MaxHostStep::kObj:
        case MaxHostStep::kItems:
            return {2, 2};
        case MaxHostStep::kEdit:
        case MaxHostStep::kSave:
        case MaxHostStep::kLoad:
        case MaxHostStep::kDraw:
        case MaxHostStep::kSelect:
        case MaxHostStep::kWhere:
            return {1, 1};
        case MaxHostStep::kSet:
            return {2, 64};
        case MaxHostStep::kCall:
            return {1, 64};
        case MaxHostStep::kToolbar:
            return {1, 2};
        default:
            return {0, 0};
    }
}

// A toolbar step's words are decimal integers of int range, not negative.
bool ToolbarWord(const std::string& w)
{
    if (w.empty() || w.find_first_not_of("0123456789") != std::string::npos) return false;
    const std::string digits = w.substr(std::min(w.find_first_not_of('0'), w.size() - 1));
    return digits.size() <= 10 && std::stoll(digits) <= 2147483647LL;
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
        const auto [fewest, most] = WordsOf(s.kind);
        Check(s.words.size() >= fewest && s.words.size() <= most);
        for (const std::string& w : s.words) {
            Check(!w.empty() && w.find_first_of(" \t\n#") == std::string::npos);
            if (s.kind == MaxHostStep::kToolbar) Check(ToolbarWord(w));
        }
        Check(std::isfinite(s.x) && std::isfinite(s.y) && std::fabs(s.x) <= 1e6 && std::fabs(s.y) <= 1e6);
    }
    return 0;
}
