// A document save that dies part-way, killed at a random moment or stopped by a full disk, leaves
// the old file byte for byte; a kill after the new file was put in place leaves that one whole.
// Each save runs in a forked child, so the test process only watches the file.
#include "core/cell/gates/GCell.h"
#include "core/cell/gates/HddGate.h"
#include "core/cell/model/StdHCell.h"
#include "core/cell/tests/GateFixtures.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/SafeSave.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
TEST(SaveInterruptTest, KilledAndFullDiskSaves)
{
    GTEST_SKIP() << "the saves run in forked children under a file size limit: POSIX calls that Windows has not";
}
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>

namespace {

class SaveInterruptTest : public FileGateTest {};

// children StdHCells with 200-character names.
void Fill(GCell& doc, int children, const char* text)
{
    const std::string name(200, text[0]);
    for (int i = 0; i < children; ++i) {
        StdHCell* cell = new StdHCell();
        static_cast<StringCell*>(cell->TagValueAt(StdHCell::kName)->Value())->Ini(DynamicString<char>(name.c_str()));
        *static_cast<IntCell*>(cell->TagValueAt(StdHCell::kCount)->Value())->IntM() = i;
        doc.ConnectAdd(cell);
    }
}

// Saves doc in a child process. With a delay (in microseconds) the child is killed that long
// after it starts saving; gives the child's exit status, or -1 when it was killed. took gets the
// time from the start of the save to the end of the child.
int SaveInChild(GCell& doc, long long killAfter, rlim_t fileLimit = RLIM_INFINITY, long long* took = nullptr)
{
    int ready[2];
    if (pipe(ready) != 0) return -2;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        if (fileLimit != RLIM_INFINITY) {
            const rlimit limit{fileLimit, fileLimit};
            signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        const char start = 1;
        if (write(ready[1], &start, 1) != 1) _exit(2);
        _exit(doc.ExportHiearchyChunks(true) ? 0 : 1);
    }
    close(ready[1]);
    if (pid < 0) {
        close(ready[0]);
        return -2;
    }
    // The kill is timed from the start of the save, not from the fork.
    char start = 0;
    const bool started = read(ready[0], &start, 1) == 1;
    const auto begin = std::chrono::steady_clock::now();
    close(ready[0]);
    if (started && killAfter >= 0) {
        const timespec wait{time_t(killAfter / 1000000), long(killAfter % 1000000) * 1000};
        nanosleep(&wait, nullptr);
        kill(pid, SIGKILL);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -2;
    if (took)
        *took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_F(SaveInterruptTest, KilledSaveLeavesTheOldFileOrTheWholeNewOne)
{
    const std::string path = File("plan.kaldo");
    GCell* doc = GCell::OpenByKey(HddGateKey(path.c_str()));
    ASSERT_NE(doc, nullptr);
    Fill(*doc, 3, "o");
    ASSERT_TRUE(doc->ExportHiearchyChunks(true));
    const std::string before = ReadTestFile(path);
    Fill(*doc, 40, "n");
    const std::string reference = File("reference.kaldo");
    {
        ChunkList list;
        ASSERT_TRUE(doc->ExportChunks(list, true));
        HddGate gate{DynamicString<char>(reference.c_str())};
        ASSERT_TRUE(gate.SaveChunks(list));
    }
    const std::string after = ReadTestFile(reference);
    ASSERT_GT(after.size(), 30000u);

    // The time of a whole save: the kills fall across it and a little beyond.
    long long whole = 0;
    for (int i = 0; i < 3; ++i) {
        long long took = 0;
        ASSERT_EQ(SaveInChild(*doc, -1, RLIM_INFINITY, &took), 0);
        whole = std::max(whole, took);
        ASSERT_TRUE(WriteTestFile(path, before));
    }

    std::mt19937 random(20240611);
    std::uniform_int_distribution<long long> delay(0, whole * 3 / 2);
    int old = 0, replaced = 0;
    for (int i = 0; i < 200; ++i) {
        SaveInChild(*doc, delay(random));
        const std::string now = ReadTestFile(path);
        if (now == before) {
            ++old;
        } else {
            ASSERT_EQ(now.size(), after.size()) << "try " << i;
            ASSERT_TRUE(now == after) << "try " << i;
            ++replaced;
            ASSERT_TRUE(WriteTestFile(path, before));
        }
        std::filesystem::remove(SafeSave::TempPath(path.c_str()).Text());
    }
    // Both ends of the save were reached.
    EXPECT_GT(old, 0);
    EXPECT_GT(replaced, 0);
}

TEST_F(SaveInterruptTest, FullDiskLeavesTheOldFile)
{
    const struct {
        const char* what;
        const char* password;
    } gates[] = {{"plain", nullptr}, {"enciphered", "secret"}};
    for (const auto& g : gates) {
        GCell::s_gcelltable.Empty();
        GCell::s_gcelltable.Start(64);
        const std::string path = File("full.kaldo");
        GCell* doc = GCell::OpenByKey(HddGateKey(path.c_str()));
        ASSERT_NE(doc, nullptr);
        if (g.password) {
            // The document's own gate, with the password.
            GCellTable::Entry* entry = GCell::s_gcelltable.FindMP(HddGateKey(path.c_str()));
            ASSERT_NE(entry, nullptr);
            GCell* secret = new GCell(new HddGate(DynamicString<char>(path.c_str()), DynamicString<char>(g.password)),
                                      GCell::Unregistered{});
            entry->second.SetObj(secret);
            doc = secret;
        }
        Fill(*doc, 2, "o");
        ASSERT_TRUE(doc->ExportHiearchyChunks(true)) << g.what;
        const std::string before = ReadTestFile(path);
        Fill(*doc, 200, "n");

        const rlim_t limits[] = {0, 1, 512, 20000, rlim_t(before.size())};
        for (rlim_t limit : limits) {
            EXPECT_EQ(SaveInChild(*doc, -1, limit), 1) << g.what << ", limit " << limit;
            EXPECT_TRUE(ReadTestFile(path) == before) << g.what << ", limit " << limit;
            EXPECT_FALSE(std::filesystem::exists(SafeSave::TempPath(path.c_str()).Text()))
                << g.what << ", limit " << limit;
        }
    }
}
#endif
