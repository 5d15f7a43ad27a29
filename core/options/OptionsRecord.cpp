// The options record in force: the installed hooks, OPTIONS's where none is installed.
#include "core/options/OptionsRecord.h"

#include <new>

#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"

namespace {

// Every pointer starts null, so each call below takes its OPTIONS branch until a build installs
// hooks; constinit has this settled before any dynamic initializer runs. Each call tests just its
// own pointer, so a set with only load filled in still saves and frees OPTIONS.
constinit OptionsRecordHooks g_hooks;

}  // namespace

OptionsRecordHooks SetOptionsRecordHooks(const OptionsRecordHooks& hooks)
{
    const OptionsRecordHooks previous = g_hooks;
    g_hooks = hooks;
    return previous;
}

namespace options_record {

void Make()
{
    if (g_hooks.make) g_hooks.make();
    else options.SetObj(new (std::nothrow) OPTIONS());
}

bool Load() { return g_hooks.load ? g_hooks.load() : LoadOptions(options, g_opt); }

int Save() { return g_hooks.save ? g_hooks.save() : SaveOptions(options, g_opt); }

void Free()
{
    if (g_hooks.free) g_hooks.free();
    else options.ResetObj();
}

bool SetLibraryFolder(const char* folder)
{
    if (g_hooks.setLibraryFolder) return g_hooks.setLibraryFolder(folder);
    // ObjDefer makes the record on first use, so a folder can be stored early; WallUV uses Obj and
    // gives null instead.
    OPTIONS* record = options.ObjDefer();
    return record && record->SetLibraryFolder(folder);
}

st_UV_OPTIONS* WallUV()
{
    if (g_hooks.wallUV) return g_hooks.wallUV();
    OPTIONS* record = options.Obj();
    return record ? &record->wallUV : nullptr;
}

}  // namespace options_record
