// The pixel rectangle to draw into, in window pixels; callers write the fields directly.
#pragma once

#include "core/foundation/VEC.h"
#include "core/gx/GxBackend.h"

class ViewportGx : public GxSelf {
public:
    ~ViewportGx() override = default;
    // The backend's viewport, or null without a backend.
    static ViewportGx* MakeNew();

    // Makes this rectangle the drawing area.
    virtual void Use() const = 0;

    Vec2<int> m_pos{0, 0};
    Vec2<int> m_size{1, 1};
};
