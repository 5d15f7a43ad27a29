/*
 * Checks what the Max host's SysIO reports: names and versions, unit conversion, and the data and
 * options folders. The tests call it through the SysIO interface and steer its answers from
 * outside, by the master scale, the module's file name and the sandbox's user folder. Such a
 * setting has to be in place before the call that depends on it, and the tests change it between
 * calls to see the answer follow.
 */
#include "hosts/max/MaxSysIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hosts/max/tests/MaxFixture.h"

namespace {

using MaxSysIOTest = MaxModuleTest;

TEST_F(MaxSysIOTest, NamesAndVersions)
{
    SysIO* io = sys.ObjDefer();
    ASSERT_NE(dynamic_cast<MaxSysIO*>(io), nullptr);
    EXPECT_EQ(io->SoftwareVersion(), 5.51);
    EXPECT_EQ(io->PlatfVersion(), 2018.0);
    EXPECT_STREQ(io->PlatfFullName(), "3DS Max");
    EXPECT_STREQ(io->PlatfShortName(), "MAX");
    EXPECT_EQ(io->HostBuild(), SysIO::HostBuild_Max);
}

TEST_F(MaxSysIOTest, UnitsFollowTheMasterScaleAtEveryCall)
{
    SysIO* io = sys.ObjDefer();
    // One unit is 0.01 metres, so 250 units become 250 * 0.01 = 2.5 metres and convert back to
    // 250.
    maxsim::SetMasterScale(0.01);
    double v = 250;
    io->PlatfToMeters(v);
    EXPECT_DOUBLE_EQ(v, 2.5);
    io->MetersToPlatf(v);
    EXPECT_DOUBLE_EQ(v, 250);
    Vec3<double> p(100, 200, 300);
    io->PlatfToMeters(p);
    EXPECT_DOUBLE_EQ(p.y, 2.0);
    // The scale changes between the two directions. p.z went from 300 to 3.0 at 0.01, and at 1.0
    // it stays 3.0. A scale remembered from the first call would give 300 again.
    maxsim::SetMasterScale(1.0);
    io->MetersToPlatf(p);
    EXPECT_DOUBLE_EQ(p.z, 3.0);
}

struct FolderCase {
    const char* module;
    const char* folder;
};

TEST_F(MaxSysIOTest, DataFolderBesideTheLibrary)
{
    // What decides is whether the module's folder ends in "plugins", in upper or lower case. If it
    // does, as "myplugins" does too, KALDO5 is put right beside the library. Otherwise, as with
    // "bin", "plugin" or the drive's root, a Plugins folder comes between.
    const FolderCase cases[] = {
        {"C:\\Program Files\\Autodesk\\3ds Max 2018\\plugins\\kaldo_max.dlo",
         "C:\\Program Files\\Autodesk\\3ds Max 2018\\plugins\\KALDO5"},
        {"C:\\Max\\PLUGINS\\kaldo_max.dlo", "C:\\Max\\PLUGINS\\KALDO5"},
        {"C:\\Max\\myplugins\\kaldo_max.dlo", "C:\\Max\\myplugins\\KALDO5"},
        {"C:\\Program Files\\Autodesk\\3ds Max 2018\\bin\\kaldo_max.dlo",
         "C:\\Program Files\\Autodesk\\3ds Max 2018\\bin\\Plugins\\KALDO5"},
        {"C:\\kaldo_max.dlo", "C:\\Plugins\\KALDO5"},
        {"C:\\plugin\\k.dlo", "C:\\plugin\\Plugins\\KALDO5"},
    };
    for (const FolderCase& c : cases) {
        Path<char> path;
        MaxSysIO::DataFolderOf(c.module, path);
        EXPECT_STREQ(path.Text(), c.folder) << c.module;
    }
}

// Widens character by character, which is correct for plain ASCII and nothing else.
std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

TEST_F(MaxSysIOTest, DataFolderFromTheModuleNameBeforeAndAfterDllMain)
{
    SysIO* io = sys.ObjDefer();
    const std::u16string name = U16("C:\\Program Files\\Autodesk\\3ds Max 2018\\plugins\\kaldo_max.dlo");
    win32_standin::SetModuleFileNameAnswer(name.data(), int(name.size()));
    // The module handle is process-wide, so it is kept here and put back after both calls for the
    // tests that follow.
    HINSTANCE kept = g_hinstance;
    g_hinstance = nullptr;  // before DllMain: found by an address inside the module
    Path<char> before;
    ASSERT_TRUE(io->PathToCurrentDLLDir(before));
    g_hinstance = reinterpret_cast<HINSTANCE>(std::uintptr_t(0x1000));
    Path<char> after;
    ASSERT_TRUE(io->PathToCurrentDLLDir(after));
    g_hinstance = kept;
    EXPECT_STREQ(before.Text(), "C:\\Program Files\\Autodesk\\3ds Max 2018\\plugins\\KALDO5");
    EXPECT_STREQ(after.Text(), before.Text());
    // 260 units or more: false and the path unchanged; 259 still fits.
    for (int units : {260, 300, 259}) {
        // The prefix "C:\" takes three units, so units - 3 letters make a name of exactly the
        // wanted length.
        std::u16string longName = u"C:\\" + std::u16string(size_t(units - 3), u'a');
        win32_standin::SetModuleFileNameAnswer(longName.data(), int(longName.size()));
        Path<char> path("unchanged");
        EXPECT_EQ(io->PathToCurrentDLLDir(path), units < 260) << units;
        if (units >= 260) {
            EXPECT_STREQ(path.Text(), "unchanged");
        }
    }
    // Without a name (a module outside the sandbox): false.
    win32_standin::SetModuleFileNameAnswer(nullptr, 0);
    Path<char> none("unchanged");
    EXPECT_FALSE(io->PathToCurrentDLLDir(none));
    EXPECT_STREQ(none.Text(), "unchanged");
}

TEST_F(MaxSysIOTest, OptionsFileInTheHostsVersionFolder)
{
    // Starts without the user folder, so the checks below can tell whether a call created it.
    RemoveUserFolder();
    SysIO* io = sys.ObjDefer();
    Path<char> path;
    ASSERT_TRUE(io->PathToOptionsCfg(path, false));
    // The version 5.51 appears in the folder name with one decimal, as ver5.5.
    EXPECT_STREQ(path.Text(), "C:\\Users\\me\\.Ostrafen\\3DS Max\\ver5.5\\options.cfg");
    EXPECT_FALSE(std::filesystem::exists(At("C/Users/me/.Ostrafen")));
    // The flag asks for the folder to be created, parents included. Without it, as above, the path
    // is merely worked out and the disk stays untouched.
    ASSERT_TRUE(io->PathToOptionsCfg(path, true));
    EXPECT_TRUE(std::filesystem::is_directory(At("C/Users/me/.Ostrafen/3DS Max/ver5.5")));
}

}  // namespace
