// The classic library tools' root folder.
#include "hosts/lightwave/classic/ClassicLibrary.h"

#include <cstring>

#include "core/options/Options.h"

const char* ClassicLibraryRoot()
{
    // One byte more than the field: the copy ends inside even when the field does not.
    static char root[OPTIONS::kLibraryFolderBytes + 1];
    root[0] = '\0';
    if (const OPTIONS* o = options.Obj()) {
        const DynamicString<char> folder = o->LibraryFolder();
        std::strncpy(root, folder.Text(), sizeof root - 1);
        root[sizeof root - 1] = '\0';
    }
    return root;
}
