// Both precisions of the offset chain operations.
#include "core/curves/OffsetChain.h"

#define KALDO_OFFSET_CHAIN_INSTANCES(T)                                                                           \
    template bool OffsetSegCS<T>::Offset(Container<BaseSegment<T>>&, const Container<BaseSegment<T>>&,            \
                                         const NOffsetParam<T>&, bool, const CSys<T>*, T);                        \
    template bool OffsetSegCS<T>::OffsetNSegToOSegCS(Chunks&, const Container<BaseSegment<T>>&,                   \
                                                     const Container<NOffsetParam<T>>&, bool, const CSys<T>*, T); \
    template void OffsetSegCS<T>::ConnectOSeg(Chunks&, Out&, bool, const CSys<T>*, T);                            \
    template bool OffsetSegCS<T>::DivideLeftRightOSegCS(CutSegment<T>&, CutSegment<T>&, T);                       \
    template bool OffsetSegCS<T>::IsClosedChunk(const Chunk&, T);                                                 \
    template e_Orient OffsetSegCS<T>::CheckLeftRightOffsetOrient(const OffsetSegCS<T>&, const OffsetSegCS<T>&);   \
    template bool OffsetSegCS<T>::IsSameOffsetSide(const OffsetSegCS<T>&) const;

KALDO_OFFSET_CHAIN_INSTANCES(float)
KALDO_OFFSET_CHAIN_INSTANCES(double)
