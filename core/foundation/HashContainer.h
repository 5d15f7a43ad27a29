// Open-addressing hash table with linear probing over a container of owned pairs.
//
// The home slot of a key is its hash modulo the table size (one unsigned 64-bit remainder, no
// further mixing), collisions move to the next slot and wrap to slot 0. N is the largest fill
// in percent: an insertion that would take the entries past N percent of the size first
// rebuilds the table at the smallest doubling that keeps them within it. An insertion with an
// equal key replaces that entry; single entries are never removed. The owner gives a table its
// first slots (AllocNull) before the first insertion.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/Pair.h"
#include "core/sort/Compiler.h"

#include <climits>
#include <cstdint>
#include <type_traits>
#include <utility>

// Key holding one value of type A, hashed as that value converted to B.
template <typename A, typename B>
struct HashKeySimple {
    constexpr HashKeySimple() = default;
    constexpr HashKeySimple(A value) : m_value(value) {}  // NOLINT: keys are made from values

    B Hash() const
    {
        if constexpr (std::is_pointer_v<A>) return static_cast<B>(reinterpret_cast<std::uintptr_t>(m_value));
        else return static_cast<B>(m_value);
    }
    friend bool operator==(const HashKeySimple& x, const HashKeySimple& y) { return x.m_value == y.m_value; }

    A m_value{};
};

// Hash and equality of a key type. The primary form asks the key's Hash() and ==. A key type
// that hashes otherwise specialises this (the gate-key table: hash KeyShort() of the held key,
// equality the stored key's operator== with the new key as argument). Equal is always called
// with the stored key first.
template <typename K>
struct HashKeyPolicy {
    static unsigned long long Hash(const K& key) { return static_cast<unsigned long long>(key.Hash()); }
    static bool Equal(const K& stored, const K& key) { return stored == key; }
};

template <typename K, typename V, int N = 75>
class HashContainer {
    static_assert(N > 0 && N <= 100, "the fill limit is a percentage");

public:
    using PairKV = Pair<K, V>;
    using Policy = HashKeyPolicy<K>;

    HashContainer() = default;
    HashContainer(const HashContainer&) = delete;
    HashContainer& operator=(const HashContainer&) = delete;

    int Size() const { return m_slots.m_count; }
    int Count() const { return m_count; }

    // Gives the table n null slots, deleting any pairs it held.
    void AllocNull(int n)
    {
        m_slots.AllocNull(n);
        m_count = 0;
    }

    // Deletes every pair and releases the slots; the table must get slots again before use.
    void ResetMem()
    {
        m_slots.ResetMem();
        m_count = 0;
    }

    // Inserts the pair and takes ownership of it. extra is the number of entries the caller is
    // about to add and serves only the fill check. False when nothing was stored (the pair then
    // stays with the caller): the table has no slots, or every slot was probed in vain.
    bool Move(PairKV* pair, int extra)
    {
        if (pair == nullptr) return false;
        long long size = m_slots.m_count;
        if (size <= 0) return false;  // doubling 0 stays 0: the owner must give slots first
        const long long needed = static_cast<long long>(m_count) + extra;
        if (size * N / 100 < needed) {
            long long n = size * 2;
            while (n * N / 100 < needed) {
                n *= 2;
                if (n > INT_MAX) return false;
            }
            if (n > INT_MAX || !ResizeAndRehash(static_cast<int>(n))) return false;
            size = n;
        }
        const unsigned long long usize = static_cast<unsigned long long>(size);
        int j = static_cast<int>(Policy::Hash(pair->first) % usize);
        PairKV** slots = m_slots.m_array;
        for (long long probes = 0; probes < size; ++probes) {
            PairKV* stored = slots[j];
            if (stored == nullptr) {
                ++m_count;
                slots[j] = pair;
                return true;
            }
            if (stored == pair) return true;
            if (Policy::Equal(stored->first, pair->first)) {
                slots[j] = pair;
                delete stored;
                return true;
            }
            if (++j == size) j = 0;
        }
        return false;
    }

    // Slot index of the entry with an equal key, or -1.
    int FindInternal(const K& key) const
    {
        const long long size = m_slots.m_count;
        if (size <= 0) return -1;
        int j = static_cast<int>(Policy::Hash(key) % static_cast<unsigned long long>(size));
        PairKV* const* slots = m_slots.m_array;
        for (long long probes = 0; probes < size; ++probes) {
            const PairKV* stored = slots[j];
            if (stored == nullptr) return -1;
            if (Policy::Equal(stored->first, key)) return j;
            if (++j == size) j = 0;
        }
        return -1;
    }

    PairKV* FindP(const K& key) const
    {
        const int j = FindInternal(key);
        return j < 0 ? nullptr : m_slots.m_array[j];
    }

    // Rebuilds the table with n slots and re-inserts every entry in slot order; pairs are
    // re-linked, not copied. False (table unchanged) when the new slots cannot be had.
    bool ResizeAndRehash(int n)
    {
        if (n <= 0 || n < m_count) return false;
        Container<PairKV> old;
        old.AllocNull(n);
        if (old.m_count != n) return false;
        std::swap(old.m_array, m_slots.m_array);
        std::swap(old.m_count, m_slots.m_count);
        std::swap(old.m_capacity, m_slots.m_capacity);
        m_count = 0;
        for (int i = 0; i < old.m_count; ++i) {
            PairKV* p = old.m_array[i];
            if (p == nullptr) continue;
            old.m_array[i] = nullptr;
            const bool moved = Move(p, 1);
            KALDO_ASSERT(moved, "the new table has room for every entry");
            if (!moved) delete p;
        }
        return true;
    }

    int m_count = 0;
    Container<PairKV> m_slots;
};
