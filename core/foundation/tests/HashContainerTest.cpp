#include "core/foundation/HashContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Key = HashKeySimple<unsigned long long, unsigned long long>;

struct Val {
    static inline int live = 0;
    static inline std::vector<int> deleted;
    int v = 0;
    explicit Val(int x) : v(x) { ++live; }
    Val(const Val& o) : v(o.v) { ++live; }
    ~Val()
    {
        --live;
        deleted.push_back(v);
    }
};

using Table = HashContainer<Key, Val, 75>;

Pair<Key, Val>* P(unsigned long long k, int v) { return new Pair<Key, Val>{Key(k), Val(v)}; }

class HashContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Val::live = 0;
        Val::deleted.clear();
    }
    void TearDown() override { EXPECT_EQ(Val::live, 0); }
};

}  // namespace

TEST_F(HashContainerTest, ProbesLinearlyAndWraps)
{
    Table t;
    t.AllocNull(64);
    EXPECT_TRUE(t.Move(P(5, 1), 1));
    EXPECT_TRUE(t.Move(P(69, 2), 1));
    EXPECT_EQ(t.FindInternal(5), 5);
    EXPECT_EQ(t.FindInternal(69), 6);
    EXPECT_EQ(t.FindInternal(133), -1);
    EXPECT_EQ(t.FindP(133), nullptr);
    EXPECT_EQ(t.FindP(69)->second.v, 2);

    EXPECT_TRUE(t.Move(P(127, 3), 1));  // home 63
    EXPECT_TRUE(t.Move(P(63, 4), 1));   // slot 63 taken: wraps to 0
    EXPECT_EQ(t.FindInternal(127), 63);
    EXPECT_EQ(t.FindInternal(63), 0);
    EXPECT_EQ(t.m_count, 4);
    EXPECT_EQ(t.Size(), 64);
}

TEST_F(HashContainerTest, EqualKeyReplacesAndDeletesTheOldPair)
{
    Table t;
    t.AllocNull(64);
    t.Move(P(7, 1), 1);
    t.Move(P(71, 2), 1);
    EXPECT_TRUE(t.Move(P(71, 3), 1));
    EXPECT_EQ(t.m_count, 2);
    EXPECT_EQ(Val::deleted, (std::vector<int>{2}));
    EXPECT_EQ(t.FindP(71)->second.v, 3);
    EXPECT_EQ(t.FindInternal(71), 8);
}

TEST_F(HashContainerTest, SizeZeroStoresNothing)
{
    Table t;
    EXPECT_EQ(t.FindInternal(1), -1);
    std::unique_ptr<Pair<Key, Val>> p(P(1, 1));
    EXPECT_FALSE(t.Move(p.get(), 1));  // the pair stays with the caller
    EXPECT_EQ(t.m_count, 0);
    EXPECT_EQ(t.Size(), 0);
    EXPECT_FALSE(t.Move(p.get(), 64));
    EXPECT_FALSE(t.Move(nullptr, 1));
    t.AllocNull(8);
    EXPECT_TRUE(t.Move(p.release(), 1));
    t.ResetMem();
    EXPECT_EQ(t.Size(), 0);
    EXPECT_EQ(Val::live, 0);
}

TEST_F(HashContainerTest, GrowthThresholds)
{
    struct Case {
        int slots, extra, inserts, size_before_last, size_after_last;
    } cases[] = {
        {64, 1, 49, 64, 128},                                // 48 fit; the 49th doubles
        {1024, 1, 769, 1024, 2048},                          // 768 fit; the 769th doubles
        {4, 64, 1, 4, 128},                                  // 64 announced: 8, 16, 32, 64 are too small
        {64, 64, 1, 64, 128},       {64, 64, 34, 128, 256},  // 33 + 64 > 96
        {64, 64, 33, 128, 128},                              // 32 + 64 = 96 still fits
    };
    for (const Case& c : cases) {
        Table t;
        t.AllocNull(c.slots);
        for (int i = 0; i < c.inserts - 1; ++i) ASSERT_TRUE(t.Move(P(unsigned(i) * 3u, i), c.extra));
        EXPECT_EQ(t.Size(), c.size_before_last) << c.slots << "/" << c.extra << "/" << c.inserts;
        ASSERT_TRUE(t.Move(P(unsigned(c.inserts - 1) * 3u, c.inserts - 1), c.extra));
        EXPECT_EQ(t.Size(), c.size_after_last) << c.slots << "/" << c.extra << "/" << c.inserts;
        EXPECT_EQ(t.m_count, c.inserts);
    }
}

TEST_F(HashContainerTest, EveryKeyIsFoundAfterRehash)
{
    Table t;
    t.AllocNull(64);
    // Colliding keys (multiples of 64 share home slot 0 at size 64) and neighbours.
    std::vector<unsigned long long> keys;
    for (unsigned long long k = 0; k < 30; ++k) keys.push_back(k * 64);
    for (unsigned long long k = 1; k < 20; ++k) keys.push_back(k);
    ASSERT_EQ(keys.size(), 49u);
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(t.Move(P(keys[i], int(i)), 1));
    EXPECT_EQ(t.Size(), 128);
    EXPECT_EQ(t.m_count, 49);
    int non_null = 0;
    for (int s = 0; s < t.Size(); ++s) non_null += t.m_slots.m_array[s] != nullptr;
    EXPECT_EQ(non_null, 49);
    for (size_t i = 0; i < keys.size(); ++i) {
        const Pair<Key, Val>* p = t.FindP(keys[i]);
        ASSERT_NE(p, nullptr) << keys[i];
        EXPECT_EQ(p->second.v, int(i));
    }
    EXPECT_EQ(t.FindInternal(64 * 40), -1);
    EXPECT_TRUE(Val::deleted.empty());  // rehashing re-links, copies nothing
    // Direct rebuild at a smaller size than the entries is refused.
    EXPECT_FALSE(t.ResizeAndRehash(16));
    EXPECT_EQ(t.Size(), 128);
}

TEST_F(HashContainerTest, FullTableRefusesTheInsertion)
{
    HashContainer<Key, Val, 100> t;
    t.AllocNull(4);
    for (unsigned long long k = 0; k < 4; ++k) ASSERT_TRUE(t.Move(P(k, 0), 1));
    std::unique_ptr<Pair<Key, Val>> p(P(9, 9));
    EXPECT_FALSE(t.Move(p.get(), -1));  // no growth asked, no empty slot, no equal key
    EXPECT_EQ(t.m_count, 4);
    EXPECT_EQ(t.FindInternal(9), -1);
}

// A key held through an owning pointer, hashed by a virtual short key and compared by the
// stored object's virtual ==, the way the gate-key table keys its cells.
struct FakeGateKey {
    static inline int compares = 0;
    unsigned long long shortKey = 0;
    virtual ~FakeGateKey() = default;
    virtual unsigned long long KeyShort() const { return shortKey; }
    virtual bool operator==(const FakeGateKey& o) const
    {
        ++compares;
        return shortKey == o.shortKey;
    }
};
struct GateKeyHolder {
    std::unique_ptr<const FakeGateKey> key;
};
template <>
struct HashKeyPolicy<GateKeyHolder> {
    static unsigned long long Hash(const GateKeyHolder& k) { return k.key->KeyShort(); }
    static bool Equal(const GateKeyHolder& stored, const GateKeyHolder& key) { return *stored.key == *key.key; }
};

TEST_F(HashContainerTest, KeyPolicyForHeldKeys)
{
    auto make = [](unsigned long long k) {
        auto* g = new FakeGateKey;
        g->shortKey = k;
        return GateKeyHolder{std::unique_ptr<const FakeGateKey>(g)};
    };
    HashContainer<GateKeyHolder, int, 75> t;
    t.AllocNull(64);
    t.Move(new Pair<GateKeyHolder, int>{make(5), 1}, 1);
    t.Move(new Pair<GateKeyHolder, int>{make(69), 2}, 1);
    FakeGateKey::compares = 0;
    EXPECT_EQ(t.FindInternal(make(133)), -1);
    EXPECT_EQ(FakeGateKey::compares, 2);  // slots 5 and 6 compared, slot 7 empty
    FakeGateKey::compares = 0;
    EXPECT_EQ(t.FindInternal(make(69)), 6);
    EXPECT_EQ(FakeGateKey::compares, 2);
    t.Move(new Pair<GateKeyHolder, int>{make(5), 3}, 1);
    EXPECT_EQ(t.m_count, 2);
    EXPECT_EQ(t.FindP(make(5))->second, 3);
}

TEST(HashKeySimple, HashesTheValue)
{
    HashKeySimple<unsigned long long, unsigned long long> k(0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(k.Hash(), 0xFFFFFFFFFFFFFFFFull);
    int x = 0;
    HashKeySimple<int*, unsigned long long> p(&x);
    EXPECT_EQ(p.Hash(), reinterpret_cast<std::uintptr_t>(&x));
    EXPECT_TRUE((p == HashKeySimple<int*, unsigned long long>(&x)));
    // A key above 2^63 takes its home slot by the unsigned remainder.
    HashContainer<HashKeySimple<unsigned long long, unsigned long long>, int> t;
    t.AllocNull(64);
    t.Move(new Pair<HashKeySimple<unsigned long long, unsigned long long>, int>{k, 1}, 1);
    EXPECT_EQ(t.FindInternal(k), 63);
}
