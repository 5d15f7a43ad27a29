// The software backend's demo step: the Cinema 4D build's memory device draws one toolkit frame,
// written as a PNG.
#include <unistd.h>
#include <cstdio>
#include <memory>
#include <string>

#include "core/gx/GxClasses.h"
#include "demo/DemoSteps.h"
#include "hosts/c4d/gx/SfGxBackend.h"
#include "hosts/c4d/gx/SfResourcesGx.h"
#include "testing/gx/GxFrame.h"
#include "testing/gx/GxPng.h"

namespace {

// Gives the PNG's path in the program's own folder, or in the current one when the link can't be
// read: n is then -1, the text stays empty and no slash is found.
std::string SoftwareFramePath()
{
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir = n > 0 ? std::string(exe, size_t(n)) : std::string();
    const size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : dir.substr(0, slash);
    return dir + "/software-frame.png";
}

bool DrawSoftwareFrame(const std::string& path)
{
    SfWndGx window;
    window.Create(120, 120);
    // The test frame's contents belong to the window; f gives access to its parts, such as the
    // cube view looked at below.
    const GxTestFrame f = BuildGxTestFrame(window, 0xFFFFD700u);
    std::unique_ptr<RenderTargetGx> target(RenderTargetGx::MakeNew());
    if (!Check(target && target->Init(120, 120, true), "a 120 x 120 memory target")) return false;
    if (!Check(RunGxFrame(window, *target), "a toolkit frame on the software device")) return false;
    // The view draws into a target of its own, apart from the one passed to RunGxFrame. The cast
    // gives null for a target of another backend, and the count then stays 0.
    const SfRenderTargetGx* view = dynamic_cast<const SfRenderTargetGx*>(f.view->m_target.Obj());
    int edges = 0;
    // Each comparison adds 0 or 1, so edges is the number of pixels that are not zero.
    if (view && view->Texture())
        for (int i = 0; i < view->m_width * view->m_height; ++i) edges += view->Texture()->Pixels()[i] != 0;
    std::printf("box outlines in the window's target; the cube view's own %d x %d target: %d edge pixels\n",
                view ? view->m_width : 0, view ? view->m_height : 0, edges);
    std::unique_ptr<DrawGx> reader(DrawGx::MakeNew());
    const bool written = reader && WriteTargetPng(*reader, *target, 120, 120, path.c_str());
    std::printf("PNG written: %s\n", written ? path.c_str() : "FAILED");
    return Check(edges > 0, "the cube's edges in the view's target") && Check(written, "the frame as a PNG");
}

}  // namespace

bool SoftwareGxStep()
{
    Title("software backend: one toolkit frame drawn in memory into software-frame.png");
    Cell::StartCellTable();
    RegisterAllCells();
    GCell::s_gcelltable.Start(64);
    // MakeNew in DrawSoftwareFrame takes its objects from the backend in force, so this comes
    // first. The former backend is put back after the window and targets are gone, and the tables
    // are emptied last.
    const s_GxBackend* previous = SetGxBackend(&SfGxBackend());
    const bool ok = DrawSoftwareFrame(SoftwareFramePath());
    SetGxBackend(previous);
    GCell::s_gcelltable.Empty();
    Cell::EmptyCellTable();
    return ok;
}
