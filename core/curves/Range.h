#pragma once
// A value range: its lower end, then its upper end.

#include <type_traits>

template <class T>
struct Range {
    T start;
    T end;
    friend bool operator==(const Range&, const Range&) = default;
};

static_assert(std::is_trivially_copyable_v<Range<double>> && std::is_trivially_copyable_v<Range<float>>);
