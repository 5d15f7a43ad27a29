// BRay: the memory-block stream form of a ray and the float and double instances.
#include "core/foundation/Ray.h"

#include "core/foundation/MemBlock.h"

// Origin then direction, 48 bytes for double; stops at the first vector that fails.
template <class T>
bool BRay<T>::Export(MemBlockWriter& writer) const
{
    return origin.Export(writer) && direction.Export(writer);
}
template <class T>
bool BRay<T>::Import(MemBlockReader& reader)
{
    return origin.Import(reader) && direction.Import(reader);
}

template class BRay<double>;
template class BRay<float>;
