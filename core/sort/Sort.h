#pragma once

#include "core/sort/Compiler.h"

// Sorting of a stretch items[first..last] (both indices inclusive) in place, ascending.
//
// Element orders: a type declares its one order by specialising SortOrder<T> next to the type,
// with exactly one of
//   static K Key(const T& x);                K: int (signed), an unsigned 64-bit integer, or
//                                            double (ordered IEEE tests); compared in line
//   static int Cmp(const T& a, const T& b);  three-way comparison; only the sign is used
// (SortByMember<&T::field> supplies the Key of a plain field). A network comparator (i, j)
// exchanges when element j goes strictly before element i, i.e. Cmp(j, i) < 0; smoothsort
// evaluates x > y as Cmp(y, x) < 0 and x >= y as Cmp(y, x) <= 0, one call per test.
// The specialisation lives in the type's own header, visible wherever the type is sorted:
//   template <class B> struct SortOrder<Pair<double, B>> : SortByMember<&Pair<double, B>::first> {};
//   template <> struct SortOrder<WDIR> {
//     static int Cmp(const WDIR& a, const WDIR& b) { return strcmp(a.fullPath, b.fullPath); }
//   };
//
// SortArray / sort move whole records (T must be trivially copyable); SortCont sorts an array
// of pointers by the objects they point at and never writes an object. Up to 15 elements go
// through a fixed comparator network, more through smoothsort. Nothing is allocated, nothing
// outside the stretch is read or written, and the sort is not stable.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

template <class T>
struct SortOrder;  // no general order: a type without a specialisation cannot be sorted

template <>
struct SortOrder<int> {
    static int Key(const int& v) { return v; }
};

template <>
struct SortOrder<double> {
    static double Key(const double& v) { return v; }
};

namespace sort_impl {
template <class M>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
    using Class = C;
    using Field = F;
};
}  // namespace sort_impl

// Key of one data member: template <> struct SortOrder<Range<double>> : SortByMember<&Range<double>::start> {};
template <auto M>
struct SortByMember {
    using Class = typename sort_impl::MemberOf<decltype(M)>::Class;
    static typename sort_impl::MemberOf<decltype(M)>::Field Key(const Class& x) { return x.*M; }
};

// Leonardo numbers L(0)..L(45): every one that fits an unsigned 32-bit word.
inline constexpr std::uint32_t SmoothSortLEONARDO[46] = {
    1u,         1u,         3u,         5u,          9u,          15u,        25u,        41u,
    67u,        109u,       177u,       287u,        465u,        753u,       1219u,      1973u,
    3193u,      5167u,      8361u,      13529u,      21891u,      35421u,     57313u,     92735u,
    150049u,    242785u,    392835u,    635621u,     1028457u,    1664079u,   2692537u,   4356617u,
    7049155u,   11405773u,  18454929u,  29860703u,   48315633u,   78176337u,  126491971u, 204668309u,
    331160281u, 535828591u, 866988873u, 1402817465u, 2269806339u, 3672623805u};

namespace sort_impl {

constexpr bool LeonardoTableOk()
{
    if (SmoothSortLEONARDO[0] != 1 || SmoothSortLEONARDO[1] != 1) return false;
    for (int k = 2; k < 46; ++k) {
        if (std::uint64_t(SmoothSortLEONARDO[k]) !=
            std::uint64_t(SmoothSortLEONARDO[k - 1]) + SmoothSortLEONARDO[k - 2] + 1)
            return false;
    }
    // L(46) would not fit.
    return std::uint64_t(SmoothSortLEONARDO[45]) + SmoothSortLEONARDO[44] + 1 > 0xFFFFFFFFull;
}
static_assert(LeonardoTableOk());

// ---- element orders ----------------------------------------------------------------------

template <class T>
concept KeyedOrder = requires(const T& x)
{
    SortOrder<T>::Key(x);
};
template <class T>
concept ThreeWayOrder = requires(const T& x)
{
    SortOrder<T>::Cmp(x, x);
};

template <class K>
inline constexpr bool kKeyKind = std::is_same_v<K, int> || std::is_same_v<K, double> ||
                                 std::is_same_v<K, unsigned long> || std::is_same_v<K, unsigned long long>;

template <class T>
struct Keys {
    static_assert(sizeof(T) == 0, "declare the order: specialise SortOrder<T> with one Key or one Cmp");
};

template <class T>
requires KeyedOrder<T> &&(!ThreeWayOrder<T>)struct Keys<T> {
    using KeyT = std::remove_cvref_t<decltype(SortOrder<T>::Key(std::declval<const T&>()))>;
    static_assert(kKeyKind<KeyT> && (!std::is_same_v<KeyT, unsigned long> || sizeof(long) == 8),
                  "a sort key is int, an unsigned 64-bit integer or double");
    static KeyT Of(const T& x) { return SortOrder<T>::Key(x); }
    static bool Lt(KeyT a, KeyT b) { return a < b; }
    static bool Gt(KeyT a, KeyT b) { return a > b; }
    static bool Ge(KeyT a, KeyT b) { return a >= b; }
};

template <class T>
requires ThreeWayOrder<T> &&(!KeyedOrder<T>)struct Keys<T> {
    using KeyT = const T*;
    static KeyT Of(const T& x) { return &x; }
    static bool Lt(KeyT a, KeyT b) { return SortOrder<T>::Cmp(*a, *b) < 0; }
    // The second operand of a test is the first argument of the call.
    static bool Gt(KeyT x, KeyT y) { return SortOrder<T>::Cmp(*y, *x) < 0; }
    static bool Ge(KeyT x, KeyT y) { return SortOrder<T>::Cmp(*y, *x) <= 0; }
};

// What moves: whole records (value form) or pointers (pointer form).
template <class T, bool Ptr>
struct Form;
template <class T>
struct Form<T, false> {
    static_assert(std::is_trivially_copyable_v<T>, "the value form moves records as plain data");
    using Elem = T;
    static const T& Obj(const T& e) { return e; }
};
template <class T>
struct Form<T, true> {
    using Elem = T*;
    static const T& Obj(T* e) { return *e; }
};

// ---- comparator networks -----------------------------------------------------------------

struct SortPair {
    unsigned char i, j;
};

template <int N>
struct SortNetworkRow;
// clang-format off
template <> struct SortNetworkRow<2> { static constexpr SortPair p[] = {{0,1}}; };
template <> struct SortNetworkRow<3> { static constexpr SortPair p[] = {{1,2},{0,2},{0,1}}; };
template <> struct SortNetworkRow<4> { static constexpr SortPair p[] = {{0,1},{2,3},{0,2},{1,3},{1,2}}; };
template <> struct SortNetworkRow<5> { static constexpr SortPair p[] = {{0,1},{3,4},{2,4},{2,3},{0,3},{0,2},{1,4},{1,3},{1,2}}; };
template <> struct SortNetworkRow<6> { static constexpr SortPair p[] = {{1,2},{0,2},{0,1},{4,5},{3,5},{3,4},{0,3},{1,4},{2,5},{2,4},{1,3},{2,3}}; };
template <> struct SortNetworkRow<7> { static constexpr SortPair p[] = {{1,2},{0,2},{0,1},{3,4},{5,6},{3,5},{4,6},{4,5},{0,4},{0,3},{1,5},{2,6},{2,5},{1,3},{2,4},{2,3}}; };
template <> struct SortNetworkRow<8> { static constexpr SortPair p[] = {{0,1},{2,3},{0,2},{1,3},{1,2},{4,5},{6,7},{4,6},{5,7},{5,6},{0,4},{1,5},{1,4},{2,6},{3,7},{3,6},{2,4},{3,5},{3,4}}; };
template <> struct SortNetworkRow<9> { static constexpr SortPair p[] = {{0,1},{3,4},{6,7},{1,2},{4,5},{7,8},{0,1},{3,4},{6,7},{0,3},{3,6},{0,3},{1,4},{4,7},{1,4},{2,5},{5,8},{2,5},{1,3},{5,7},{2,6},{4,6},{2,4},{2,3},{5,6}}; };
template <> struct SortNetworkRow<10> { static constexpr SortPair p[] = {{4,9},{3,8},{2,7},{1,6},{0,5},{1,4},{6,9},{0,3},{5,8},{0,2},{3,6},{7,9},{0,1},{2,4},{5,7},{8,9},{1,2},{4,6},{7,8},{3,5},{2,5},{6,8},{1,3},{4,7},{2,3},{6,7},{3,4},{5,6},{4,5}}; };
template <> struct SortNetworkRow<11> { static constexpr SortPair p[] = {{0,1},{2,3},{4,5},{6,7},{8,9},{1,3},{5,7},{0,2},{4,6},{8,10},{1,2},{5,6},{9,10},{1,5},{6,10},{5,9},{2,6},{1,5},{6,10},{0,4},{3,7},{4,8},{0,4},{1,4},{7,10},{3,8},{2,3},{8,9},{2,4},{7,9},{3,5},{6,8},{3,4},{5,6},{7,8}}; };
template <> struct SortNetworkRow<12> { static constexpr SortPair p[] = {{0,1},{2,3},{4,5},{6,7},{8,9},{10,11},{1,3},{5,7},{9,11},{0,2},{4,6},{8,10},{1,2},{5,6},{9,10},{1,5},{6,10},{5,9},{2,6},{1,5},{6,10},{0,4},{7,11},{3,7},{4,8},{0,4},{7,11},{1,4},{7,10},{3,8},{2,3},{8,9},{2,4},{7,9},{3,5},{6,8},{3,4},{5,6},{7,8}}; };
template <> struct SortNetworkRow<13> { static constexpr SortPair p[] = {{1,7},{9,11},{3,4},{5,8},{0,12},{2,6},{0,1},{2,3},{4,6},{8,11},{7,12},{5,9},{0,2},{3,7},{10,11},{1,4},{6,12},{7,8},{11,12},{4,9},{6,10},{3,4},{5,6},{8,9},{10,11},{1,7},{2,6},{9,11},{1,3},{4,7},{8,10},{0,5},{2,5},{6,8},{9,10},{1,2},{3,5},{7,8},{4,6},{2,3},{4,5},{6,7},{8,9},{3,4},{5,6}}; };
template <> struct SortNetworkRow<14> { static constexpr SortPair p[] = {{0,1},{2,3},{4,5},{6,7},{8,9},{10,11},{12,13},{0,2},{4,6},{8,10},{1,3},{5,7},{9,11},{0,4},{8,12},{1,5},{9,13},{2,6},{3,7},{0,8},{1,9},{2,10},{3,11},{4,12},{5,13},{5,10},{6,9},{3,12},{7,11},{1,2},{4,8},{1,4},{7,13},{2,8},{2,4},{5,6},{9,10},{11,13},{3,8},{7,12},{6,8},{10,12},{3,5},{7,9},{3,4},{5,6},{7,8},{9,10},{11,12},{6,7},{8,9}}; };
template <> struct SortNetworkRow<15> { static constexpr SortPair p[] = {{0,1},{2,3},{4,5},{6,7},{8,9},{10,11},{12,13},{0,2},{4,6},{8,10},{12,14},{1,3},{5,7},{9,11},{0,4},{8,12},{1,5},{9,13},{2,6},{10,14},{3,7},{0,8},{1,9},{2,10},{3,11},{4,12},{5,13},{6,14},{5,10},{6,9},{3,12},{13,14},{7,11},{1,2},{4,8},{1,4},{7,13},{2,8},{11,14},{2,4},{5,6},{9,10},{11,13},{3,8},{7,12},{6,8},{10,12},{3,5},{7,9},{3,4},{5,6},{7,8},{9,10},{11,12},{6,7},{8,9}}; };
// clang-format on

template <int N>
inline constexpr int kRowSize = int(sizeof(SortNetworkRow<N>::p) / sizeof(SortPair));

template <int N>
constexpr bool RowWellFormed()
{
    for (const SortPair& c : SortNetworkRow<N>::p)
        if (!(c.i < c.j && c.j < N)) return false;
    return true;
}

// Rows 2 to 8 are the Bose-Nelson networks in the order the construction emits them.
struct BoseNelson {
    SortPair out[32] = {};
    int n = 0;
    constexpr void Cmp(int i, int j) { out[n++] = SortPair{(unsigned char)i, (unsigned char)j}; }
    constexpr void Merge(int i, int x, int j, int y)
    {
        if (x == 1 && y == 1) {
            Cmp(i, j);
        } else if (x == 1 && y == 2) {
            Cmp(i, j + 1);
            Cmp(i, j);
        } else if (x == 2 && y == 1) {
            Cmp(i, j);
            Cmp(i + 1, j);
        } else {
            int a = x / 2;
            int b = (x & 1) ? y / 2 : (y + 1) / 2;
            Merge(i, a, j, b);
            Merge(i + a, x - a, j + b, y - b);
            Merge(i + a, x - a, j, b);
        }
    }
    constexpr void Sort(int i, int m)
    {
        if (m <= 1) return;
        int h = m / 2;
        Sort(i, h);
        Sort(i + h, m - h);
        Merge(i, h, i + h, m - h);
    }
};

template <int N>
constexpr bool MatchesBoseNelson()
{
    BoseNelson b;
    b.Sort(0, N);
    if (b.n != kRowSize<N>) return false;
    for (int k = 0; k < b.n; ++k)
        if (b.out[k].i != SortNetworkRow<N>::p[k].i || b.out[k].j != SortNetworkRow<N>::p[k].j) return false;
    return true;
}

template <int... N>
constexpr bool RowsOk(std::integer_sequence<int, N...>)
{
    return (RowWellFormed<N + 2>() && ...);
}
static_assert(RowsOk(std::make_integer_sequence<int, 14>{}));
static_assert(MatchesBoseNelson<2>() && MatchesBoseNelson<3>() && MatchesBoseNelson<4>() && MatchesBoseNelson<5>() &&
              MatchesBoseNelson<6>() && MatchesBoseNelson<7>() && MatchesBoseNelson<8>());
static_assert(kRowSize<2> == 1 && kRowSize<3> == 3 && kRowSize<4> == 5 && kRowSize<5> == 9 && kRowSize<6> == 12 &&
              kRowSize<7> == 16 && kRowSize<8> == 19 && kRowSize<9> == 25 && kRowSize<10> == 29 && kRowSize<11> == 35 &&
              kRowSize<12> == 39 && kRowSize<13> == 45 && kRowSize<14> == 51 && kRowSize<15> == 56);

template <class T, bool Ptr>
struct Net {
    using F = Form<T, Ptr>;
    using E = typename F::Elem;
    using K = Keys<T>;

    // Strict compare-exchange: only when the later element goes strictly before the earlier.
    template <int I, int J>
    static KALDO_ALWAYS_INLINE void Step(E* a)
    {
        E& x = a[I];
        E& y = a[J];
        if constexpr (std::is_arithmetic_v<E> || std::is_pointer_v<E>) {
            // A number or a pointer: both slots are written back, exchanged or as they were,
            // without a branch.
            const E vx = x;
            const E vy = y;
            const bool swap = K::Lt(K::Of(F::Obj(vy)), K::Of(F::Obj(vx)));
            x = swap ? vy : vx;
            y = swap ? vx : vy;
        } else if (K::Lt(K::Of(F::Obj(y)), K::Of(F::Obj(x)))) {
            E t = x;
            x = y;
            y = t;
        }
    }

    template <int N, std::size_t... C>
    static KALDO_ALWAYS_INLINE void Row(E* a, std::index_sequence<C...>)
    {
        (Step<SortNetworkRow<N>::p[C].i, SortNetworkRow<N>::p[C].j>(a), ...);
    }

    template <int N>
    static void Run(E* a)
    {
        Row<N>(a, std::make_index_sequence<std::size_t(kRowSize<N>)>{});
    }

    static void Sort(E* items, int first, int last)
    {
        const long long d = (long long)last - first;
        if (d < 1 || d > 14) return;
        E* a = items + first;
        switch (int(d) + 1) {
            case 2:
                Run<2>(a);
                break;
            case 3:
                Run<3>(a);
                break;
            case 4:
                Run<4>(a);
                break;
            case 5:
                Run<5>(a);
                break;
            case 6:
                Run<6>(a);
                break;
            case 7:
                Run<7>(a);
                break;
            case 8:
                Run<8>(a);
                break;
            case 9:
                Run<9>(a);
                break;
            case 10:
                Run<10>(a);
                break;
            case 11:
                Run<11>(a);
                break;
            case 12:
                Run<12>(a);
                break;
            case 13:
                Run<13>(a);
                break;
            case 14:
                Run<14>(a);
                break;
            case 15:
                Run<15>(a);
                break;
        }
    }
};

// ---- smoothsort --------------------------------------------------------------------------

inline std::ptrdiff_t Leo(int k) { return std::ptrdiff_t(SmoothSortLEONARDO[k]); }

template <class T, bool Ptr>
struct Smooth {
    using F = Form<T, Ptr>;
    using E = typename F::Elem;
    using K = Keys<T>;
    using KT = typename K::KeyT;

    // A hint only: the address may lie outside the stretch.
    static KALDO_ALWAYS_INLINE void Prefetch(std::uintptr_t a) { KALDO_PREFETCH(reinterpret_cast<const void*>(a)); }

    static KALDO_ALWAYS_INLINE KT KeyAt(const E& e) { return K::Of(F::Obj(e)); }

    static KALDO_ALWAYS_INLINE E* At(std::uintptr_t a) { return reinterpret_cast<E*>(a); }

    // One sift step: the right child's values, replaced by the left child's when kl > kr
    // (the ordered test: false on equal keys and on NaN). c is the chosen child, lc its left
    // child, a and b are L(k - 1) and L(k - 2) in bytes for its order k. Addresses are
    // integers here: below order 2 they are junk that is never dereferenced.
    struct Pick {
        std::uintptr_t c, lc;
        std::ptrdiff_t a, b;
    };

    static KALDO_ALWAYS_INLINE void PickChild(KT kl, KT kr, const Pick& left, Pick& p)
    {
#if defined(__x86_64__) && defined(__GNUC__)
        // On x86-64 the in-line keys compare straight into conditional moves.
#define SORT_CMOV4(cc)                                              \
    "cmov" cc " %[Lc], %[c]\n\tcmov" cc " %[Llc], %[lc]\n\tcmov" cc \
    " %[La], %[a]\n\t"                                              \
    "cmov" cc " %[Lb], %[b]"
#define SORT_PICK_OUT [c] "+&r"(p.c), [lc] "+&r"(p.lc), [a] "+&r"(p.a), [b] "+&r"(p.b)
#define SORT_PICK_IN [Lc] "r"(left.c), [Llc] "r"(left.lc), [La] "r"(left.a), [Lb] "r"(left.b)
        if constexpr (std::is_same_v<KT, int>) {
            asm("cmpl %[kr], %[kl]\n\t" SORT_CMOV4("g")
                : SORT_PICK_OUT
                : [kl] "r"(kl), [kr] "r"(kr), SORT_PICK_IN
                : "cc");
            return;
        } else if constexpr (std::is_integral_v<KT>) {  // unsigned 64-bit
            asm("cmpq %[kr], %[kl]\n\t" SORT_CMOV4("a")
                : SORT_PICK_OUT
                : [kl] "r"(kl), [kr] "r"(kr), SORT_PICK_IN
                : "cc");
            return;
        } else if constexpr (std::is_same_v<KT, double>) {  // "above": ordered and greater
            asm("ucomisd %[kr], %[kl]\n\t" SORT_CMOV4("a")
                : SORT_PICK_OUT
                : [kl] "x"(kl), [kr] "x"(kr), SORT_PICK_IN
                : "cc");
            return;
        }
#undef SORT_PICK_IN
#undef SORT_PICK_OUT
#undef SORT_CMOV4
#endif
        const bool l = K::Gt(kl, kr);
        const std::uintptr_t m = std::uintptr_t(0) - std::uintptr_t(l);
        p.c ^= (left.c ^ p.c) & m;
        p.lc ^= (left.lc ^ p.lc) & m;
        p.a = std::ptrdiff_t(std::uintptr_t(p.a) ^ ((std::uintptr_t(left.a) ^ std::uintptr_t(p.a)) & m));
        p.b = std::ptrdiff_t(std::uintptr_t(p.b) ^ ((std::uintptr_t(left.b) ^ std::uintptr_t(p.b)) & m));
    }

    // Sift of a held-aside element with key kv into the tree of the given order whose root
    // (the hole) is at root; returns the final hole, where the caller puts the element.
    template <bool Fetch>
    static KALDO_ALWAYS_INLINE E* SiftHole(E* root, int order, KT kv)
    {
        if (order < 2) return root;
        constexpr std::ptrdiff_t s = sizeof(E);
        // Lower Leonardo numbers follow from L(j - 2) = L(j) - L(j - 1) - 1, so no table is read
        // inside the loop. Below order 2 this gives L(-1) = -1, which ends the loop.
        Pick cur;
        cur.c = reinterpret_cast<std::uintptr_t>(root);
        cur.a = Leo(order - 1) * s;
        cur.b = Leo(order - 2) * s;
        cur.lc = cur.c - s - cur.b;
        for (;;) {
            const std::uintptr_t rc = cur.c - s;
            const KT kl = KeyAt(*At(cur.lc));
            const KT kr = KeyAt(*At(rc));
            const std::ptrdiff_t l3 = cur.a - cur.b - s;  // L(k - 3)
            const std::ptrdiff_t l4 = cur.b - l3 - s;     // L(k - 4)
            // The left child when it is greater, else (equal keys too) the right one. The choice
            // is unpredictable, so it is made without a branch, and the next left child's
            // address comes out of it directly.
            const Pick left{cur.lc, cur.lc - s - l3, cur.b, l3};
            Pick next{rc, rc - s - l4, l3, l4};
            if constexpr (Fetch) {
                // The left children of both candidates are read by the next step, and the far
                // grandchild through the left one soon after: fetch them ahead of the choice.
                Prefetch(left.lc);
                Prefetch(next.lc);
                Prefetch(left.lc - s - l4);
            }
            PickChild(kl, kr, left, next);
            const KT kc = KeyAt(*At(next.c));
            if (K::Ge(kv, kc)) break;
            *At(cur.c) = *At(next.c);
            cur = next;
            if ((cur.a | cur.b) < 0) break;  // order 0 or 1: no children
        }
        return At(cur.c);
    }

    template <bool Fetch = true>
    static void Sift(E* root, int order)
    {
        if (order < 2) return;
        const E v = *root;
        E* r = SiftHole<Fetch>(root, order, KeyAt(v));
        *r = v;
    }

    // Carries the root of the rightmost tree (mask p, order k) left along the roots, then sifts.
    template <bool Fetch = true>
    static void InterheapSift(E* r, unsigned long long p, int k)
    {
        const E v = *r;
        const KT kv = KeyAt(v);
        while (p != 1) {
            KT m = kv;
            if (k >= 2) {
                E* rc = r - 1;
                E* lc = rc - Leo(k - 2);
                const KT kl = KeyAt(*lc);
                if (K::Gt(kl, m)) m = kl;
                const KT kr = KeyAt(*rc);
                if (K::Gt(kr, m)) m = kr;
            }
            E* s = r - Leo(k);
            if (K::Ge(m, KeyAt(*s))) break;
            *r = *s;
            // The next set bit above bit 0 is the stepson's tree.
            const int step = std::countr_zero(p & ~1ull);
            p >>= step;
            k += step;
            r = s;
        }
        r = SiftHole<Fetch>(r, k, kv);
        *r = v;
    }

    static void Sort(E* items, int first, int last)
    {
        if (last <= first) return;
        const long long n = (long long)last - first + 1;
        // Fetching ahead pays only once the stretch outgrows the nearer caches.
        if (n * (long long)sizeof(E) >= (256 << 10)) Run<true>(items + first, n);
        else Run<false>(items + first, n);
    }

    template <bool Fetch>
    static void Run(E* a, long long n)
    {
        unsigned long long p = 1;
        int c = 1;
        for (long long k = 1; k < n; ++k) {
            if (p & 2) {
                p >>= 2;
                c += 2;
            } else if (c == 1) {
                p <<= 1;
                c = 0;
            } else {
                p <<= (c - 1);
                c = 1;
            }
            p |= 1;
            if ((k + 1 < n && (p & 2)) || (c > 0 && k + 1 + Leo(c - 1) < n)) Sift<Fetch>(a + k, c);
            else InterheapSift<Fetch>(a + k, p, c);
        }
        for (long long head = n - 1; head > 1;) {
            --head;
            if (c <= 1) {
                const int step = std::countr_zero(p & ~1ull);
                p >>= step;
                c += step;
            } else {
                p = ((p & ~1ull) << 1) | 1;
                InterheapSift<Fetch>(a + head - Leo(c - 2), p, c - 1);
                p = (p << 1) | 1;
                InterheapSift<Fetch>(a + head, p, c - 2);
                c -= 2;
            }
        }
    }
};

}  // namespace sort_impl

// ---- the routines ------------------------------------------------------------------------

template <class T>
void SortNetwork(T* items, int first, int last)
{
    sort_impl::Net<T, false>::Sort(items, first, last);
}

template <class T>
void SortNetworkP(T** items, int first, int last)
{
    sort_impl::Net<T, true>::Sort(items, first, last);
}

template <class T>
void sortSmoothSiftIn(T* root, int order)
{
    sort_impl::Smooth<T, false>::Sift(root, order);
}

template <class T>
void sortSmoothSiftInP(T** root, int order)
{
    sort_impl::Smooth<T, true>::Sift(root, order);
}

template <class T>
void sortSmoothInterheapSift(T* root, unsigned long long mask, int order)
{
    sort_impl::Smooth<T, false>::InterheapSift(root, mask, order);
}

template <class T>
void sortSmoothInterheapSiftP(T** root, unsigned long long mask, int order)
{
    sort_impl::Smooth<T, true>::InterheapSift(root, mask, order);
}

template <class T>
void SortSmooth(T* items, int first, int last)
{
    sort_impl::Smooth<T, false>::Sort(items, first, last);
}

template <class T>
void sortSmoothP(T** items, int first, int last)
{
    sort_impl::Smooth<T, true>::Sort(items, first, last);
}

// Value form: 2..15 elements by network, more by smoothsort; fewer than 2 touch nothing.
template <class T>
void SortArray(T* items, int first, int last)
{
    if ((long long)last - first + 1 > 15) SortSmooth<T>(items, first, last);
    else SortNetwork<T>(items, first, last);
}

template <class T>
void sort(T* items, int first, int last)
{
    SortArray<T>(items, first, last);
}

// Pointer form: permutes the pointers; the objects are only read.
template <class T>
void SortCont(T** items, int first, int last)
{
    if ((long long)last - first + 1 > 15) sortSmoothP<T>(items, first, last);
    else SortNetworkP<T>(items, first, last);
}
