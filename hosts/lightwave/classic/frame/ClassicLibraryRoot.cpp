/*
 * Copies the options' library folder into one static buffer, so the pointer both functions return
 * stays valid while a refresh changes the text behind it.
 */
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"

#include <cstring>

#include "core/options/Options.h"

namespace {
char g_root[OPTIONS::kLibraryFolderBytes + 1] = {};
}

const char* ClassicLibraryRoot() { return g_root; }

const char* RefreshClassicLibraryRoot()
{
    g_root[0] = '\0';
    if (const OPTIONS* o = options.Obj()) {
        const DynamicString<char> folder = o->LibraryFolder();
        const std::size_t n = std::strlen(folder.Text());
        // A longer folder is cut to leave room for the NUL.
        const std::size_t len = n < sizeof(g_root) - 1 ? n : sizeof(g_root) - 1;
        std::memcpy(g_root, folder.Text(), len);
        g_root[len] = '\0';
    }
    return g_root;
}
