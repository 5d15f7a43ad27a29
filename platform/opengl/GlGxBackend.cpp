// GlGxBackend: the OpenGL factories and the GLFW start-up and shut-down of the toolkit.
#include "platform/opengl/GlGxBackend.h"

#include "core/gx/WndGx.h"
#include "platform/opengl/GlCameraGx.h"
#include "platform/opengl/GlDrawGx.h"
#include "platform/opengl/GlHeaders.h"
#include "platform/opengl/GlMeshGx.h"
#include "platform/opengl/GlRenderTargetGx.h"
#include "platform/opengl/GlTextureGx.h"

namespace {

// Supplies the toolkit with a constant table of functions that create the OpenGL objects and start
// and stop GLFW. Each maker returns a new object through its base pointer, and the caller owns it.
// MakeDraw needs a current context with GL functions loaded, because the constructor it runs
// creates textures and programs.
DrawGx* MakeDraw() { return new GlDrawGx(); }
MeshGx* MakeMesh() { return new GlMeshGx(); }
TextureGx* MakeTexture() { return new GlTextureGx(); }
RenderTargetGx* MakeRenderTarget() { return new GlRenderTargetGx(); }
CameraGx* MakeCamera() { return new GlCameraGx(); }
ViewportGx* MakeViewport() { return new GlViewportGx(); }

bool Init()
{
    // GLFW allows the callback to be set before glfwInit, so errors from the start-up itself are
    // reported too.
    glfwSetErrorCallback(&GlfwErrorHandler);
    return glfwInit() == GLFW_TRUE;
}

void Done() { glfwTerminate(); }

constexpr s_GxBackend kTable = {&MakeDraw, &MakeMesh, &MakeTexture, &MakeRenderTarget, &MakeCamera, &MakeViewport,
                                nullptr,   &Init,     &Done};

}  // namespace

const s_GxBackend& GlGxBackend() { return kTable; }
