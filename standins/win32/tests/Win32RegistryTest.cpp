// The stand-in's registry: the two views and the rule for view flags, enumeration order and its
// ends, raw values as stored, scripted failures; and the shell's hook of a started program.
#include "standins/win32/Win32Registry.h"

#include <gtest/gtest.h>

#include <string>

#include "standins/win32/Win32StandIn.h"

namespace {

const char16_t kUninstall[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char kUninstall8[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Starts a test with A64 and c64 in the 64-bit view and B32 in the 32-bit view. The leading bool
// of the set-up functions picks the view, true for the 32-bit one.
class Win32RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32_standin::Reset();
        Set(false, "A64", "V", REG_SZ, "x");
        Set(true, "B32", "V", REG_SZ, "y");
        win32_standin::AddRegistryKey(false, (std::string(kUninstall8) + "\\c64").c_str());
    }
    void TearDown() override { win32_standin::Reset(); }
    // Stores the text as UTF-16 with its terminator and gives the size in bytes: "x" becomes 2
    // units, 4 bytes. The text must be ASCII, as it is widened one char at a time.
    static void Set(bool view32, const char* key, const char* name, DWORD type, const char* text)
    {
        const std::string path = std::string(kUninstall8) + "\\" + key;
        std::u16string units;
        for (const char* c = text; *c; ++c) units.push_back(char16_t(*c));
        units.push_back(0);
        win32_standin::SetRegistryValue(view32, path.c_str(), name, type, units.data(), DWORD(units.size() * 2));
    }
    // Returns the name of the subkey at index and leaves the status in r. On success n shrinks
    // from the capacity of 64 to the length without the terminator; after a failure r alone has a
    // meaning.
    static std::u16string Name(HKEY key, DWORD index, LSTATUS& r)
    {
        WCHAR name[64] = {};
        DWORD n = 64;
        r = RegEnumKeyExW(key, index, name, &n, nullptr, nullptr, nullptr, nullptr);
        return std::u16string(name, n);
    }
};

TEST_F(Win32RegistryTest, ViewFlagsCountBelowHklmOnlyAndEnumerationEnds)
{
    HKEY u64 = nullptr, u32 = nullptr, sub = nullptr;
    // With no view flag the open lands in the 64-bit view.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstall, 0, KEY_READ, &u64), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstall, 0, KEY_READ | KEY_WOW64_32KEY, &u32), ERROR_SUCCESS);
    LSTATUS r = 0;
    // Ordered without case: "A64", then "c64"; then no more.
    EXPECT_EQ(Name(u64, 0, r), u"A64");
    EXPECT_EQ(Name(u64, 1, r), u"c64");
    Name(u64, 2, r);
    EXPECT_EQ(r, ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(Name(u32, 0, r), u"B32");
    // A relative open stays in its parent's view, whatever its flags.
    EXPECT_EQ(RegOpenKeyExW(u64, u"B32", 0, KEY_READ | KEY_WOW64_32KEY, &sub), LSTATUS(ERROR_FILE_NOT_FOUND));
    // Finds B32 although the case differs and the flags do not ask for the 32-bit view: the parent
    // u32 settles it.
    ASSERT_EQ(RegOpenKeyExW(u32, u"b32", 0, KEY_READ, &sub), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(sub), ERROR_SUCCESS);
    // The 64-bit view's Wow6432Node is the 32-bit view.
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\B32",
                      0, KEY_READ, &sub),
        ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(sub), ERROR_SUCCESS);
    // A name that does not fit the buffer.
    WCHAR small[3];
    // "A64" needs 4 units with its terminator. The enumeration fails and leaves n at 3, so it does
    // not tell the size needed.
    DWORD n = 3;
    EXPECT_EQ(RegEnumKeyExW(u64, 0, small, &n, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    EXPECT_EQ(n, 3u);
    // Index 1 gave "c64" above; from now on it is refused, so a caller meets an error in the
    // middle of its loop instead of the normal end.
    win32_standin::FailRegistryEnum(false, kUninstall8, 1);
    Name(u64, 1, r);
    EXPECT_EQ(r, LSTATUS(ERROR_ACCESS_DENIED));
    // u64 and u32 remain: both uses of sub were closed, and the open that failed counts for
    // nothing.
    EXPECT_EQ(win32_standin::OpenRegistryKeys(), 2);
    RegCloseKey(u64);
    RegCloseKey(u32);
    EXPECT_EQ(win32_standin::OpenRegistryKeys(), 0);
    EXPECT_EQ(RegCloseKey(u64), ERROR_INVALID_HANDLE);
}

TEST_F(Win32RegistryTest, ValuesAreTheirRawBytes)
{
    const unsigned char raw[3] = {'9', 0, '.'};  // odd and unterminated
    win32_standin::SetRegistryValue(false, (std::string(kUninstall8) + "\\A64").c_str(), "Raw", REG_SZ, raw, 3);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, (std::u16string(kUninstall) + u"\\A64").c_str(), 0, KEY_READ, &key),
              ERROR_SUCCESS);
    // The filler shows how far the call writes: three bytes arrive and the fourth is still 0xEE.
    BYTE data[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    DWORD type = 0, size = sizeof data;
    // Value names ignore case too: "raw" finds "Raw".
    ASSERT_EQ(RegQueryValueExW(key, u"raw", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(data[3], 0xEE);  // nothing added
    // One byte too few: the call fails but sets size to the 3 bytes needed, so a caller can
    // enlarge its buffer and ask again.
    size = 2;
    EXPECT_EQ(RegQueryValueExW(key, u"Raw", nullptr, &type, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, &type, data, &size), LSTATUS(ERROR_FILE_NOT_FOUND));
    RegCloseKey(key);
    // The key exists and was open a moment ago; the refusal turns a new open into "access denied"
    // rather than "not found".
    win32_standin::RefuseRegistryKey(false, (std::string(kUninstall8) + "\\A64").c_str());
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, (std::u16string(kUninstall) + u"\\A64").c_str(), 0, KEY_READ, &key),
              LSTATUS(ERROR_ACCESS_DENIED));
}

// Global because the hook is a plain function and can carry no state of its own.
int g_hooked = 0;
void Hook(const win32_standin::ShellCall& call) { g_hooked += call.file == "C:\\Modeler.exe"; }

TEST_F(Win32RegistryTest, TheShellHookRunsForStartsThatSucceed)
{
    g_hooked = 0;
    win32_standin::SetShellHook(&Hook);
    ShellExecuteW(nullptr, nullptr, u"C:\\Modeler.exe", nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteW reports failure with values up to 32, so 2 means that the start failed. The
    // hook is skipped and the count stays at 1.
    win32_standin::SetShellResult(2);
    ShellExecuteW(nullptr, nullptr, u"C:\\Modeler.exe", nullptr, nullptr, SW_SHOWNORMAL);
    EXPECT_EQ(g_hooked, 1);
    // Reset also drops the hook, so the start below leaves the count unchanged.
    win32_standin::Reset();
    ShellExecuteW(nullptr, nullptr, u"C:\\Modeler.exe", nullptr, nullptr, SW_SHOWNORMAL);
    EXPECT_EQ(g_hooked, 1);
}

}  // namespace
