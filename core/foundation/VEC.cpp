// VEC: the memory-block stream forms of Vec2, Vec3 and Vec4 and their instances.
#include "core/foundation/VEC.h"

#include "core/foundation/MemBlock.h"

// Components are written in order as their little-endian in-memory bytes; a read stops at the first
// component that fails, leaving the later ones unchanged.

template <class T>
bool Vec2<T>::Export(MemBlockWriter& wr) const
{
    return wr.Add(x) && wr.Add(y);
}
template <class T>
bool Vec2<T>::Import(MemBlockReader& rd)
{
    return rd.ReadNext(x) && rd.ReadNext(y);
}
template <class T>
bool Vec3<T>::Export(MemBlockWriter& wr) const
{
    return wr.Add(x) && wr.Add(y) && wr.Add(z);
}
template <class T>
bool Vec3<T>::Import(MemBlockReader& rd)
{
    return rd.ReadNext(x) && rd.ReadNext(y) && rd.ReadNext(z);
}
template <class T>
bool Vec4<T>::Export(MemBlockWriter& wr) const
{
    return wr.Add(x) && wr.Add(y) && wr.Add(z) && wr.Add(w);
}
template <class T>
bool Vec4<T>::Import(MemBlockReader& rd)
{
    return rd.ReadNext(x) && rd.ReadNext(y) && rd.ReadNext(z) && rd.ReadNext(w);
}

template struct Vec2<int>;
template struct Vec2<float>;
template struct Vec2<double>;
template struct Vec3<float>;
template struct Vec3<double>;
template struct Vec4<float>;
template struct Vec4<double>;
