// The sanitizers' default options and LeakSanitizer suppressions of the test executables.
#include "testing/sanitizer/SanitizerOptions.h"

// Visible to the runtimes, which g++ links as shared libraries.
#define KALDO_SANITIZER_HOOK extern "C" __attribute__((visibility("default")))

KALDO_SANITIZER_HOOK const char* __asan_default_options();
KALDO_SANITIZER_HOOK const char* __ubsan_default_options();
KALDO_SANITIZER_HOOK const char* __lsan_default_suppressions();

extern "C" {

const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// Allocations that Mesa's drivers and the LLVM JIT keep for the process (the OpenGL tests run on
// them), and the interned objects CPython's finalisation leaves (the stand-in Cinema 4D's Python);
// never our frames.
const char* __lsan_default_suppressions()
{
    return "leak:libLLVM\nleak:swrast_dri.so\nleak:libgallium\nleak:libGLX_mesa.so\nleak:libpython3.11\n";
}
}

void KeepSanitizerOptions() {}
