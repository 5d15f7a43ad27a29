// SetupFixture: the installer's sandbox (program, payload, hosts, profile) and its registry.
#include "testing/setup/SetupFixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/foundation/Path.h"
#include "core/foundation/SysIO.h"
#include "core/foundation/TextEncoding.h"
#include "platform/windows/WinApi.h"
#include "platform/windows/WinWide.h"

const char* const kSetupMenuBranchA =
    "BranchEntry 65536 \"Kal5 Build\" _\r\n"
    "BranchEntry 65536 MENU_KALDO5_WALL\r\n"
    "BranchEntry 65536 MENU_KALDO5_ROOF\r\n";
const char* const kSetupMenuBranchB =
    "BranchEntry 65536 \"Kal5 Edit\" _\r\n"
    "BranchEntry 65536 MENU_KALDO5_KNIFE\r\n";
// The %...% names are still unreplaced here. No separator stands between %PATH% and %KALDO%, so
// one of the replaced texts has to bring it. Make writes this same text to both LWEXT files of the
// payload, so their content does not tell them apart.
const char* const kSetupExtensionTemplate =
    "{ Plugin\r\n  Class \"CommandSequence\"\r\n  Name \"Kaldo %KALDO_VERSION%\"\r\n  Module \"%PATH%%KALDO%\"\r\n}\r\n"
    "{ Plugin\r\n  Class \"MeshDataEdit\"\r\n  Module \"%PATH%%KALDO%\"\r\n  Cursor \"%PATH%%KALDO_CUR%\"\r\n"
    "  Dimensions \"%PATH%%KALDO_DIM%\"\r\n}\r\n";
// Kal5 entries stand among unrelated ones in several places: as a titled entry with another one
// under it, below "Tools", and on their own before "Modify".
const char* const kSetupMenu2018 =
    "MenuEntry 65537 \"Main\"\r\n"
    "MenuEntry 1 \"Create\" \r\n"
    "MenuEntry 65536 Box\r\n"
    "MenuEntry 0 . \r\n"
    "MenuEntry 1 \"Kal5 Old\" \r\n"
    "MenuEntry 1 \"Sub\" \r\n"
    "MenuEntry 0 . \r\n"
    "MenuEntry 0 . \r\n"
    "MenuEntry 1 \"Tools\" \r\n"
    "MenuEntry 65536 MENU_KALDO5_OLD\r\n"
    "MenuEntry 0 . \r\n"
    "MenuEntry 65536 Kal5Info\r\n"
    "MenuEntry 1 \"Modify\" \r\n"
    "MenuEntry 65536 Move\r\n"
    "MenuEntry 0 . \r\n";
// The two blocks naming kaldo_lw.p alternate with three blocks of other modules, so an edit that
// takes out the former has neighbours on both sides to preserve.
const char* const kSetupExtensions2018 =
    "{ Entry\r\n  Class \"Other\"\r\n  Module \"C:\\\\x\\\\other.p\"\r\n}\r\n"
    "{ Plugin\r\n  Module \"C:\\\\old\\\\kaldo_lw.p\"\r\n}\r\n"
    "{ Entry\r\n  Module \"C:\\\\x\\\\second.p\"\r\n}\r\n"
    "{ Plugin\r\n  Module \"C:\\\\old\\\\kaldo_lw.p\"\r\n}\r\n}\r\n"
    "{ Entry\r\n  Module \"C:\\\\x\\\\last.p\"\r\n}\r\n";

namespace {

// Stores each unit low byte first, as the registry holds text. "9.5" terminated becomes 39 00 2E
// 00 35 00 00 00, and an empty terminated text is still two zero bytes.
std::string Unit16(const std::string& utf8, bool terminated)
{
    std::string bytes;
    Utf8ToUtf16Units<char16_t>(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), [&](char16_t u) {
        bytes.push_back(char(u & 0xFF));
        bytes.push_back(char(u >> 8));
    });
    if (terminated) bytes.append(2, '\0');
    return bytes;
}

// A program of 512 bytes with "PE\0\0" and its machine at offset 128.
std::string Program(bool bits64)
{
    std::string p(512, '\0');
    p[0] = 'M';
    p[1] = 'Z';
    std::memcpy(&p[128], "PE\0\0", 4);
    // The machine is two bytes, low one first: 64 86 reads as 0x8664 (x64) and 4C 01 as 0x014C
    // (x86).
    p[132] = char(bits64 ? 0x64 : 0x4C);
    p[133] = char(bits64 ? 0x86 : 0x01);
    return p;
}

// Only the backslash separates: "C:\Setup\license.txt" gives "C:\Setup", and a path without one
// gives an empty text.
std::string ParentOf(const std::string& path)
{
    const size_t at = path.rfind('\\');
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

// RemoveMade deletes these folders whole. Each file that Make writes outside the profile has to
// lie below one of them, or it outlives the fixture; a new installation in Make's table may need a
// new root here.
const char* const kProgramRoots[] = {
    "C:\\Setup",
    "C:\\LW",
    "C:\\LW2",
    "C:\\LW9",
    "C:\\LW32",
    "C:\\LW2019",
    "C:\\Program Files\\NewTek",
    "C:\\Program Files\\Autodesk\\3ds Max 2018",
    "C:\\Program Files\\MAXON",
};

}  // namespace

bool WriteSetupFile(const std::string& path, const std::string& bytes)
{
    // The result is not looked at, since a folder that could not be made shows up as a failed open
    // on the next line.
    SysIO::MakeDir(ParentOf(path).c_str());
    std::FILE* f = SysIO::OpenFile(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its own result
    // counts too, because buffered bytes may reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

bool ReadSetupFile(const std::string& path, std::string& bytes)
{
    // Cleared before the open, so a failed open leaves bytes empty and not with former content.
    bytes.clear();
    std::FILE* f = SysIO::OpenFile(path.c_str(), "rb");
    if (!f) return false;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return true;
}

// Works line by line, with the view and key of the last header carried over to the value lines
// below it. Records are appended to out, which is not cleared here, and those read before a bad
// line stay in it.
bool ParseSetupRegistry(const char* text, std::vector<SetupRegistryValue>& out)
{
    bool view32 = false;
    std::string key;
    const char* line = text;
    while (*line) {
        const char* end = std::strchr(line, '\n');
        std::string l(line, end ? size_t(end - line) : std::strlen(line));
        // Advanced before the line is examined, so that each continue below moves on. A last line
        // without a newline ends exactly at the terminating zero, which stops the loop.
        line = end ? end + 1 : line + l.size();
        if (l.empty()) continue;
        if (l[0] == '[') {
            // The shortest header accepted is "[64:]" with five characters; the length test comes
            // first and keeps the size() - 5 below from wrapping around. Its key is empty, which
            // makes a value line under it fail.
            if (l.size() < 5 || l.back() != ']' || (l.compare(1, 3, "64:") != 0 && l.compare(1, 3, "32:") != 0))
                return false;
            view32 = l[1] == '3';
            // Drops the four leading characters and the closing bracket: "[32:A\B]" has 8
            // characters, so 3 are taken from index 4, giving "A\B".
            key = l.substr(4, l.size() - 5);
            SetupRegistryValue v;
            v.view32 = view32;
            v.key = key;
            // Each header yields a record of its own, so a key without values is created as well.
            // On Windows, ClearSetupRegistry finds the keys to delete by these records alone.
            v.keyOnly = true;
            out.push_back(v);
            continue;
        }
        // The search starts past the opening quote. For "DisplayName"=sz:x it finds index 12, so
        // the name is the 11 characters from index 1 and the rest starts at 14. A value line
        // before the first header fails on the empty key.
        const size_t q = l.find("\"=", 1);
        if (l[0] != '"' || q == std::string::npos || key.empty()) return false;
        SetupRegistryValue v;
        v.view32 = view32;
        v.key = key;
        v.name = l.substr(1, q - 1);
        const std::string rest = l.substr(q + 2);
        std::string bytes;
        if (rest.compare(0, 3, "sz:") == 0) {
            // The types 1, 2 and 4 set in these branches are REG_SZ, REG_EXPAND_SZ and REG_DWORD,
            // so they can go to RegSetValueExW unchanged.
            v.type = 1;
            bytes = Unit16(rest.substr(3), true);
        } else if (rest.compare(0, 7, "expand:") == 0) {
            v.type = 2;
            bytes = Unit16(rest.substr(7), true);
        } else if (rest.compare(0, 6, "dword:") == 0) {
            v.type = 4;
            const unsigned long d = std::strtoul(rest.c_str() + 6, nullptr, 16);
            // Low byte first whatever the host's byte order: 000007e1 is stored as E1 07 00 00.
            for (int k = 0; k < 4; ++k) bytes.push_back(char((d >> (8 * k)) & 0xFF));
        } else if (rest.compare(0, 4, "hex(") == 0 || rest.compare(0, 5, "fill(") == 0) {
            const bool fill = rest[0] == 'f';
            char* after = nullptr;
            v.type = unsigned(std::strtoul(rest.c_str() + (fill ? 5 : 4), &after, 10));
            // The type's digits must be followed directly by "):". The second character is read
            // only when the first matched, so the check does not run past the end of the text.
            if (!after || after[0] != ')' || after[1] != ':') return false;
            const char* p = after + 2;
            if (fill) {
                char* colon = nullptr;
                const unsigned long count = std::strtoul(p, &colon, 10);
                // The limit bounds the allocation made from a number in the text. fill(1):9000:43
                // passes and gives 9000 bytes of 0x43, which is 4500 UTF-16 units with no zero
                // unit after them.
                if (!colon || *colon != ':' || count > 65536) return false;
                bytes.assign(count, char(std::strtoul(colon + 1, nullptr, 16)));
            } else {
                while (*p) {
                    char* next = nullptr;
                    bytes.push_back(char(std::strtoul(p, &next, 16)));
                    // No digits were read, so p would not move and the loop would not end. The
                    // byte just pushed is lost with the record, which is stored only after its
                    // line was read completely.
                    if (next == p) return false;
                    // A trailing comma is accepted, as the loop then meets the end.
                    // 39,00,2e,00,31,00 gives six bytes, the text "9.1" without a zero unit.
                    p = *next == ',' ? next + 1 : next;
                }
            }
        } else {
            return false;
        }
        v.data.assign(bytes.begin(), bytes.end());
        out.push_back(v);
    }
    return true;
}

// The entries differ in what they offer for finding a program. The 2019 LightWave key has just a
// display name, while the key named by the bare GUID of its title holds an icon path in C:\LW2019
// under another product's name. The 32-bit entry gives an UninstallString but no InstallLocation.
// The folders C:\Max2012, C:\Max2016 and C:\Max2019 are listed, but Make puts no files there.
const char* SetupRegistryText()
{
    // Keys of the 64-bit view, then of the 32-bit one; enumeration orders them without case.
    return "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LightWave 2018.0.2]\n"
           "\"DisplayName\"=sz:LightWave 2018.0.2\n"
           "\"DisplayVersion\"=sz:2018.0.2\n"
           "\"InstallLocation\"=sz:C:\\Program Files\\NewTek\\LightWave_2018.0.2\n"
           "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LightWave 2015.3]\n"
           "\"DisplayName\"=sz:LightWave 2015.3\n"
           "\"DisplayVersion\"=sz:2015.3\n"
           "\"InstallLocation\"=sz:C:\\LW\n"
           "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LightWave 11.5]\n"
           "\"DisplayName\"=sz:LightWave 11.5\n"
           "\"DisplayVersion\"=sz:11.5\n"
           "\"InstallLocation\"=sz:C:\\LW32\n"
           "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LightWave 9.5]\n"
           "\"DisplayName\"=sz:LightWave 9.5\n"
           "\"DisplayVersion\"=sz:9.5\n"
           "\"InstallLocation\"=sz:C:\\LW9\n"
           "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\NewTek LightWave 2019 "
           "{6B0C2B7E-1A2B-4C3D-8E9F-0123456789AB}]\n"
           "\"DisplayName\"=sz:NewTek LightWave 2019.1.4\n"
           "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{6B0C2B7E-1A2B-4C3D-8E9F-0123456789AB}]\n"
           "\"DisplayIcon\"=sz:C:\\LW2019\\bin\\Layout.exe,0\n"
           "\"DisplayName\"=sz:Autodesk 3ds Max 2018 Tools\n"
           "\"DisplayVersion\"=sz:20.0\n"
           "\"InstallLocation\"=sz:C:\\Program Files\\Autodesk\\3ds Max 2018\\\n"
           "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Autodesk 3ds Max 2018]\n"
           "\"DisplayName\"=sz:Autodesk 3ds Max 2018\n"
           "\"DisplayVersion\"=sz:20.0\n"
           "\"InstallLocation\"=sz:C:\\Program Files\\Autodesk\\3ds Max 2018\\\n"
           "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Autodesk 3ds Max 2016]\n"
           "\"DisplayName\"=sz:Autodesk 3ds Max 2016\n"
           "\"DisplayVersion\"=sz:18.0\n"
           "\"InstallLocation\"=sz:C:\\Max2016\n"
           "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Autodesk 3ds Max 2019]\n"
           "\"DisplayName\"=sz:Autodesk 3ds Max 2019\n"
           "\"DisplayVersion\"=sz:21.0\n"
           "\"InstallLocation\"=sz:C:\\Max2019\n"
           "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Autodesk 3ds Max 2012]\n"
           "\"DisplayName\"=sz:Autodesk 3ds Max 2012\n"
           "\"DisplayVersion\"=sz:14.0\n"
           "\"InstallLocation\"=sz:C:\\Max2012\n"
           "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\CINEMA 4D R19]\n"
           "\"DisplayName\"=sz:CINEMA 4D R19\n"
           "\"DisplayVersion\"=sz:19.024\n"
           "\"InstallLocation\"=sz:C:\\Program Files\\MAXON\\CINEMA 4D R19\n"
           "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\CINEMA 4D R16]\n"
           "\"DisplayName\"=sz:CINEMA 4D R16\n"
           "\"DisplayVersion\"=sz:16\n"
           "\"InstallLocation\"=sz:C:\\Program Files\\MAXON\\CINEMA 4D R16\n"
           // Hostile values: a number for a version, an unterminated text, one longer than the
           // buffer, an empty folder, a version that would leave the profile.
           "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hostile Dword]\n"
           "\"DisplayName\"=sz:Autodesk 3ds Max 2017 LightWave 2017\n"
           "\"DisplayVersion\"=dword:000007e1\n"
           "\"InstallLocation\"=sz:C:\\LW\n"
           "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hostile Unterminated]\n"
           "\"DisplayName\"=sz:LightWave 2016\n"
           "\"DisplayVersion\"=hex(1):39,00,2e,00,31,00\n"
           "\"InstallLocation\"=sz:C:\\LW\n"
           "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hostile Long]\n"
           "\"DisplayName\"=sz:CINEMA 4D LightWave 2020\n"
           "\"DisplayVersion\"=sz:2020\n"
           "\"InstallLocation\"=fill(1):9000:43\n"
           "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hostile Empty]\n"
           "\"DisplayName\"=sz:LightWave 2021\n"
           "\"DisplayVersion\"=sz:2021\n"
           "\"InstallLocation\"=sz:\n"
           "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hostile Dots]\n"
           "\"DisplayName\"=sz:LightWave 2022\n"
           "\"DisplayVersion\"=sz:..\\x\n"
           "\"InstallLocation\"=sz:C:\\LW\n"
           "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hostile Path]\n"
           "\"DisplayName\"=sz:LightWave 2023\n"
           "\"DisplayVersion\"=sz:2023\\..\\..\\x\n"
           "\"InstallLocation\"=sz:C:\\LW\n"
           "[32:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LightWave 11.6]\n"
           "\"DisplayName\"=sz:LightWave 11.6\n"
           "\"DisplayVersion\"=sz:11.6\n"
           "\"UninstallString\"=sz:C:\\LW2\\Uninstall.exe\n";
}

// Stops at the first value that fails and leaves the earlier ones stored; the caller undoes them
// by passing the same list to ClearSetupRegistry.
bool LoadSetupRegistry(const std::vector<SetupRegistryValue>& values)
{
    for (const SetupRegistryValue& v : values) {
#if defined(_WIN32)
        WinWideText key(v.key.c_str()), name(v.name.c_str());
        if (!key.Ok() || !name.Ok()) return false;
        HKEY h = nullptr;
        // The view is named explicitly in both cases, so the key lands in the intended one whether
        // the test process is 32-bit or 64-bit.
        const REGSAM sam = KEY_WRITE | (v.view32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY);
        // Creates the key with its missing parents or opens the existing one, which is why each
        // value can simply name its key again.
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.Units(), 0, nullptr, 0, sam, nullptr, &h, nullptr) != ERROR_SUCCESS)
            return false;
        LSTATUS r = ERROR_SUCCESS;
        // The size is in bytes and taken from the data as it is, so a text parsed without a zero
        // unit is also stored without one.
        if (!v.keyOnly) r = RegSetValueExW(h, name.Units(), 0, v.type, v.data.data(), DWORD(v.data.size()));
        // Closed before the result is judged, so a failed store does not leak the handle.
        RegCloseKey(h);
        if (r != ERROR_SUCCESS) return false;
#else
        if (v.keyOnly) win32_standin::AddRegistryKey(v.view32, v.key.c_str());
        else
            win32_standin::SetRegistryValue(v.view32, v.key.c_str(), v.name.c_str(), v.type, v.data.data(),
                                            DWORD(v.data.size()));
#endif
    }
    return true;
}

void ClearSetupRegistry(const std::vector<SetupRegistryValue>& values)
{
#if defined(_WIN32)
    for (const SetupRegistryValue& v : values) {
        // Deleting a key takes its values along, so the value records need no work. The parent
        // keys that creation may have added are left in place.
        if (!v.keyOnly) continue;
        WinWideText key(v.key.c_str());
        if (key.Ok()) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key.Units(), v.view32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY, 0);
    }
#else
    (void)values;
    win32_standin::ClearRegistry();
#endif
}

bool SetupFixture::Make()
{
#if defined(_WIN32)
    // A second Make on the same fixture keeps the lock it has. Waiting again would raise the
    // mutex's ownership count, and the single ReleaseMutex in Unlock would then not free it.
    if (!m_lock) {
        static const WCHAR kName[] = L"Local\\KaldoSetupFixture";
        m_lock = CreateMutexW(nullptr, FALSE, kName);
        if (!m_lock) return false;
        const DWORD got = WaitForSingleObject(m_lock, INFINITE);
        // An owner that ended without releasing it (WAIT_ABANDONED) hands it over too.
        if (got != WAIT_OBJECT_0 && got != WAIT_ABANDONED) {
            // Forgotten as well as closed, so that Unlock does not release a mutex this fixture
            // does not own.
            CloseHandle(m_lock);
            m_lock = nullptr;
            return false;
        }
    }
    PWSTR units = nullptr;
    DynamicString<char> p;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, KF_FLAG_DEFAULT, nullptr, &units)) && units)
        WinUtf8Of(units, p);
    // The returned buffer has to be freed whether or not the call succeeded; a null pointer is
    // allowed.
    CoTaskMemFree(units);
    profile = p.Text();
#else
    profile = "C:\\Users\\me";
    static const WCHAR kProgram[] = u"C:\\Setup\\kaldo_setup.exe";
    // The - 1 leaves the terminating zero out of the length: the array has 25 units and the path
    // 24.
    win32_standin::SetModuleFileNameAnswer(kProgram, int(sizeof kProgram / sizeof kProgram[0]) - 1);
#endif
    // From here on a failure returns with the lock still held under _WIN32; Remove or the
    // destructor gives it up.
    if (profile.empty()) return false;
    // Comes after the lock, so it cannot delete the files of a fixture in use by another process,
    // and after profile is set, which it needs to find the configuration folder.
    RemoveMade();
    struct File {
        std::string path, bytes;
    };
    const std::string s = "C:\\Setup\\";
    const std::string lw18 = "C:\\Program Files\\NewTek\\LightWave_2018.0.2";
    const std::string cfg = profile + "\\.NewTek\\LightWave\\2018.0.2\\";
    // Variants of one file mostly carry different texts, such as "max plug-in" and "max 2015
    // plug-in" or "icons" and "dark icons", so a copied file shows which source it came from. The
    // Modeler in C:\LW32 is the one 32-bit program.
    const File files[] = {
        {s + "kaldo_setup.exe", Program(true)},
        {s + "license.txt", "License.\r\n"},
        {s + "InstallerData\\kaldo_banner.png", std::string("\x89PNG\r\n\x1a\n", 8)},
        {s + "LightWave\\Plugin\\win64\\kaldo_lw.p", "lw plug-in"},
        {s + "LightWave\\Plugin\\win64\\kaldo_cur.p", "cursor plug-in"},
        {s + "LightWave\\Plugin\\win64\\kaldo_dim.p", "dimension plug-in"},
        {s + "LightWave\\Menu branches\\a.cfg", kSetupMenuBranchA},
        {s + "LightWave\\Menu branches\\b.cfg", kSetupMenuBranchB},
        {s + "LightWave\\Extensions\\LWEXT_new.CFG", kSetupExtensionTemplate},
        {s + "LightWave\\Extensions\\LWEXT_old.CFG", kSetupExtensionTemplate},
        {s + "LightWave\\Languages\\kaldo_de.txt", "Sprache"},
        {s + "3DSMax\\Plugin\\2018\\kaldo_max.dlo", "max plug-in"},
        {s + "3DSMax\\Plugin\\2015\\kaldo_max.dlo", "max 2015 plug-in"},
        {s + "3DSMax\\UI_ln\\Icons\\kaldo_24i.bmp", "icons"},
        {s + "3DSMax\\UI_ln\\IconsDark\\kaldo_24i.bmp", "dark icons"},
        {s + "3DSMax\\scripts\\Startup\\kaldo.ms", "CreateKALDO5Toolbar()"},
        {s + "3DSMax\\Lang\\de.txt", "max Sprache"},
        {s + "Cinema4D\\Plugin\\win64\\R17\\kaldo_c4d.xdl64", "c4d plug-in"},
        {s + "Cinema4D\\Resources\\res\\kaldo.res", "resources"},
        {s + "Presets\\walls\\brick.s3d", "preset"},
        {lw18 + "\\bin\\Modeler.exe", Program(true)},
        {"C:\\LW\\bin\\Modeler.exe", Program(true)},
        {"C:\\LW2\\bin\\Modeler.exe", Program(true)},
        {"C:\\LW32\\bin\\Modeler.exe", Program(false)},
        {"C:\\LW9\\bin\\Modeler.exe", Program(true)},
        {"C:\\LW2019\\bin\\Layout.exe", Program(true)},
        {"C:\\Program Files\\Autodesk\\3ds Max 2018\\3dsmax.exe", Program(true)},
        {"C:\\Program Files\\MAXON\\CINEMA 4D R19\\CINEMA 4D.exe", Program(true)},
        {"C:\\Program Files\\MAXON\\CINEMA 4D R16\\CINEMA 4D.exe", Program(true)},
        {cfg + "LWM2018.0.2-64.CFG", kSetupMenu2018},
        {cfg + "LWEXT2018.0.2-64.CFG", kSetupExtensions2018},
    };
    // Ends at the first failed write; the files written before it stay until RemoveMade runs.
    for (const File& f : files)
        if (!WriteSetupFile(f.path, f.bytes)) return false;
    // Cleared only now, because RemoveMade above needs the former list to delete its keys, and the
    // parser appends.
    registry.clear();
    // The parsed list is kept in registry before anything is stored, so Remove can also clean up
    // after a load that failed halfway.
    return ParseSetupRegistry(SetupRegistryText(), registry) && LoadSetupRegistry(registry);
}

void SetupFixture::Remove()
{
    // Must come before Unlock: with the lock given up first, another process could run its Make
    // and have its new files deleted here.
    RemoveMade();
    Unlock();
}

void SetupFixture::Unlock()
{
#if defined(_WIN32)
    // A null lock makes this a no-op, so the destructor can call it again after Remove. The
    // destructor does nothing else: without Remove, the files and registry keys stay behind.
    // ReleaseMutex works only on the thread that took the mutex, so Make and Remove belong on one
    // thread.
    if (m_lock) {
        ReleaseMutex(m_lock);
        CloseHandle(m_lock);
    }
#endif
    m_lock = nullptr;
}

void SetupFixture::RemoveMade()
{
    for (const char* root : kProgramRoots) SysIO::DelDirRecursive(root, nullptr);
    // With an empty profile, as before the first Make, the paths would start at the root of the
    // current drive. Under _WIN32 this is the user's actual profile folder, so just these two
    // subfolders are deleted. Make writes nothing into the second; it is removed for what a test
    // may have left there.
    if (!profile.empty()) {
        SysIO::DelDirRecursive((profile + "\\.NewTek").c_str(), nullptr);
        SysIO::DelDirRecursive((profile + "\\.Ostrafen").c_str(), nullptr);
    }
    // Uses the list of the last Make on this object, so registry should not be changed between
    // Make and Remove: under _WIN32 a key dropped from it would stay in the registry.
    ClearSetupRegistry(registry);
}
