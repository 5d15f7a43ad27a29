// Plain two-member record; pairs order by first alone.
#pragma once

#include "core/sort/Sort.h"

// The 64-bit value of a pair key in the keyed memory-block stream form. A key class provides
// its own two overloads beside it (found by argument-dependent lookup), as U64Cell does.
inline unsigned long long PairKeyBits(const unsigned long long& key) { return key; }
inline void SetPairKeyBits(unsigned long long& key, unsigned long long bits) { key = bits; }

template <typename A, typename B>
struct Pair {
    A first;
    B second;  // declared after first, so destroyed before it

    // Stream form of a keyed memory block (Pair<U64Cell, SObject<MemBlock>>): the key's 64-bit
    // value as 8 little-endian bytes, then second's own form. False when the key cannot be
    // written, else second's result.
    template <typename Writer>
    bool Export(Writer& writer) const
    {
        const unsigned long long bits = PairKeyBits(first);
        if (!writer.Add(bits)) return false;
        return second.Export(writer);
    }

    // Reads the same form; false when the key cannot be read, else second's result.
    template <typename Reader>
    bool Import(Reader& reader)
    {
        unsigned long long bits = 0;
        if (!reader.ReadNext(bits)) return false;
        SetPairKeyBits(first, bits);
        return second.Import(reader);
    }

    friend bool operator<(const Pair& x, const Pair& y) { return x.first < y.first; }
    friend bool operator<=(const Pair& x, const Pair& y) { return x.first <= y.first; }
    friend bool operator>(const Pair& x, const Pair& y) { return x.first > y.first; }
    friend bool operator>=(const Pair& x, const Pair& y) { return x.first >= y.first; }
};

// The sort order of a pair is the order of its first member.
template <typename A, typename B>
requires sort_impl::KeyedOrder<A>
struct SortOrder<Pair<A, B>> {
    static auto Key(const Pair<A, B>& p) { return SortOrder<A>::Key(p.first); }
};

template <typename A, typename B>
requires sort_impl::ThreeWayOrder<A> &&(!sort_impl::KeyedOrder<A>)struct SortOrder<Pair<A, B>> {
    static int Cmp(const Pair<A, B>& x, const Pair<A, B>& y) { return SortOrder<A>::Cmp(x.first, y.first); }
};
