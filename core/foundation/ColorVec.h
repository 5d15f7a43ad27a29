#pragma once
// Colour value: red, green, blue, alpha in 0 to 1 over a Vec4. Not polymorphic, so it can live in value arrays.

#include <cstdint>

#include "core/foundation/VEC.h"

template <class T>
class ColorVec : public Vec4<T> {
public:
    ColorVec() = default;
    constexpr ColorVec(T r, T g, T b, T a) : Vec4<T>(r, g, b, a) {}
    // From a packed 0xAARRGGBB colour, each byte divided by 255.
    explicit ColorVec(uint32_t argb) { SetPacked(argb); }

    void SetPacked(uint32_t argb)
    {
        this->x = T((argb >> 16) & 0xFFu) / T(255);
        this->y = T((argb >> 8) & 0xFFu) / T(255);
        this->z = T(argb & 0xFFu) / T(255);
        this->w = T((argb >> 24) & 0xFFu) / T(255);
    }

    T R() const { return this->x; }
    T G() const { return this->y; }
    T B() const { return this->z; }
    T A() const { return this->w; }
};

static_assert(std::is_trivially_copyable_v<ColorVec<float>>);
