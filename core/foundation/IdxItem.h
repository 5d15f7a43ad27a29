#pragma once
// A control-point index paired with a value (its parameter, for the curve code). A plain record, so
// that arrays of it stay trivially copyable.

#include <type_traits>

template <class T>
struct IdxItem {
    int index;
    T value;
};

static_assert(std::is_trivially_copyable_v<IdxItem<double>> && std::is_trivially_copyable_v<IdxItem<float>>);
