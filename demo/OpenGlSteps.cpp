// The OpenGL backend's demo step: one toolkit frame drawn by OpenGL and written as a PNG.
#include <lodepng.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/cell/requests/MessageCell.h"
#include "core/gx/GxClasses.h"
#include "core/gx/UiButton.h"
#include "core/gx/UiEdit.h"
#include "demo/DemoSteps.h"
#include "platform/opengl/GlGxBackend.h"
#include "platform/opengl/GlRenderTargetGx.h"
#include "testing/gx/RecGx.h"
#include "testing/opengl/GlContext.h"

namespace {

// One size serves the render target, the window, the read-back buffer and both PNG calls. The
// frame is 320 * 3 = 960 bytes a row and 960 * 200 = 192000 bytes in all, and the pixel copies
// rely on every part agreeing on it.
constexpr int kWidth = 320, kHeight = 200;

// The PNG beside the demo program (SysIO's program path looks for an enclosing bundle instead).
std::string FramePath()
{
    char exe[4096];
    // readlink writes no terminator and returns the length, or -1 on failure, so the string is
    // built from n and a failure leaves it empty.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir = n > 0 ? std::string(exe, size_t(n)) : std::string();
    const size_t slash = dir.rfind('/');
    // A path without a slash, the empty one included, falls back to the current folder.
    // "/opt/kaldo/demo" gives "/opt/kaldo", and "/demo" gives an empty folder, so the file lands
    // at "/toolkit-frame.png".
    dir = slash == std::string::npos ? "." : dir.substr(0, slash);
    return dir + "/toolkit-frame.png";
}

// The window: a root holding a titled row split into three panes, two buttons and an edit.
void BuildWindow(RecWndGx& window)
{
    window.Create(Vec2<int>(100, 100), Vec2<int>(kWidth, kHeight), true, "Kaldo");
    UiRoot* root = new UiRoot();
    window.ConnectAdd(root);
    window.ProcessIni();
    UiBox* row = new UiBox(UiBox::kHorizontal, e_UiBoxSize(e_UiBoxSize::Fill));
    row->TitleM()->ValueM().SetString("Kaldo toolkit on OpenGL");
    root->ConnectAdd(row);
    row->Processing(UiBox_SplitTo3_Msg());
    // The split must leave five children for the indexes below to hold: 0, 2 and 4 are cast to
    // UiBox and take the controls, 1 and 3 get none. With another count the row stays without
    // controls.
    if (row->ChildCount() != 5) return;
    static_cast<UiBox*>(row->ChildAt(0))
        ->ConnectAdd(new UiButton("OK", e_UiBoxSize(e_UiBoxSize::Row), 0, FontAlign_Centre, FontAlign_Middle));
    static_cast<UiBox*>(row->ChildAt(2))->ConnectAdd(new UiEdit(e_UiBoxSize(e_UiBoxSize::Row), fc_UiEditStyle(0u)));
    static_cast<UiBox*>(row->ChildAt(4))
        ->ConnectAdd(new UiButton("Cancel", e_UiBoxSize(e_UiBoxSize::Row), 0, FontAlign_Centre, FontAlign_Middle));
}

// Draws one frame into a render target and gives its pixels, three bytes a pixel, top row first.
bool DrawFrame(std::vector<unsigned char>& topFirst)
{
    // Declared before the window and the handle, so it is destroyed after both: the draw list
    // still points at the target while the window goes.
    std::unique_ptr<RenderTargetGx> target(RenderTargetGx::MakeNew());
    if (!Check(target && target->Init(kWidth, kHeight, true), "a 320 x 200 render target")) return false;
    RecWndGx window;
    BuildWindow(window);
    UiRoot* root = dynamic_cast<UiRoot*>(window.ChildAt(0));
    if (!Check(root && root->m_draw_list, "a root with the OpenGL draw list")) return false;
    SSlave<RenderTargetGx> handle;
    handle = target.get();
    // Set before Frame, so the frame lands in the off-screen target that ReadPixels then reads.
    root->m_draw_list->SetDefaultTarget(handle);
    window.Frame();
    // OpenGL's row 0 is the bottom one, hence the name; the rows are turned over below.
    std::vector<unsigned char> bottomFirst(size_t(kWidth) * kHeight * 3);
    const bool read = root->m_draw_list->ReadPixels(0, 0, kWidth, kHeight, bottomFirst.data(), ColorChannels_RGB);
    std::printf("frame: %d x %d px, drawn with %d swap, read back %s\n", root->m_viewport->m_size.x,
                root->m_viewport->m_size.y, window.swaps, read ? "in RGB order" : "FAILED");
    // Exactly one swap is asked for, which shows that Frame ran through to its end once.
    if (!Check(read && window.swaps == 1, "frame drawn and read back")) return false;
    const size_t row = size_t(kWidth) * 3;
    topFirst.resize(bottomFirst.size());
    // Row y comes from source row 199 - y. For y = 0 the copy starts at byte 199 * 960 = 191040,
    // and for y = 199 it starts at byte 0.
    for (int y = 0; y < kHeight; ++y)
        std::copy_n(bottomFirst.begin() + std::ptrdiff_t(row * size_t(kHeight - 1 - y)), row,
                    topFirst.begin() + std::ptrdiff_t(row * size_t(y)));
    return true;
}

}  // namespace

bool OpenGlStep()
{
    Title("opengl: one toolkit frame drawn by OpenGL into toolkit-frame.png");
    // GLFW stays up until the program ends, as in the tests, so a sanitizer build's leak check
    // still knows the GL driver's frames.
    GlContext context(false);
    // Everything below needs a current context, glGetString included, so a failed start ends the
    // step before any table or backend is set up.
    if (!Check(context.Start(), "an OpenGL 3.2 core context")) {
        std::printf("  %s\n", context.Error().c_str());
        return false;
    }
    std::printf("context on display %s: %s\n", context.Display().c_str(),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Set up from the cell classes to the backend and taken down in reverse. DrawFrame keeps its
    // window and target as locals, so they are gone before the backend is restored and the tables
    // are emptied.
    Cell::StartCellTable();
    RegisterAllCells();
    GCell::s_gcelltable.Start(64);
    const s_GxBackend* previous = SetGxBackend(&GlGxBackend());
    std::vector<unsigned char> pixels;
    bool ok = DrawFrame(pixels);
    SetGxBackend(previous);
    GCell::s_gcelltable.Empty();
    Cell::EmptyCellTable();
    // Looked at after the teardown, so a failed frame still leaves the tables empty and the former
    // backend in force for the next step.
    if (!ok) return false;

    const std::string path = FramePath();
    // lodepng returns 0 for success and otherwise a code that lodepng_error_text puts into words.
    const unsigned written = lodepng_encode24_file(path.c_str(), pixels.data(), kWidth, kHeight);
    std::printf("PNG written: %s\n", written == 0 ? path.c_str() : lodepng_error_text(written));
    if (!Check(written == 0, "the frame written as a PNG")) return false;
    unsigned char* back = nullptr;
    unsigned w = 0, h = 0;
    // The order of the tests matters: the size is compared before the pixels, so std::equal reads
    // from back only when it holds as many bytes as the frame.
    const bool decoded = lodepng_decode24_file(&back, &w, &h, path.c_str()) == 0 && w == unsigned(kWidth) &&
                         h == unsigned(kHeight) && std::equal(pixels.begin(), pixels.end(), back);
    // lodepng allocates the buffer with malloc by default. After a failed decode back may still be
    // null, which free accepts.
    std::free(back);
    std::set<unsigned> colours;
    // Packs each pixel into one number, so the set counts distinct colours: the bytes 255, 215, 0
    // become 0xFFD700.
    for (size_t i = 0; i < pixels.size(); i += 3)
        colours.insert(unsigned(pixels[i]) << 16 | unsigned(pixels[i + 1]) << 8 | pixels[i + 2]);
    std::printf("the PNG decodes back to the frame: %s; %zu colours\n", decoded ? "yes" : "NO", colours.size());
    ok = Check(decoded, "the PNG decodes back to the frame") && ok;
    // Check stands left of && so that it runs and is counted even when the check before it failed.
    return Check(colours.size() >= 3, "at least three colours in the frame") && ok;
}
