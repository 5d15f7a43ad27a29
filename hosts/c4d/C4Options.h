// s_C4Options: the options record of the Cinema 4D build, in c4_options beside the tree g_opt.
// Its bytes are the record file "options.cfg", so the layout is a file format: 488 bytes,
// little-endian, every offset fixed (checked below). It is plain data, read and written only
// through a byte buffer, and all zero at creation apart from the four stretch values (-1).
//
// Reading a file: 488 bytes or more, the first 488 are taken (this record's slot headers kept,
// a stretch value outside -1 to 5 read as -1); 32 to 487 bytes, the first 32 (version, the two
// doubles, the unused bytes); fewer, as missing. A record of another version is taken field by
// field: loading only sets the version to the running one.
#pragma once

#include "core/foundation/DynamicString.h"
#include "core/foundation/SObject.h"
#include "core/options/Options.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct s_C4Options {
    s_C4Options();

    static constexpr std::size_t kFileBytes = 488;
    static constexpr std::size_t kShortFileBytes = 32;
    static constexpr int kLibraryFolderBytes = 261;
    static constexpr int kUvSets = 4;

    // The version and the two doubles 0 (a record without a file).
    void ResetHeader();
    // Nothing: a record of another version keeps its fields.
    void DefaultOptions() {}
    void RefreshBeforeSave() {}
    // The first kFileBytes of data.
    void ReadFileBytes(const unsigned char* data);
    // The first kShortFileBytes of data; the rest stays.
    void ReadShortFileBytes(const unsigned char* data);
    void WriteFileBytes(unsigned char* out) const;

    // The library folder, up to its first zero byte, within the field.
    DynamicString<char> LibraryFolder() const;
    // A folder that leaves the field's terminator in place (at most 260 bytes); false, with the
    // field unchanged, for a longer one or null.
    bool SetLibraryFolder(const char* text);

    double version = 0.0;
    double reserved0 = 0.0;
    double reserved1 = 0.0;
    uint8_t unused[8] = {};
    char libraryFolder[kLibraryFolderBytes] = {};
    uint8_t pad[3] = {};
    // Set 0 is the wall's legacy UV block.
    st_UV_OPTIONS uv[kUvSets];
};

static_assert(std::is_trivially_copyable_v<s_C4Options>);
static_assert(std::is_standard_layout_v<s_C4Options>);
static_assert(sizeof(s_C4Options) == 488);
static_assert(alignof(s_C4Options) == 8);
static_assert(offsetof(s_C4Options, version) == 0);
static_assert(offsetof(s_C4Options, reserved0) == 8);
static_assert(offsetof(s_C4Options, reserved1) == 16);
static_assert(offsetof(s_C4Options, unused) == 24);
static_assert(offsetof(s_C4Options, libraryFolder) == 32);
static_assert(offsetof(s_C4Options, pad) == 293);
static_assert(offsetof(s_C4Options, uv) == 296);
static_assert(sizeof(st_UV_OPTIONS) == 48);
static_assert(offsetof(st_UV_OPTIONS, StretchMode) + offsetof(st_ENUM_SLOT, value) == 16);

// The record's holder of this build: empty until the start-up makes the record.
extern constinit SObject<s_C4Options> c4_options;

// Installs s_C4Options as the record in force (SetOptionsRecordHooks): made, loaded, saved and
// freed with g_opt, the library folder stored at 32, the wall's UV block = set 0.
void InstallC4Options();
