// The analyze form's conformance table.
#include "hosts/lightwave/tests/AnalyzeFormTestTool.h"

#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Builds the form's expected fields and set cases once, on the first call, and returns the same
// static table to each caller; the rows take 5, -1 and 0 unchanged, while the id 0x8001 is
// refused.
const XPanelTable& AnalyzeFormTable()
{
    using S = XPanelSet;
    static const XPanelTable table{
        "analyze",
        {{kAnalyzeShowProblem, "Show Problem", "iChoice", "integer"}},
        {kLwXpStringList, kLwXpValue, kLwXpDivider},
        {0x8001},
        {
            // Stored as given, out of the list too.
            {kAnalyzeShowProblem, S::Int, {5}, 2, {5}, true, 1, 1},
            {kAnalyzeShowProblem, S::Int, {-1}, 2, {-1}, true, 1, 1},
            {kAnalyzeShowProblem, S::Int, {0}, 2, {0}, true, 1, 1},
            {0x8001, S::Int, {1}, 0, {0}, false, 0, 0},
        },
    };
    return table;
}
