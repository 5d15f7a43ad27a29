// Seam of the setup variant (the installer): wide host text, no panel host.
//
// The installer's host layer keeps its text in wide strings; the core below it stays UTF-8 and
// converts at the Windows calls. It shows no object panels, so no per-variant module is built.
#pragma once

namespace kaldo_variant {
using BuildChar = wchar_t;
inline constexpr const char* kName = "setup";

// No object host layer either: no class on it is built here.
// No host sends panel events here.
inline constexpr bool kPanelEvents = false;
}  // namespace kaldo_variant
