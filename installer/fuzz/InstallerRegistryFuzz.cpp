// The registry as outside data: keys and typed raw values below the Uninstall key of either view,
// then the three searches and the presets over the sandbox fixture's payload. An input that
// starts with "[" is the fixture's text form; any other is binary records: a flags byte (bit 0 the
// 32-bit view, bits 1 to 3 the value name), the key name's length and bytes, the type byte, two
// bytes of length (little-endian) and the raw data. Every batch the searches make must be what
// the rules allow: folders "X:\...", versions of digits and ".", sources in the program's folder,
// every key closed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Log.h"
#include "installer/InstallerCells.h"
#include "standins/win32/Win32Registry.h"
#include "testing/setup/SetupFixture.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

const char* const kNames[] = {
    "DisplayName",    "DisplayVersion", "InstallLocation", "UninstallString", "DisplayIcon", "displayname", "",
    "InstallLocation"};

bool StartsWith(const char* text, const std::string& prefix)
{
    return std::strncmp(text, prefix.c_str(), prefix.size()) == 0;
}

bool IsDriveFolder(const char* f)
{
    return ((f[0] >= 'A' && f[0] <= 'Z') || (f[0] >= 'a' && f[0] <= 'z')) && f[1] == ':' && f[2] == '\\';
}

void Binary(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint8_t flags = data[at];
        const std::size_t n = data[at + 1] % 64;
        at += 2;
        if (at + n + 3 > size) return;
        const std::string name(reinterpret_cast<const char*>(data + at), n);
        at += n;
        const unsigned type = data[at];
        const std::size_t length = std::size_t(data[at + 1]) | std::size_t(data[at + 2]) << 8;
        at += 3;
        const std::size_t taken = length < size - at ? length : size - at;
        const std::string key = std::string(kSetupUninstall) + (name.empty() ? "" : "\\" + name);
        win32_standin::SetRegistryValue((flags & 1) != 0, key.c_str(), kNames[(flags >> 1) & 7], type, data + at,
                                        DWORD(taken));
        at += taken;
    }
}

void CheckBatches(Installer& installer, const std::string& profile)
{
    for (int i = 0; i < installer.Batches().Count(); ++i) {
        const InstallBatch& b = *installer.Batches()[i];
        if (b.Platform() != 3) Check(IsDriveFolder(b.m_pluginFolder.Text()));
        if (b.Platform() == 0) {
            const std::string lw = profile + "\\.NewTek\\LightWave\\";
            Check(StartsWith(b.m_configFolder.Text(), lw));
            const char* t = b.m_configFolder.Text() + lw.size();
            Check(*t != 0);
            for (; *t; ++t) Check((*t >= '0' && *t <= '9') || *t == '.');
        } else {
            Check(b.m_configFolder.IsEmpty());
        }
        for (int k = 0; k < b.m_transfers.Count(); ++k) {
            const FileTransfer& t = *b.m_transfers[k];
            Check(StartsWith(t.m_source.Text(), "C:\\Setup\\"));
            Check(t.m_type >= 0 && t.m_type <= 3);
            Check(IsDriveFolder(t.m_destination.Text()) || StartsWith(t.m_destination.Text(), "%PATH%") ||
                  StartsWith(t.m_destination.Text(), "%CONFIG_PATH%"));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SetupFixture fixture;
    static const bool made = fixture.Make();
    Check(made);
    if (size > 65536) return 0;
    // The notes go to a file of the sandbox, emptied for each input.
    g_log_path.SetString("C:\\fuzz.log");
    SysIO::RemoveFile("C:\\fuzz.log");
    win32_standin::ClearRegistry();
    if (size > 0 && data[0] == '[') {
        std::vector<SetupRegistryValue> values;
        const std::string text(reinterpret_cast<const char*>(data), size);
        if (!ParseSetupRegistry(text.c_str(), values) || !LoadSetupRegistry(values)) return 0;
    } else {
        Binary(data, size);
    }
    auto installer = std::make_unique<Installer>();
    installer->SearchLightWave(nullptr);
    installer->SearchMax(nullptr);
    installer->SearchCinema4D(nullptr);
    installer->AddPresets();
    Check(win32_standin::OpenRegistryKeys() == 0);
    CheckBatches(*installer, fixture.profile);
    return 0;
}
