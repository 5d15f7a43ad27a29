// The recording viewport of the tests: implements the host primitives by logging each call, and
// sets up orthographic and perspective views. It answers as a pixel host (Cinema 4D, 3ds Max) by
// default; as LightWave it has no pixel lines, an empty DRAW_PNT_PIX, 15-pixel grips, no text at
// pixels and its own 3D text; as Cinema 4D it draws no distances.
#pragma once

#include "core/gx/viewport/Viewport.h"

#include <string>
#include <vector>

enum class RecHost { Pixel, LightWave, Cinema4D };

struct RecCall {
    enum Kind { Line, LinePix, Pnt, PntPix, TextPix, Text };
    explicit RecCall(Kind k) : kind(k) {}
    Kind kind;
    Vec3<double> a{0, 0, 0}, b{0, 0, 0};
    Vec2<int> pa{0, 0}, pb{0, 0};
    int brush = 0;
    int size = 0;
    int anchor = -1;
    std::string text;
};

class RecViewport : public Viewport {
public:
    explicit RecViewport(RecHost host = RecHost::Pixel) : m_host(host) {}

    // Orthographic view t with the view system of its table, the given origin, pixel size and
    // view box.
    void SetOrtho(int t, double pixelSize, const BBox2D<double, false>& box, const Vec3<double>& origin = {0, 0, 0});
    // Perspective: eye at eye looking along -Z of the view system at origin (X, Y the world's).
    void SetPersp(const Vec3<double>& eye, double pixelSize, const BBox2D<double, false>& box,
                  const Vec3<double>& origin = {0, 0, 0});

    bool CalcObjPixScale(double&, const Vec3<double>&) const override { return true; }
    bool IsBoxPix() const override { return m_box; }
    bool IsBox() const override { return m_box; }
    void DRAW_LINE(const Vec3<double>& a, const Vec3<double>& b, e_Brush brush) override;
    void DRAW_LINE_PIX(const Vec2<int>& a, const Vec2<int>& b, e_Brush brush) override;
    void DRAW_PNT(const Vec3<double>& p, e_BrushSize size, e_Brush brush) override;
    void DRAW_PNT_PIX(const Vec2<int>& p, e_BrushSize size, e_Brush brush) override;
    void DRAW_TEXT_PIX(const Vec2<int>& p, const char* text, e_Brush brush, e_Cage9 anchor) override;
    void DRAW_TEXT(const Vec3<double>& p, const char* text, e_Brush brush) override;

    bool HasPixelLines() const override { return m_host != RecHost::LightWave; }
    bool DrawsDistances() const override { return m_host != RecHost::Cinema4D; }
    int GripPixels() const override { return m_host == RecHost::LightWave ? 15 : Viewport::GripPixels(); }

    int Count(RecCall::Kind kind) const;
    std::vector<RecCall> Of(RecCall::Kind kind) const;

    RecHost m_host;
    // Whether the host fills the view and pixel boxes.
    bool m_box = true;
    std::vector<RecCall> m_calls;
};
