#pragma once
// Array routines of the knot and curve code.

#include "core/foundation/DynamicArray.h"

// The number of consecutive items exactly equal to item i, item i included; 1 when it has no
// equal neighbour.
template <class A>
int ArrayFindNeighbourRedundantCount(const A& a, int i)
{
    const auto* e = a.m_array;
    int c = 1;
    for (int k = i + 1; k < a.m_count && e[k] == e[i]; ++k) ++c;
    for (int k = i - 1; k >= 0 && e[k] == e[i]; --k) ++c;
    return c;
}

// For parts >= 2: every interval between consecutive values is cut into parts equal steps, the
// given values kept at every parts-th position ((n - 1)·parts + 1 values). parts < 2 changes
// nothing. False (values unchanged) when the storage cannot be had.
template <class A, class T>
bool ArraySubDivide(A& values, int parts)
{
    const int n = values.m_count;
    if (parts < 2 || n < 2) return true;
    const int total = (n - 1) * parts + 1;
    A out;
    out.ReAlloc(total);
    if (out.m_count != total) return false;
    for (int i = 0; i + 1 < n; ++i) {
        const T a = values.m_array[i], b = values.m_array[i + 1];
        out.m_array[i * parts] = a;
        for (int k = 1; k < parts; ++k) out.m_array[i * parts + k] = a + (b - a) * T(k) / T(parts);
    }
    out.m_array[total - 1] = values.m_array[n - 1];
    values = static_cast<A&&>(out);
    return true;
}

// Appends to out the index where each run of exactly n equal values of the sorted array begins.
// A run that reaches n is recorded and forgotten, so 2n equal values give two starts; a shorter
// run gives none. n below 1 appends nothing.
template <class A, class B>
void ArrayFindChunksSorted(const A& sorted, B& out, int n)
{
    if (n < 1) return;
    const auto* e = sorted.m_array;
    int start = 0, length = 0;
    for (int i = 0; i < sorted.m_count; ++i) {
        if (length == 0 || !(e[i] == e[start])) {
            start = i;
            length = 1;
        } else {
            ++length;
        }
        if (length == n) {
            out.Add(start, 4);
            length = 0;
        }
    }
}

// Made once for float and double, in Instances.cpp (ArrayFindChunksSorted in
// NurbsSegmentDivision.cpp); including files do not make them again.
#define KALDO_CURVE_ARRAYS_EXTERN(T)                                                   \
    extern template int ArrayFindNeighbourRedundantCount(const DynamicArray<T>&, int); \
    extern template bool ArraySubDivide<DynamicArray<T>, T>(DynamicArray<T>&, int);    \
    extern template void ArrayFindChunksSorted(const DynamicArray<T>&, DynamicArray<int>&, int);
KALDO_CURVE_ARRAYS_EXTERN(float)
KALDO_CURVE_ARRAYS_EXTERN(double)
#undef KALDO_CURVE_ARRAYS_EXTERN
