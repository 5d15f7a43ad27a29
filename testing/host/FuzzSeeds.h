// Seed corpora of the fuzz targets: each module's FuzzCorpus tests write them from the tests' own
// fixtures when KALDO_FUZZ_CORPUS names the source tree (otherwise those tests are skipped).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using SeedBytes = std::vector<unsigned char>;

// The source tree the seeds go into, or null when none is named.
inline const char* FuzzSeedRoot()
{
    const char* root = std::getenv("KALDO_FUZZ_CORPUS");
    return root && *root ? root : nullptr;
}

// Writes <root>/<corpus>/<name>, corpus being the target's folder below the tree
// ("core/cell/fuzz/corpus/CellStreamFuzz"); false when the file could not be written whole.
inline bool WriteFuzzSeed(const std::string& root, const std::string& corpus, const std::string& name,
                          const SeedBytes& bytes)
{
    const std::filesystem::path dir = std::filesystem::path(root) / corpus;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return out.good();
}

// The whole form, then (when it is long enough) one cut in half and one with a flipped bit; the
// first `keep` bytes (a selector or header the target reads first) stay whole.
inline bool WriteFuzzSeedWithDamage(const std::string& root, const std::string& corpus, const std::string& name,
                                    const SeedBytes& bytes, size_t keep = 0)
{
    bool ok = WriteFuzzSeed(root, corpus, name, bytes);
    if (bytes.size() <= keep + 4) return ok;
    ok = WriteFuzzSeed(root, corpus, name + "-cut",
                       SeedBytes(bytes.begin(), bytes.begin() + long(keep + (bytes.size() - keep) / 2))) &&
         ok;
    SeedBytes flipped = bytes;
    flipped[keep + (bytes.size() - keep) / 3] ^= 0x80;
    return WriteFuzzSeed(root, corpus, name + "-flipped", flipped) && ok;
}

// The modules' seed-writing fixture: skipped unless KALDO_FUZZ_CORPUS names the tree; `Write`
// and `WriteWithDamage` put a target's seeds below the module's corpus folder
// ("core/cell/fuzz/corpus/"), failing the test when a file could not be written.
template <class Base = ::testing::Test>
class FuzzCorpusFixture : public Base {
protected:
    explicit FuzzCorpusFixture(std::string corpusFolder) : m_folder(std::move(corpusFolder)) {}
    void SetUp() override
    {
        Base::SetUp();
        const char* root = FuzzSeedRoot();
        if (!root) GTEST_SKIP() << "KALDO_FUZZ_CORPUS is not set: the seed corpora are not written";
        m_root = root;
    }
    void Write(const std::string& target, const std::string& name, const SeedBytes& bytes)
    {
        ASSERT_TRUE(WriteFuzzSeed(m_root, m_folder + target, name, bytes)) << name;
    }
    // The whole form and a cut and a damaged one.
    void WriteWithDamage(const std::string& target, const std::string& name, const SeedBytes& bytes, size_t keep = 0)
    {
        ASSERT_TRUE(WriteFuzzSeedWithDamage(m_root, m_folder + target, name, bytes, keep)) << name;
    }
    std::string m_root;

private:
    std::string m_folder;
};
