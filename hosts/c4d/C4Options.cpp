// s_C4Options: creation, its file bytes, the library folder; the record's hooks.
#include "hosts/c4d/C4Options.h"

#include <cstring>
#include <new>

#include "core/foundation_cells/EnumCells.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "core/options/OptionsRecord.h"

// constinit has the holder ready before any dynamic initialisation runs, so other static objects
// may use it.
constinit SObject<s_C4Options> c4_options;

s_C4Options::s_C4Options()
{
    // Every byte, padding included, is zero before the stretch values are set.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    // Must follow the memset, which also wipes what the member initialisers set.
    for (st_UV_OPTIONS& set : uv) set.StretchMode.SetValue(-1);
}

void s_C4Options::ResetHeader()
{
    version = 0.0;
    reserved0 = 0.0;
    reserved1 = 0.0;
}

void s_C4Options::ReadFileBytes(const unsigned char* data)
{
    // The copy below overwrites whole slots, headers included, so the running record's headers are
    // set aside and put back. data must hold kFileBytes bytes.
    uint8_t headers[kUvSets][8];
    for (int i = 0; i < kUvSets; ++i) std::memcpy(headers[i], uv[i].StretchMode.header, 8);
    std::memcpy(static_cast<void*>(this), data, kFileBytes);
    const ec_UVStretchMode cell;
    for (int i = 0; i < kUvSets; ++i) {
        st_ENUM_SLOT& slot = uv[i].StretchMode;
        std::memcpy(slot.header, headers[i], 8);
        // The range comes from the enum cell itself: with six entries 5 stays and 6 becomes -1.
        if (slot.value < -1 || slot.value >= cell.Count()) slot.value = -1;
    }
}

void s_C4Options::ReadShortFileBytes(const unsigned char* data)
{
    // The 32 bytes end right where libraryFolder starts, so the folder and the UV sets keep their
    // values.
    std::memcpy(static_cast<void*>(this), data, kShortFileBytes);
}

void s_C4Options::WriteFileBytes(unsigned char* out) const
{
    std::memcpy(out, static_cast<const void*>(this), kFileBytes);
}

DynamicString<char> s_C4Options::LibraryFolder() const
{
    DynamicString<char> text;
    text.SetString(libraryFolder, int(strnlen(libraryFolder, kLibraryFolderBytes)));
    return text;
}

bool s_C4Options::SetLibraryFolder(const char* text)
{
    if (!text) return false;
    const std::size_t n = strnlen(text, kLibraryFolderBytes);
    // 260 bytes pass and leave one for the terminator; 261 or more are refused before anything is
    // written.
    if (n >= std::size_t(kLibraryFolderBytes)) return false;
    std::memcpy(libraryFolder, text, n);
    // Clears the rest of a longer former folder, which would otherwise reach the file.
    std::memset(libraryFolder + n, 0, std::size_t(kLibraryFolderBytes) - n);
    return true;
}

namespace {

void Make() { c4_options.SetObj(new (std::nothrow) s_C4Options()); }
bool Load() { return LoadOptions(c4_options, g_opt); }
int Save() { return SaveOptions(c4_options, g_opt); }
void Free() { c4_options.ResetObj(); }

bool SetFolder(const char* folder)
{
    s_C4Options* record = c4_options.ObjDefer();
    return record && record->SetLibraryFolder(folder);
}

st_UV_OPTIONS* WallUV()
{
    s_C4Options* record = c4_options.Obj();
    // Null without a record, so callers have to check.
    return record ? &record->uv[0] : nullptr;
}

}  // namespace

void InstallC4Options()
{
    OptionsRecordHooks hooks;
    hooks.make = &Make;
    hooks.load = &Load;
    hooks.save = &Save;
    hooks.free = &Free;
    hooks.setLibraryFolder = &SetFolder;
    hooks.wallUV = &WallUV;
    SetOptionsRecordHooks(hooks);
}
