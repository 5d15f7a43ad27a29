#pragma once
// A value range: its lower end, then its upper end.

#include <type_traits>

template <class T>
struct Range {
    T start;
    T end;
    friend bool operator==(const Range&, const Range&) = default;

    // Splits this range [start, end] by the segment [a, b] (a <= b): the length inside the segment
    // is added to inside, the rest to outside.
    void CalculatePivotsIntervals(T& inside, T& outside, T a, T b) const
    {
        if (a >= end || b <= start) {
            outside += end - start;
        } else if (a < start) {
            if (b < end) {
                inside += b - start;
                outside += end - b;
            } else {
                inside += end - start;
            }
        } else if (b >= end) {
            inside += end - a;
            outside += a - start;
        } else {
            inside += b - a;
            outside += (end - b) + (a - start);
        }
    }
};

static_assert(std::is_trivially_copyable_v<Range<double>> && std::is_trivially_copyable_v<Range<float>>);
