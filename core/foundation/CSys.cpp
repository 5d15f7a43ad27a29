// CSys: the memory-block stream form of a coordinate system and the float and double instances.
#include "core/foundation/CSys.h"

#include "core/foundation/MemBlock.h"

// I, J, K, origin: 96 bytes for double; a failed import leaves the vectors after the failing one as they were.
template <class T>
bool CSys<T>::Export(MemBlockWriter& writer) const
{
    return I.Export(writer) && J.Export(writer) && K.Export(writer) && origin.Export(writer);
}
template <class T>
bool CSys<T>::Import(MemBlockReader& reader)
{
    return I.Import(reader) && J.Import(reader) && K.Import(reader) && origin.Import(reader);
}

template class CSys<double>;
template class CSys<float>;
