// UcsBut: the frame on the work plane, its glyphs and the hit test of a click.
#include "core/tools/UcsBut.h"

#include "core/cell/values/ValueCells.h"
#include "core/gx/viewport/Viewport.h"
#include "core/scene/BEvent.h"
#include "core/scene/SceneTool.h"
#include "core/scene/Ucs.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// The base corner sits this many pixels before the anchor, so a 25-pixel button at row 0, column 0
// is centred on it.
constexpr double kAnchorShiftPix = 13.0;
// The first column starts this far right of the handle area; the first row one grid step below.
constexpr double kAreaGapPix = 25.0;
// The label sits this much below the middle height.
constexpr double kLabelDropPix = 4.0;
// Arrow heads: barbs this long back along the arrow and as far sideways.
constexpr double kBarbPix = 4.0;

DblCell* DblOf(const SSlave<Tag>& tag)
{
    const Tag* t = tag.Obj();
    return t ? dynamic_cast<DblCell*>(t->Value()) : nullptr;
}

int TagInt(const SSlave<Tag>& tag)
{
    const Tag* t = tag.Obj();
    return t ? t->Int() : 0;
}

void SetTagInt(const SSlave<Tag>& tag, int v)
{
    Tag* t = tag.Obj();
    if (int* i = t ? t->IntDirt() : nullptr) *i = v;
}

double Cross(const Vec2<double>& a, const Vec2<double>& b) { return a.x * b.y - a.y * b.x; }

// Inside the quadrilateral or on one of its sides, but not on a corner point. A side within a
// billionth of the button's extent counts as touched: the corners went through the frame's
// coordinates and back.
bool IsInsideQuad(const Vec2<double> (&q)[4], const Vec2<double>& p)
{
    double extent = 0.0;
    for (int k = 0; k < 4; ++k) extent = std::max(extent, (q[(k + 1) % 4] - q[k]).Length());
    // A ray along the plane meets it nowhere.
    if (!(extent > 0.0) || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    const double eps = extent * 1e-9;
    for (int k = 0; k < 4; ++k)
        if ((p - q[k]).Length() <= eps) return false;
    int pos = 0, neg = 0;
    for (int k = 0; k < 4; ++k) {
        const Vec2<double> e = q[(k + 1) % 4] - q[k];
        // The signed distance of p from the side's line.
        const double d = Cross(e, p - q[k]) / e.Length();
        if (d > eps) ++pos;
        else if (d < -eps) ++neg;
    }
    return pos == 0 || neg == 0;
}
}  // namespace

UcsBut::UcsBut(int row, int column, e_ButSize size, e_ButType type, int value, const char* text, Tag& tag,
               const SSlave<SceneTool>& tool, Vec3<double>* anchor)
    : m_self(this, kOwnMaster),
      m_type(type),
      m_value(value),
      m_size(size),
      m_row(row),
      m_column(column),
      m_text(text ? text : ""),
      m_tool(tool),
      m_anchor(anchor)
{
    m_tag = &tag;
}

UcsBut::~UcsBut() = default;

int UcsBut::WidthPix() const { return m_size >= 0 && m_size <= 3 ? kWidthPix[m_size] : 0; }
int UcsBut::HeightPix() const { return m_size >= 0 && m_size <= 3 ? kHeightPix[m_size] : 0; }

void UcsBut::CalcLwButCSys(CSys<double>& out) const
{
    const Ucs* ucs = m_tool ? m_tool->WorkUcsC() : nullptr;
    if (m_frame) out = *m_frame;
    else if (ucs) out = ucs->CSysC();
    else out = CSys<double>::World();
    if (m_anchor) out.origin = *m_anchor;
}

bool UcsBut::GenerateFrame(VectorArray<Vec3<double>, double>& points, Viewport& v) const
{
    const SceneTool* tool = m_tool.Obj();
    if (!tool) return false;
    const double s = v.m_pixelSize;
    CSys<double> cs;
    CalcLwButCSys(cs);
    Vec3<double> X = cs.I, Y = cs.J, Z = cs.K;
    Vec3<double> x = X, y = Y, z = Z;
    x.Normalize();
    y.Normalize();
    z.Normalize();
    Vec3<double> b;
    if (m_anchor || m_frame) {
        b = cs.origin + x * ((kGridPix * double(m_column) - kAnchorShiftPix) * s) +
            y * ((kGridPix * double(m_row) - kAnchorShiftPix) * s) + z * s;
    } else {
        BBox2D<double, false> area;
        if (!tool->CalcHndArea(area) || !(area.max.x >= area.min.x) || !(area.max.y >= area.min.y)) return false;
        b = cs.origin + X * (area.max.x + kAreaGapPix * s + kGridPix * s * double(m_column)) +
            Y * (area.min.y - kGridPix * s - kGridPix * s * double(m_row)) + Z * s;
    }
    if (points.ReAlloc(5) == nullptr || points.m_count != 5) return false;
    const double w = WidthPix() * s, h = HeightPix() * s;
    points.m_array[0] = b;
    points.m_array[1] = b + x * w;
    points.m_array[2] = points.m_array[1] + y * h;
    points.m_array[3] = points.m_array[2] - x * w;
    points.m_array[4] = (points.m_array[0] + points.m_array[1]) * 0.5 + y * ((HeightPix() * 0.5 - kLabelDropPix) * s);
    return true;
}

bool UcsBut::IsOn() const
{
    switch (m_type) {
        case BUTTYPE_TOGGLE:
            return TagInt(m_tag) == 1;
        case BUTTYPE_INCR:
        case BUTTYPE_DECR:
            return true;
        case BUTTYPE_CHOICE:
            return TagInt(m_tag) == m_value;
        case BUTTYPE_CLEAR: {
            const DblCell* c = DblOf(m_tag);
            return c && c->Value() != 0.0;
        }
    }
    return false;
}

void UcsBut::Draw(Viewport& v) const
{
    if (!m_shown) return;
    if (const SceneTool* tool = m_tool.Obj()) {
        const Ucs* ucs = tool->WorkUcsC();
        if (ucs && v.CalcAlignment(ucs->CSysC()) == ALIGN_EDGE) return;
    }
    VectorArray<Vec3<double>, double> p;
    if (!GenerateFrame(p, v)) return;
    const e_Brush brush = IsOn() ? BRUSH_WHITE : BRUSH_GREY;
    for (int k = 0; k < 4; ++k) v.DRAW_LINE(p.m_array[k], p.m_array[(k + 1) % 4], brush);
    const char* text = m_text.Text();
    if (text[0] == '%') DrawGlyph(v, p, brush);
    else v.DRAW_TEXT(p.m_array[4], text, brush);
}

void UcsBut::DrawGlyph(Viewport& v, const VectorArray<Vec3<double>, double>& p, int brushValue) const
{
    const e_Brush brush = e_Brush(brushValue);
    const double s = v.m_pixelSize;
    const double w = WidthPix(), h = HeightPix();
    CSys<double> cs;
    CalcLwButCSys(cs);
    Vec3<double> x = cs.I, y = cs.J;
    x.Normalize();
    y.Normalize();
    const Vec3<double> o = p.m_array[0];
    // A point of the glyph in pixels from the base corner.
    auto at = [&](double u, double t) { return o + x * (u * s) + y * (t * s); };
    auto line = [&](double u0, double t0, double u1, double t1) { v.DRAW_LINE(at(u0, t0), at(u1, t1), brush); };
    // Two barbs at the end (u1, t1) of an arrow from (u0, t0).
    auto head = [&](double u0, double t0, double u1, double t1) {
        double du = u1 - u0, dt = t1 - t0;
        const double len = std::sqrt(du * du + dt * dt);
        if (!(len > 0.0)) return;
        du /= len;
        dt /= len;
        const double bu = u1 - du * kBarbPix, bt = t1 - dt * kBarbPix;
        line(u1, t1, bu - dt * kBarbPix, bt + du * kBarbPix);
        line(u1, t1, bu + dt * kBarbPix, bt - du * kBarbPix);
    };
    auto arrow = [&](double u0, double t0, double u1, double t1, bool both) {
        line(u0, t0, u1, t1);
        head(u0, t0, u1, t1);
        if (both) head(u1, t1, u0, t0);
    };
    const char* text = m_text.Text();
    switch (text[1]) {
        case '-':
            arrow(3, h / 2, w - 3, h / 2, true);
            return;
        case '|':
            arrow(w / 2, 3, w / 2, h - 3, true);
            return;
        case 's':
            arrow(2, h / 2, w - 2, h / 2, false);
            return;
        case 'u':
            arrow(3, 3, w - 3, h - 3, false);
            return;
        case 'd':
            arrow(3, h - 3, w - 3, 3, false);
            return;
        case 'q':
            break;
        default:
            return;
    }
    const char kind = text[2];
    if (kind != 's' && kind != 'd') return;
    // The corner that starts side K and the axes along it and into the button.
    const int k = text[3] - '0';
    double cu = 0, ct = 0, au = 1, at_ = 0, iu = 0, it = 1;
    switch (k) {
        case 1:
            cu = w, ct = 0, au = 0, at_ = 1, iu = -1, it = 0;
            break;
        case 2:
            cu = w, ct = h, au = -1, at_ = 0, iu = 0, it = -1;
            break;
        case 3:
            cu = 0, ct = h, au = 0, at_ = -1, iu = 1, it = 0;
            break;
        default:
            break;
    }
    auto chevron = [&](double in0, double in1) {
        const double a[3] = {7, 13, 19}, n[3] = {in0, in1, in0};
        for (int i = 0; i < 2; ++i)
            line(cu + au * a[i] + iu * n[i], ct + at_ * a[i] + it * n[i], cu + au * a[i + 1] + iu * n[i + 1],
                 ct + at_ * a[i + 1] + it * n[i + 1]);
    };
    if (kind == 's') {
        chevron(16, 10);
    } else {
        chevron(18, 12);
        chevron(14, 8);
    }
}

bool UcsBut::MouseDown(BEvent& event)
{
    Viewport* v = event.viewport.Obj();
    VectorArray<Vec3<double>, double> p;
    if (!m_shown || !v || !GenerateFrame(p, *v)) return false;
    CSys<double> cs;
    CalcLwButCSys(cs);
    Vec2<double> q[4];
    for (int k = 0; k < 4; ++k) cs.CalcPntWorldToCs(q[k], p.m_array[k]);
    Vec2<double> c;
    cs.IntersectEventCSysCsFast(c, event.ray, int(event.NewPAxis()));
    if (!IsInsideQuad(q, c)) return false;
    switch (m_type) {
        case BUTTYPE_TOGGLE:
            SetTagInt(m_tag, TagInt(m_tag) == 0 ? 1 : 0);
            return true;
        case BUTTYPE_INCR: {
            // Held at the integer range rather than wrapping.
            const int n = TagInt(m_tag);
            if (n < INT_MAX) SetTagInt(m_tag, n + 1);
            return true;
        }
        case BUTTYPE_DECR: {
            const int n = TagInt(m_tag);
            if (n != 1) SetTagInt(m_tag, n > 1 ? n - 1 : 1);
            return true;
        }
        case BUTTYPE_CHOICE:
            SetTagInt(m_tag, m_value);
            return true;
        case BUTTYPE_CLEAR:
            if (DblCell* d = DblOf(m_tag); d && d->Value() != 0.0) {
                m_tag->Dirty();
                d->ValueM() = 0.0;
            }
            return true;
    }
    return false;
}
