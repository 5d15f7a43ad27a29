// The mesh's flat stores against the standard maps they replace: the same answers after seeded
// runs of inserts, overwrites and erasures (also erasing while iterating), and tags in id order.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "standins/lightwave/LwFlatMaps.h"

namespace {
// A point record: its place in the mesh's list.
struct Rec {
    int index;
};
using Key = const Rec*;

// Every entry of the map once, and each one found by its key.
void ExpectSame(const LwValueMap<Key>& ours, const std::map<Key, std::vector<float>>& model)
{
    ASSERT_EQ(ours.size(), model.size());
    std::map<Key, std::vector<float>> seen;
    for (const auto& [key, value] : ours) EXPECT_TRUE(seen.emplace(key, value).second) << "an entry visited twice";
    EXPECT_EQ(seen, model);
    for (const auto& [key, value] : model) {
        ASSERT_EQ(ours.count(key), 1u);
        EXPECT_EQ(ours.at(key), value);
    }
}
}  // namespace

TEST(LwFlatMaps, ValueMapAnswersAsTheStandardMapThroughSeededRuns)
{
    // Places spread over 0..299 out of creation order, so that the table grows by jumps.
    std::vector<Rec> records(300);
    for (int k = 0; k < 300; ++k) records[std::size_t(k)].index = (k * 37) % 300;
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        LwValueMap<Key> ours;
        std::map<Key, std::vector<float>> model;
        for (int step = 0; step < 20000; ++step) {
            // Few distinct keys, so that entries are overwritten, erased and made again.
            const Key key = &records[rng() % 60];
            const float v[3] = {float(step), float(seed), 1.5f};
            const std::size_t n = 1 + rng() % 3;
            switch (rng() % 4) {
                case 0:
                case 1: {
                    auto it = ours.find(key);
                    if (it != ours.end()) it->second.assign(v, v + n);
                    else ours.Insert(key, v, n);
                    model[key].assign(v, v + n);
                    break;
                }
                case 2:
                    EXPECT_EQ(ours.erase(key), model.erase(key));
                    break;
                default:
                    EXPECT_EQ(ours.find(key) == ours.end(), model.find(key) == model.end());
                    break;
            }
            if (step % 997 == 0) ExpectSame(ours, model);
        }
        ExpectSame(ours, model);
        // Erasing while iterating visits every entry once: every entry of one residue goes.
        const auto gone = [](Key key) { return key->index % 5 == 2; };
        for (auto it = ours.begin(); it != ours.end();) it = gone(it->first) ? ours.erase(it) : it + 1;
        for (auto it = model.begin(); it != model.end();) it = gone(it->first) ? model.erase(it) : std::next(it);
        ExpectSame(ours, model);
        ours.clear();
        EXPECT_TRUE(ours.empty());
        EXPECT_EQ(ours.find(&records[0]), ours.end());
        ours.Insert(&records[0], nullptr, 0);
        EXPECT_EQ(ours.size(), 1u);
        // A record at a place no entry has reached yet is simply missing.
        const Rec far{100000};
        EXPECT_EQ(ours.find(&far), ours.end());
        EXPECT_EQ(ours.erase(&far), 0u);
    }
}

TEST(LwFlatMaps, TagMapKeepsIdOrderCopiesAndCompares)
{
    LwTagMap tags;
    EXPECT_TRUE(tags.empty());
    tags[30] = "thirty";
    tags[10] = "a text longer than the short-string buffer";
    tags[20] = "twenty";
    tags[10] = "ten";
    std::vector<std::uint32_t> ids;
    for (const auto& [id, text] : tags) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{10, 20, 30}));
    EXPECT_EQ(tags.at(10), "ten");
    EXPECT_THROW(tags.at(15), std::out_of_range);
    EXPECT_EQ(tags.count(20), 1u);
    EXPECT_EQ(tags.erase(20), 1u);
    EXPECT_EQ(tags.erase(20), 0u);
    EXPECT_EQ(tags.find(20), tags.end());
    EXPECT_EQ(tags.size(), 2u);
    // A copy compares equal; an erased entry's slot is reused without changing what is read.
    LwTagMap copy = tags;
    EXPECT_EQ(copy, tags);
    copy[25] = "";
    EXPECT_FALSE(copy == tags);
    EXPECT_EQ(copy.at(25), "");
    copy = tags;
    EXPECT_EQ(copy, tags);
    tags.clear();
    EXPECT_EQ(tags.size(), 0u);
    EXPECT_EQ(tags.find(10), tags.end());
    tags[5] = "five";
    EXPECT_EQ(tags.at(5), "five");
    EXPECT_EQ(tags.size(), 1u);
}

// Floats held in place up to four and on the heap beyond, through seeded assigns (also from their
// own floats), copies, moves and swaps: always the model vector's floats.
TEST(LwFlatMaps, FloatsAnswerAsTheVectorThroughSeededRuns)
{
    std::mt19937 rng(7);
    std::vector<LwFloats> ours(6);
    std::vector<std::vector<float>> model(6);
    for (int step = 0; step < 3000; ++step) {
        const std::size_t a = rng() % ours.size();
        const std::size_t b = rng() % ours.size();
        switch (rng() % 5) {
            case 0: {
                std::vector<float> v(rng() % 9);
                for (float& f : v) f = float(rng() % 100) * 0.25f;
                ours[a].assign(v.data(), v.data() + v.size());
                model[a] = v;
                break;
            }
            case 1: {  // a part of its own floats
                const std::size_t n = model[a].size();
                const std::size_t from = n ? rng() % n : 0;
                ours[a].assign(ours[a].begin() + from, ours[a].end());
                model[a].erase(model[a].begin(), model[a].begin() + std::ptrdiff_t(from));
                break;
            }
            case 2:
                ours[a] = ours[b];
                model[a] = model[b];
                break;
            case 3:
                ours[a] = LwFloats(ours[b]);
                model[a] = model[b];
                break;
            default:
                std::swap(ours[a], ours[b]);
                std::swap(model[a], model[b]);
                break;
        }
        ASSERT_EQ(std::vector<float>(ours[a]), model[a]) << "step " << step;
        ASSERT_TRUE(ours[b] == model[b]) << "step " << step;
    }
    for (std::size_t k = 0; k < ours.size(); ++k) {
        EXPECT_EQ(ours[k].size(), model[k].size());
        EXPECT_EQ(ours[k] == LwFloats(ours[k]), true);
    }
}
