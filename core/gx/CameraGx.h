// View and projection of a 3D draw. The conventions every backend follows are the protected
// helpers here: a backend's look-at calls store their values with StoreLookAt and refresh with
// RebuildMatrices.
#pragma once

#include "core/foundation/CSys.h"
#include "core/foundation/Mat4.h"
#include "core/foundation/VEC.h"
#include "core/gx/GxBackend.h"

#include <cstdint>

class CameraGx : public GxSelf {
public:
    enum : int32_t { kPerspective = 0, kOrthographic = 1 };

    CameraGx();
    ~CameraGx() override = default;
    // The backend's camera, or null without a backend.
    static CameraGx* MakeNew();

    virtual void Refresh() = 0;
    virtual Vec3<float> WorldToScreen(const Vec3<float>& p) const = 0;
    virtual void SetPerspectiveLookAt(const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up,
                                      float zNear, float zFar, float fovX, float fovY) = 0;
    virtual void SetOrthoLookAt(const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up, float zNear,
                                float zFar, float width, float height) = 0;
    virtual void SetOrthoTop() = 0;
    virtual void SetOrthoLeft() = 0;
    virtual void SetOrthoFront() = 0;

    // target = eye - Z, up = X, then the look-at of the current projection kind.
    void SetCSYS(const CSys<double>& cs);
    // f = unit(target - eye); X = unit(up x f), Y = unit(X x f), Z = -f; the origin is the eye.
    CSys<double> GetCSYS() const;

    Mat4<float> m_view;
    Mat4<float> m_projection;
    Mat4<float> m_view_projection;
    int32_t m_projection_kind = kPerspective;
    Vec3<float> m_eye{0, 0, 0};
    Vec3<float> m_target{0, 0, 0};
    Vec3<float> m_up{0, 0, 1};
    float m_near = 0.1f;
    float m_far = 1000.0f;
    float m_fov_x = 1.5707499f;
    float m_fov_y = 1.5707499f;
    float m_ortho_width = 1.0f;
    float m_ortho_height = 1.0f;

protected:
    // Stores the kind, eye, target, near, far and the two size values (fields of view or
    // width/height), and up made orthogonal to the viewing direction and unit (zero when
    // degenerate).
    void StoreLookAt(int32_t kind, const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up,
                     float zNear, float zFar, float a, float b);
    // View from eye, target and up; projection by kind; view-projection as their product.
    void RebuildMatrices();
    // The view-projection applied to p (no division by w).
    Vec3<float> ApplyViewProjection(const Vec3<float>& p) const;
};

// A camera wholly on the conventions above: the look-at calls store and refresh, the ortho views
// switch to the orthographic kind (eye, target, up and extents stay), WorldToScreen applies the
// view-projection without the division by w. The backends' cameras are this one.
class LookAtCameraGx : public CameraGx {
public:
    void Refresh() override { RebuildMatrices(); }
    Vec3<float> WorldToScreen(const Vec3<float>& p) const override { return ApplyViewProjection(p); }
    void SetPerspectiveLookAt(const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up, float zNear,
                              float zFar, float fovX, float fovY) override;
    void SetOrthoLookAt(const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up, float zNear,
                        float zFar, float width, float height) override;
    void SetOrthoTop() override;
    void SetOrthoLeft() override;
    void SetOrthoFront() override;
};
