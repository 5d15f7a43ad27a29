// Hashes of the boolean's results over the corpus, printed per case and in total (FNV-1a over
// every face's corner coordinates and the refusal flag): run before and after a change to the cut,
// the split or the classification to show which results it changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "core/mesh/tests/BooleanCorpus.h"

namespace {

std::uint64_t Mix(std::uint64_t h, const void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

}  // namespace

TEST(OutputHashes, DISABLED_BooleanCorpus)
{
    std::uint64_t total = 1469598103934665603ull;
    int cases = 0;
    for (const volume_test::Case& c : volume_test::Corpus()) {
        const volume_test::Outcome o = volume_test::RunCase(c);
        std::uint64_t h = 1469598103934665603ull;
        for (const volume_test::Loop& f : o.faces) {
            const size_t n = f.size();
            h = Mix(h, &n, sizeof n);
            for (const Vec3<double>& p : f) h = Mix(h, &p, sizeof p);
        }
        h = Mix(h, &o.refused, sizeof o.refused);
        total = Mix(total, &h, sizeof h);
        ++cases;
        std::printf("case %s %016llx\n", c.name.c_str(), static_cast<unsigned long long>(h));
    }
    std::printf("corpus %d cases %016llx\n", cases, static_cast<unsigned long long>(total));
}
