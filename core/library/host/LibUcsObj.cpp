// LibFileStem: a node's name from the library file its object shows.
#include "core/library/host/LibUcsObj.h"

#include <cstring>

#include "core/library/LibView.h"
#include "core/objects/LibOpt.h"

bool LibFileStem(const LibView* view, DynamicString<char>& out)
{
    const LibOpt* opt = view ? view->OptP() : nullptr;
    if (!opt) return false;
    const char* name = opt->FileName();
    const char* dot = std::strrchr(name, '.');
    const size_t length = dot && !std::strchr(dot, '/') ? size_t(dot - name) : std::strlen(name);
    out.SetString(name, int(length));
    return true;
}
