// MaxViewport and MaxEvent: the core's drawing surface and mouse event on a 3ds Max view and its
// graphics window. The viewport takes over the view's geometry at every refresh and draws the
// core's primitives in fixed colours; the event is filled from the host's mouse call-backs and
// snaps through the host's own snapping.
#pragma once

#include "core/gx/viewport/Viewport.h"
#include "core/scene/BEvent.h"
#include "standins/max/MaxView.h"

class MaxViewport : public Viewport {
public:
    MaxViewport() = default;
    explicit MaxViewport(ViewExp* view) { Refresh(view); }

    // Adopts the view's axis, frame, eye, pixel size and boxes; null keeps the viewport as it was.
    void Refresh(ViewExp* view);
    ViewExp* View() const { return m_hostView; }

    bool CalcObjPixScale(double& scale, const Vec3<double>& pnt) const override;
    void DRAW_LINE(const Vec3<double>& a, const Vec3<double>& b, e_Brush brush) override;
    void DRAW_LINE_PIX(const Vec2<int>& a, const Vec2<int>& b, e_Brush brush) override;
    void DRAW_PNT(const Vec3<double>& p, e_BrushSize size, e_Brush brush) override;
    void DRAW_PNT_PIX(const Vec2<int>& p, e_BrushSize size, e_Brush brush) override;
    void DRAW_TEXT_PIX(const Vec2<int>& p, const char* text, e_Brush brush, e_Cage9 cage) override;

    // Line and text colour of the brush.
    void SetMaxColor(e_Brush brush) const;
    static MarkerType BrushSizeToMaxMarker(e_BrushSize size);
    // The brush's colour (0 to 1).
    static Vec3<double> MaxColorOf(int brush);

private:
    GraphicsWindow* Gw() const { return m_hostView ? m_hostView->getGW() : nullptr; }
    ViewExp* m_hostView = nullptr;
};

class MaxEvent : public BEvent {
public:
    MaxEvent() = default;

    // Fills the event from a mouse message (type 0 down, 1 up, 2 drag, 3 hover) and completes it.
    void RefreshMaxSystem(const Ray& hostRay, const IPoint2& screen, e_MouseEventType type, int flags,
                          MaxViewport& viewport, ViewExp* view);

    void SnapPlatfLenght(double& length) const override;
    Vec3<double> SnapPlatfPnt() const override;

    IPoint2 ScreenPoint() const { return m_screen; }
    IPoint2 DownPoint() const { return m_down; }

private:
    ViewExp* m_hostView = nullptr;
    IPoint2 m_screen{0, 0};
    IPoint2 m_down{0, 0};
};
