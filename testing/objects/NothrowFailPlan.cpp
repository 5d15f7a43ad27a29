/*
 * Replaces the nothrow forms of operator new so that one chosen allocation returns null. While the
 * plan is on for a thread, its nothrow requests count array_alloc::t_failAfter down, and the one
 * that finds it at 0 fails and has its caller recorded. Other requests go to the ordinary operator
 * new, with an exception turned into null. The count is set outside this code; NothrowFailureMet
 * then tells whether the failure was reached.
 */
#include "testing/objects/NothrowFailPlan.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#include "core/foundation/ArrayFunction.h"

#if defined(__SANITIZE_ADDRESS__)
#define KALDO_PLAN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALDO_PLAN_ASAN 1
#endif
#endif
#ifdef KALDO_PLAN_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

thread_local bool t_planned = false;
thread_local bool t_failed = false;
thread_local void* t_caller = nullptr;

bool PlannedNothrowFailure(void* caller)
{
    if (!t_planned) return false;
    int& plan = array_alloc::t_failAfter;
    // A count of 2 lets two requests pass and fails the third. That leaves it at -1, and a
    // negative count neither fails nor counts, so one plan gives one failure.
    if (plan < 0 || plan-- != 0) return false;
    t_failed = true;
    t_caller = caller;
#ifdef KALDO_PLAN_ASAN
    // The sweep's single point (KALDO_SWEEP_POINT) shows where the null was handed out.
    if (std::getenv("KALDO_SWEEP_POINT")) __sanitizer_print_stack_trace();
#endif
    return true;
}

}  // namespace

void PlanNothrowFailures(bool on)
{
    t_planned = on;
    // Switching off keeps the record, so it can be read once the plan has ended.
    if (on) {
        t_failed = false;
        t_caller = nullptr;
    }
}

bool NothrowFailureMet(void** caller)
{
    if (caller) *caller = t_caller;
    return t_failed;
}

void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    // The return address is taken here, in the operator itself, because inside the helper it could
    // name this operator instead of the code that asked.
    if (PlannedNothrowFailure(__builtin_return_address(0))) return nullptr;
    try {
        return ::operator new(n);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    if (PlannedNothrowFailure(__builtin_return_address(0))) return nullptr;
    try {
        return ::operator new[](n);
    } catch (...) {
        return nullptr;
    }
}
