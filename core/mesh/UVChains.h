// The UV chains of one map in one pool of ints: chain p is the span (offset, count) of the pool,
// with room entries reserved at offset (count <= room). A chain that outgrows its room moves to
// the pool's end; the room it leaves is dead until the pool is compacted, which happens when a
// chain moves and the dead entries outnumber the live ones. A slot may be null (no chain): it
// holds no room. The first chains may form a run of equal chains that fill the pool's start one
// after the other (as AddRun on an empty store lays them): those have no span of their own, chain
// p of the run its each entries at p * each, until an edit that a run cannot hold (a new size, a
// null slot) writes their spans out. Views (UVChain) point into the pool: any call that makes, grows, moves or drops
// a chain may move the pool and leaves earlier views dangling; writing entries through a view
// does not.
#pragma once

#include "core/foundation/ArrayFunction.h"
#include "core/foundation/DynamicArray.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// One chain seen in place: m_count entries at m_array; false when the slot has no chain.
template <class I>
struct UVChainView {
    I* m_array = nullptr;
    int m_count = 0;
    bool m_present = false;

    explicit operator bool() const { return m_present; }
    I& operator[](int k) const { return m_array[k]; }
    template <class J, class = std::enable_if_t<std::is_same_v<J, const I>>>
    operator UVChainView<J>() const
    {
        return {m_array, m_count, m_present};
    }
};
using UVChain = UVChainView<int>;
using UVChainC = UVChainView<const int>;

class UVChains {
public:
    struct Span {
        int offset;  // -1: a null slot
        int count;
        int room;
    };

    UVChains() = default;
    // A compact copy: each chain's room is its count.
    UVChains(const UVChains& src)
    {
        const int spans = src.m_spans.m_count;
        Reserve(spans, src.LiveEntries());
        if (m_spans.m_capacity < spans || m_pool.m_capacity < src.LiveEntries()) return;
        if (src.m_run > 0) {
            const int n = src.m_run * src.m_each;
            std::memcpy(m_pool.m_array, src.m_pool.m_array, sizeof(int) * std::size_t(n));
            m_pool.m_count = n;
            m_run = src.m_run;
            m_each = src.m_each;
        }
        for (int p = 0; p < spans; ++p) {
            const Span& s = src.m_spans.m_array[p];
            if (s.offset < 0) {
                m_spans.m_array[m_spans.m_count++] = Span{-1, 0, 0};
                continue;
            }
            m_spans.m_array[m_spans.m_count++] = Span{m_pool.m_count, s.count, s.count};
            if (s.count > 0)
                std::memcpy(m_pool.m_array + m_pool.m_count, src.m_pool.m_array + s.offset,
                            sizeof(int) * std::size_t(s.count));
            m_pool.m_count += s.count;
        }
    }
    UVChains& operator=(const UVChains&) = delete;

    int Count() const { return m_run + m_spans.m_count; }
    // The pool's entries not held by any chain's room.
    int DeadEntries() const { return m_dead; }
    // The pool's entries held by the chains' rooms.
    int RoomEntries() const { return LiveEntries(); }

    UVChain At(int p)
    {
        if (p < 0 || p >= Count()) return {};
        if (p < m_run) return {m_pool.m_array + std::size_t(p) * std::size_t(m_each), m_each, true};
        const Span& s = m_spans.m_array[p - m_run];
        if (s.offset < 0) return {};
        return {m_pool.m_array + s.offset, s.count, true};
    }
    UVChainC At(int p) const
    {
        if (p < 0 || p >= Count()) return {};
        if (p < m_run) return {m_pool.m_array + std::size_t(p) * std::size_t(m_each), m_each, true};
        const Span& s = m_spans.m_array[p - m_run];
        if (s.offset < 0) return {};
        return {m_pool.m_array + s.offset, s.count, true};
    }
    // The leading chains held as a run, without spans.
    int RunChains() const { return m_run; }

    // No chains; the buffers stay.
    void Reset()
    {
        m_spans.m_count = 0;
        m_pool.m_count = 0;
        m_dead = 0;
        m_run = m_each = 0;
    }
    // Room for chains slots with spans and entries pool entries in all (nothing changes when it
    // cannot be had).
    void Reserve(int chains, int entries)
    {
        m_spans.ReAllocMem(chains);
        m_pool.ReAllocMem(entries);
    }
    void Swap(UVChains& o) noexcept
    {
        m_spans.Swap(o.m_spans);
        m_pool.Swap(o.m_pool);
        std::swap(m_dead, o.m_dead);
        std::swap(m_run, o.m_run);
        std::swap(m_each, o.m_each);
    }

    // ---- new chains at the end ----

    // A chain of n entries (n <= 0: an empty one), each value; a null slot when the entries cannot
    // be had, nothing when the slot cannot.
    void AddFilled(int n, int value, int step)
    {
        if (!GrowSpans(step)) return;
        const int at = Take(n > 0 ? n : 0);
        if (at < 0) {
            m_spans.m_array[m_spans.m_count++] = Span{-1, 0, 0};
            return;
        }
        for (int k = 0; k < n; ++k) m_pool.m_array[at + k] = value;
        m_spans.m_array[m_spans.m_count++] = Span{at, n > 0 ? n : 0, n > 0 ? n : 0};
    }
    // A copy of chain c (a view into any store, this one included); a null slot for a null view.
    void AddCopy(UVChainC c, int step)
    {
        if (!c) {
            AddNull(step);
            return;
        }
        // The view may point into this pool, which Take can move.
        const bool own = c.m_count > 0 && ArrayPointsInto(c.m_array, m_pool.m_array, m_pool.m_count);
        const std::ptrdiff_t from = own ? c.m_array - m_pool.m_array : 0;
        if (!GrowSpans(step)) return;
        const int at = Take(c.m_count);
        if (at < 0) {
            m_spans.m_array[m_spans.m_count++] = Span{-1, 0, 0};
            return;
        }
        const int* src = own ? m_pool.m_array + from : c.m_array;
        if (c.m_count > 0) std::memmove(m_pool.m_array + at, src, sizeof(int) * std::size_t(c.m_count));
        m_spans.m_array[m_spans.m_count++] = Span{at, c.m_count, c.m_count};
    }
    // n chains of each entries apiece, in order from entries (which must not lie in this pool), as n
    // AddCopy calls would add them; false (nothing added) when the slots or entries cannot be had.
    // On an empty store, or one holding just a run of chains of each entries, they join the run.
    bool AddRun(const int* entries, int n, int each, int step)
    {
        if (n <= 0 || each < 0 || int64_t(n) * each > INT32_MAX) return n == 0;
        const bool joins = each > 0 && m_spans.m_count == 0 && m_dead == 0 && (m_run == 0 || m_each == each) &&
                           int64_t(m_run) * each == m_pool.m_count && int64_t(m_run) + n <= INT32_MAX;
        if (joins) {
            const int at = Take(n * each);
            if (at < 0) return false;
            std::memcpy(m_pool.m_array + at, entries, sizeof(int) * std::size_t(n) * std::size_t(each));
            m_run += n;
            m_each = each;
            return true;
        }
        if (m_spans.m_count + n > m_spans.m_capacity) {
            const int grow = std::max(n, step > 1 ? step : 1);
            m_spans.ReAllocMem(m_spans.m_count + std::max(grow, m_spans.m_capacity / 2));
            if (m_spans.m_count + n > m_spans.m_capacity) return false;
        }
        const int at = Take(n * each);
        if (at < 0) return false;
        if (each > 0) std::memcpy(m_pool.m_array + at, entries, sizeof(int) * std::size_t(n) * std::size_t(each));
        for (int i = 0; i < n; ++i) m_spans.m_array[m_spans.m_count++] = Span{at + i * each, each, each};
        return true;
    }
    // A copy of the entries of a.
    void AddArray(const DynamicArray<int>& a, int step) { AddCopy(UVChainC{a.m_array, a.m_count, true}, step); }
    void AddNull(int step)
    {
        if (GrowSpans(step)) m_spans.m_array[m_spans.m_count++] = Span{-1, 0, 0};
    }

    // ---- edits of one chain ----

    // Chain p (a null slot gets one) takes n entries (n <= 0: none): the first ones kept, the new
    // ones value. The chain's view, or a null view and no change when p is outside the list or the
    // entries cannot be had.
    UVChain Resize(int p, int n, int value) { return Place(p, n, value, true); }
    // Chain p (a null slot gets one) becomes n entries (n <= 0: none), each value; as Resize.
    UVChain Refill(int p, int n, int value) { return Place(p, n, value, false); }
    // Chain p becomes the n entries of src (which must not lie in this pool); false and no change
    // when they cannot be had.
    bool Assign(int p, const int* src, int n)
    {
        UVChain c = Resize(p, n, -1);
        if (!c) return false;
        if (n > 0) std::memcpy(c.m_array, src, sizeof(int) * std::size_t(n));
        return true;
    }
    // value inserted at position pos (0 .. count) of chain p; false and no change when p has no
    // chain, pos is outside it or the room cannot be had.
    bool Insert(int p, int pos, int value)
    {
        const UVChainC old = At(p);
        if (!old || pos < 0 || pos > old.m_count) return false;
        const int n = old.m_count;
        UVChain c = Resize(p, n + 1, value);
        if (!c) return false;
        std::memmove(c.m_array + pos + 1, c.m_array + pos, sizeof(int) * std::size_t(n - pos));
        c.m_array[pos] = value;
        return true;
    }
    // Position pos of chain p removed (its room stays with the chain).
    void Erase(int p, int pos)
    {
        if (p < 0 || p >= Count() || (p < m_run && (pos < 0 || pos >= m_each || !SpellRun()))) return;
        Span& s = m_spans.m_array[p - m_run];
        if (s.offset < 0 || pos < 0 || pos >= s.count) return;
        int* a = m_pool.m_array + s.offset;
        std::memmove(a + pos, a + pos + 1, sizeof(int) * std::size_t(s.count - pos - 1));
        --s.count;
    }

    // ---- slots ----

    // Slot p holds no chain (its room becomes dead).
    void SetNull(int p)
    {
        if (p < 0 || p >= Count() || (p < m_run && !SpellRun())) return;
        Span& s = m_spans.m_array[p - m_run];
        if (s.offset >= 0) m_dead += s.room;
        s = Span{-1, 0, 0};
    }
    // The null slots removed, the others kept in order.
    void ShrinkNull()
    {
        int w = 0;
        for (int p = 0; p < m_spans.m_count; ++p)
            if (m_spans.m_array[p].offset >= 0) m_spans.m_array[w++] = m_spans.m_array[p];
        m_spans.m_count = w;
    }
    void DeleteLast()
    {
        if (m_spans.m_count > 0) {
            SetNull(Count() - 1);
            --m_spans.m_count;
        } else if (m_run > 0) {
            m_dead += m_each;
            if (--m_run == 0) m_each = 0;
        }
    }

    // Every span inside the pool, count within room, no two rooms sharing an entry, and the dead
    // count the pool's entries outside every room.
    bool IsValid() const
    {
        if (m_pool.m_count < 0 || m_pool.m_count > m_pool.m_capacity || m_spans.m_count < 0 ||
            m_spans.m_count > m_spans.m_capacity || m_dead < 0)
            return false;
        if (m_run < 0 || m_each < 0 || (m_run > 0 && m_each == 0) || int64_t(m_run) * m_each > m_pool.m_count)
            return false;
        // The overlap marks are the check's own scratch, outside the arrays' counted allocations (a
        // planned failure is the operation's); without them the spans are checked one by one only.
        std::unique_ptr<bool[]> used(m_pool.m_count > 0 ? new (std::nothrow) bool[std::size_t(m_pool.m_count)]()
                                                        : nullptr);
        const bool marks = used != nullptr;
        long held = long(m_run) * m_each;
        for (long k = 0; marks && k < held; ++k) used[k] = true;
        for (int p = 0; p < m_spans.m_count; ++p) {
            const Span& s = m_spans.m_array[p];
            if (s.offset < 0) {
                if (s.offset != -1 || s.count != 0 || s.room != 0) return false;
                continue;
            }
            if (s.count < 0 || s.room < s.count || s.offset > m_pool.m_count - s.room) return false;
            for (int k = 0; marks && k < s.room; ++k) {
                if (used[s.offset + k]) return false;
                used[s.offset + k] = true;
            }
            held += s.room;
        }
        return held + m_dead == m_pool.m_count;
    }

private:
    static constexpr int kCompactFloor = 1024;

    // Resize (keep) or Refill; a chain that outgrows its room moves to the pool's end.
    UVChain Place(int p, int n, int value, bool keep)
    {
        if (p < 0 || p >= Count()) return {};
        if (n < 0) n = 0;
        if (p < m_run) {
            // Its own size again stays in the run.
            if (n == m_each) {
                int* a = m_pool.m_array + std::size_t(p) * std::size_t(m_each);
                if (!keep)
                    for (int k = 0; k < n; ++k) a[k] = value;
                return {a, n, true};
            }
            if (!SpellRun()) return {};
        }
        p -= m_run;
        Span s = m_spans.m_array[p];
        const int kept = s.offset < 0 || !keep ? 0 : (s.count < n ? s.count : n);
        if (s.offset < 0 || s.room < n) {
            if (m_dead > LiveEntries() && m_dead > kCompactFloor) {
                Compact();
                s = m_spans.m_array[p];
            }
            const int at = Take(n);
            if (at < 0) return {};
            if (kept > 0) std::memcpy(m_pool.m_array + at, m_pool.m_array + s.offset, sizeof(int) * std::size_t(kept));
            if (s.offset >= 0) m_dead += s.room;
            s = Span{at, kept, n};
        }
        for (int k = kept; k < n; ++k) m_pool.m_array[s.offset + k] = value;
        s.count = n;
        m_spans.m_array[p] = s;
        return {m_pool.m_array + s.offset, n, true};
    }

    int LiveEntries() const { return m_pool.m_count - m_dead; }

    // The run's chains given spans of their own (before the other spans); false (no change) when
    // the spans cannot be had.
    bool SpellRun()
    {
        if (m_run == 0) return true;
        DynamicArray<Span> spans;
        spans.ReAllocMem(m_run + m_spans.m_count);
        if (spans.m_capacity < m_run + m_spans.m_count) return false;
        for (int p = 0; p < m_run; ++p) spans.m_array[p] = Span{p * m_each, m_each, m_each};
        if (m_spans.m_count > 0)
            std::memcpy(static_cast<void*>(spans.m_array + m_run), m_spans.m_array,
                        sizeof(Span) * std::size_t(m_spans.m_count));
        spans.m_count = m_run + m_spans.m_count;
        m_spans.Swap(spans);
        m_run = m_each = 0;
        return true;
    }

    bool GrowSpans(int step)
    {
        if (m_spans.m_count < m_spans.m_capacity) return true;
        const int grow = step > 1 ? step : 1;
        m_spans.ReAllocMem(m_spans.m_capacity + (grow > m_spans.m_capacity / 2 ? grow : m_spans.m_capacity / 2));
        return m_spans.m_count < m_spans.m_capacity;
    }
    // n entries at the pool's end (unset); their offset, or -1 when the pool cannot grow.
    int Take(int n)
    {
        const int at = m_pool.m_count;
        if (n <= 0) return at;
        if (at + n > m_pool.m_capacity) {
            const int grown = m_pool.m_capacity + m_pool.m_capacity / 2;
            m_pool.ReAllocMem(at + n > grown ? at + n : grown);
            if (at + n > m_pool.m_capacity) return -1;
        }
        m_pool.m_count = at + n;
        return at;
    }
    // The rooms packed in slot order, each trimmed to its count; unchanged when the new pool
    // cannot be had.
    void Compact()
    {
        DynamicArray<int> fresh;
        fresh.ReAllocMem(LiveEntries());
        if (fresh.m_capacity < LiveEntries()) return;
        // The run leads the pool and stays where it is.
        fresh.m_count = m_run * m_each;
        if (fresh.m_count > 0) std::memcpy(fresh.m_array, m_pool.m_array, sizeof(int) * std::size_t(fresh.m_count));
        for (int p = 0; p < m_spans.m_count; ++p) {
            Span& s = m_spans.m_array[p];
            if (s.offset < 0) continue;
            if (s.count > 0)
                std::memcpy(fresh.m_array + fresh.m_count, m_pool.m_array + s.offset,
                            sizeof(int) * std::size_t(s.count));
            s = Span{fresh.m_count, s.count, s.count};
            fresh.m_count += s.count;
        }
        m_pool.Swap(fresh);
        m_dead = 0;
    }

    DynamicArray<Span> m_spans;  // the chains after the run
    DynamicArray<int> m_pool;
    int m_dead = 0;
    int m_run = 0;   // the leading chains held as a run
    int m_each = 0;  // the entries of each of them
};
