// lwhost's view steps (each view's centre, pixel size and size in pixels; a click at a pixel of
// the view; a click on a viewport button by its label) and the session steps around a tool run
// (every polygon of a layer selected, the current texture map, a surface recoloured or shown by
// name).
#pragma once

#include <istream>
#include <string>

#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"

// A view's pixel grid: pixel (px, py), from the top-left corner, y down, is the world point
// centre + (px - width / 2) * pixel * right + (height / 2 - py) * pixel * up.
struct LwHostView {
    double centre[3] = {0, 0, 0};
    double pixel = 0.01;
    int width = 800;
    int height = 600;
};

// The three orthographic views by axis (kLwAxisSide, kLwAxisTop, kLwAxisFront).
struct LwHostViews {
    LwHostView view[3];
    // The world point of a pixel of the view, and the pixel of a world point.
    LwVec3 World(int axis, double px, double py) const;
    void Pixel(int axis, const LwVec3& at, double& px, double& py) const;
};

// Runs the step verb when it is one of these (handled false otherwise); run is the active tool
// run or null. False with the reason in error when the step fails.
bool RunLwHostViewStep(LwHost& host, LwToolRun* run, const std::string& verb, std::istream& row, LwHostViews& views,
                       bool& handled, std::string& error);
