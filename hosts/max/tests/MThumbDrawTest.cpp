#include "hosts/max/MThumbDraw.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/library/Shape2D.h"
#include "hosts/max/MaxGObj.h"
#include "hosts/max/MaxShapeLibrary.h"
#include "hosts/max/tests/MaxFixture.h"
#include "standins/win32/Win32GdiplusStandIn.h"

#ifndef KALDO_MAX_TEST_DATA
// The fallback path is relative, so it works only when the tests run from the directory that
// contains it.
#define KALDO_MAX_TEST_DATA "hosts/max/tests/data"
#endif

namespace {

using MThumbDrawTest = MaxModuleTest;

// Pixels are stored row by row from the top, one 32-bit value each with alpha in the top byte.
std::uint32_t Pixel(HWND w, int width, int x, int y) { return win32_standin::PaintPixels(w)[y * width + x]; }

TEST_F(MThumbDrawTest, TheGreySquareOfTheClientWidthClipped)
{
    // The square's side comes from the width, 120, so in this window its lower 40 rows are cut off
    // and all 80 visible rows are grey.
    HWND w = win32_standin::MakePaintWindow(120, 80);
    {
        MThumbDraw d(w);
        EXPECT_EQ(d.Size(), 120);
        EXPECT_EQ(win32_standin::Painting().begun, 1);
    }
    EXPECT_EQ(win32_standin::Painting().ended, 1);
    EXPECT_EQ(win32_standin::Painting().graphicsLive, 0);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) ASSERT_EQ(Pixel(w, 120, x, y), 0xFF444444u) << x << "," << y;
}

TEST_F(MThumbDrawTest, PointMappingColoursAndText)
{
    HWND w = win32_standin::MakePaintWindow(120, 130);
    {
        MThumbDraw d(w);
        Vec3<double> a(0, 0, 0), b(1, 1, 0);
        // Unit coordinates have y upwards: x maps to x * 120 and y to (1 - y) * 120. Colour 7 is
        // outside the small table and falls back to white, as -1 does below.
        d.DRAW_LINE_SEG(a, b, 7);  // (0, 120) to (120, 0): white
        Vec3<double> c(0.5, 0, 0), e(0.5, 0.5, 0);
        d.DRAW_LINE_SEG(c, e, 3);  // (60, 120) to (60, 60): red
        Vec3<double> t(0.25, 0.5, 0);
        d.DRAW_TEXT("B", t, 3);
    }
    EXPECT_EQ(Pixel(w, 120, 0, 120), 0xFFFFFFFFu);
    // On the diagonal x + y = 120, so column 119 is met at row 1.
    EXPECT_EQ(Pixel(w, 120, 119, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(w, 120, 60, 90), 0xFFFF0000u);
    EXPECT_EQ(Pixel(w, 120, 60, 60), 0xFFFF0000u);
    // The red line ends at row 60; one row higher is still background.
    EXPECT_EQ(Pixel(w, 120, 60, 59), 0xFF444444u);
    EXPECT_EQ(Pixel(w, 120, 5, 125), 0u);  // below the square: untouched
    const auto& texts = win32_standin::PaintTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "B");
    EXPECT_EQ(texts[0].family, "Arial");
    EXPECT_EQ(texts[0].size, 8.0f);
    EXPECT_EQ(texts[0].style, 0);
    EXPECT_EQ(texts[0].unit, int(Gdiplus::UnitPoint));
    // The text point (0.25, 0.5) maps to 0.25 * 120 = 30 and (1 - 0.5) * 120 = 60.
    EXPECT_EQ(texts[0].x, 30.0f);
    EXPECT_EQ(texts[0].y, 60.0f);
    EXPECT_EQ(texts[0].width, 0.0f);
    EXPECT_EQ(texts[0].colour, 0xFF000000u);
    EXPECT_TRUE(texts[0].formatNull);
    EXPECT_EQ(MThumbDraw::LineColour(0), 0xFFFFFF00u);
    EXPECT_EQ(MThumbDraw::LineColour(1), 0xFF00FF00u);
    EXPECT_EQ(MThumbDraw::LineColour(2), 0xFF0000FFu);
    EXPECT_EQ(MThumbDraw::LineColour(-1), 0xFFFFFFFFu);

    // Without "Arial": the generic sans-serif family. A NaN point draws nothing.
    win32_standin::SetMissingFontFamily("Arial");
    {
        MThumbDraw d(w);
        Vec3<double> t(0, 0, 0), n(std::nan(""), 0, 0), f(1e300, 0, 0);
        d.DRAW_TEXT("x", t, 0);
        d.DRAW_LINE_SEG(n, t, 1);
        // 1e300 is finite as a double but too large for a float, so it tests a different case from
        // NaN.
        d.DRAW_LINE_SEG(f, t, 1);
    }
    EXPECT_EQ(win32_standin::PaintTexts().back().family, "Sans Serif");
    EXPECT_EQ(win32_standin::Painting().graphicsLive, 0);
}

TEST_F(MThumbDrawTest, ASquareShapesThumbnailEqualsTheCommittedImage)
{
    MaxElements elements;
    auto* square = new Shape2D(elements, LIB_2D);
    Curs::Pos pts;
    for (const Vec3<double>& p : {Vec3<double>(0.1, 0.1, 0), Vec3<double>(0.9, 0.1, 0), Vec3<double>(0.9, 0.9, 0),
                                  Vec3<double>(0.1, 0.9, 0), Vec3<double>(0.1, 0.1, 0)})
        pts.Add(p, 5);
    square->m_curs.AddPolyLine(pts, false, -1, 1);
    square->m_size = Vec3<double>(1, 1, 0);
    HWND w = win32_standin::MakePaintWindow(64, 64);
    {
        MThumbDraw d(w);
        square->drawShapeThumb(d, true);
    }
    delete square;
    std::vector<unsigned char> rgba;
    const std::uint32_t* px = win32_standin::PaintPixels(w);
    // Each pixel is 0xAARRGGBB and the PNG holds R, G, B, A bytes, hence the shifts 16, 8, 0 and
    // then 24 for alpha.
    for (int i = 0; i < 64 * 64; ++i)
        for (int shift : {16, 8, 0, 24}) rgba.push_back((unsigned char)(px[i] >> shift));
    const std::string golden = std::string(KALDO_MAX_TEST_DATA) + "/square_thumbnail.png";
    // With the variable set, the stored image is rewritten before it is read back, so that run
    // compares the drawing with itself. Check the new image by eye before keeping it.
    if (std::getenv("KALDO_WRITE_GOLDEN")) lodepng::encode(golden, rgba, 64, 64);
    std::vector<unsigned char> expected;
    unsigned width = 0, height = 0;
    ASSERT_EQ(lodepng::decode(expected, width, height, golden), 0u) << golden;
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 64u);
    EXPECT_EQ(rgba, expected);
}

}  // namespace
