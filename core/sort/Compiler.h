// The compiler-specific spellings, behind KALDO_ macros, and KALDO_ASSERT for the cases that
// cannot happen. Includes nothing of the project; it sits in the lowest layer, so every module
// may use it.
#pragma once

#include <cstdio>
#include <cstdlib>

#if defined(__GNUC__) || defined(__clang__)
#define KALDO_PRINTF_FORMAT(formatIndex, firstArg) __attribute__((format(printf, formatIndex, firstArg)))
#define KALDO_SCANF_FORMAT(formatIndex, firstArg) __attribute__((format(scanf, formatIndex, firstArg)))
#define KALDO_ALWAYS_INLINE inline __attribute__((always_inline))
#define KALDO_PREFETCH(address) __builtin_prefetch(address)
// A symbol a plug-in library exports to its host (everything else stays hidden).
#define KALDO_EXPORT __attribute__((visibility("default")))
#elif defined(_MSC_VER)
#define KALDO_PRINTF_FORMAT(formatIndex, firstArg)
#define KALDO_SCANF_FORMAT(formatIndex, firstArg)
#define KALDO_ALWAYS_INLINE __forceinline
#define KALDO_PREFETCH(address) ((void)(address))
#define KALDO_EXPORT __declspec(dllexport)
#else
#define KALDO_PRINTF_FORMAT(formatIndex, firstArg)
#define KALDO_SCANF_FORMAT(formatIndex, firstArg)
#define KALDO_ALWAYS_INLINE inline
#define KALDO_PREFETCH(address) ((void)(address))
#define KALDO_EXPORT
#endif

// KALDO_ASSERT(cond, why): a case that cannot happen. Active where KALDO_ASSERTS is defined (the
// sanitizer build): a failed condition prints where and why and aborts. Elsewhere the condition
// is not evaluated.
#if defined(KALDO_ASSERTS)
#define KALDO_ASSERT(cond, why)                                                                         \
    do {                                                                                                \
        if (!(cond)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, #cond, why); \
            std::abort();                                                                               \
        }                                                                                               \
    } while (false)
#else
#define KALDO_ASSERT(cond, why) ((void)sizeof(!(cond)))
#endif
