// The OpenGL camera and viewport. The camera keeps the toolkit's shared conventions (CameraGx:
// the look-at values, view and projection matrices, column-major as OpenGL takes them); the
// viewport is its position and size in window pixels, y upward.
#pragma once

#include "core/gx/CameraGx.h"
#include "core/gx/ViewportGx.h"

class GlCameraGx : public CameraGx {
public:
    void Refresh() override { RebuildMatrices(); }
    // The view-projection applied to (p, 1), without the division by w.
    Vec3<float> WorldToScreen(const Vec3<float>& p) const override { return ApplyViewProjection(p); }
    void SetPerspectiveLookAt(const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up, float zNear,
                              float zFar, float fovX, float fovY) override;
    void SetOrthoLookAt(const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up, float zNear,
                        float zFar, float width, float height) override;
    // Switch to the orthographic kind and refresh; eye, target, up and extents stay.
    void SetOrthoTop() override;
    void SetOrthoLeft() override;
    void SetOrthoFront() override;
};

class GlViewportGx : public ViewportGx {
public:
    void Use() const override;
};
