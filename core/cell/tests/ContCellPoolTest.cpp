// The pool of small records: slots handed out once at a time, reused, shared between threads
// (a slot may be given back on another thread), poisoned while free under AddressSanitizer; the
// records a list import makes delete one by one and copy as before.
#include "core/cell/values/ContCell.h"
#include "core/cell/values/ContCellPool.h"

#include "testing/host/BlockBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

using TestPool = RecordPool<48>;  // no other user: its counts are the test's own

TEST(RecordPool, SlotsAreDistinctAlignedAndReused)
{
    const int n = 3 * int(TestPool::kSlotsPerBlock) + 5;  // more than one block
    std::vector<void*> slots;
    for (int i = 0; i < n; ++i) {
        void* p = TestPool::Take();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        std::memset(p, i & 0xff, TestPool::kSlot);
        slots.push_back(p);
    }
    EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
    for (int i = 0; i < n; ++i) EXPECT_EQ(*static_cast<unsigned char*>(slots[i]), i & 0xff) << i;

    const size_t before = TestPool::LocalFree() + TestPool::SharedFree();
    for (void* p : slots) {
#ifdef KALDO_RECORD_POOL_ASAN
        EXPECT_FALSE(__asan_address_is_poisoned(p));
#endif
        TestPool::Give(p);
#ifdef KALDO_RECORD_POOL_ASAN
        EXPECT_TRUE(__asan_address_is_poisoned(p));
#endif
    }
    EXPECT_EQ(TestPool::LocalFree() + TestPool::SharedFree(), before + slots.size());
    // Taken again, the same slots come back before any new block is cut.
    std::vector<void*> again;
    for (int i = 0; i < n; ++i) again.push_back(TestPool::Take());
    std::sort(slots.begin(), slots.end());
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, slots);
    for (void* p : again) TestPool::Give(p);
}

// Threads take and give at once, each giving back half of its slots on the next thread; every
// slot a thread holds keeps what it wrote, and when the threads end every slot is free again.
TEST(RecordPool, ThreadsShareThePool)
{
    constexpr int kThreads = 4, kRounds = 20, kPerRound = 3000;
    const size_t freeBefore = TestPool::LocalFree() + TestPool::SharedFree();
    std::vector<std::vector<void*>> handOver(kThreads);
    std::vector<std::thread> threads;
    std::vector<int> bad(kThreads, 0);
    std::vector<std::set<void*>> taken(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            std::vector<void*> mine;
            for (int r = 0; r < kRounds; ++r) {
                for (int i = 0; i < kPerRound; ++i) {
                    void* p = TestPool::Take();
                    if (!p) {
                        ++bad[t];
                        continue;
                    }
                    taken[t].insert(p);
                    const uint64_t tag = uint64_t(t) << 32 | uint64_t(r * kPerRound + i);
                    std::memcpy(p, &tag, sizeof tag);
                    std::memcpy(static_cast<char*>(p) + 40, &tag, sizeof tag);
                    mine.push_back(p);
                }
                for (size_t i = 0; i < mine.size(); ++i) {
                    uint64_t a = 0, b = 0;
                    std::memcpy(&a, mine[i], sizeof a);
                    std::memcpy(&b, static_cast<char*>(mine[i]) + 40, sizeof b);
                    if (a != b || int(a >> 32) != t) ++bad[t];
                }
                // Half back here, the rest kept for the next thread to give back.
                const size_t half = mine.size() / 2;
                for (size_t i = 0; i < half; ++i) TestPool::Give(mine[i]);
                mine.erase(mine.begin(), mine.begin() + long(half));
            }
            handOver[t] = std::move(mine);
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(bad[t], 0) << t;

    std::vector<std::thread> givers;
    for (int t = 0; t < kThreads; ++t)
        givers.emplace_back([&, t] {
            for (void* p : handOver[(t + 1) % kThreads]) TestPool::Give(p);
        });
    for (std::thread& th : givers) th.join();
    // Ended threads pass what they hold (slots and uncut blocks) to the shared list.
    std::set<void*> used;
    for (const std::set<void*>& one : taken) used.insert(one.begin(), one.end());
    const size_t all = used.size();
    EXPECT_GE(TestPool::LocalFree() + TestPool::SharedFree(), freeBefore + all);
    std::vector<void*> again;
    for (size_t i = 0; i < all; ++i) again.push_back(TestPool::Take());
    EXPECT_EQ(std::set<void*>(again.begin(), again.end()).size(), again.size());
    for (void* p : again) TestPool::Give(p);
}

#ifdef KALDO_RECORD_POOL_ASAN
TEST(RecordPoolDeathTest, ASlotGivenTwiceAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    void* p = TestPool::Take();
    TestPool::Give(p);
    EXPECT_DEATH(TestPool::Give(p), "given back twice");
}
#endif

// A list read from a stream holds records and arrays that delete one by one, copy, and go to
// another thread to be deleted there.
TEST(RecordPool, ImportedRecordsBehaveAsBefore)
{
    PolysCell polys;
    UVMapRawData map;
    for (int i = 0; i < 5000; ++i) {
        auto* p = new PolygonRawData();
        for (int k = 0; k < 3 + i % 3; ++k) p->m_points.Add(i + k);
        p->m_attr3 = i;
        polys.m_cont.Move(p, 5000);
        DynamicArray<int>* c = nullptr;  // every seventh absent
        if (i % 7) {
            c = new DynamicArray<int>();
            c->Add(i);
        }
        map.m_indices.Move(c, 5000);
    }
    UVMapsCell maps;
    maps.m_cont.Move(new UVMapRawData(map), 1);

    MemBlock block;
    {
        MemBlockWriter w(block);
        ASSERT_TRUE(polys.Export(w, false));
        ASSERT_TRUE(maps.Export(w, false));
    }
    PolysCell backPolys;
    UVMapsCell backMaps;
    {
        MemBlockReader r(block);
        ASSERT_TRUE(backPolys.Import(r, 5.51, nullptr));
        ASSERT_TRUE(backMaps.Import(r, 5.51, nullptr));
    }
    EXPECT_TRUE(backPolys == polys);
    EXPECT_TRUE(backMaps == maps);

    // Edited in place, deleted one by one, copied.
    PolygonRawData* first = backPolys.m_cont.m_array[0];
    for (int k = 0; k < 100; ++k) first->m_points.Add(k);
    EXPECT_EQ(first->m_points.m_count, 103);
    backPolys.m_cont.Delete(1);
    backPolys.m_cont.SetNull(DynamicArray<int>());
    UVMapRawData& m = *backMaps.m_cont.m_array[0];
    m.m_indices.Delete(1);
    m.m_indices.m_array[2]->Add(7);
    const Container<PolygonRawData> copy = backPolys.m_cont;
    EXPECT_TRUE(ContEqual(copy, backPolys.m_cont));
    const UVMapRawData mapCopy = m;
    EXPECT_TRUE(mapCopy == m);

    // The rest deleted on another thread.
    std::thread([&] {
        backPolys.m_cont.Reset();
        backMaps.m_cont.Reset();
    }).join();
    EXPECT_EQ(backPolys.m_cont.Count(), 0);
}

}  // namespace
