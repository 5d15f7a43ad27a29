// RecViewport: the recording viewport's views and its logged host primitives.
#include "testing/viewport/RecViewport.h"

// Sets up a view and logs drawing calls instead of rendering them. SetOrtho or SetPersp fills the
// view state, then each primitive that the chosen host supports appends one record to m_calls, in
// call order. Count and Of read that log back by kind. No method here clears it, so records from
// several draws accumulate.
void RecViewport::SetOrtho(int t, double pixelSize, const BBox2D<double, false>& box, const Vec3<double>& origin)
{
    m_viewType = t;
    m_pixelSize = pixelSize;
    m_viewBox = box;
    Vec3<double> x(0, 0, 0), y(0, 0, 0), z(0, 0, 0);
    // Each view axis is one signed world axis: the vectors start at zero and the tables for t give
    // the component and its sign. An axis entry of 2 with sign -1 yields (0,0,-1). t is not
    // checked, so it must be a valid index of these tables.
    x[xpaxis[t]] = xpsign[t];
    y[ypaxis[t]] = ypsign[t];
    z[zpaxis[t]] = zpsign[t];
    m_view.I = x;
    m_view.J = y;
    m_view.K = z;
    m_view.origin = origin;
}

void RecViewport::SetPersp(const Vec3<double>& eye, double pixelSize, const BBox2D<double, false>& box,
                           const Vec3<double>& origin)
{
    m_viewType = kPerspective;
    m_pixelSize = pixelSize;
    m_viewBox = box;
    m_view.I = Vec3<double>(1, 0, 0);
    m_view.J = Vec3<double>(0, 1, 0);
    m_view.K = Vec3<double>(0, 0, 1);
    m_view.origin = origin;
    // The eye ray looks against K. SetOrtho leaves m_eye alone, so it keeps this value after a
    // switch to an orthographic view.
    m_eye = BRay<double>(eye, Vec3<double>(0, 0, -1));
}

void RecViewport::DRAW_LINE(const Vec3<double>& a, const Vec3<double>& b, e_Brush brush)
{
    RecCall c(RecCall::Line);
    c.a = a;
    c.b = b;
    c.brush = brush;
    m_calls.push_back(c);
}

void RecViewport::DRAW_LINE_PIX(const Vec2<int>& a, const Vec2<int>& b, e_Brush brush)
{
    RecCall c(RecCall::LinePix);
    c.pa = a;
    c.pb = b;
    c.brush = brush;
    m_calls.push_back(c);
}

void RecViewport::DRAW_PNT(const Vec3<double>& p, e_BrushSize size, e_Brush brush)
{
    RecCall c(RecCall::Pnt);
    c.a = p;
    c.size = size;
    c.brush = brush;
    m_calls.push_back(c);
}

void RecViewport::DRAW_PNT_PIX(const Vec2<int>& p, e_BrushSize size, e_Brush brush)
{
    // Returning before the record is made keeps the PntPix count at zero for LightWave.
    if (m_host == RecHost::LightWave) return;
    RecCall c(RecCall::PntPix);
    c.pa = p;
    c.size = size;
    c.brush = brush;
    m_calls.push_back(c);
}

void RecViewport::DRAW_TEXT_PIX(const Vec2<int>& p, const char* text, e_Brush brush, e_Cage9 anchor)
{
    if (m_host == RecHost::LightWave) return;
    RecCall c(RecCall::TextPix);
    c.pa = p;
    // A null text is logged as an empty string, because std::string can't be built from a null
    // pointer.
    c.text = text ? text : "";
    c.brush = brush;
    c.anchor = anchor;
    m_calls.push_back(c);
}

void RecViewport::DRAW_TEXT(const Vec3<double>& p, const char* text, e_Brush brush)
{
    // Other hosts use the base class's text drawing, so this override adds a Text record only for
    // LightWave.
    if (m_host != RecHost::LightWave) {
        Viewport::DRAW_TEXT(p, text, brush);
        return;
    }
    RecCall c(RecCall::Text);
    c.a = p;
    c.text = text ? text : "";
    c.brush = brush;
    m_calls.push_back(c);
}

int RecViewport::Count(RecCall::Kind kind) const
{
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const RecCall& c : m_calls) n += c.kind == kind;
    return n;
}

// Returns copies in call order, which stay valid when m_calls later grows or is cleared.
std::vector<RecCall> RecViewport::Of(RecCall::Kind kind) const
{
    std::vector<RecCall> out;
    for (const RecCall& c : m_calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}
