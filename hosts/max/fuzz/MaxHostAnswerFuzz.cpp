// Fuzz target: the host's answers to the plug-in (its library file name of any length, without a
// terminator, with lone surrogates; the language pack's name; the master scale) through the data
// folder, the options file's path, the units and the descriptors' texts. Every path is valid
// UTF-8 and maps below the sandbox; nothing is read past a buffer.
//
// Input: bytes 0 to 7 the master scale (a double, little-endian); byte 8 the number n of 16-bit
// units of the language name that follow; then the module name's 16-bit units, little-endian,
// to the end (an odd last byte ignored).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/foundation/TextEncoding.h"
#include "hosts/max/MaxClassDesc.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxSysIO.h"
#include "hosts/max/MaxText.h"
#include "standins/max/MaxSim.h"
#include "standins/win32/Win32StandIn.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

bool ValidUtf8(const char* text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const std::size_t n = std::strlen(text);
    for (std::size_t i = 0; i < n;) {
        std::uint32_t value = 0;
        const std::size_t used = Utf8DecodeOne(bytes, n, i, value);
        if (used == 0) return false;
        i += used;
    }
    return true;
}

// A valid path maps into the sandbox, or names something Windows refuses (then it maps nowhere).
void CheckPath(const Path<char>& path)
{
    Check(ValidUtf8(path.Text()));
    char posix[4096];
    if (win32_standin::MapPath(path.Text(), posix, sizeof posix)) {
        const std::string root = std::string(win32_standin::Sandbox()) + "/";
        Check(std::strncmp(posix, root.c_str(), root.size()) == 0);
    }
}

void SetUpOnce()
{
    static bool done = false;
    if (done) return;
    done = true;
    const std::string root = (std::filesystem::temp_directory_path() / "kaldo_max_answer_fuzz").string();
    win32_standin::SetSandbox(root.c_str());
    MaxLoad();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 9) return 0;
    SetUpOnce();
    double scale = 0;
    std::memcpy(&scale, data, sizeof scale);
    const std::size_t languageUnits = data[8];
    std::size_t at = 9;
    std::vector<wchar_t> language;
    for (std::size_t k = 0; k < languageUnits && at + 1 < size; ++k, at += 2)
        language.push_back(wchar_t(data[at] | (data[at + 1] << 8)));
    language.push_back(0);
    std::vector<WCHAR> name;
    for (; at + 1 < size; at += 2) name.push_back(WCHAR(data[at] | (data[at + 1] << 8)));

    maxsim::SetMasterScale(scale);
    maxsim::SetLanguagePackDirName(language.data());
    win32_standin::SetModuleFileNameAnswer(name.data(), int(name.size()));

    MaxSysIO io;
    Path<char> folder("unchanged");
    if (io.PathToCurrentDLLDir(folder)) {
        Check(name.size() < 260 || std::find(name.begin(), name.begin() + 260, WCHAR(0)) != name.begin() + 260);
        CheckPath(folder);
    } else {
        Check(std::strcmp(folder.Text(), "unchanged") == 0);
    }
    Path<char> options;
    if (io.PathToOptionsCfg(options, false)) CheckPath(options);
    double value = 1.0;
    io.PlatfToMeters(value);
    io.MetersToPlatf(value);
    Check(ValidUtf8(Utf8OfWide(GetLanguagePackDirName()).Text()));

    int count = 0;
    const MaxClassRow* rows = MaxClassRows(count);
    (void)rows;
    ClassDesc2* descs[] = {BoxObj_GetClassDesc(), MoveUtil_GetClassDesc(), HCellVerTestUtil_GetClassDesc(),
                           ToolDisplayHelper_GetClassDesc()};
    for (ClassDesc2* d : descs) {
        Check(ValidUtf8(Utf8OfWide(d->ClassName()).Text()));
        Check(ValidUtf8(Utf8OfWide(d->Category()).Text()));
        Check(ValidUtf8(Utf8OfWide(d->InternalName()).Text()));
    }
    win32_standin::SetModuleFileNameAnswer(nullptr, 0);
    maxsim::Reset();
    return 0;
}
