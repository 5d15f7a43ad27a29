// The library control of the classic tools' forms: the grid, its pages and strip, clicks, the
// selection frame, and the thumbnail drawer's pixels, drawn into the host's raster record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/library/Shape3D.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"

namespace {
using Call = LwHost::RasterCall;

class ShapeLibraryPanelTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        record.kind = 2;
        record.file = 0;
        record.rows = 3;
        lib = std::make_unique<CShapeLibrary>();
        lib->m_records.Add(&record, 1);
        lib->m_current = &record;
        WDIR* dir = new WDIR{};
        std::strcpy(dir->name, "test");
        lib->m_dirs.Move(dir, 1);
    }
    void TearDown() override
    {
        lib.reset();
        LwModuleTest::TearDown();
    }
    // n items; those listed in hidden have no polygon, so they take no cell.
    void Items(int n, const std::vector<int>& hidden = {})
    {
        for (int i = 0; i < n; ++i) {
            WFILE* f = new WFILE{};
            std::snprintf(f->name, sizeof f->name, "s%d.s3d", i);
            lib->m_files.Move(f, 64);
            auto* shape = new Shape3D(elements, LIB_3D);
            bool shown = true;
            for (int h : hidden) shown = shown && h != i;
            if (shown) {
                for (const Vec3<double>& p : {Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(1, 1, 0)})
                    shape->m_mesh.pnts.AddPoint(p, 3);
                DynamicArray<int> chain;
                for (int k = 0; k < 3; ++k) chain.Add(k, 3);
                shape->m_mesh.AddPol(chain, 1);
            }
            lib->m_loaded.Move(shape, 64);
        }
    }
    void Draw(int w = 100, int h = 150)
    {
        host.raster.clear();
        lib->drawLib(host.RasterFuncs(), &control, w, h);
    }
    std::vector<Call> Of(Call::Kind kind) const
    {
        std::vector<Call> out;
        for (const Call& c : host.raster)
            if (c.kind == kind) out.push_back(c);
        return out;
    }
    bool HasBox(int r, int g, int b, int x, int y, int w, int h) const
    {
        for (const Call& c : Of(Call::RGBBox))
            if (c.a == r && c.b == g && c.c == b && c.x == x && c.y == y && c.w == w && c.h == h) return true;
        return false;
    }
    bool HasBorder(int x, int y, int w, int h) const
    {
        for (const Call& c : Of(Call::Border))
            if (c.a == 0 && c.x == x && c.y == y && c.w == w && c.h == h) return true;
        return false;
    }
    std::vector<int> Stages() const
    {
        return std::vector<int>(lib->m_pageStarts.ArrayC(), lib->m_pageStarts.ArrayC() + lib->m_pageStarts.Count());
    }

    LwHost host;
    LwElements elements;
    st_LIB_OPTIONS record{};
    std::unique_ptr<CShapeLibrary> lib;
    void* control = nullptr;
};

}  // namespace

TEST_F(ShapeLibraryPanelTest, GridPagesAndStrip)
{
    Items(8, {1});
    Draw();
    ASSERT_FALSE(host.raster.empty());
    const Call& first = host.raster.front();
    EXPECT_EQ(first.kind, Call::RGBBox);
    EXPECT_EQ((std::vector<int>{first.a, first.b, first.c, first.x, first.y, first.w, first.h}),
              (std::vector<int>{130, 130, 130, 0, 0, 100, 150}));
    EXPECT_EQ(first.control, static_cast<void*>(&control));
    EXPECT_EQ(lib->m_cell, 50);
    // Two a row, six a page; the hidden item takes no cell.
    EXPECT_EQ(Stages(), (std::vector<int>{0, 7}));
    EXPECT_EQ(lib->m_page, 0);
    EXPECT_TRUE(HasBorder(0, 0, 50, 51)) << "the selection is framed";
    EXPECT_EQ(Of(Call::Line).size(), 6u * 3u) << "six thumbnails of three edges";
    EXPECT_TRUE(HasBox(209, 209, 209, 83, 0, 1, 150));
    EXPECT_TRUE(HasBox(0, 0, 0, 86, 0, 1, 150));
    EXPECT_TRUE(HasBox(0, 0, 0, 93, 3, 1, 1));
    EXPECT_TRUE(HasBox(0, 0, 0, 89, 7, 9, 1));
    EXPECT_TRUE(HasBox(0, 0, 0, 87, 11, 13, 1));
    EXPECT_TRUE(HasBox(174, 174, 174, 87, 12, 13, 1));
    EXPECT_TRUE(HasBox(0, 0, 0, 93, 145, 1, 1));
    EXPECT_TRUE(HasBox(0, 0, 0, 89, 141, 9, 1));
    EXPECT_TRUE(HasBox(0, 0, 0, 87, 136, 13, 1));
    EXPECT_TRUE(HasBox(174, 174, 174, 87, 137, 13, 1));
    EXPECT_TRUE(HasBorder(87, 12, 13, 63));

    // The page holding the selection is chosen once; the marker moves with it.
    lib->m_page = -1;
    record.file = 7;
    Draw();
    EXPECT_EQ(lib->m_page, 1);
    EXPECT_TRUE(HasBorder(87, 75, 13, 63));
    EXPECT_TRUE(HasBorder(0, 0, 50, 51)) << "item 7 leads page 1";
    EXPECT_EQ(Of(Call::Line).size(), 3u);

    // The strip: the middle jumps, the ends step.
    const std::pair<int, int> clicks[] = {{72, 0}, {80, 1}, {5, 0}, {140, 1}, {140, 1}, {5, 0}, {5, 0}};
    for (const auto& [y, page] : clicks) {
        lib->mouseEvent(95, y);
        EXPECT_EQ(lib->m_page, page) << y;
    }
    EXPECT_EQ(record.file, 7) << "strip clicks select nothing";
}

TEST_F(ShapeLibraryPanelTest, OnePageClicksSelectAndTheNextDrawFrames)
{
    Items(4);
    // A new library's tags start dirty; a folder change would rescan the (missing) folder.
    lib->BShapeLibrary::Refresh();
    Draw();
    EXPECT_EQ(Stages(), std::vector<int>{0});
    EXPECT_FALSE(HasBox(209, 209, 209, 83, 0, 1, 150)) << "no strip";
    Tag* tag = lib->TagValueAt(BShapeLibrary::kFileIndex);
    ASSERT_NE(tag, nullptr);
    // The right edge belongs to the grid; cells take x0 < x <= x0 + cell.
    lib->mouseEvent(99, 10);
    EXPECT_EQ(record.file, 1);
    EXPECT_TRUE(tag->IsDirty());
    EXPECT_EQ(tag->Int(), 1);
    Draw();
    EXPECT_TRUE(HasBorder(50, 0, 50, 51));
    EXPECT_FALSE(HasBorder(0, 0, 50, 51));
    lib->mouseEvent(50, 60);
    EXPECT_EQ(record.file, 2) << "x = 50 is the first cell's";
    lib->mouseEvent(0, 60);
    EXPECT_EQ(record.file, 2) << "x = 0 is no cell's";
    lib->mouseEvent(30, 140);
    EXPECT_EQ(record.file, 2) << "an empty cell";

    // The folder's refresh takes a file index in range only.
    *tag->IntDirt() = 3;
    lib->Refresh();
    EXPECT_EQ(record.file, 3);
    *tag->IntDirt() = 4;
    lib->Refresh();
    EXPECT_EQ(record.file, 3);
}

TEST_F(ShapeLibraryPanelTest, OddCountsDrawAndClickWithoutFault)
{
    Items(200);
    // No row count: one row.
    record.rows = 0;
    Draw(150, 150);
    EXPECT_EQ(lib->m_cell, 150);
    EXPECT_EQ(int(lib->m_pageStarts.Count()), 200);
    lib->mouseEvent(149, 80);
    EXPECT_EQ(lib->m_page, 106);
    lib->mouseEvent(149, 13);
    EXPECT_EQ(lib->m_page, 0);
    lib->mouseEvent(149, 138);
    EXPECT_EQ(lib->m_page, 198);
    lib->mouseEvent(149, 139);
    EXPECT_EQ(lib->m_page, 199);
    lib->mouseEvent(149, 139);
    EXPECT_EQ(lib->m_page, 199);
    Draw(150, 150);
    EXPECT_TRUE(HasBorder(137, 12 + int(199.0 / 200 * 126), 13, 0));
    lib->mouseEvent(10, 10);
    EXPECT_EQ(record.file, 199);

    // A page below 0 reads as a page of the list when drawing and as the first for clicks.
    record.rows = 3;
    lib->m_page = -3;
    Draw();
    EXPECT_FALSE(Of(Call::Border).empty());
    lib->m_page = -1;
    lib->mouseEvent(10, 10);
    EXPECT_EQ(record.file, 0);

    // A selection that is no shown item leaves no page: only the background.
    lib->m_page = -1;
    record.file = 999;
    Draw();
    EXPECT_EQ(host.raster.size(), 1u);
    // Nothing to show at all.
    lib->m_current = nullptr;
    Draw();
    EXPECT_EQ(host.raster.size(), 1u);
    lib->mouseEvent(10, 10);
    lib->refreshStages();
}

// The registry's library is this build's while the module is started.
TEST_F(ShapeLibraryPanelTest, TheRegistryMakesTheFormsLibrary)
{
    std::unique_ptr<HCell> made(BShapeLibrary::Create());
    EXPECT_NE(dynamic_cast<CShapeLibrary*>(made.get()), nullptr);
    auto* fresh = dynamic_cast<CShapeLibrary*>(made.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->m_page, -1);
    EXPECT_EQ(fresh->m_pageStarts.Count(), 0);
}

TEST(ThumbDraw, MapsIntoItsCellWithYDown)
{
    LwHost host;
    void* control = nullptr;
    CThumbDraw d(host.RasterFuncs(), &control, 50, 10, 20);
    Vec3<double> a(0.5, 0.25, 0), b(1, 1, 0);
    d.DRAW_LINE_SEG(a, b, 3);
    ASSERT_EQ(host.raster.size(), 1u);
    const Call& l = host.raster[0];
    EXPECT_EQ(l.kind, Call::Line);
    EXPECT_EQ((std::vector<int>{l.a, l.x, l.y, l.w, l.h}), (std::vector<int>{3, 35, 57, 60, 20}));
    d.xScale = 0.5;
    d.xOffset = 0.25;
    d.DRAW_TEXT("Door", b, 1);
    ASSERT_EQ(host.raster.size(), 2u);
    EXPECT_EQ(host.raster[1].text, "Door");
    EXPECT_EQ((std::vector<int>{host.raster[1].a, host.raster[1].x, host.raster[1].y}), (std::vector<int>{1, 47, 20}));

    // Far points are held at the int range, NaN is not drawn.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Vec3<double> far(1e300, -1e300, 0), bad(nan, 0, 0);
    d.DRAW_LINE_SEG(far, a, 3);
    ASSERT_EQ(host.raster.size(), 3u);
    EXPECT_EQ(host.raster[2].x, std::numeric_limits<int>::max());
    EXPECT_EQ(host.raster[2].y, std::numeric_limits<int>::max());
    d.DRAW_LINE_SEG(bad, a, 3);
    d.DRAW_TEXT("x", bad, 1);
    EXPECT_EQ(host.raster.size(), 3u);
}
