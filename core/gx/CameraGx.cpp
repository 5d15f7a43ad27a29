// CameraGx: the camera conventions every backend shares (look-at values, view and projection matrices, CSYS).
#include "core/gx/CameraGx.h"

#include <cmath>

namespace {
// Only a length of exactly 0 is caught: the zero vector stays zero instead of turning into NaN
// through 0 / 0.
template <class T>
Vec3<T> UnitOrZero(const Vec3<T>& v)
{
    const T l = v.Length();
    if (l == T(0)) return Vec3<T>(0, 0, 0);
    return Vec3<T>(v.x / l, v.y / l, v.z / l);
}
}  // namespace

CameraGx::CameraGx()
{
    m_view.SetIdentity();
    m_projection.SetIdentity();
    m_view_projection.SetIdentity();
}

void CameraGx::SetCSYS(const CSys<double>& cs)
{
    const Vec3<float> k(float(cs.K.x), float(cs.K.y), float(cs.K.z));
    const Vec3<float> target = m_eye - k;
    const Vec3<float> up(float(cs.I.x), float(cs.I.y), float(cs.I.z));
    // The virtual look-at call stores the values and refreshes the matrices. m_eye is passed by
    // reference and assigned to itself there, while target and up are locals and survive the
    // writes to the members.
    if (m_projection_kind == kPerspective) SetPerspectiveLookAt(m_eye, target, up, m_near, m_far, m_fov_x, m_fov_y);
    else if (m_projection_kind == kOrthographic)
        SetOrthoLookAt(m_eye, target, up, m_near, m_far, m_ortho_width, m_ortho_height);
}

CSys<double> CameraGx::GetCSYS() const
{
    const Vec3<double> eye(m_eye.x, m_eye.y, m_eye.z);
    const Vec3<double> target(m_target.x, m_target.y, m_target.z);
    const Vec3<double> up(m_up.x, m_up.y, m_up.z);
    const Vec3<double> f = UnitOrZero(target - eye);
    CSys<double> cs;
    // For f = (1, 0, 0) and up = (0, 0, 1) this gives I = (0, 1, 0), J = (0, 0, -1) and K = (-1,
    // 0, 0): right-handed, with J pointing against up.
    cs.I = UnitOrZero(up.Cross(f));
    cs.J = UnitOrZero(cs.I.Cross(f));
    cs.K = Vec3<double>(-f.x, -f.y, -f.z);
    cs.origin = eye;
    return cs;
}

void CameraGx::StoreLookAt(int32_t kind, const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up,
                           float zNear, float zFar, float a, float b)
{
    m_projection_kind = kind;
    m_eye = eye;
    m_target = target;
    m_near = zNear;
    m_far = zFar;
    // Only the sizes of the given kind are overwritten, so the other kind's last values remain for
    // a later switch.
    if (kind == kOrthographic) {
        m_ortho_width = a;
        m_ortho_height = b;
    } else {
        m_fov_x = a;
        m_fov_y = b;
    }
    const Vec3<float> f = UnitOrZero(target - eye);
    // Removes the part of up along f: up (0, 1, 1) with f (0, 0, -1) has dot product -1 and leaves
    // (0, 1, 0).
    const Vec3<float> u = up - f * up.Dot(f);
    m_up = UnitOrZero(u);
}

void CameraGx::RebuildMatrices()
{
    m_view.SetGLViewLookAt(m_target, m_eye, m_up);
    // The branches write only some elements; the orthographic one relies on the identity for its
    // last row, which keeps w at 1.
    m_projection.SetIdentity();
    const float n = m_near, f = m_far;
    if (m_projection_kind == kOrthographic) {
        m_projection(0, 0) = m_ortho_width != 0 ? 1.0f / m_ortho_width : 0.0f;
        m_projection(1, 1) = m_ortho_height != 0 ? 1.0f / m_ortho_height : 0.0f;
        // Near maps to -1 and far to 1: with n = 1 and f = 3 the scale is -1 and the offset -2, so
        // z = -1 gives -1 and z = -3 gives 1.
        m_projection(2, 2) = f != n ? -2.0f / (f - n) : 0.0f;
        m_projection(2, 3) = f != n ? -(f + n) / (f - n) : 0.0f;
    } else {
        // The backends' rule: 1 / atan2(extent, 2), in double, then stored as float.
        const double tx = std::atan2(double(m_fov_x), 2.0), ty = std::atan2(double(m_fov_y), 2.0);
        // A value of 2 gives the angle 0.785 and the scale 1.273; a value of 0 gives scale 0
        // instead of a division by zero.
        m_projection(0, 0) = tx != 0 ? float(1.0 / tx) : 0.0f;
        m_projection(1, 1) = ty != 0 ? float(1.0 / ty) : 0.0f;
        m_projection(2, 2) = f != n ? -(f + n) / (f - n) : 0.0f;
        m_projection(2, 3) = f != n ? -2.0f * f * n / (f - n) : 0.0f;
        // Makes w equal to -z, the distance in front of the eye, so depth reaches -1 to 1 only
        // after division by w.
        m_projection(3, 2) = -1.0f;
        m_projection(3, 3) = 0.0f;
    }
    // Must come last, as it combines both finished matrices; the view is applied to a point first,
    // then the projection.
    m_view_projection = m_projection * m_view;
}

Vec3<float> CameraGx::ApplyViewProjection(const Vec3<float>& p) const
{
    const Mat4<float>& m = m_view_projection;
    // The w row is not evaluated, so a perspective result is still in clip coordinates.
    return Vec3<float>(m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
                       m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
                       m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3));
}

void LookAtCameraGx::SetPerspectiveLookAt(const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up,
                                          float zNear, float zFar, float fovX, float fovY)
{
    // Storing comes first because Refresh() builds the matrices from the members alone.
    StoreLookAt(kPerspective, eye, target, up, zNear, zFar, fovX, fovY);
    Refresh();
}

void LookAtCameraGx::SetOrthoLookAt(const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up,
                                    float zNear, float zFar, float width, float height)
{
    StoreLookAt(kOrthographic, eye, target, up, zNear, zFar, width, height);
    Refresh();
}

void LookAtCameraGx::SetOrthoTop()
{
    m_projection_kind = kOrthographic;
    Refresh();
}

void LookAtCameraGx::SetOrthoLeft()
{
    m_projection_kind = kOrthographic;
    Refresh();
}

void LookAtCameraGx::SetOrthoFront()
{
    m_projection_kind = kOrthographic;
    Refresh();
}
