// Writes the seeds of LwToolEventFuzz from the viewport tests' events, and of LwMeshReadFuzz from
// the mesh reading tests' meshes, when KALDO_FUZZ_CORPUS
// names the source tree (KALDO_FUZZ_CORPUS=$PWD ./build/test/hosts/lightwave/lightwave_tests
// --gtest_filter='FuzzCorpus.*'); skipped otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "hosts/lightwave/tests/AnalyzeFormTestTool.h"
#include "hosts/lightwave/tests/CapHoleFormTable.h"
#include "hosts/lightwave/tests/ChunkTextEncoder.h"
#include "hosts/lightwave/tests/CircleSprayFormTables.h"
#include "hosts/lightwave/tests/FrameIITestTool.h"
#include "hosts/lightwave/tests/LibraryFormsTestTool.h"
#include "hosts/lightwave/tests/LibraryToolForms.h"
#include "hosts/lightwave/tests/PipeDivideFormTables.h"
#include "standins/lightwave/LwToolHost.h"
#include "testing/host/FuzzSeeds.h"

namespace {
// Builds starting inputs for the fuzz targets byte by byte and hands them to the fixture to be
// written under the corpus directory. Small helpers and local lambdas turn readable values (tool
// events, a mesh, form steps, polygon corners) into the layout one target reads, and each test
// passes the result to Write or WriteWithDamage. No state passes between tests, but within a test
// a seed is often changed and written again, so the order of statements matters. A layout has to
// stay in step with its target's reader: one byte added or dropped shifts everything after it.
class FuzzCorpus : public FuzzCorpusFixture<> {
protected:
    FuzzCorpus() : FuzzCorpusFixture("hosts/lightwave/fuzz/corpus/") {}
};

// The target's form: flags, the draw access's pixel scale, the events.
SeedBytes ToolEventSeed(unsigned char flags, double scale, const std::vector<LwToolEvent>& events)
{
    // The 9 is one flag byte plus the eight bytes of the double, so event 0 starts at offset 9 and
    // event 1 at 9 + sizeof(LwToolEvent). Nothing is aligned at these offsets, which is why the
    // values go in by memcpy and not through a cast pointer.
    SeedBytes out(9 + events.size() * sizeof(LwToolEvent));
    out[0] = flags;
    std::memcpy(out.data() + 1, &scale, sizeof scale);
    for (size_t i = 0; i < events.size(); ++i)
        std::memcpy(out.data() + 9 + i * sizeof(LwToolEvent), &events[i], sizeof(LwToolEvent));
    return out;
}

// Events from one eye position that differ only in the last vector, turned by theta radians in the
// xz plane. It has unit length for any theta: 0 gives (0, 0, -1), and 0.2 gives about (0.199, 0,
// -0.980).
LwToolEvent Calibration(double theta, double factor = 500.0)
{
    return LwEventBuilder::Perspective({1, 2, 10}, {0, 0, -1}, {0, 1, 0}, 0.01, factor,
                                       {std::sin(theta), 0, -std::cos(theta)});
}
}  // namespace

TEST_F(FuzzCorpus, ToolEvents)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    LwToolEvent zero = Calibration(0.4);
    // A zero pixel vector leaves nothing to divide by or to normalize, and axis 7 is paired with
    // the -5 below to try both signs of an odd axis.
    zero.pixelX[0] = zero.pixelX[1] = zero.pixelX[2] = 0.0;
    zero.axis = 7;
    LwToolEvent odd = LwEventBuilder::Top({1, 1, 1}, 0.01);
    odd.axis = -5;
    LwToolEvent huge = Calibration(0.2);
    // Both values are finite, but squaring either one overflows a double to infinity.
    huge.rawPos[0] = 1e300;
    huge.pixelX[0] = 1e200;
    LwToolEvent broken = Calibration(0.2);
    broken.rawPos[1] = inf;
    broken.pixelY[1] = nan;
    broken.viewPlane[2] = 0.0;
    // Turned like the second calibration event but given the raw position of the first, so the
    // pair in "equal_raw" has bitwise equal rawPos while the other fields keep the 0.2 turn.
    LwToolEvent sameRaw = Calibration(0.2);
    std::memcpy(sameRaw.rawPos, Calibration(0.0).rawPos, sizeof sameRaw.rawPos);

    const char* kTarget = "LwToolEventFuzz";
    // The closing 9 equals the length of the head, flags and scale, ahead of the first event.
    WriteWithDamage(kTarget, "calibration", ToolEventSeed(1, 0.01, {Calibration(0.0), Calibration(0.2)}), 9);
    Write(kTarget, "close_axes", ToolEventSeed(1, 0.0, {Calibration(0.0), Calibration(0.05)}));
    Write(kTarget, "eye_out_of_range", ToolEventSeed(1, 0.01, {Calibration(0.0, 0.5), Calibration(0.2, 0.5)}));
    Write(kTarget, "equal_raw", ToolEventSeed(0, 0.01, {Calibration(0.0), sameRaw}));
    Write(kTarget, "side_top_front",
          ToolEventSeed(0x0b, 0.02,
                        {LwEventBuilder::Side({1, 2, 3}, 0.01), LwEventBuilder::Top({1, 2, 3}, 0.02),
                         LwEventBuilder::Front({1, 2, 3}, 0.04)}));
    // The NaN scale survives because ToolEventSeed copies its bits and does no arithmetic on it.
    Write(kTarget, "zero_pixel_odd_axes", ToolEventSeed(0x30, nan, {zero, odd}));
    Write(kTarget, "huge_and_broken", ToolEventSeed(1, 1e300, {huge, broken}));
    // Cursors over the target's helper regions in every view, one on a corner point.
    Write(
        kTarget, "region_picks",
        ToolEventSeed(1, 0.01,
                      {LwEventBuilder::Top({0.5, 0, 0.5}, 0.01), LwEventBuilder::Front({0.5, 0.5, 0}, 0.01),
                       LwEventBuilder::Side({0, 0.25, 0.25}, 0.01), LwEventBuilder::Top({1, 0, 1}, 0.01),
                       LwEventBuilder::Perspective({0.5, 5, 0.5}, {0, -1, 0}, {0, 0, 1}, 0.01, 100, {0, -1, 0}),
                       LwEventBuilder::Perspective({0.5, 5, 0.5}, {0, -1, 0}, {0, 0, 1}, 0.01, 100, {0.1, -0.99, 0})}));
}

namespace {
// LwMeshReadFuzz's form, built up field by field.
struct MeshSeed {
    // Fields are ints for easy writing, but Bytes keeps just the low eight bits of each: 255 and
    // -1 give the same byte.
    struct Pnt {
        int x, y, z, layer, flags;
    };
    // The entries of verts are zero-based positions in points; their number goes out as one byte
    // before them.
    struct Pol {
        int type, layer, flags, surface;
        std::vector<int> verts;
    };
    struct Map {
        int type, dim, name;
        std::vector<int> values;  // one a point; 0x80 none
    };
    int flags = 0;
    std::vector<Pnt> points;
    std::vector<Pol> polygons;
    std::vector<Map> maps;
    std::string layerList;

    // The order is flags, point count, five bytes a point, polygon count, five bytes and the
    // corners of each polygon, map count, then each map and the layer text. Grid() alone gives 2 +
    // 6 * 5 + 1 + 2 * (5 + 4) + 1 = 52 bytes. Counts are single bytes too, so a seed can hold at
    // most 255 of each kind.
    SeedBytes Bytes() const
    {
        SeedBytes out{static_cast<unsigned char>(flags), static_cast<unsigned char>(points.size())};
        for (const Pnt& p : points)
            for (int v : {p.x, p.y, p.z, p.layer, p.flags}) out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(polygons.size()));
        for (const Pol& p : polygons) {
            for (int v : {p.type, p.layer, p.flags, p.surface, int(p.verts.size())})
                out.push_back(static_cast<unsigned char>(v));
            for (int v : p.verts) out.push_back(static_cast<unsigned char>(v));
        }
        out.push_back(static_cast<unsigned char>(maps.size()));
        for (const Map& m : maps) {
            for (int v : {m.type, m.dim, m.name}) out.push_back(static_cast<unsigned char>(v));
            // The loop runs over the points and not over the values, so a map row has a fixed
            // length: a short list is filled up with 0x80 and surplus values are dropped.
            for (size_t i = 0; i < points.size(); ++i)
                out.push_back(static_cast<unsigned char>(i < m.values.size() ? m.values[i] : 0x80));
        }
        // The text has no length or end mark, so it has to come last.
        for (char c : layerList) out.push_back(static_cast<unsigned char>(c));
        return out;
    }
};

// Two quads over six points (layer byte 0 is layer 1), points 1 and 3 and the first quad selected.
MeshSeed Grid()
{
    // Point 3 * j + i lies at byte coordinates (2i, 2j, 0), so the rows are 0 1 2 and 3 4 5, and
    // the two quads share the edge between points 1 and 4.
    MeshSeed s;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) s.points.push_back({2 * i, 2 * j, 0, 0, 0});
    s.points[1].flags = s.points[3].flags = 1;
    s.polygons.push_back({0, 0, 1, 1, {0, 1, 4, 3}});
    s.polygons.push_back({0, 0, 0, 0, {1, 2, 5, 4}});
    return s;
}
}  // namespace

TEST_F(FuzzCorpus, MeshReads)
{
    const char* kTarget = "LwMeshReadFuzz";
    // Adds to the grid a curve, a dimension and a face that names point 1 twice in a row, so one
    // mesh mixes the kinds with a repeated corner.
    MeshSeed polygonOnly = Grid();
    polygonOnly.flags = 1;
    polygonOnly.polygons.push_back({1, 0, 1, 2, {1, 2}});  // a curve
    polygonOnly.polygons.push_back({2, 0, 1, 3, {3, 5}});  // a dimension
    polygonOnly.polygons.push_back({0, 0, 1, 0, {0, 1, 1, 4}});
    polygonOnly.maps.push_back({0, 2, 0, {0, 8, 16, 0, 8, 16}});
    WriteWithDamage(kTarget, "polygon_only", polygonOnly.Bytes(), 1);

    // Four triangles, one for each layer byte 0, 1, 2 and 255. Triangle t uses points 3t to 3t +
    // 2, so the last one takes 9, 10 and 11. The z byte repeats the layer byte, except that 255 is
    // replaced by 100.
    MeshSeed layers;
    layers.flags = 0x10;  // layer choice 4
    for (int l : {0, 1, 2, 255})
        for (int k = 0; k < 3; ++k) layers.points.push_back({k, k == 2 ? 2 : 0, l == 255 ? 100 : l, l, 0});
    for (int t = 0; t < 4; ++t)
        layers.polygons.push_back({0, t == 3 ? 255 : t, 0, t % 4, {3 * t, 3 * t + 1, 3 * t + 2}});
    layers.layerList = "1 x 3";
    WriteWithDamage(kTarget, "layer_list", layers.Bytes(), 1);
    // Each pair is the layer text and the suffix of the seed's name. 99999999999 does not fit in
    // 32 bits, and 65537 is 65536 + 1, which would become 1 if cut to 16 bits.
    const char* const texts[5][2] = {
        {"0", "zero"}, {"-4", "minus"}, {"99999999999", "huge"}, {"300", "far"}, {"3abc 2 65537", "mixed"}};
    for (const auto& t : texts) {
        // Replaces just the text; the points, polygons and flags stay those of "layer_list".
        layers.layerList = t[0];
        Write(kTarget, std::string("layer_list_") + t[1], layers.Bytes());
    }
    // The layer text is still the last one of the loop, "3abc 2 65537", so this seed also carries
    // a list.
    layers.flags = 0x10 | 0xE0;  // every service withdrawn
    Write(kTarget, "withdrawn", layers.Bytes());

    // Six points in a zigzag, y being 0 for even and 1 for odd positions. The polygons run from a
    // curve over all six to one whose three corners are the same point 2.
    MeshSeed curves;
    for (int k = 0; k < 6; ++k) curves.points.push_back({k, k % 2, 0, 0, 0});
    curves.polygons.push_back({3, 0, 0, 0, {0, 1, 2, 3, 4, 5}});  // a legacy curve
    curves.polygons.push_back({1, 0, 0, 0, {0, 1, 2, 3}});        // a LightWave curve
    curves.polygons.push_back({1, 0, 0, 0, {2, 2, 2}});
    curves.polygons.push_back({2, 0, 1, 0, {0, 5}});
    curves.maps.push_back({1, 1, 1, {16, 16, 0xF0, 0, 0x81, 16}});  // "NURBS Weight": 1, 1, -1, 0, NaN, 1
    WriteWithDamage(kTarget, "curves", curves.Bytes(), 1);

    // The dimension byte takes the values 0, 5, 9 and 2, yet each map still carries six value
    // bytes, one a point, so an odd dimension does not move the bytes behind it. The last map
    // mixes NaN (0x81) at points 0 and 3 with no value (0x80) at point 1.
    MeshSeed dims = Grid();
    dims.maps.push_back({0, 0, 0, {1, 2, 3, 4, 5, 6}});
    dims.maps.push_back({0, 5, 2, {1, 2, 3, 4, 5, 6}});
    dims.maps.push_back({1, 9, 1, {1, 2, 3, 4, 5, 6}});
    dims.maps.push_back({0, 2, 2, {0x81, 0x80, 3, 0x81, 5, 6}});
    Write(kTarget, "map_dimensions", dims.Bytes());

    // The first quad and points 1 and 3 keep bit 0 from Grid(); the second quad and its corner,
    // point 5, get bit 1 instead.
    MeshSeed unselected = Grid();
    unselected.flags = 2 | 4;  // mode 3, faces only
    unselected.polygons[1].flags = 2;
    unselected.points[5].flags = 2;
    Write(kTarget, "unselected_faces", unselected.Bytes());
}

// PolygonTagsFuzz's form: flags, the point count, the piece length, three bytes a point, then the
// texts of 'NURB', 'NKNT', 'NWGT' (and the others, empty here) separated by zero bytes.
TEST_F(FuzzCorpus, PolygonTagsHostileRows)
{
    // The three bytes in front are the flags, four points and a piece length of 0; the twelve that
    // follow are the points (0, 0, 0), (2, 0, 0), (4, 2, 0) and (6, 2, 0). A zero byte closes each
    // text, the last one included, so a text must not contain one itself.
    const auto seed = [](int flags, const std::string& nurb, const std::string& nknt, const std::string& nwgt) {
        SeedBytes out{static_cast<unsigned char>(flags), 4, 0};
        for (int v : {0, 0, 0, 2, 0, 0, 4, 2, 0, 6, 2, 0}) out.push_back(static_cast<unsigned char>(v));
        for (const std::string* t : {&nurb, &nknt, &nwgt}) {
            out.insert(out.end(), t->begin(), t->end());
            out.push_back(0);
        }
        return out;
    };
    // Degree 3 and then eight knots, as a cubic over four points needs: 4 + 3 + 1 = 8. The seeds
    // below start from this matching set and mostly change one of its parts.
    const std::string knots = ChunkText().Int(3).Doubles({0, 0, 0, 0, 1, 1, 1, 1}).Text();
    const std::string ones = ChunkText().Doubles({1, 1, 1, 1}).Text();
    const double inf = std::numeric_limits<double>::infinity();
    const char* kTarget = "PolygonTagsFuzz";
    Write(kTarget, "decoded_cubic", seed(0, ChunkText().Ints({1, 4}).Text(), knots, ones));
    // 2147483647 is the largest 32-bit int, so adding 1 to it as an int would overflow.
    Write(kTarget, "hostile_s_max", seed(0, ChunkText().Ints({2147483647, 4}).Text(), knots, ones));
    // Claims a billion points where the seed has four, with knots and weights for four.
    Write(kTarget, "hostile_n_huge", seed(0, ChunkText().Ints({1, 1000000000}).Text(), knots, ones));
    // Nine knots agree with degree 4 and four points (4 + 4 + 1), so a check of the knot count
    // alone passes, although a curve of degree 4 needs at least five points.
    Write(
        kTarget, "hostile_p4",
        seed(0, ChunkText().Ints({1, 4}).Text(), ChunkText().Int(4).Doubles({0, 0, 0, 0, 0, 1, 1, 1, 1}).Text(), ones));
    Write(kTarget, "hostile_inf_weight",
          seed(0, ChunkText().Ints({1, 4}).Text(), knots, ChunkText().Doubles({1, inf, 1, 1}).Text()));
    // The count of eight is right and just the order is wrong: the fourth knot is 1 and the fifth
    // falls back to 0.
    Write(kTarget, "hostile_decreasing_knots",
          seed(4, ChunkText().Ints({1, 4}).Text(), ChunkText().Int(3).Doubles({0, 0, 0, 1, 0, 1, 1, 1}).Text(), ones));
    // 65536 * 65536 is 2^32, which becomes 0 in 32-bit arithmetic, so a size check on the product
    // has to use a wider type.
    Write(kTarget, "hostile_net_overflow", seed(1, ChunkText().Ints({0, 65536, 65536}).Text(), knots, ones));
}

// ClassicFormFuzz's form: the form's index, then 10-byte steps (action, control, eight value
// bytes); each conformance table's set cases become sets, then a press of every button and a build.
TEST_F(FuzzCorpus, ClassicFormsFromTheirTables)
{
    // The value starts at byte 2 and n may be at most 8, the room left in the ten bytes. Bytes not
    // written stay zero, so steps of equal content are equal byte for byte; a null value leaves
    // all eight zero.
    const auto step = [](std::uint8_t action, std::uint8_t control, const void* value, std::size_t n) {
        SeedBytes out(10, 0);
        out[0] = action;
        out[1] = control;
        if (value && n) std::memcpy(out.data() + 2, value, n);
        return out;
    };
    // Each table with its form's index in the registry.
    const std::pair<unsigned char, const XPanelTable*> tables[] = {
        {0, &FrameIIFormTable()},    {6, &AnalyzeFormTable()}, {54, &CloneToLineFormTable()},
        {55, &ArchLibFormTable()},   {59, &CircleFormTable()}, {60, &CloneToSurfaceFormTable()},
        {72, &PipeFormTable()},      {73, &KnifeFormTable()},  {74, &DragFormTable()},
        {75, &CurDivideFormTable()}, {78, &Lib3dFormTable()},  {79, &Lib1dFormTable()},
        {80, &FurnitureFormTable()}, {82, &CapHoleFormTable()}};
    for (const auto& [f, table] : tables) {
        const XPanelTable& t = *table;
        // From 63 on the index is 63 and the rest in byte 1.
        SeedBytes seed = f < 63 ? SeedBytes{f} : SeedBytes{63, static_cast<unsigned char>(f - 63)};
        // Has to be copied before any step is added, so that both seeds start with the same form
        // index.
        SeedBytes specials = seed;
        // Sets the top bit of the first byte alone: form 0 gives 0x80 and the escape value 63
        // gives 0xBF. The index takes the low six bits, so it is not disturbed.
        specials[0] |= 0x80;
        for (const XPanelSet& s : t.sets) {
            // A step names a control by its position in the table's rows, not by its id. An id
            // found in no row leaves 0xFF, and if two rows had the same id the later one would
            // win.
            std::uint8_t control = 0xFF;
            for (std::size_t k = 0; k < t.rows.size(); ++k)
                if (t.rows[k].id == s.id) control = std::uint8_t(k);
            // Converting NaN or infinity to an integer is undefined, so those become 0 here; a
            // finite 2.75 is cut to 2. The double branch below still writes the unchanged value.
            const std::int32_t i = std::isfinite(s.value[0]) ? std::int32_t(s.value[0]) : 0;
            // An Int case fills four of the eight value bytes and leaves the rest zero; the other
            // kinds fill all eight with the double.
            const SeedBytes one = s.kind == XPanelSet::Int ? step(0, control, &i, sizeof i)
                                                           : step(0, control, &s.value[0], sizeof(double));
            seed.insert(seed.end(), one.begin(), one.end());
            // The same control with each special value.
            for (std::uint8_t v = 1; v < 8; ++v) {
                // The special's number sits above the two low bits that hold the action: 1 gives 4
                // and 7 gives 28, and the low bits stay 0, which is a set.
                const SeedBytes special = step(std::uint8_t(v << 2), control, &i, sizeof i);
                specials.insert(specials.end(), special.begin(), special.end());
            }
        }
        // Presses come after all the sets, so the buttons act on a filled form. The class is
        // compared as a std::string because comparing the C strings directly would compare
        // addresses.
        for (std::size_t k = 0; k < t.rows.size(); ++k)
            if (std::string(t.rows[k].ctrlClass) == "vButton") {
                const SeedBytes press = step(1, std::uint8_t(k), nullptr, 0);
                seed.insert(seed.end(), press.begin(), press.end());
            }
        const SeedBytes build = step(2, 0, nullptr, 0);
        seed.insert(seed.end(), build.begin(), build.end());
        const std::string name = std::string(t.form);
        std::string file;
        for (char c : name) file += c == ' ' ? '_' : c;
        // The last argument is the length of the head, one byte for a plain index and two when the
        // escape value is used.
        WriteWithDamage("ClassicFormFuzz", file, seed, f < 63 ? 1 : 2);
        Write("ClassicFormFuzz", file + "_specials", specials);
    }
}

// ClassicFormFuzz's options form (index 1): the bounds' typed values, a path and one too long, the
// buttons; confirmed, and the same cancelled (bit 6).
TEST_F(FuzzCorpus, OptionsFormSeeds)
{
    // The four value bytes go to offsets 2 to 5 and the rest stay zero. Actions 16, 24 and 28 in
    // the list below are sets with the special values 4, 6 and 7, by the shift used for the
    // tables' specials.
    const auto step = [](std::uint8_t action, std::uint8_t control, std::int32_t value) {
        SeedBytes out(10, 0);
        out[0] = action;
        out[1] = control;
        std::memcpy(out.data() + 2, &value, sizeof value);
        return out;
    };
    // Positions in the form's id list: 3 path, 4 unit, 5 digits, 6 comment, 7 threshold,
    // 8 divisions; 0, 1 and 9 the buttons.
    const SeedBytes steps[] = {step(0, 4, -1),         step(0, 5, 12), step(0, 5, -3), step(0, 6, 2),
                               step(0, 7, 0),          step(0, 7, 45), step(0, 8, 0),  step(0, 8, 5000),
                               step(0, 3, 0x62696c2f), step(16, 3, 0), step(1, 9, 0),  step(1, 0, 0),
                               step(1, 1, 0),          step(24, 7, 0), step(28, 8, 0)};
    // 0x41 is index 1 with bit 6 added. Both seeds hold the same fifteen steps, 1 + 15 * 10 = 151
    // bytes, and differ in the first byte only.
    for (std::uint8_t head : {std::uint8_t(1), std::uint8_t(0x41)}) {
        SeedBytes seed{head};
        for (const SeedBytes& s : steps) seed.insert(seed.end(), s.begin(), s.end());
        if (head == 1) WriteWithDamage("ClassicFormFuzz", "options", seed, 1);
        else Write("ClassicFormFuzz", "options_cancelled", seed);
    }
}

// FixPolygonsFuzz's faces: a header (corner count, bit 4 unselected), two bytes a corner (x and z
// on the 0.5 grid from -1, the push; the second byte's bit 1 shares the point made there before).
// One seed a row of the command's table, the neighbours, and all of them in one mesh.
TEST_F(FuzzCorpus, FixPolygonsRows)
{
    struct C {
        double x, z;
        // push has two bits in the corner's first byte, so it must be 0 to 3; flags becomes the
        // second byte as it is.
        int push = 0, flags = 0;
    };
    // The corner count shares its byte with the 0x10 mark, so a face must have fewer than 16
    // corners.
    const auto face = [](const std::vector<C>& corners, bool unselected = false) {
        SeedBytes out{static_cast<unsigned char>(corners.size() | (unselected ? 0x10 : 0))};
        for (const C& c : corners) {
            // Moves -1 to 0 and doubles, so 0 becomes 2 and 2 becomes 6. Each result has three
            // bits, which limits x and z to the range -1 to 2.5 in steps of 0.5.
            const int x = int(c.x * 2 + 2), z = int(c.z * 2 + 2);
            // For the corner (1, 0) pushed along x and z, x is 4, z is 2 and push is 2: 4 + 16 +
            // 128 = 148.
            out.push_back(static_cast<unsigned char>(x | z << 3 | c.push << 6));
            out.push_back(static_cast<unsigned char>(c.flags));
        }
        return out;
    };
    // kShared and kAlongXZ are both 2 but belong to different bytes: the first goes in flags, the
    // others in push.
    constexpr int kShared = 2, kAlongX = 1, kAlongXZ = 2;
    // In "spike" and "out_and_back" the return to (1, 0) is marked shared, so it is the same point
    // and not a second one at that place. "straight_first_corner" starts in the middle of the edge
    // from (0, 0) to (1, 0). "sound_quad" is the row with no defect, for comparison.
    const std::vector<std::pair<const char*, SeedBytes>> rows = {
        {"near_corners", face({{0, 0}, {1, 0}, {1, 0, kAlongXZ}, {0, 1}})},
        {"spike", face({{0, 0}, {1, 0}, {2, 0}, {1, 0, 0, kShared}, {1, 1}, {0, 1}})},
        {"out_and_back", face({{0, 0}, {1, 0}, {1, 1}, {1, 0, 0, kShared}})},
        {"two_points", face({{0, 0}, {1, 0}})},
        {"collinear_triangle", face({{0, 0}, {1, 0}, {2, 0}})},
        {"straight_first_corner", face({{0.5, 0}, {1, 0}, {0.5, 1}, {0, 0}})},
        {"far_corners_merged", face({{0, 0}, {1, 1}, {2, 0}, {2, 2}, {1, 1, kAlongX}, {0, 2}})},
        {"sound_quad", face({{0, 0}, {1, 0}, {1, 1}, {0, 1}})},
    };
    SeedBytes all{1};
    // Each row is written as a seed of its own and also added to all without the leading byte,
    // which must stand just once, in front of the first face.
    for (const auto& [name, bytes] : rows) {
        SeedBytes seed{1};
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        WriteWithDamage("FixPolygonsFuzz", name, seed, 1);
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    SeedBytes neighbours{1};
    // The first face must come first, since the others share points it has made. The second runs
    // the common edge from (0, 0) to (0, 1), against the first face's direction; the third touches
    // them at (0, 0) only and is unselected.
    for (const SeedBytes& f : {face({{0, 0}, {1, 0}, {1, 0, kAlongXZ}, {0, 1}}),
                               face({{0, 0, 0, kShared}, {0, 1, 0, kShared}, {-1, 1}, {-1, 0}}),
                               face({{0, 0, 0, kShared}, {0, -1}, {1, -1}}, true)})
        neighbours.insert(neighbours.end(), f.begin(), f.end());
    Write("FixPolygonsFuzz", "neighbours", neighbours);
    all.push_back(0x23);  // a triangle on layer 2
    // The bytes 0, 9 and 18 have equal x and z parts, which puts the corners at (-1, -1), (-0.5,
    // -0.5) and (0, 0), all on one line.
    for (int k = 0; k < 3; ++k) all.insert(all.end(), {static_cast<unsigned char>(k * 9), 0});
    Write("FixPolygonsFuzz", "all_rows", all);
    Write("FixPolygonsFuzz", "nothing", SeedBytes{0});
}
