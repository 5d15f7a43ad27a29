// Heap array of plain values whose length is set once.
#pragma once

#include "core/foundation/ArrayFunction.h"

#include <type_traits>

template <typename T>
class FixArray {
    static_assert(std::is_trivially_copyable_v<T>, "FixArray holds trivially copyable types only");

public:
    constexpr FixArray() noexcept = default;

    // n >= 1: a buffer of exactly n unset elements; otherwise empty with no buffer.
    explicit FixArray(int n)
    {
        if (n < 1) return;
        m_array = ArrayResizeBuffer<T>(nullptr, 0, n);
        if (m_array != nullptr) m_length = n;
    }

    // One owner per buffer: copying would free it twice.
    FixArray(const FixArray&) = delete;
    FixArray& operator=(const FixArray&) = delete;

    virtual ~FixArray()
    {
        ArrayFreeBuffer(m_array, m_length);
        m_length = 0;
    }

    // Gives an empty fixed array a fresh buffer of n unset elements; false when it already has
    // one or the allocation failed.
    bool Alloc(int n)
    {
        if (m_length > 0 || n < 1) return false;
        m_array = ArrayResizeBuffer<T>(nullptr, 0, n);
        if (m_array == nullptr) return false;
        m_length = n;
        return true;
    }

    int Length() const { return m_length; }
    const T& operator[](int i) const { return m_array[i]; }
    T& operator[](int i) { return m_array[i]; }

    T* m_array = nullptr;
    int m_length = 0;
};
