// Every class registered in this executable made by key with each allocation of its making failing
// in turn (the arrays' and new (std::nothrow)): the failure is always one an allocation watch over
// the making sees, so that a load refuses the tree instead of taking a missing cell for a class
// that makes nothing; what is made deletes cleanly and nothing leaks.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/model/Cell.h"
#include "core/foundation/ArrayFunction.h"
#include "testing/objects/NothrowFailPlan.h"
#include "testing/objects/ObjectBench.h"

#if defined(__SANITIZE_ADDRESS__)
#define KALDO_FACTORY_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALDO_FACTORY_LSAN 1
#endif
#endif
#ifdef KALDO_FACTORY_LSAN
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The class of key made with the allocation after the next k failing (k < 0: none); left gets
// the allocations the plan still had to go (>= 0: no failure was met).
Cell* MakePlanned(unsigned long long key, int k, int& left)
{
    PlanNothrowFailures(true);
    SetAllocFailAfter(k < 0 ? INT_MAX : k);
    Cell* made = Cell::CreateByKey(key);
    left = SetAllocFailAfter(-1);
    PlanNothrowFailures(false);
    return made;
}

}  // namespace

TEST(CellFactories, EveryFailedAllocationOfAMakingIsSeenByTheWatch)
{
    ObjectBench bench;  // the options and HOME some constructors read
    DynamicArray<unsigned long long> keys;
    Cell::ListCellKeys(keys);
    int classes = 0, points = 0, nullFromNew = 0;
    std::vector<std::string> unseen;
    for (int i = 0; i < keys.m_count; ++i) {
        const unsigned long long key = keys.m_array[i];
        int left = 0;
        Cell* plain = MakePlanned(key, -1, left);
        if (!plain) continue;  // a class that makes nothing
        const std::string name = plain->FullKey();
        delete plain;
        ++classes;
        const int total = INT_MAX - left;
        for (int k = 0; k < total; ++k) {
            const AllocFailWatch watch;
            std::unique_ptr<Cell> made(MakePlanned(key, k, left));
            if (left >= 0) continue;  // the making took another path and met no failure
            ++points;
            if (k == 0 && !made && NothrowFailureMet()) ++nullFromNew;
            if (!watch.Failed()) {
                std::string where = name + " at allocation " + std::to_string(k) + (made ? ", made" : ", null");
                void* caller = nullptr;
                if (NothrowFailureMet(&caller)) {
                    char site[200] = "new (std::nothrow)";
#ifdef KALDO_FACTORY_LSAN
                    __sanitizer_symbolize_pc(caller, "%f %s:%l", site, sizeof site);
#endif
                    where += std::string(": ") + site;
                }
                unseen.push_back(where);
            }
        }
    }
    std::printf("%d classes, %d failure points, %d factories whose own new failed first\n", classes, points,
                nullFromNew);
    EXPECT_GT(classes, 200);
    EXPECT_GT(nullFromNew, 50);
    std::string list;
    for (size_t i = 0; i < unseen.size() && i < 400; ++i) list += "\n  " + unseen[i];
    EXPECT_TRUE(unseen.empty()) << unseen.size() << " failures no watch saw:" << list;
#ifdef KALDO_FACTORY_LSAN
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}
