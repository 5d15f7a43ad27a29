// The installer's sandbox fixture: the program with its payload in C:\Setup, LightWave, 3ds Max
// and Cinema 4D installations, the profile's LightWave configuration files, and the registry's
// list of installed programs (both views, hostile values included). Over the stand-in it fills
// the sandbox and the stand-in's registry; under wine the prefix's drive C: and the real registry.
#pragma once

#include <string>
#include <vector>

// One registry value (or, with an empty name and no type, a key alone) below
// HKEY_LOCAL_MACHINE.
struct SetupRegistryValue {
    bool view32 = false;
    std::string key;  // "\" between components
    std::string name;
    unsigned type = 0;
    std::vector<unsigned char> data;
    bool keyOnly = false;
};

// Parses the fixture text: "[64:path]" or "[32:path]" opens a key; below it each line
// "name"=kind:data sets a value, kind one of sz (UTF-8 text stored as UTF-16 with its zero
// unit), expand (the same as REG_EXPAND_SZ), dword (hexadecimal, four bytes little-endian),
// hex(T) (comma-separated bytes of type T, as they are) and fill(T) (count:byte, count copies).
// False at the first line it cannot read.
bool ParseSetupRegistry(const char* text, std::vector<SetupRegistryValue>& out);

// The fixture's registry text (the Uninstall keys of both views).
const char* SetupRegistryText();

// Stores the values: into the stand-in's registry, or with RegCreateKeyExW and RegSetValueExW
// under wine. False when one cannot be stored.
bool LoadSetupRegistry(const std::vector<SetupRegistryValue>& values);
// Removes what LoadSetupRegistry stored (the stand-in's registry is emptied).
void ClearSetupRegistry(const std::vector<SetupRegistryValue>& values);

// The Uninstall key below HKEY_LOCAL_MACHINE.
inline constexpr const char* kSetupUninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

struct SetupFixture {
    SetupFixture() = default;
    ~SetupFixture() { Unlock(); }
    SetupFixture(const SetupFixture&) = delete;
    SetupFixture& operator=(const SetupFixture&) = delete;

    // Makes the files (after removing what an earlier fixture left) and the registry; over the
    // stand-in the program's path is C:\Setup\kaldo_setup.exe. Under wine the prefix's drive and
    // registry are shared by the test processes: a fixture is held by one at a time, from Make to
    // Remove. False when a step failed.
    bool Make();
    // Removes the files and the registry values it made, and lets the next process have them.
    void Remove();

    std::string profile;  // the profile folder the system gives ("C:\Users\me" on the stand-in)
    std::vector<SetupRegistryValue> registry;

private:
    void RemoveMade();
    void Unlock();
    void* m_lock = nullptr;
};

// Writes bytes to a Windows path (folders above made); false on failure.
bool WriteSetupFile(const std::string& path, const std::string& bytes);
// The whole file at a Windows path; false when it cannot be read.
bool ReadSetupFile(const std::string& path, std::string& bytes);

// The fixture's texts (byte for byte as the files hold them).
extern const char* const kSetupMenuBranchA;
extern const char* const kSetupMenuBranchB;
extern const char* const kSetupExtensionTemplate;
extern const char* const kSetupMenu2018;
extern const char* const kSetupExtensions2018;
