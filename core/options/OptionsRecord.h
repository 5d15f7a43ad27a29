// The options record in force. Each build keeps its own raw record beside the options tree: the
// LightWave build (and the tests) the legacy OPTIONS in options, another build its own record.
// The shared start-up and shut-down, the library folder of the tree and the wall's legacy UV block
// reach that record only through these calls; a build installs its record's operations once,
// before the start-up. A hook left null is OPTIONS's.
#pragma once

struct st_UV_OPTIONS;

struct OptionsRecordHooks {
    // Puts a new record (at its creation values) into the build's holder.
    void (*make)() = nullptr;
    // LoadOptions of the record and g_opt; SaveOptions of both.
    bool (*load)() = nullptr;
    int (*save)() = nullptr;
    // Empties the record's holder.
    void (*free)() = nullptr;
    // Stores the shape-library folder in the record (made on first use); false, with the record
    // unchanged, when it does not fit or there is no record.
    bool (*setLibraryFolder)(const char* folder) = nullptr;
    // The UV set the wall uses for its legacy geometry; null without a record.
    st_UV_OPTIONS* (*wallUV)() = nullptr;
};

// Installs hooks in place of those in force, which it returns.
OptionsRecordHooks SetOptionsRecordHooks(const OptionsRecordHooks& hooks);

// The record in force, through the hooks.
namespace options_record {
void Make();
bool Load();
int Save();
void Free();
bool SetLibraryFolder(const char* folder);
st_UV_OPTIONS* WallUV();
}  // namespace options_record
