// The mesh's flat stores: a polygon's tags (LwTagMap, a few texts by id in id order), a vertex
// map's values (LwValueMap, float vectors by point, in one dense array with a table by point
// index) and a per-polygon value's floats (LwFloats, a few held in place). Both read like the standard maps they replace (find, count, at, iteration over (key,
// value) pairs); entries taken out keep their buffers for the next insert, so an edit rolled back
// and built again allocates nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Floats read like a std::vector<float> (size, [], iteration, assign, comparison, a copy as a
// vector); up to kInline of them are held in the object itself, so a UV or a weight needs no heap.
class LwFloats {
public:
    static constexpr std::size_t kInline = 4;
    LwFloats() = default;
    LwFloats(const LwFloats& other) { assign(other.begin(), other.end()); }
    LwFloats(LwFloats&& other) noexcept { Take(other); }
    LwFloats& operator=(const LwFloats& other)
    {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    LwFloats& operator=(LwFloats&& other) noexcept
    {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }
    LwFloats& operator=(const std::vector<float>& value)
    {
        assign(value.data(), value.data() + value.size());
        return *this;
    }
    ~LwFloats() { Release(); }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const float* data() const { return m_room ? m_heap : m_inline; }
    float* data() { return m_room ? m_heap : m_inline; }
    const float* begin() const { return data(); }
    const float* end() const { return data() + m_size; }
    float* begin() { return data(); }
    float* end() { return data() + m_size; }
    float operator[](std::size_t i) const { return data()[i]; }
    float& operator[](std::size_t i) { return data()[i]; }
    // The floats from first to last (which may lie in this object's own floats).
    void assign(const float* first, const float* last)
    {
        const std::size_t n = std::size_t(last - first);
        const std::size_t room = m_room ? m_room : kInline;
        if (n <= room) {
            std::copy(first, last, data());
        } else {
            float* heap = new float[n];
            std::copy(first, last, heap);
            Release();
            m_heap = heap;
            m_room = std::uint32_t(n);
        }
        m_size = std::uint32_t(n);
    }
    operator std::vector<float>() const { return std::vector<float>(begin(), end()); }

    friend bool operator==(const LwFloats& a, const LwFloats& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator==(const LwFloats& a, const std::vector<float>& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    void Release()
    {
        if (m_room) delete[] m_heap;
        m_room = 0;
        m_size = 0;
    }
    void Take(LwFloats& other)
    {
        m_size = other.m_size;
        m_room = other.m_room;
        if (m_room) m_heap = other.m_heap;
        else std::copy(other.m_inline, other.m_inline + m_size, m_inline);
        other.m_room = 0;
        other.m_size = 0;
    }
    union {
        float m_inline[kInline] = {};
        float* m_heap;  // when m_room is not 0
    };
    std::uint32_t m_size = 0;
    std::uint32_t m_room = 0;  // the heap's room; 0: the floats are in m_inline
};

class LwTagMap {
public:
    using key_type = std::uint32_t;
    using mapped_type = std::string;
    using value_type = std::pair<std::uint32_t, std::string>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    LwTagMap() = default;
    LwTagMap(const LwTagMap& other) : m_items(other.begin(), other.end()), m_size(other.m_size) {}
    LwTagMap& operator=(const LwTagMap& other)
    {
        if (this == &other) return *this;
        if (m_items.size() < other.m_size) m_items.resize(other.m_size);
        std::copy(other.begin(), other.end(), m_items.begin());
        m_size = other.m_size;
        return *this;
    }

    iterator begin() { return m_items.data(); }
    iterator end() { return m_items.data() + m_size; }
    const_iterator begin() const { return m_items.data(); }
    const_iterator end() const { return m_items.data() + m_size; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear() { m_size = 0; }

    iterator find(std::uint32_t id)
    {
        iterator it = LowerBound(id);
        return it != end() && it->first == id ? it : end();
    }
    const_iterator find(std::uint32_t id) const { return const_cast<LwTagMap*>(this)->find(id); }
    std::size_t count(std::uint32_t id) const { return find(id) != end() ? 1 : 0; }
    const std::string& at(std::uint32_t id) const
    {
        const_iterator it = find(id);
        if (it == end()) throw std::out_of_range("LwTagMap::at");
        return it->second;
    }
    // The text of the id, an empty one inserted in id order when missing.
    std::string& operator[](std::uint32_t id)
    {
        iterator it = LowerBound(id);
        if (it != end() && it->first == id) return it->second;
        const std::size_t at = std::size_t(it - begin());
        if (m_size == m_items.size()) m_items.emplace_back();
        value_type& slot = m_items[m_size];
        slot.first = id;
        slot.second.clear();
        ++m_size;
        // A text added behind the others (the common case) is in place already.
        if (at + 1 < m_size) std::rotate(begin() + at, begin() + m_size - 1, end());
        return m_items[at].second;
    }
    std::size_t erase(std::uint32_t id)
    {
        iterator it = find(id);
        if (it == end()) return 0;
        // The entry moves behind the live ones, its text's buffer kept.
        std::rotate(it, it + 1, end());
        --m_size;
        return 1;
    }

    friend bool operator==(const LwTagMap& a, const LwTagMap& b)
    {
        return a.m_size == b.m_size && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    iterator LowerBound(std::uint32_t id)
    {
        return std::lower_bound(begin(), end(), id, [](const value_type& v, std::uint32_t k) { return v.first < k; });
    }
    std::vector<value_type> m_items;  // the first m_size live, in id order; the rest spare
    std::size_t m_size = 0;
};

// Keyed by records that carry their own dense place (key->index, 0 or more, one live record a
// place): a key's entry is found through a table by that place, with no hashing, so a walk over
// the points in order reads the table in order.
template <class Key>
class LwValueMap {
public:
    using key_type = Key;
    using mapped_type = std::vector<float>;
    using value_type = std::pair<Key, std::vector<float>>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    iterator begin() { return m_items.data(); }
    iterator end() { return m_items.data() + m_size; }
    const_iterator begin() const { return m_items.data(); }
    const_iterator end() const { return m_items.data() + m_size; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear()
    {
        m_size = 0;
        std::fill(m_slots.begin(), m_slots.end(), kEmpty);
    }

    iterator find(const Key& key)
    {
        const std::size_t place = Place(key);
        if (place >= m_slots.size() || m_slots[place] == kEmpty) return end();
        iterator it = begin() + m_slots[place];
        return it->first == key ? it : end();
    }
    const_iterator find(const Key& key) const { return const_cast<LwValueMap*>(this)->find(key); }
    // find for a key whose place the caller knows already (the key's record is not read).
    const_iterator FindAt(const Key& key, std::size_t place) const
    {
        if (place >= m_slots.size() || m_slots[place] == kEmpty) return end();
        const_iterator it = begin() + m_slots[place];
        return it->first == key ? it : end();
    }
    std::size_t count(const Key& key) const { return find(key) != end() ? 1 : 0; }
    const std::vector<float>& at(const Key& key) const
    {
        const_iterator it = find(key);
        if (it == end()) throw std::out_of_range("LwValueMap::at");
        return it->second;
    }
    // A new entry of the key (which must be missing) holding the n floats at value.
    iterator Insert(const Key& key, const float* value, std::size_t n)
    {
        const std::size_t place = Place(key);
        if (place >= m_slots.size()) m_slots.resize(std::max(place + 1, 2 * m_slots.size()), kEmpty);
        if (m_size == m_items.size()) m_items.emplace_back();
        value_type& item = m_items[m_size];
        item.first = key;
        item.second.assign(value, value + n);
        m_slots[place] = std::uint32_t(m_size);
        return begin() + m_size++;
    }
    std::vector<float>& operator[](const Key& key)
    {
        iterator it = find(key);
        return it != end() ? it->second : Insert(key, nullptr, 0)->second;
    }
    // Takes the entry out; the last entry moves into its place, so the iterator names the next
    // entry to visit (erase-while-iterating visits every entry once).
    iterator erase(iterator it)
    {
        const std::size_t at = std::size_t(it - begin()), last = m_size - 1;
        m_slots[Place(m_items[at].first)] = kEmpty;
        if (at != last) {
            m_slots[Place(m_items[last].first)] = std::uint32_t(at);
            std::swap(m_items[at], m_items[last]);
        }
        --m_size;
        return it;
    }
    std::size_t erase(const Key& key)
    {
        iterator it = find(key);
        if (it == end()) return 0;
        erase(it);
        return 1;
    }

private:
    static constexpr std::uint32_t kEmpty = 0xffffffffu;
    static std::size_t Place(const Key& key) { return std::size_t(key->index); }
    std::vector<value_type> m_items;  // the first m_size live; the rest spare, their buffers kept
    std::size_t m_size = 0;
    std::vector<std::uint32_t> m_slots;  // by key place: indices into m_items, kEmpty for none
};
