// The stored editing tools and their options from outside bytes: a tree imported into a cell of
// any class the edit layer's closure registers (with everything below it), at the current or an
// older data version. What was read must export, import again and export to the same bytes (input
// layout: core/cell/fuzz/CellStreamInput.h).
#include "core/cell/fuzz/CellStreamInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzCellStreamInput(data, size);
    return 0;
}
