// The recorded wire draw rasterised into a PNG.
#include "testing/lightwave/cli/LwWirePng.h"

#include <lodepng.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "core/gx/FontGx.h"

namespace {
constexpr int kDash = 4;  // pixels on, then off, of a dashed line

struct Canvas {
    LwWireImage& image;
    void Set(int x, int y)
    {
        // Clipping is done here pixel by pixel, so lines, rings and texts may run past the image
        // edges without checks of their own.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        const std::size_t at = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 3;
        image.rgb[at] = image.rgb[at + 1] = image.rgb[at + 2] = 0;
    }
    // Bresenham from a to b; dashed lines count their pixels from a.
    void Line(int x0, int y0, int x1, int y1, bool dashed)
    {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        // err holds the distance from the ideal line, scaled to whole numbers. From (0, 0) to (3,
        // 1) it starts at 3 - 1 = 2 and the pixels are (0, 0), (1, 0), (2, 1), (3, 1).
        int err = dx + dy, n = 0;
        for (;;) {
            // With kDash 4, pixels 0 to 3 are drawn, 4 to 7 left out, and 8 starts the next dash.
            if (!dashed || (n / kDash) % 2 == 0) Set(x0, y0);
            ++n;
            // The end is tested after the pixel is set, so both ends are drawn and a line of no
            // length gives one pixel.
            if (x0 == x1 && y0 == y1) break;
            // Both tests use the error from before the step; that lets x and y move together for a
            // diagonal step.
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }
    // A ring of radius r pixels (at least 1) about the point.
    void Ring(int cx, int cy, int r)
    {
        if (r < 1) r = 1;
        // One eighth of the circle is walked and mirrored into the other seven. For r = 1 the loop
        // runs once and sets the four neighbours of the centre, leaving the centre itself white.
        int x = r, y = 0, err = 1 - r;
        while (x >= y) {
            const int pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
            for (const auto& p : pts) Set(cx + p[0], cy + p[1]);
            ++y;
            if (err < 0) err += 2 * y + 1;
            else --x, err += 2 * (y - x) + 1;
        }
    }
};

// The text in the built-in font, black, its lower left, middle or right corner at (px, py) by
// the justification; characters past kMaxWireText are not drawn.
void DrawText(Canvas& canvas, const FontGx& font, int px, int py, const std::string& text, int justification)
{
    // The cut comes before measuring, so the justification places the part that is drawn, not the
    // full text.
    std::string line = text.substr(0, kMaxWireText);
    for (char& c : line)
        if (FontGx::IsLineBreak(c)) c = ' ';
    int w = 0, h = 0;
    font.GetTextExtent(line.c_str(), &w, &h, -1);
    if (w <= 0 || h <= 0) return;
    // The font paints onto black upward rows: a glyph's ink comes out light.
    std::vector<unsigned> ink(std::size_t(w) * std::size_t(h), 0u);
    font.DrawToMemoryBitmap(ink.data(), w, h, 0, 0, line.c_str(), 0xFF000000u, 0, 0, w, h);
    // For w = 31 and px = 100 the text starts at 100, 85 or 69 for justification 0, 1 or 2.
    const int left = justification == 1 ? px - w / 2 : (justification == 2 ? px - w : px);
    // Row 0 is the bottom of the text while image rows run downwards, hence py - row: with h = 10
    // and py = 50 the text fills rows 50 up to 41. The low colour byte decides at half strength,
    // so soft glyph edges become either black or nothing.
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            if ((ink[std::size_t(row) * std::size_t(w) + std::size_t(col)] & 0xFFu) >= 0x80u)
                canvas.Set(left + col, py - row);
}

// Screen axes of a view in world numbers: right and up.
void ViewAxes(int axis, double right[3], double up[3])
{
    const double side[2][3] = {{0, 0, 1}, {0, 1, 0}}, top[2][3] = {{1, 0, 0}, {0, 0, 1}},
                 front[2][3] = {{-1, 0, 0}, {0, 1, 0}};
    // Each table holds right, then up. An axis other than 0 and 2 gives the Top view.
    const double(*v)[3] = axis == 0 ? side : (axis == 2 ? front : top);
    for (int k = 0; k < 3; ++k) right[k] = v[0][k], up[k] = v[1][k];
}
}  // namespace

bool RasteriseWire(const std::vector<LwWireCall>& calls, int axis, double pixel, const double centre[3], int width,
                   int height, LwWireImage& out)
{
    // Written as !(pixel > 0), the test also refuses NaN, which pixel <= 0 would let through.
    if (width < 1 || height < 1 || width > 4096 || height > 4096 || !(pixel > 0) || !std::isfinite(pixel)) return false;
    out.width = width;
    out.height = height;
    out.rgb.assign(std::size_t(width) * std::size_t(height) * 3, 255);
    double right[3], up[3];
    ViewAxes(axis, right, up);
    // The world offset from the centre is projected on the screen axes and scaled. With a 256 x
    // 256 image and pixel 0.5, a point 10 right and 10 up lands at x = 128 + 20 = 148 and y = 128
    // - 20 = 108.
    auto toPixel = [&](const double p[3], int& x, int& y) {
        double u = 0, v = 0;
        for (int k = 0; k < 3; ++k) u += (p[k] - centre[k]) * right[k], v += (p[k] - centre[k]) * up[k];
        const double fx = std::floor(width / 2.0 + u / pixel), fy = std::floor(height / 2.0 - v / pixel);
        // Far points are kept just outside the image, so lines towards them keep their direction.
        x = int(std::fmax(-8192.0, std::fmin(8192.0, fx)));
        // The clamp comes before the cast because a double outside int's range has no defined
        // conversion. fmin and fmax pass over a NaN, so the cast is defined for it too, and the
        // result below reports the point as unusable. The clamp also bounds the steps a line can
        // take.
        y = int(std::fmax(-8192.0, std::fmin(8192.0, fy)));
        return std::isfinite(fx) && std::isfinite(fy);
    };
    Canvas canvas{out};
    // The font is loaded at the first text that needs it. If loading fails, texts are left out and
    // the other primitives are still drawn.
    std::unique_ptr<FontGx> font;
    int penX = 0, penY = 0;
    bool pen = false, dashed = false;
    for (const LwWireCall& c : calls) {
        int x = 0, y = 0;
        const bool ok = toPixel(c.pos, x, y);
        switch (c.primitive) {
            case LwWireCall::MoveTo:
                // A point that is not finite lifts the pen. The next line-to then draws nothing,
                // but if its own point is finite it puts the pen down there for the line after it.
                pen = ok;
                dashed = c.value == 1;
                penX = x, penY = y;
                break;
            case LwWireCall::LineTo:
                if (pen && ok) canvas.Line(penX, penY, x, y, dashed);
                pen = ok;
                penX = x, penY = y;
                break;
            case LwWireCall::Circle:
                if (ok && std::isfinite(c.radius))
                    canvas.Ring(x, y, int(std::lround(std::fmax(0.0, std::fmin(c.radius / pixel, 4096.0)))));
                break;
            case LwWireCall::Text:
                if (!ok || c.text.empty()) break;
                if (!font) {
                    font.reset(FontGx::MakeNew());
                    if (font && !font->ReadFromMemory(FontGxArial10Data, FontGxArial10Size)) font.reset();
                }
                if (font) DrawText(canvas, *font, x, y, c.text, c.value);
                break;
        }
    }
    return true;
}

// The encoder reads width * height * 3 bytes, so rgb must have that size, as RasteriseWire leaves
// it.
bool WriteWirePng(const LwWireImage& image, const std::string& path, std::string& error)
{
    const unsigned e =
        lodepng_encode24_file(path.c_str(), image.rgb.data(), unsigned(image.width), unsigned(image.height));
    if (e == 0) return true;
    error = lodepng_error_text(e);
    return false;
}

// Primitives are appended to calls, which is not cleared; after a bad line those read before it
// remain there.
bool ReadWireText(const std::string& text, std::vector<LwWireCall>& calls, std::string& error)
{
    std::istringstream in(text);
    std::string lineText;
    int number = 0;
    while (std::getline(in, lineText)) {
        // Empty lines are counted too, so the number in the error matches the line in the file.
        ++number;
        if (lineText.empty()) continue;
        std::istringstream row(lineText);
        char kind = 0;
        LwWireCall c{};
        row >> kind >> c.pos[0] >> c.pos[1] >> c.pos[2];
        // A circle has one number more than the others: "C 0 0 0 2 1" is radius 2, value 1.
        if (kind == 'C') row >> c.radius;
        row >> c.value;
        const bool known = kind == 'M' || kind == 'L' || kind == 'C' || kind == 'T';
        // A failed read leaves the stream failed, so this one test covers all the fields above. It
        // comes before the text is read, because a missing text also fails the stream and is
        // allowed.
        if (!row || !known) {
            error = "line " + std::to_string(number) + " is not a primitive";
            return false;
        }
        c.primitive = kind == 'M'
                          ? LwWireCall::MoveTo
                          : (kind == 'L' ? LwWireCall::LineTo : (kind == 'C' ? LwWireCall::Circle : LwWireCall::Text));
        // Just one space is taken off, so further leading spaces belong to the text.
        if (kind == 'T' && row.get() == ' ') std::getline(row, c.text);
        calls.push_back(c);
    }
    return true;
}
