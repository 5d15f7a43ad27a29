// GlCameraGx (look-at and projection kinds over the shared camera conventions) and GlViewportGx.
#include "platform/opengl/GlCameraGx.h"

#include "platform/opengl/GlHeaders.h"

void GlCameraGx::SetPerspectiveLookAt(const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up,
                                      float zNear, float zFar, float fovX, float fovY)
{
    StoreLookAt(kPerspective, eye, target, up, zNear, zFar, fovX, fovY);
    Refresh();
}

void GlCameraGx::SetOrthoLookAt(const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up, float zNear,
                                float zFar, float width, float height)
{
    StoreLookAt(kOrthographic, eye, target, up, zNear, zFar, width, height);
    Refresh();
}

void GlCameraGx::SetOrthoTop()
{
    m_projection_kind = kOrthographic;
    Refresh();
}

void GlCameraGx::SetOrthoLeft()
{
    m_projection_kind = kOrthographic;
    Refresh();
}

void GlCameraGx::SetOrthoFront()
{
    m_projection_kind = kOrthographic;
    Refresh();
}

void GlViewportGx::Use() const { glViewport(m_pos.x, m_pos.y, m_size.x, m_size.y); }
