// The DXF reader: the receiver and Build over the committed fixtures (geometry, colours, hostile
// files), the pre-scan's refusals, and Debian's librecad-data library read whole with its totals
// and judged by ezdxf (both skipped when the package or python3-ezdxf is not installed).
#include <gtest/gtest.h>

#include <dl_dxf.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/curves/Cur.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/mesh/Pol.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/dxf/CdxfObject.h"
#include "hosts/lightwave/classic/dxf/DxfCommands.h"
#include "hosts/lightwave/classic/dxf/DxfPreScan.h"

namespace {
using V3 = Vec3<double>;
namespace fs = std::filesystem;

// When this directory is absent both library tests skip. The dump names its files relative to it,
// and the judge script gets it as its first argument.
const char* const kLibrary = "/usr/share/librecad/library";

// An empty name gives the fixture directory itself, which the test over every fixture walks.
std::string Fixture(const std::string& name) { return std::string(KALDO_LW_SOURCE_DIR) + "/tests/dxf/" + name; }

// Members are constructed in the order declared, and reader is built on elem, so elem must stay
// above it.
struct Imported {
    LwElements elem;
    CdxfBObj reader{elem};
    Container<GObj> objects;
    DxfBuildLog log;
    // Holds until DxfReadFile has answered.
    DxfRead read = DxfRead::kNotOpened;

    // The index counts from 0 and serves both reader.layers and objects, which run in parallel;
    // the host's layer numbers are one higher.
    int Layer(const std::string& name) const
    {
        for (int k = 0; k < reader.layers.Count(); ++k)
            if (reader.layers[k]->layerName == name) return k;
        return -1;
    }
    // The name must be a layer of the drawing and the layers must have been built, since Layer's
    // -1 would go straight into the index.
    GObj& Obj(const std::string& name) { return *objects[Layer(name)]; }
};

// The result lives on the heap, so returning it moves a pointer and leaves reader and elem where
// they were constructed.
std::unique_ptr<Imported> ImportFile(const std::string& path)
{
    auto im = std::make_unique<Imported>();
    DL_Dxf dxf;
    im->read = DxfReadFile(dxf, path, im->reader);
    // Any other answer leaves objects and log empty, and the tests of refused files count on that.
    if (im->read == DxfRead::kOk) im->reader.BuildLayers(im->elem, im->objects, &im->log);
    return im;
}

// The curve must have at least one segment, here and in End.
V3 Start(const Cur& c) { return c.segs[0]->StartCP(); }
V3 End(const Cur& c) { return c.segs[c.segs.Count() - 1]->EndCP(); }

void ExpectNear(const V3& a, const V3& b, const char* what)
{
    // The tolerance is absolute, so coordinates near 1000 must agree almost to the last bit of a
    // double. NaN fails the comparison.
    EXPECT_NEAR(a.x, b.x, 1e-12) << what;
    EXPECT_NEAR(a.y, b.y, 1e-12) << what;
    EXPECT_NEAR(a.z, b.z, 1e-12) << what;
}

// Every control point and polygon point finite.
bool AllFinite(Imported& im)
{
    // An import that built nothing passes, so refused and empty files go through this check too.
    for (int o = 0; o < im.objects.Count(); ++o) {
        GObj& g = *im.objects[o];
        for (int c = 0; c < g.m_curs.curs.Count(); ++c)
            for (int s = 0; s < g.m_curs.curs[c]->segs.Count(); ++s) {
                const BaseSegment<double>& seg = *g.m_curs.curs[c]->segs[s];
                for (int i = 0; i < seg.Count(); ++i) {
                    Vec4<double> h;
                    // CalcPw gives a homogeneous point, so the weight is tested beside the
                    // coordinates: dividing by a NaN or infinite weight would spoil a finite
                    // point.
                    seg.CalcPw(h, i);
                    if (!std::isfinite(h.x) || !std::isfinite(h.y) || !std::isfinite(h.z) || !std::isfinite(h.w))
                        return false;
                }
            }
        // The walk goes over the point pool and not over the polygons, so points no polygon uses
        // are covered as well.
        for (int k = 0; k < g.m_polys.pnts.pos.m_count; ++k) {
            const V3& p = g.m_polys.pnts.pos.m_array[k];
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        }
    }
    return true;
}

TEST(DxfImport, GeometryOfEachEntityKind)
{
    struct Row {
        const char* file;
        const char* layer;
        int curves;
        V3 start, end;
    };
    // The count is for the whole layer, while start and end belong to its first curve. In
    // insert.dxf and insert_base.dxf they are positions in the drawing, after the insert has been
    // applied.
    const Row rows[] = {
        {"line.dxf", "A", 1, {0, 0, 0}, {1, 0, 0}},
        {"arc.dxf", "A", 1, {3, 1, 0}, {1, 3, 0}},
        // The centre is a point of the object system: ezdxf's world start and end.
        {"arc_extrusion.dxf", "A", 1, {-2, 1, 0}, {-1, 2, 0}},
        {"insert.dxf", "A", 1, {10, 0, 0}, {10, 2, 0}},
        {"insert_base.dxf", "A", 1, {20, -10, 0}, {20, -8, 0}},
        // The flags 129 polyline makes nothing; the closed one ends where it starts.
        {"lwpolylines.dxf", "A", 1, {0, 0, 0}, {0, 0, 0}},
        // The flags 9 polyline and its vertices go; the line after it stays.
        {"polyline9_line.dxf", "A", 1, {0, 0, 0}, {0, 2, 0}},
        {"undeclared_layer.dxf", "A", 1, {0, 0, 0}, {1, 0, 0}},
        {"far_points.dxf", "A", 2, {0, 0, 0}, {1000, 0, 0}},
        {"huge_coords.dxf", "A", 1, {2, 0, 0}, {3, 0, 0}},
        {"entities_only_r12.dxf", "0", 2, {0, 0, 0}, {1, 1, 0}},
        {"self_insert.dxf", "A", 1, {0, 0, 0}, {1, 0, 0}},
        {"insert_cycle.dxf", "A", 2, {0, 0, 0}, {1, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        auto im = ImportFile(Fixture(r.file));
        ASSERT_EQ(im->read, DxfRead::kOk);
        // Obj does not check the name, so a missing layer has to stop the test here.
        ASSERT_GE(im->Layer(r.layer), 0);
        Curs& curs = im->Obj(r.layer).m_curs;
        ASSERT_EQ(curs.curs.Count(), r.curves);
        ExpectNear(Start(*curs.curs[0]), r.start, "start");
        ExpectNear(End(*curs.curs[0]), r.end, "end");
        // The curve takes its colour from the layer it lies on.
        EXPECT_EQ(curs.curs[0]->colour, im->reader.layers[im->Layer(r.layer)]->sketchColor);
        EXPECT_TRUE(AllFinite(*im));
    }
}

TEST(DxfImport, CountsWhatItDropsAndLoses)
{
    using S = DxfImportStats;
    auto poly = ImportFile(Fixture("polyline9_line.dxf"));
    EXPECT_EQ(poly->reader.stats.skipped[S::kPolylineFlags], 1);
    // The vertices of a dropped polyline have no owner left, and each is counted by itself: three
    // of them beside the one polyline.
    EXPECT_EQ(poly->reader.stats.skipped[S::kOrphanVertex], 3);

    auto lw = ImportFile(Fixture("lwpolylines.dxf"));
    // 129 is 128 + 1. Its closed bit alone does not drop a polyline, since the closed one in the
    // same file is built.
    EXPECT_EQ(lw->reader.stats.skipped[S::kPolylineFlags], 1);
    EXPECT_EQ(lw->reader.stats.bulgePolylines, 1);
    // Four vertices, closed: three segments and the closing one, bulges as chords.
    EXPECT_EQ(lw->Obj("A").m_curs.curs[0]->segs.Count(), 4);

    auto huge = ImportFile(Fixture("huge_coords.dxf"));
    // A bad number costs the whole entity. Three go, and the one curve left is the one the
    // geometry table finds from (2, 0, 0) to (3, 0, 0).
    EXPECT_EQ(huge->reader.stats.skipped[S::kBadNumber], 3);

    auto self = ImportFile(Fixture("self_insert.dxf"));
    // A cycle is cut at a single insert and the lines outside it stay: one curve here and two in
    // insert_cycle.dxf, as the geometry table has them.
    EXPECT_EQ(self->reader.stats.skipped[S::kInsertCycle], 1);
    auto cycle = ImportFile(Fixture("insert_cycle.dxf"));
    EXPECT_EQ(cycle->reader.stats.skipped[S::kInsertCycle], 1);

    // Sixteen inserts deep: the lines of D0 to D15, each one unit above the one before.
    auto deep = ImportFile(Fixture("insert_depth.dxf"));
    EXPECT_EQ(deep->reader.stats.skipped[S::kInsertDepth], 1);
    // D15 is the last level expanded and the insert inside it is the one skipped. Outer blocks
    // give their curves first, so index 15 is the deepest line, and fifteen offsets of one unit
    // put it at y = 15.
    ASSERT_EQ(deep->Obj("A").m_curs.curs.Count(), 16);
    ExpectNear(Start(*deep->Obj("A").m_curs.curs[15]), V3(0, 15, 0), "the deepest line");

    auto shortSpline = ImportFile(Fixture("spline_short.dxf"));
    EXPECT_EQ(shortSpline->reader.stats.skipped[S::kBadSpline], 1);
    EXPECT_EQ(shortSpline->Obj("A").m_curs.curs.Count(), 0);

    // A spline without control points, read from bytes.
    {
        // Group 8 puts the spline on layer 0 and 71 gives degree 3; no point follows. There is no
        // TABLES section either, so the object checked below exists without a layer table.
        const std::string text = "0\nSECTION\n2\nENTITIES\n0\nSPLINE\n8\n0\n71\n3\n0\nENDSEC\n0\nEOF\n";
        LwElements elem;
        CdxfBObj reader(elem);
        DL_Dxf dxf;
        ASSERT_EQ(DxfReadBytes(dxf, text.data(), text.size(), reader), DxfRead::kOk);
        Container<GObj> objects;
        // The build succeeds although its one entity is dropped: a skipped entity is counted and
        // is not an error. The log argument may be left out.
        ASSERT_TRUE(reader.BuildLayers(elem, objects));
        EXPECT_EQ(reader.stats.skipped[S::kBadSpline], 1);
        EXPECT_EQ(objects[0]->m_curs.curs.Count(), 0);
    }

    auto ellipses = ImportFile(Fixture("ellipses.dxf"));
    EXPECT_EQ(ellipses->Obj("A").m_curs.curs.Count(), 2);
    EXPECT_EQ(ellipses->reader.stats.partialEllipses, 1);
    // The partial ellipse is built as a whole one of four segments, so it is counted apart instead
    // of among the skipped.
    EXPECT_EQ(ellipses->Obj("A").m_curs.curs[1]->segs.Count(), 4);

    auto two = ImportFile(Fixture("polyface2.dxf"));
    // The mesh is dropped whole, with one count and no polygon, while polyface1.dxf gives its
    // single face with four corners.
    EXPECT_EQ(two->reader.stats.skipped[S::kPolyfaceFaces], 1);
    EXPECT_EQ(two->Obj("A").m_polys.pols.Count(), 0);
    auto one = ImportFile(Fixture("polyface1.dxf"));
    ASSERT_EQ(one->Obj("A").m_polys.pols.Count(), 1);
    EXPECT_EQ(one->Obj("A").m_polys.pols[0]->chain.m_count, 4);

    EXPECT_FALSE(huge->reader.stats.Text().empty());
}

TEST(DxfImport, SplineKnotsAreTheDefaultVector)
{
    auto im = ImportFile(Fixture("spline5.dxf"));
    ASSERT_EQ(im->Obj("A").m_curs.curs.Count(), 1);
    // The cast is unchecked and holds only as long as a spline is built as a NurbsSegment.
    const auto& seg = static_cast<const NurbsSegment<double>&>(*im->Obj("A").m_curs.curs[0]->segs[0]);
    // Five control points of degree 3 need 5 + 3 + 1 = 9 knots. Each end value stands four times,
    // which makes the curve meet its end points, and the single 1 parts the two spans. Small whole
    // numbers are exact in a double, so they are compared without a tolerance.
    const double want[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    ASSERT_EQ(seg.knot.m_count, 9);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(seg.knot.m_array[k], want[k]) << k;
    EXPECT_EQ(seg.knot.degree, 3);
    EXPECT_EQ(im->reader.stats.fileKnotSplines, 1);
}

TEST(DxfImport, FacesDropARepeatedFourthCorner)
{
    auto im = ImportFile(Fixture("faces.dxf"));
    Polys& polys = im->Obj("A").m_polys;
    ASSERT_EQ(polys.pols.Count(), 2);
    // A 3DFACE has four corners in the file, and a triangle repeats the third as the fourth. Kept,
    // the repeat would give the polygon a side of no length.
    EXPECT_EQ(polys.pols[0]->chain.m_count, 3);
    EXPECT_EQ(polys.pols[1]->chain.m_count, 4);
    EXPECT_EQ(polys.pols[0]->sketchColor, im->reader.layers[0]->sketchColor);
}

TEST(DxfImport, LayersInFileOrderWithEntitiesOnlyInTheSecond)
{
    auto im = ImportFile(Fixture("layers_abc.dxf"));
    ASSERT_EQ(im->read, DxfRead::kOk);
    std::vector<std::string> names;
    for (int k = 0; k < im->reader.layers.Count(); ++k) names.push_back(im->reader.layers[k]->layerName);
    EXPECT_EQ(names, (std::vector<std::string>{"0", "Defpoints", "A", "B", "C"}));
    // A layer without entities still gets its object; otherwise the index of a layer would no
    // longer find its object.
    EXPECT_EQ(im->Obj("A").m_curs.curs.Count(), 0);
    EXPECT_EQ(im->Obj("B").m_curs.curs.Count(), 2);
    EXPECT_EQ(im->Obj("C").m_curs.curs.Count(), 0);
    // Layer names arrive as the file has them.
    auto named = ImportFile(Fixture("layer_names.dxf"));
    ASSERT_EQ(named->reader.layers.Count(), 6);
    // The reader keeps quotes, control bytes and the full length. Cleaning and cutting happen when
    // the command text is made, so the 60 bytes of the third name are still whole here.
    EXPECT_EQ(named->reader.layers[0]->layerName, "say \"hi\"");
    EXPECT_EQ(named->reader.layers[1]->layerName, "two\rlines");
    EXPECT_EQ(named->reader.layers[2]->layerName.size(), 60u);
    auto many = ImportFile(Fixture("layers300.dxf"));
    EXPECT_EQ(many->reader.layers.Count(), 302);
    EXPECT_EQ(many->Obj("L300").m_curs.curs.Count(), 1);
}

TEST(DxfImport, LayerColoursBecomeSketchColours)
{
    auto im = ImportFile(Fixture("colours.dxf"));
    struct Row {
        const char* layer;
        int sketch;
        const char* name;  // the "COLR" value, null for none
    };
    // The number in a layer's name is its colour, with m for minus. DXF writes a negative colour
    // for a layer that is switched off, and the colour is then its absolute value, so cm5 is
    // coloured as 5.
    const Row rows[] = {{"c1", 3, "DkRed"},  {"c7", 12, "White"}, {"cm5", 1, "DkBlu"},
                        {"c0", 13, nullptr}, {"c30", 9, "Red"},   {"c140", 7, "Blue"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.layer);
        ASSERT_GE(im->Layer(r.layer), 0);
        const int s = im->reader.layers[im->Layer(r.layer)]->sketchColor;
        EXPECT_EQ(s, r.sketch);
        // The name table is read only where a name is expected, so 13, which stands for no colour,
        // is not used as its index here.
        if (r.name != nullptr) EXPECT_STREQ(sketchCOLOR[s], r.name);
        else EXPECT_EQ(s, kDxfNoSketchColor);
    }
    // The table, the nearest colours and the edges, with no layers.
    LwElements elem;
    CdxfBObj reader(elem);
    // The -1 names no layer. 256 means the layer's colour and 0 the block's, so without a layer
    // both give 13, as does a number above 256. -7 gives 12 as 7 does. INT_MIN has no positive
    // counterpart in an int, so a plain negation would overflow; it must come out as 13 too.
    const int table[][2] = {{131, 4},  {252, 6},  {250, 0},  {221, 10}, {10, 3}, {200, 4},      {9, 6},
                            {255, 12}, {256, 13}, {300, 13}, {-7, 12},  {0, 13}, {INT_MIN, 13}, {INT_MAX, 13}};
    for (const auto& t : table) EXPECT_EQ(reader.CalcSketchColor(t[0], -1), t[1]) << t[0];
    // This reader has no layers, so index 0 is out of range and is answered like a missing layer.
    EXPECT_EQ(reader.CalcSketchColor(256, 0), 13);
    // With a layer given, 256 takes that layer's sketch colour, and the sign does not matter: -256
    // on c140 gives the 7 of c140.
    EXPECT_EQ(im->reader.CalcSketchColor(256, im->Layer("c1")), 3);
    EXPECT_EQ(im->reader.CalcSketchColor(-256, im->Layer("c140")), 7);
}

TEST(DxfImport, ObjectSystemOfAnExtrusion)
{
    CSys<double> cs;
    // Close to the Z axis the X axis is world Y crossed with the direction: (0, 1, 0) x (0, 0, -1)
    // = (-1, 0, 0). Y is then the direction crossed with X, (0, 1, 0), so this extrusion mirrors X
    // and leaves Y.
    ASSERT_TRUE(CdxfBObj::CalcOCS(cs, V3(0, 0, -1)));
    ExpectNear(cs.I, V3(-1, 0, 0), "X");
    ExpectNear(cs.J, V3(0, 1, 0), "Y");
    ExpectNear(cs.K, V3(0, 0, -1), "Z");
    // The length of the extrusion does not matter: 5 gives the same X axis as a unit vector.
    ASSERT_TRUE(CdxfBObj::CalcOCS(cs, V3(0, 0, 5)));
    ExpectNear(cs.I, V3(1, 0, 0), "X");
    // Away from the Z axis world Z takes the place of world Y: (0, 0, 1) x (1, 0, 0) = (0, 1, 0).
    ASSERT_TRUE(CdxfBObj::CalcOCS(cs, V3(1, 0, 0)));
    ExpectNear(cs.I, V3(0, 1, 0), "X of (1, 0, 0)");
    // Neither a zero vector nor one with a NaN can be brought to unit length, so no system is made
    // and cs is not looked at again.
    EXPECT_FALSE(CdxfBObj::CalcOCS(cs, V3(0, 0, 0)));
    EXPECT_FALSE(CdxfBObj::CalcOCS(cs, V3(NAN, 0, 1)));

    VectorArray<Vec4<double>, double> a;
    // An empty array counts as singular, and so does one whose points are all equal.
    EXPECT_TRUE(ArrayIsSingular(a));
    a.Add(Vec4<double>(1, 2, 3, 1), 4);
    a.Add(Vec4<double>(1, 2, 3, 1), 4);
    EXPECT_TRUE(ArrayIsSingular(a));
    // The position is the same and only the weight differs, which is enough: the comparison takes
    // in all four components.
    a.Add(Vec4<double>(1, 2, 3, 2), 4);
    EXPECT_FALSE(ArrayIsSingular(a));
}

TEST(DxfImport, HostileFilesAreRefusedOrReadEmpty)
{
    struct Row {
        const char* file;
        DxfRead read;
    };
    // An empty file reads as kOk and is told apart only by IsEmpty. The Modeler command reports it
    // as a failed import all the same.
    const Row rows[] = {{"spline_huge_count.dxf", DxfRead::kRefused},
                        {"binary.dxf", DxfRead::kRefused},
                        {"empty.dxf", DxfRead::kOk},
                        {"no_such_file.dxf", DxfRead::kNotOpened}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        auto im = ImportFile(Fixture(r.file));
        EXPECT_EQ(im->read, r.read);
        EXPECT_TRUE(im->reader.IsEmpty());
        EXPECT_EQ(im->objects.Count(), 0);
    }
}

TEST(DxfImport, EveryFixtureImportsFiniteAndQuickly)
{
    int files = 0;
    for (const auto& f : fs::directory_iterator(Fixture(""))) {
        // The directory holds other files too, such as the judge script.
        if (f.path().extension() != ".dxf") continue;
        SCOPED_TRACE(f.path().filename().string());
        // The steady clock does not jump when the system time is set. The limit covers the import
        // and the walk over its points.
        const auto t0 = std::chrono::steady_clock::now();
        auto im = ImportFile(f.path().string());
        EXPECT_TRUE(AllFinite(*im));
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
        ++files;
    }
    // A lower bound lets fixtures be added freely, yet a wrong or empty directory cannot pass with
    // nothing tested.
    EXPECT_GE(files, 25);
}

TEST(DxfPreScan, RefusesCountsBeyondTheEntityAndBinaryFiles)
{
    struct Row {
        const char* text;
        DxfScan verdict;
    };
    // The scan compares the count an entity declares with what follows in it. In the first row 73
    // declares 2 control points and two 10 groups follow; in the second it declares 5 and one
    // follows. The entity ends at the next 0 group or at the end of the text, so the rows without
    // EOF get a verdict too. Blanks, CR LF line ends and a lower-case entity name make no
    // difference.
    const Row rows[] = {
        {"0\nSPLINE\n73\n2\n10\n0\n20\n0\n10\n1\n20\n1\n0\nEOF\n", DxfScan::kOk},
        {"0\nSPLINE\n73\n5\n10\n0\n20\n0\n0\nEOF\n", DxfScan::kCount},
        {"0\nSPLINE\n72\n2000000000\n", DxfScan::kCount},
        {"0\nspline\n74\n-1\n10\n0\n", DxfScan::kCount},
        {"0\nSPLINE\n72\n1e9\n10\n0\n", DxfScan::kCount},
        {"0\nSPLINE\n72\n99999999999999999999999\n10\n0\n", DxfScan::kCount},
        {"0\nLWPOLYLINE\n 90 \n 4 \n10\n0\n20\n0\n10\n1\n", DxfScan::kCount},
        {"0\nLWPOLYLINE\r\n90\r\n1\r\n10\r\n0\r\n20\r\n0\r\n", DxfScan::kOk},
        {"0\nLEADER\n76\n1000001\n", DxfScan::kCount},
        // Counts outside the sized entities are not read.
        {"0\nLINE\n90\n2000000000\n0\nEOF\n", DxfScan::kOk},
        {"AutoCAD Binary DXF\r\n\x1a", DxfScan::kBinary},
        {"", DxfScan::kOk},
    };
    for (const Row& r : rows) EXPECT_EQ(DxfPreScan::Scan(r.text, std::string(r.text).size()), r.verdict) << r.text;
    // Fed in pieces of one byte, the same verdicts.
    for (const Row& r : rows) {
        // Every line, CR LF pair and group is now split between calls, so the scanner has to carry
        // its state from one Feed to the next. Finish is needed for an entity that the text leaves
        // open.
        DxfPreScan scan;
        for (const char* p = r.text; *p != 0; ++p) scan.Feed(p, 1);
        EXPECT_EQ(scan.Finish(), r.verdict) << r.text;
    }
    // A code line of more than 1023 bytes is read as dxflib reads it: in pieces.
    std::string longLine = "0\nSPLINE\n" + std::string(1023, ' ') + "\n73\n2\n10\n";
    EXPECT_EQ(DxfPreScan::Scan(longLine.data(), longLine.size()), DxfScan::kOk);
    // dxflib's stream reader stops for good at such a line: refused for it.
    EXPECT_EQ(DxfPreScan::Scan(longLine.data(), longLine.size(), true), DxfScan::kLongLine);
    // Two blanks fewer and the line fits. The text is otherwise the same, so the refusal above is
    // for the length alone.
    std::string fits = "0\nSPLINE\n" + std::string(1021, ' ') + "\n73\n2\n10\n";
    EXPECT_EQ(DxfPreScan::Scan(fits.data(), fits.size(), true), DxfScan::kOk);
}

TEST(DxfCommands, HostileLayerNamesGiveOnlyTheseTexts)
{
    auto im = ImportFile(Fixture("layer_names.dxf"));
    ASSERT_EQ(im->reader.layers.Count(), 6);
    // A quote would end the argument early, so quotes and control bytes become underscores. The
    // name is cut at 48 bytes: 14 for SETLAYERNAME, the blank and the quote, 48 for the name and 1
    // for the closing quote make 63. In the K row a two-byte character starts at byte 48, so 47
    // bytes stay, while the M row keeps its last character because both bytes fit.
    const char* const want[6] = {
        "SETLAYERNAME \"say _hi_\"",
        "SETLAYERNAME \"two_lines\"",
        "SETLAYERNAME \"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN\"",
        "SETLAYERNAME \"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\xc3\xa9\"",
        // The 2-byte character would be cut in two: it goes whole.
        "SETLAYERNAME \"KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK\"",
        "SETLAYERNAME \"tab_here_\"",
    };
    for (int k = 0; k < 6; ++k) {
        std::string text;
        // A name that had to be changed or cut still gives true.
        EXPECT_TRUE(DxfSetLayerNameText(im->reader.layers[k]->layerName, text));
        EXPECT_EQ(text, want[k]) << k;
        // Strictly less, which leaves room for the terminating zero.
        EXPECT_LT(text.size(), std::size_t(kDxfCommandBytes));
    }
    std::string text;
    EXPECT_TRUE(DxfSetLayerText(1, text));
    EXPECT_EQ(text, "SETALAYER \"1\"");
    // The same string is passed again: the text replaces what was there and is not added to it.
    EXPECT_TRUE(DxfSetLayerText(300, text));
    EXPECT_EQ(text, "SETALAYER \"300\"");
    // Without layers the quotes stay, with nothing between them.
    EXPECT_EQ(DxfAllLayersText(0), "SETALAYER \"\"");
    EXPECT_EQ(DxfAllLayersText(3), "SETALAYER \"1 2 3 \"");
    // 300 layers: "SETALAYER \"", 9 x 2 + 90 x 3 + 201 x 4 characters and the closing quote.
    EXPECT_EQ(DxfAllLayersText(300).size(), 1104u);
    // A run of stray continuation bytes is cut where it stands.
    EXPECT_EQ(DxfSafeLayerName(std::string(60, '\x80')).size(), 48u);
}

// The zero initialisers are needed, since the test only adds to these fields.
struct LibraryTotals {
    long long files = 0, failed = 0, layers = 0;
    long long kinds[DxfImportStats::kKindCount] = {};
    long long insertsInBlocks = 0, partialEllipses = 0, bulgePolylines = 0;
};

// An absent directory gives an empty list, which the callers take as the package not being
// installed. The extension is compared with its case.
std::vector<fs::path> LibraryFiles()
{
    std::vector<fs::path> files;
    if (!fs::is_directory(kLibrary)) return files;
    for (const auto& f : fs::recursive_directory_iterator(kLibrary))
        if (f.is_regular_file() && f.path().extension() == ".dxf") files.push_back(f.path());
    // Directory iteration has no fixed order; sorting keeps the failures and the dump in the same
    // order from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(DxfLibrary, EveryFileOfLibrecadDataReadsWithTheKnownTotals)
{
    const std::vector<fs::path> files = LibraryFiles();
    if (files.empty()) GTEST_SKIP() << "librecad-data is not installed";
    LibraryTotals t;
    for (const fs::path& f : files) {
        auto im = ImportFile(f.string());
        ++t.files;
        if (im->read != DxfRead::kOk || im->reader.IsEmpty() || !AllFinite(*im)) {
            ++t.failed;
            // Not fatal, so one run names every file that fails and the totals still take them all
            // in.
            ADD_FAILURE() << f;
        }
        const DxfImportStats& s = im->reader.stats;
        t.layers += s.layers;
        for (int k = 0; k < DxfImportStats::kKindCount; ++k) t.kinds[k] += s.received[k];
        t.insertsInBlocks += s.insertsInBlocks;
        t.partialEllipses += s.partialEllipses;
        t.bulgePolylines += s.bulgePolylines;
    }
    using S = DxfImportStats;
    // These totals hold for one content of the package. Another set of drawings fails here with
    // the reader unchanged.
    EXPECT_EQ(t.files, 1272);
    EXPECT_EQ(t.failed, 0);
    EXPECT_EQ(t.layers, 1574);
    EXPECT_EQ(t.kinds[S::kLine], 55348);
    EXPECT_EQ(t.kinds[S::kArc], 1497);
    EXPECT_EQ(t.kinds[S::kCircle], 1068);
    EXPECT_EQ(t.kinds[S::kEllipse], 254);
    EXPECT_EQ(t.kinds[S::kPolyline], 344);
    EXPECT_EQ(t.kinds[S::kSpline], 19);
    EXPECT_EQ(t.kinds[S::kInsert], 62);
    EXPECT_EQ(t.insertsInBlocks, 6);
    // The library has no 3D faces, so faces are tested by the fixtures alone.
    EXPECT_EQ(t.kinds[S::kFace], 0);
    // These two are printed for information and not checked.
    std::printf("librecad-data: %lld files, partial ellipses made whole %lld, polylines with bulges %lld\n", t.files,
                t.partialEllipses, t.bulgePolylines);
}

// The import's account of every file in the judge script's form.
void WriteDump(const std::vector<fs::path>& files, const std::string& out)
{
    std::FILE* f = std::fopen(out.c_str(), "w");
    // A fatal assertion needs a function that returns void, so the helper reports by assertion and
    // not by a result.
    ASSERT_NE(f, nullptr);
    for (const fs::path& p : files) {
        auto im = ImportFile(p.string());
        // The path is relative to the library, whose root the script gets as an argument of its
        // own.
        std::fprintf(f, "F %s\n", fs::relative(p, kLibrary).string().c_str());
        for (int k = 0; k < im->reader.layers.Count(); ++k) {
            std::fprintf(f, "L ");
            // Hex, because a name may hold blanks or line ends, which would break a format of one
            // record per line. Unsigned, so that 0xC3 prints as c3 and is not sign-extended.
            for (unsigned char c : im->reader.layers[k]->layerName) std::fprintf(f, "%02x", c);
            std::fprintf(f, "\n");
        }
        // The counts are one flat array with kKindCount entries for each layer: with n kinds,
        // entry 2n + 1 is kind 1 of layer 2. Zero counts are left out.
        for (int k = 0; k < im->log.layerKinds.m_count; ++k)
            if (im->log.layerKinds.m_array[k] != 0)
                std::fprintf(f, "C %d %s %lld\n", k / DxfImportStats::kKindCount,
                             DxfImportStats::kKindNames[k % DxfImportStats::kKindCount], im->log.layerKinds.m_array[k]);
        for (int k = 0; k < im->log.curves.m_count; ++k) {
            const DxfBuiltCurve& b = im->log.curves.m_array[k];
            // The log holds indices, so it is read together with the objects of the same import.
            const Cur& c = *im->objects[b.layer]->m_curs.curs[b.curve];
            const V3 s = Start(c), e = End(c);
            // Only curves with ends of their own are compared; circles and ellipses are closed. A
            // polyline counts as closed when it has more than one segment and ends exactly where
            // it starts. Exact equality serves because the closing segment returns to the first
            // vertex itself.
            const bool open = b.kind == DxfImportStats::kLine || b.kind == DxfImportStats::kArc ||
                              b.kind == DxfImportStats::kSpline ||
                              (b.kind == DxfImportStats::kPolyline && !(s == e && c.segs.Count() > 1));
            if (!open) continue;
            // 17 significant digits bring a double back unchanged, so the dump adds no rounding of
            // its own.
            std::fprintf(f, "E %d %s %.17g %.17g %.17g %.17g %.17g %.17g\n", b.layer,
                         DxfImportStats::kKindNames[b.kind], s.x, s.y, s.z, e.x, e.y, e.z);
        }
    }
    std::fclose(f);
}

TEST(DxfLibrary, EzdxfJudgesEveryFileAlike)
{
    const std::vector<fs::path> files = LibraryFiles();
    if (files.empty()) GTEST_SKIP() << "librecad-data is not installed";
    // The full path picks the system's Python and not another one found first on PATH. A missing
    // interpreter fails the command just as a missing module does, and both skip the test.
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Debian's python3 with python3-ezdxf is not installed";
    // The process number keeps test runs at the same time from writing to one file.
    const std::string dump =
        (fs::temp_directory_path() / ("dxf_judge_" + std::to_string(::getpid()) + ".txt")).string();
    WriteDump(files, dump);
    // The shell splits this line at blanks, so none of the paths may contain one.
    const std::string cmd = "/usr/bin/python3 " + Fixture("ezdxf_judge.py") + " " + kLibrary + " " + dump;
    const int rc = std::system(cmd.c_str());
    // Removed before the verdict, so a failed comparison leaves no dump behind either.
    std::remove(dump.c_str());
    EXPECT_EQ(rc, 0) << cmd;
}
}  // namespace
