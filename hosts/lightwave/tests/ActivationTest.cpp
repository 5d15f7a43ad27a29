// The activation contract over the whole table: every server under versions 3 to 6, with and
// without the module-wide objects, and the forum command's page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/foundation/SysIO.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwTool.h"

namespace {
void* Sentinel(const char*, int) { return nullptr; }

int ExpectedVersion(const char* className)
{
    if (std::strcmp(className, "MeshEditTool") == 0) return 4;
    if (std::strcmp(className, "CommandSequence") == 0) return 3;
    return 5;
}

bool NeverStores(const char* name)
{
    return std::strcmp(name, "MENU_KALDO5_KALDOForum") == 0 || std::strcmp(name, "MENU_KALDO5_KALDOSupport") == 0;
}

std::string g_opened;
int g_openCount = 0;
bool RecordLaunch(const char* url)
{
    g_opened = url ? url : "";
    ++g_openCount;
    return true;
}
}  // namespace

TEST_F(LwModuleTest, EveryServerAcceptsOnlyItsClassVersion)
{
    LwHost host;
    for (int i = 0; i < kLwServerCount; ++i) {
        const LwServerRecord& s = ServerDesc[i];
        for (int version = 3; version <= 6; ++version) {
            SetGlobalFunc(&Sentinel);
            // A tool fills the host's tool record it is handed and done frees what it made; a
            // command gets the host's command record (a request it is shown is cancelled).
            LwMeshEditTool tool{};
            void* local = nullptr;
            if (ExpectedVersion(s.className) == kLwMeshEditToolVersion) local = &tool;
            else if (std::strcmp(s.className, "CommandSequence") == 0) local = host.Command();
            const int answer = s.activate(version, &LwHost::Global, local, nullptr);
            if (tool.tool && tool.tool->done) tool.tool->done(tool.instance);
            const bool accepted = version == ExpectedVersion(s.className);
            EXPECT_EQ(answer, accepted ? 0 : 1) << s.name << " version " << version;
            const GlobalFunc stored = accepted && !NeverStores(s.name) ? &LwHost::Global : &Sentinel;
            EXPECT_EQ(CurrentGlobalFunc(), stored) << s.name << " version " << version;
        }
    }
}

TEST(Activation, WithoutTheModuleWideObjectsNothingIsDone)
{
    ASSERT_FALSE(LwModuleReady());
    for (int i = 0; i < kLwServerCount; ++i) {
        const LwServerRecord& s = ServerDesc[i];
        SetGlobalFunc(&Sentinel);
        EXPECT_EQ(s.activate(ExpectedVersion(s.className), &LwHost::Global, nullptr, nullptr), 1) << s.name;
        EXPECT_EQ(CurrentGlobalFunc(), &Sentinel) << s.name;
    }
    SetGlobalFunc(nullptr);
}

// As after a failed allocation in Startup: one module-wide object missing.
TEST_F(LwModuleTest, AnObjectMissingRefusesEveryActivation)
{
    Ucs* kept = lw_ucs.ExcludeObj();
    for (int i = 0; i < kLwServerCount; ++i) {
        const LwServerRecord& s = ServerDesc[i];
        SetGlobalFunc(&Sentinel);
        EXPECT_EQ(s.activate(ExpectedVersion(s.className), &LwHost::Global, nullptr, nullptr), 1) << s.name;
        EXPECT_EQ(CurrentGlobalFunc(), &Sentinel) << s.name;
    }
    lw_ucs.SetObj(kept);
    LwMeshEditTool tool{};
    ASSERT_EQ(ServerDesc[0].activate(4, &LwHost::Global, &tool, nullptr), 0);
    ASSERT_NE(tool.tool, nullptr);
    tool.tool->done(tool.instance);
}

TEST_F(LwModuleTest, ForumOpensItsSettingOnly)
{
    g_openCount = 0;
    const Web::Launcher previous = Web::SetLauncher(&RecordLaunch);
    EXPECT_EQ(Activate_q_KALDOForum(3, &LwHost::Global, nullptr, nullptr), 0);
    EXPECT_EQ(Activate_q_KALDOForum(4, &LwHost::Global, nullptr, nullptr), 1);
    Web::SetLauncher(previous);
    // The build's setting is empty: no page.
    EXPECT_EQ(g_openCount, 0);
}
