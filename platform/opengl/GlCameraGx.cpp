// GlViewportGx: the viewport box handed to glViewport.
#include "platform/opengl/GlCameraGx.h"

#include "platform/opengl/GlHeaders.h"

void GlViewportGx::Use() const { glViewport(m_pos.x, m_pos.y, m_size.x, m_size.y); }
