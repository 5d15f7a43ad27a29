// The demo's shared helpers and the foundation's steps.
#include "demo/DemoSteps.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/Crc.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/HashContainer.h"
#include "core/foundation/Log.h"
#include "core/foundation/MemBlock.h"
#include "core/foundation/SObject.h"
#include "core/foundation/SysIO.h"
#include "core/foundation/Units.h"
#include "core/foundation/VectorArray.h"
#include "core/sort/Sort.h"
#include "testing/host/TestSysIO.h"

// Provides the helpers that the demo's steps share, and five steps that put the foundation through
// its paces from memory blocks to the log file. A step prints what it computes and passes its
// expectations to Check, which records the outcome and hands the condition back, so that these
// steps can return at their first failure. The home path kept here is read as a C string by InHome
// and SystemStep, so it must be filled, with its terminating zero, before they run.
std::vector<char> g_home;

// Prints the failure and gives ok, so that a step reads: if (!Check(x, "what")) return false;
int g_checks_passed = 0;
// Holds copies of the failure texts in the order they occurred, so the caller's pointer need not
// outlive the call to Check.
std::vector<std::string> g_checks_failed;

// Only records the result; stopping is left to the caller, which may also collect several results.
// The text must not be null, since a failure prints it and turns it into a string.
bool Check(bool ok, const char* what)
{
    if (ok) {
        ++g_checks_passed;
    } else {
        std::printf("FAILED: %s\n", what);
        g_checks_failed.push_back(what);
    }
    return ok;
}

// A path below the temporary HOME written as "$HOME/...".
std::string InHome(const char* path)
{
    const size_t n = std::strlen(g_home.data());
    // With a HOME of /tmp/h, the path /tmp/h/log becomes $HOME/log. A path that does not begin
    // with HOME is returned unchanged.
    return std::strncmp(path, g_home.data(), n) == 0 ? "$HOME" + std::string(path + n) : std::string(path);
}

void Title(const char* title) { std::printf("\n== %s\n", title); }

std::vector<unsigned char> BlockBytes(const MemBlock& block)
{
    std::vector<unsigned char> bytes(block.ContentSize());
    MemBlockReader reader(block);
    // For an empty block the vector's data pointer may be null, so the read is skipped and an
    // empty vector is returned.
    if (!bytes.empty()) reader.ReadNextRaw(bytes.data(), bytes.size());
    return bytes;
}

void PrintHex(const char* title, const MemBlock& block)
{
    const std::vector<unsigned char> bytes = BlockBytes(block);
    std::printf("%s (%zu bytes):\n", title, bytes.size());
    // Sixteen bytes go on a row: index 0 gets just the indent, 16, 32 and so on a line break and
    // the indent, and the others a single space.
    for (size_t i = 0; i < bytes.size(); ++i) std::printf("%s%02X", i % 16 == 0 ? (i ? "\n  " : "  ") : " ", bytes[i]);
    std::printf("\n");
}

// The result points into one of four static buffers used in turn, so one printf can take up to
// four points. A fifth call overwrites the first text, and the buffers are not guarded against use
// from several threads.
const char* P3(const V3& v)
{
    static char buf[4][64];
    static int next = 0;
    char* out = buf[next++ % 4];
    // A %.4g number takes at most 11 characters, as in -1.234e-308, so three of them with brackets
    // and commas fit into 64.
    std::snprintf(out, 64, "(%.4g, %.4g, %.4g)", v.x + 0.0, v.y + 0.0, v.z + 0.0);  // + 0.0: no "-0"
    return out;
}

// Step 1: a memory block written, wrapped in its holder, streamed and read back.
bool MemoryBlockStep()
{
    Title("memory block through its holder form");
    SObject<MemBlock> holder(new MemBlock);
    MemBlockWriter writer(*holder);
    const int count = 3;
    const double length = 2.5;
    const unsigned long long key = 0x002531B29CE02FC7ull;
    const bool visible = true;
    // The ReadNext calls further down have to follow the order and the types of these four Add
    // calls.
    writer.Add(count);
    writer.Add(length);
    writer.Add(key);
    writer.Add(visible);
    std::printf("wrote int %d, double %g, u64 %016llX, bool %d\n", count, length, key, visible);
    PrintHex("block content", *holder);

    MemBlock stream;
    MemBlockWriter out(stream);
    if (!Check(holder.Export(out), "exporting the holder")) return false;
    std::printf("holder form: presence byte, u64 size, content = %llu bytes\n", stream.ContentSize());

    MemBlockReader in(stream);
    SObject<MemBlock> back;
    // A holder can also be empty, which is what the presence byte records, so the object is tested
    // before it is dereferenced.
    if (!Check(back.Import(in) && back.Obj(), "reading the holder form back")) return false;
    MemBlockReader values(*back);
    int count_back = 0;
    double length_back = 0;
    unsigned long long key_back = 0;
    bool visible_back = false;
    // The chain stops at the first read that fails; the values after it keep their zero defaults
    // and are still printed before the check.
    const bool read = values.ReadNext(count_back) && values.ReadNext(length_back) && values.ReadNext(key_back) &&
                      values.ReadNext(visible_back);
    std::printf("read back int %d, double %g, u64 %016llX, bool %d; %llu bytes left\n", count_back, length_back,
                key_back, visible_back, values.RemainingBytes());
    // The double is compared exactly, which is fine because it is only stored and read back, with
    // no arithmetic in between.
    if (!Check(read && count_back == count && length_back == length && key_back == key && visible_back == visible &&
                   values.RemainingBytes() == 0,
               "memory block round trip"))
        return false;
    std::printf("round trip identical\n");
    return true;
}

// Step 2: strings, checksums, Base64 and command-line words.
bool TextStep()
{
    Title("text: formatting, checksums, Base64, command lines");
    DynamicString<char> text;
    text.Printf(64, "%s has %d corners and is %.2f m wide", "box", 8, 2.5);
    std::printf("Printf        \"%s\" (length %d)\n", text.Text(), text.Length());
    // The terminating zero is included, so this differs from a checksum over the visible
    // characters alone.
    const uint32_t crc = text.CalcCrc32();
    std::printf("CRC-32        %08X (text and its terminator)\n", crc);
    if (!Check(text == "box has 8 corners and is 2.50 m wide", "formatting with Printf")) return false;
    if (!Check(crc == 0xE9FF20C2u, "CRC-32 of the text")) return false;

    // A wrong key stops the build here; the Check below tests Crc64OfName against the same value
    // when the demo runs.
    static_assert(CalcCrc64("Cell") == 0x002531B29CE02FC7ull, "class key of Cell");
    const unsigned long long cellKey = Crc64OfName("Cell");
    std::printf("class key     CRC-64(\"Cell\") = %016llX, computed when built\n", cellKey);
    if (!Check(cellKey == 0x002531B29CE02FC7ull, "the class key of Cell")) return false;

    DynamicString<char> b64;
    b64.ImportBase64("abc", 3);
    // Three decoded bytes fill all but the last element, and the zero left there ends the string
    // for printing and strcmp.
    char decoded[4] = {};
    const bool decodes = b64.ExportBase64(decoded, 3);
    std::printf("Base64        \"abc\" -> \"%s\" -> \"%s\"\n", b64.Text(), decoded);
    // Three bytes make exactly four Base64 characters, so the expected text has no padding.
    if (!Check(b64 == "YWJj" && decodes && std::strcmp(decoded, "abc") == 0, "Base64 of abc")) return false;

    // This splits into kaldo, -open, My Plan.kaldo, -title, a&b and an empty word. The quotes keep
    // the blank inside the third word and make the last one count although nothing is in it.
    const DynamicString<char> line("kaldo -open \"My Plan.kaldo\" -title a&b \"\"");
    Container<DynamicString<char>> words;
    line.SeparateArguments(words);
    std::printf("command line  %s\n", line.Text());
    std::printf("  %d words:", words.Count());
    for (int i = 0; i < words.Count(); ++i) std::printf(" [%s]", words[i]->Text());
    std::printf("\n");
    if (!Check(words.Count() == 6 && *words[2] == "My Plan.kaldo" && *words[5] == "", "splitting the command line"))
        return false;
    std::printf("  escaped:");
    for (int i = 0; i < words.Count(); ++i) {
        // EncodeCmdLine changes the string in place, so it works on a copy and the original
        // remains for the comparison.
        DynamicString<char> word(*words[i]);
        word.EncodeCmdLine();
        std::printf(" [%s]", word.Text());
        DynamicString<char> back(word);
        // The decoding stands first in the condition because it changes back, which is compared
        // with the original only afterwards.
        if (!Check(back.DecodeCmdLine() && back == *words[i], "command-line escape round trip")) return false;
    }
    std::printf("\n  every escaped word decodes to its original\n");
    return true;
}

// Element type for the container test; the ids show which objects remain, and in what order, after
// an insert and a delete.
struct Sample {
    int id = 0;
    double weight = 0;
    Sample() = default;
    Sample(int i, double w) : id(i), weight(w) {}
};

// Step 3: the sorts and the owning containers.
bool CollectionsStep()
{
    Title("sorting and collections");
    int ints[] = {42, -7, 19, 0, 3, 3, -100};
    const int n_ints = int(sizeof ints / sizeof ints[0]);
    // Both bounds are inclusive, so the seven values are sorted from index 0 to 6.
    SortArray(ints, 0, n_ints - 1);
    std::printf("SortArray ints   ");
    for (int v : ints) std::printf(" %d", v);
    std::printf("\n");
    double dbls[20];
    for (int i = 0; i < 20; ++i) dbls[i] = std::sin(i * 1.7) * 10.0;  // more than 15: smoothsort
    SortArray(dbls, 0, 19);
    std::printf("SortArray doubles 20 values, %.3f .. %.3f\n", dbls[0], dbls[19]);
    bool sorted = true;
    // The comparison allows equal neighbours, because the value 3 occurs twice.
    for (int i = 1; i < n_ints; ++i) sorted = sorted && ints[i - 1] <= ints[i];
    for (int i = 1; i < 20; ++i) sorted = sorted && dbls[i - 1] <= dbls[i];
    if (!Check(sorted, "ascending order after SortArray")) return false;

    using Key = HashKeySimple<unsigned long long, unsigned long long>;
    HashContainer<Key, int, 75> table;
    // The table starts small on purpose: the seven inserts must make it grow to the 16 slots
    // checked below.
    table.AllocNull(8);
    const char* names[] = {"Cell", "HCell", "IntCell", "StringCell", "GCell", "Tag", "BTag"};
    for (int i = 0; i < 7; ++i)
        if (!Check(table.Move(new Pair<Key, int>{Key(Crc64OfName(names[i])), i}, 1), "hash table insert")) return false;
    // FindP gives null for a key that is not in the table, as the lookup of Foo shows. IntCell is
    // the third name, so its value must be 2.
    Pair<Key, int>* found = table.FindP(Key(Crc64OfName("IntCell")));
    std::printf("HashContainer    %d entries in %d slots (grown from 8); IntCell -> %d, Foo -> %s\n", table.Count(),
                table.Size(), found ? found->second : -1, table.FindP(Key(Crc64OfName("Foo"))) ? "found" : "not found");
    if (!Check(found && found->second == 2 && table.Size() == 16, "hash table find")) return false;

    Container<Sample> samples;
    samples.Move(new Sample(1, 0.5), 4);
    samples.Move(new Sample(2, 1.5), 4);
    // Inserting at index 0 moves the others back, so the ids now read 0, 1, 2.
    samples.Include(new Sample(0, 9.0), 0, 4);
    // The copy is made before the delete, so it keeps all three ids while samples is left with 0
    // and 2. The check compares the pointers of the first elements to show that the copy has
    // objects of its own.
    Container<Sample> copy(samples);
    samples.Delete(1);
    std::printf("Container        %d owned samples after a delete (ids %d %d), copy keeps %d (ids %d %d %d)\n",
                samples.Count(), samples[0]->id, samples[1]->id, copy.Count(), copy[0]->id, copy[1]->id, copy[2]->id);
    return Check(samples.Count() == 2 && samples[1]->id == 2 && copy.Count() == 3 && copy[0] != samples[0],
                 "container of owned objects");
}

// Step 4: a coordinate system, a polygon and a box.
bool GeometryStep()
{
    Title("geometry");
    // Seen from o, the point a lies at (2, 1, 0) and b at (0, 0, 4). The directions differ, so the
    // three points span a plane; points on one line would not.
    const V3 o(1, 2, 3), a(3, 3, 3), b(1, 2, 7);
    CSys<double> cs;
    if (!Check(cs.AllocPol(o, a, b), "building the system from three points")) return false;
    std::printf("CSys from o%s a%s b%s\n", P3(o), P3(a), P3(b));
    std::printf("  I %s  J %s  K %s\n", P3(cs.I), P3(cs.J), P3(cs.K));
    const V3 world(4, 5, 6);
    V3 local, back;
    cs.CalcPntWorldToCs(local, world);
    cs.CalcPntCsToWorld(back, local);
    std::printf("  world %s -> local %s -> world %s\n", P3(world), P3(local), P3(back));
    // The way there and back involves rounding, so the points are compared by distance and not for
    // equality.
    if (!Check((back - world).Length() < 1e-12, "world -> local -> world")) return false;

    VectorArray<V2, double> poly;  // an L shape
    for (V2 p : {V2(0, 0), V2(4, 0), V2(4, 1), V2(1, 1), V2(1, 3), V2(0, 3)}) poly.Add(p, 8);
    const V2 inside(0.5, 2), outside(2, 2);
    // An odd number of crossings means inside, an even one outside. (0.5, 2) lies in the upright
    // of the L, and (2, 2) in the corner that is cut out.
    const int in_hits = poly.IntersectPntInPol(inside, 1e-10), out_hits = poly.IntersectPntInPol(outside, 1e-10);
    std::printf("L-shaped polygon: (0.5, 2) %s (%d crossing), (2, 2) %s (%d crossings)\n",
                in_hits % 2 ? "inside" : "outside", in_hits, out_hits % 2 ? "inside" : "outside", out_hits);
    if (!Check(in_hits % 2 == 1 && out_hits % 2 == 0, "point in polygon")) return false;

    BBox<double, false> box;
    // No single point is a corner of the box: the minimum (-3, -2, -1) takes one coordinate from
    // each, and the maximum (1, 4, 2) takes x from the first and y and z from the second.
    const V3 pts[] = {V3(1, -2, 0.5), V3(-3, 4, 2), V3(0, 0, -1)};
    box.Set(pts, 3);
    // The second point is outside in y alone, as 5 exceeds the maximum of 4.
    const bool hit = box.IsPntInside(V3(0, 1, 0), 0), miss = box.IsPntInside(V3(0, 5, 0), 0);
    std::printf("box of 3 points: min %s max %s; (0, 1, 0) %s, (0, 5, 0) %s\n", P3(box.min), P3(box.max),
                hit ? "inside" : "outside", miss ? "inside" : "outside");
    return Check(box.IsValid() && box.min == V3(-3, -2, -1) && box.max == V3(1, 4, 2) && hit && !miss, "box");
}

// Step 5: the operating-system gate through the neutral test host.
bool SystemStep()
{
    Title("system services (neutral test host)");
    TestSysIO& host = TheTestSysIO();
    std::printf("host          %s (%s), software %.2f, HOME=%s\n", host.PlatfFullName(), host.PlatfShortName(),
                host.SoftwareVersion(), g_home.data());
    Path<char> user, version_dir;
    // The path is filled by the first call, so IsDir has to come after it.
    if (!Check(SysIO::PathToUsersOstrafenDir(user, true) && SysIO::IsDir(user.Text()), "the per-user folder"))
        return false;
    if (!Check(host.PathToUsersOstrafenPlatfVerDir(version_dir, true) && SysIO::IsDir(version_dir.Text()),
               "the per-user version folder"))
        return false;
    std::printf("user folder   %s\n", InHome(user.Text()).c_str());
    std::printf("version dir   %s\n", InHome(version_dir.Text()).c_str());
    if (!Check(std::strncmp(user.Text(), g_home.data(), std::strlen(g_home.data())) == 0, "user folder below HOME"))
        return false;

    DynamicString<char> dist, area, feet;
    // The metric setting picks millimetres for this length and the 2 asks for two decimals: -0.25
    // m becomes -250.00[mm]. The area and the length in feet are printed without a check.
    Units::PrintfDist(dist, -0.25, DistUnits_AutoMetric, 2);
    Units::PrintfArea(area, 12.5, DistUnits_AutoMetric, -1);
    Units::PrintfDist(feet, 1.0, DistUnits_AutoImperial, -1);
    std::printf("units         -0.25 m = %s, 12.5 m2 = %s, 1 m = %s\n", dist.Text(), area.Text(), feet.Text());
    if (!Check(dist == "-250.00[mm]", "units text")) return false;
    const double old_scale = host.unitScale;
    host.unitScale = 0.01;  // a host that counts in centimetres
    double length = 2.5;
    // Converts in place: at 0.01 m per unit, 2.5 m become 250 units.
    sys.ObjDefer()->MetersToPlatf(length);
    // The host is shared with other code, so its scale is put back before the check, whose early
    // return would otherwise leave centimetres in force.
    host.unitScale = old_scale;
    std::printf("host units    2.5 m is %g units of a centimetre host\n", length);
    if (!Check(std::fabs(length - 250.0) < 1e-9, "host unit conversion")) return false;

    Path<char> log;
    if (!Check(LogDebugPath(log), "the debug log path")) return false;
    LogTimePrintf(log.Text(), "demo: %d cells, %s", 3, "all well");
    DynamicString<char> content;
    const int status = SysIO::ReadTextUTF8FileToDACSTR(log.Text(), content);
    std::printf("log file      %s\n", InHome(log.Text()).c_str());
    std::printf("  read back   %s", content.Text());
    // The search starts at the bracket that ends the line's prefix, so the varying part before it
    // does not matter, and lines already in the log do no harm.
    return Check(status == FileStatus_Ok && std::strstr(content.Text(), "] demo: 3 cells, all well\n") != nullptr,
                 "log line read back");
}
