/*
 * Runs the core through start-up, shut-down and a second start-up in one test, with a temporary
 * home and a test host that presents itself as Cinema 4D. StartUp fills the globals options, g_opt
 * and g_lib and writes the log; ShutDown empties them again. The preset path changed in the first
 * run has to come back in the second, so the test covers the saved options as well as the objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/cell/gates/GCell.h"
#include "core/foundation/Log.h"
#include "core/library/Lib.h"
#include "core/library/PluginDesc.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "testing/host/TestSysIO.h"

namespace {

// text matches shape, where '#' stands for one digit.
bool MatchesDigits(const std::string& text, const std::string& shape)
{
    // Lengths are compared first so that shape[i] in the loop stays inside the string.
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (shape[i] == '#' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != shape[i]) return false;
    return true;
}

TEST(PluginDesc, StartsShutsDownAndRestartsTheCoreAsCinema4D)
{
    TempHome home;
    TestSysIO& io = TheTestSysIO();
    io.Reset();
    io.fullName.SetString("Cinema 4D");
    io.shortName.SetString("C4D");
    io.hostBuild = SysIO::HostBuild_Cinema4D;
    // The log path is a global that outlives this test, so it is kept here and put back at the
    // end.
    const Path<char> oldLog = g_log_path;
    // The baseline for the class table: neither start-up nor shut-down may change its count.
    const int classes = Cell::s_cell_table.Count();

    ASSERT_EQ(PluginDesc::StartUp(), &g_lib);
    const std::string log = ReadTestFile(g_log_path.Text());
    EXPECT_TRUE(MatchesDigits(log, "[####-##-## ##:##:##] KALDO version: 5.51 (Cinema 4D)\n")) << log;
    ASSERT_NE(options.Obj(), nullptr);
    ASSERT_NE(g_opt.Obj(), nullptr);
    ASSERT_NE(g_lib.Obj(), nullptr);
    EXPECT_EQ(Cell::s_cell_table.Count(), classes);
    EXPECT_EQ(GCell::s_gcelltable.Count(), 0);
    const std::string presets = g_opt.Obj()->PresetPath();
    ASSERT_FALSE(presets.empty());
    EXPECT_EQ(std::string(g_lib.Obj()->m_root.Text()), presets);
    EXPECT_TRUE(g_lib.Obj()->IsPath());
    ASSERT_EQ(g_lib.Obj()->m_types.Count(), kLibTypeCount);
    for (int t = 0; t < kLibTypeCount; ++t) EXPECT_TRUE(SysIO::IsDir((presets + libDesc[t].folder).c_str())) << t;

    // A changed preset path is saved at shut-down and read by the next start-up.
    const std::string mine = home / "mine";
    g_opt.Obj()->SetPresetPath(mine.c_str());
    EXPECT_FALSE(g_lib.Obj()->IsPath());
    // A second link to the same library object; ShutDown must clear it too, not just g_lib.
    SSlave<HCell> first(*g_lib.Obj()->ThisSL());
    PluginDesc::ShutDown();
    EXPECT_EQ(first.Obj(), nullptr);
    EXPECT_EQ(g_lib.Obj(), nullptr);
    EXPECT_EQ(g_opt.Obj(), nullptr);
    EXPECT_EQ(options.Obj(), nullptr);
    EXPECT_EQ(Cell::s_cell_table.Count(), classes);

    ASSERT_EQ(PluginDesc::StartUp(), &g_lib);
    ASSERT_NE(g_lib.Obj(), nullptr);
    EXPECT_EQ(std::string(g_lib.Obj()->m_root.Text()), mine);
    EXPECT_TRUE(SysIO::IsDir((mine + "/ShapeLibWindow").c_str()));
    EXPECT_EQ(Cell::s_cell_table.Count(), classes);
    // In both logs the first version text starts at offset 22, right after the bracketed time and
    // a space.
    EXPECT_EQ(ReadTestFile(g_log_path.Text()).find("KALDO version"), log.find("KALDO version"));
    PluginDesc::ShutDown();

    g_log_path = oldLog;
    io.Reset();
}

}  // namespace
