// Writes the seed corpora of the toolkit's fuzz targets from the toolkit tests' own fixtures when
// KALDO_FUZZ_CORPUS names the source tree (KALDO_FUZZ_CORPUS=$PWD
// ./build/test/core/gx/gx_tests --gtest_filter='FuzzCorpus.*'); skipped otherwise.
#include "core/gx/FontGx.h"
#include "testing/host/BlockBytes.h"
#include "testing/host/FuzzSeeds.h"
#include "testing/host/TestSysIO.h"

#include "FontBlobs.h"
#include "GxFixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = SeedBytes;

class FuzzCorpus : public GxTest {
protected:
    void SetUp() override
    {
        const char* root = FuzzSeedRoot();
        if (!root) GTEST_SKIP() << "KALDO_FUZZ_CORPUS is not set: the seed corpora are not written";
        m_root = root;
    }
    void Write(const char* target, const std::string& name, const Bytes& bytes)
    {
        ASSERT_TRUE(WriteFuzzSeed(m_root, std::string("core/gx/fuzz/corpus/") + target, name, bytes)) << name;
    }
    // The whole form and a cut and a damaged one.
    void WriteWithDamage(const char* target, const std::string& name, const Bytes& bytes, size_t keep = 0)
    {
        ASSERT_TRUE(WriteFuzzSeedWithDamage(m_root, std::string("core/gx/fuzz/corpus/") + target, name, bytes, keep))
            << name;
    }
    static Bytes Prefixed(unsigned char first, const Bytes& rest)
    {
        Bytes out{first};
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    }
    std::string m_root;
};

}  // namespace

TEST_F(FuzzCorpus, FontBlobs)
{
    Write("FontGxFuzz", "builtin-10", Bytes(FontGxArial10Data, FontGxArial10Data + FontGxArial10Size));
    Write("FontGxFuzz", "builtin-12b", Bytes(FontGxArial12bData, FontGxArial12bData + FontGxArial12bSize));
    for (int version : {5, 6})
        for (int encoding : {0, 1, 2, 3})
            Write("FontGxFuzz", "v" + std::to_string(version) + "-encoding" + std::to_string(encoding),
                  Blob56(version, Standard(), encoding, 40, 10));
    for (int version : {3, 4})
        for (bool argb : {false, true})
            WriteWithDamage("FontGxFuzz", "v" + std::to_string(version) + (argb ? "-argb" : "-alpha"),
                            Blob34(version, argb));
    WriteWithDamage("FontGxFuzz", "v6-small", Blob56(6, Standard(), 1, 40, 10));
    Write("FontGxFuzz", "v6-no-glyph", Blob56(6, {}, 1, 40, 10));
}

TEST_F(FuzzCorpus, WindowRecordsAndFiles)
{
    RecWndGx source;
    source.pos = Vec2<int>(100, -7);
    source.size = Vec2<int>(800, 600);
    source.title.SetString("K\xC3\xA9");
    MemBlock block;
    {
        MemBlockWriter w(block);
        ASSERT_TRUE(source.Export(w, false));
    }
    WriteWithDamage("WindowRecordFuzz", "record", Prefixed(0, BlockBytes(block)), 1);
    Write("WindowRecordFuzz", "record-empty", Bytes{0});

    TempHome home;
    const std::string path = home / "window.kaldo";
    RecWndGx* saved = MakeWindow(320, 240, path.c_str(), 5, 6);
    saved->title.SetString("Panel");
    saved->UiRootM()->ConnectAdd(new UiBox());
    ASSERT_TRUE(saved->ExportHiearchyChunks(false));
    const std::string file = ReadTestFile(path);
    WriteWithDamage("WindowRecordFuzz", "file", Prefixed(1, Bytes(file.begin(), file.end())), 1);
    Write("WindowRecordFuzz", "file-empty", Bytes{1});
}
