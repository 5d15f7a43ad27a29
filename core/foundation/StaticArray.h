// Exactly N plain values held inline.
#pragma once

// Wraps a built-in array whose unchecked indexing needs i from 0 to N - 1.
template <typename T, int N>
struct StaticArray {
    static_assert(N > 0, "a static array holds at least one value");

    static constexpr int Length() { return N; }
    constexpr const T& operator[](int i) const { return m_items[i]; }
    constexpr T& operator[](int i) { return m_items[i]; }

    // Public and without an initialiser, so the struct stays an aggregate that brace lists can
    // fill.
    T m_items[N];
};
