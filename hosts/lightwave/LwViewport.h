// LwViewport: the viewport of a Modeler view. A draw callback loads it from the host's wire-draw
// access (RefreshDraw) and the core's tools draw through the access's move-to, line-to, circle
// and text primitives; a mouse-down loads it from the tool event (RefreshDown), which also
// estimates a perspective view's eye distance from two successive mouse-downs, since Modeler
// does not state where its eye is. The estimate (the distance factor, eye to view plane over the
// pixel size) is kept in the options record, so it is saved with the options.
//
// The host's vectors follow the stand-in's convention (standins/lightwave/LwTool.h): the view
// axis towards the viewer, the view-plane vector along the viewing direction, the second pixel
// vector down the screen. The perspective ray point is then the eye mirrored through the
// cursor's raw position, not the eye; every plane cut is the same either way.
#pragma once

#include "core/gx/viewport/Viewport.h"
#include "standins/lightwave/LwTool.h"

class BEvent;
class CSnap;

class LwViewport : public Viewport {
public:
    // The camera counts as unmoved when the two downs' vectors agree within this part of a pixel;
    // their view axes must differ by more than this angle for an estimate, which is stored only
    // when OPTIONS::IsViewportScale accepts it.
    static constexpr double kAgreePix = 0.01;
    static constexpr double kMinAxisAngle = 0.1;
    // Below this cosine between the cursor's ray and the view-plane vector the ray is kept.
    static constexpr double kMinRayCos = 1e-6;
    // The pixel size without one from the host.
    static constexpr double kDefaultPixel = 1.0 / 6300.0;

    // View mode -1, pixel size 1/6300, the frame X (1, 0, 0), Y (0, 0, 1), Z (0, 1, 0) at 0, no
    // access, an empty calibration history.
    LwViewport();

    // For drawing: keeps access; view mode from its axis (anything but 0 to 2 is perspective, 6),
    // pixel size from its scale (1/6300 for 0); the principal frame of an orthographic axis; in
    // perspective with snap, the frame of the scene event's viewport. With snap, then draws the
    // engine's results.
    void RefreshDraw(LwWireDrawAccess* access, CSnap* snap);
    // From a mouse-down: view mode, pixel size |px|, frame X = px/|px|, Y = -py/|py|, Z = Y x X at
    // 0. In perspective also the calibration and the event ray. A zero first pixel vector changes
    // nothing.
    void RefreshDown(LwToolEvent* event);

    // True, scale unchanged: the pixel size holds at every depth.
    bool CalcObjPixScale(double& scale, const Vec3<double>& point) const override;
    void DRAW_LINE(const Vec3<double>& a, const Vec3<double>& b, e_Brush brush) override;
    // A circle of 0.05, 0.1, 0.2 or 0.4 for the sizes 0 to 3 (circle mode 101); other sizes draw
    // nothing.
    void DRAW_PNT(const Vec3<double>& point, e_BrushSize size, e_Brush brush) override;
    // Texts at pixels are not drawn in this host.
    void DRAW_TEXT_PIX(const Vec2<int>& p, const char* text, e_Brush brush, e_Cage9 anchor) override;
    // The host's text at the point, justification 1.
    void DRAW_TEXT(const Vec3<double>& point, const char* text, e_Brush brush) override;
    // pixels times the access's scale up (right) on screen: the view's Y (X) in perspective, the
    // world axis of the view's table otherwise.
    void DRAW_TEXT_UP(const Vec3<double>& point, int pixels, const char* text, e_Brush brush) override;
    void DRAW_TEXT_RIGHT(const Vec3<double>& point, int pixels, const char* text, e_Brush brush) override;

    bool HasPixelLines() const override { return false; }
    int GripPixels() const override { return kGripPixels; }

    // The first of count points within grip reach of the event, or -1: in an orthographic view
    // both screen coordinates within reach of the ray's origin; in perspective the ray's cut with
    // the point's view plane within reach of the point.
    int viewportSnapHandle(const Vec3<double>* points, int count, BEvent* event) const;

    // The line style the host's move-to gets: 1 for the brushes 0 and 6, 0 for the others.
    static int LineStyle(e_Brush brush) { return brush == 0 || brush == 6 ? 1 : 0; }

    static constexpr int kGripPixels = 15;
    static constexpr double kPointRadius[4] = {0.05, 0.1, 0.2, 0.4};
    static constexpr int kCircleMode = 101;
    static constexpr int kJustify = 1;

    // One perspective mouse-down as the calibration keeps it.
    struct DownSlot {
        Vec3<double> raw, axis, pixelX, pixelY, viewPlane;
    };
    // The current access (not owned), the history and the slot written next (0 or 1).
    LwWireDrawAccess* m_access = nullptr;
    DownSlot m_slots[2];
    int m_nextSlot = 0;

private:
    // The estimate from the two slots; false (factor untouched) when the camera moved, the axes
    // are too close or the lines give no finite crossing.
    bool EstimateFactor(double& factor) const;
    void MoveTo(const Vec3<double>& point, int lineStyle) const;
    void Text(const Vec3<double>& point, const char* text, e_Brush brush) const;
};

// Places text 20 pixels outside corner, away from both sides (corner - 20 x scale x the unit of
// (a - corner) + (b - corner)): move-to with line style 0, the text with justification 1.
bool drawTextToCorner(LwWireDrawAccess* access, const Vec3<double>& a, const Vec3<double>& corner,
                      const Vec3<double>& b, const char* text);
// The same with distance printed in the user's units; false, drawing nothing, for 0.
bool drawDistanceToCorner(LwWireDrawAccess* access, const Vec3<double>& a, const Vec3<double>& corner,
                          const Vec3<double>& b, double distance);
