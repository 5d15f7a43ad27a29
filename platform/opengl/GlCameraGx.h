// The OpenGL camera and viewport. The camera keeps the toolkit's shared conventions (CameraGx:
// the look-at values, view and projection matrices, column-major as OpenGL takes them); the
// viewport is its position and size in window pixels, y upward.
#pragma once

#include "core/gx/CameraGx.h"
#include "core/gx/ViewportGx.h"

class GlCameraGx : public LookAtCameraGx {};

class GlViewportGx : public ViewportGx {
public:
    void Use() const override;
};
