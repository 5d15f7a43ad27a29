// Seam of the test variant: the neutral test host with UTF-8 strings.
#pragma once

namespace kaldo_variant {
using BuildChar = char;
inline constexpr const char* kName = "test";
}  // namespace kaldo_variant
