// Both precisions of the chunk scan of the division code.
#include "core/curves/NurbsSegmentDivision.h"

template void ArrayFindChunksSorted(const DynamicArray<float>&, DynamicArray<int>&, int);
template void ArrayFindChunksSorted(const DynamicArray<double>&, DynamicArray<int>&, int);
template void ArrayFindChunksSorted(const BKnot<float>&, DynamicArray<int>&, int);
template void ArrayFindChunksSorted(const BKnot<double>&, DynamicArray<int>&, int);
