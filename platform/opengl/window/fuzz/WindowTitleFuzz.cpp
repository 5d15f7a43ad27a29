// Window titles from outside (a window file's title reaches Create): the title GLFW is shown is
// ASCII without NUL, at most 511 characters, one character for each code point or malformed
// byte, and an ASCII text that fits is shown as it is.
#include "core/cell/fuzz/FuzzCells.h"
#include "platform/opengl/window/GlWndGx.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The title is a C string: what follows a NUL is not part of it.
    const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    DynamicString<char> shown;
    GlWndGx::ShownTitle(text.c_str(), shown);
    const int n = shown.Length();
    FuzzCheck(n <= GlWndGx::kMaxTitle && size_t(n) <= text.size());
    FuzzCheck(std::strlen(shown.Text()) == size_t(n));
    bool ascii = true;
    for (unsigned char c : text) ascii = ascii && c < 128;
    for (int i = 0; i < n; ++i) FuzzCheck(static_cast<unsigned char>(shown.Text()[i]) < 128);
    if (ascii)
        FuzzCheck(text.compare(0, size_t(n), shown.Text()) == 0 && size_t(n) == std::min<size_t>(text.size(), 511));
    // Shown again, a shown title stays.
    DynamicString<char> again;
    GlWndGx::ShownTitle(shown.Text(), again);
    FuzzCheck(std::strcmp(again.Text(), shown.Text()) == 0);
    return 0;
}
