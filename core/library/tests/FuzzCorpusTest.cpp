// Writes the seed corpora of the library's fuzz targets from the tests' files when
// KALDO_FUZZ_CORPUS names the source tree (KALDO_FUZZ_CORPUS=$PWD
// ./build/test/core/library/library_tests --gtest_filter='FuzzCorpus.*'); skipped otherwise.
#include <gtest/gtest.h>

#include <string>

#include "core/library/tests/LibraryFiles.h"
#include "testing/host/FuzzSeeds.h"

namespace {

SeedBytes Of(const std::string& s) { return SeedBytes(s.begin(), s.end()); }

SeedBytes With(unsigned char first, const std::string& s)
{
    SeedBytes b{first};
    b.insert(b.end(), s.begin(), s.end());
    return b;
}

class FuzzCorpus : public FuzzCorpusFixture<> {
protected:
    FuzzCorpus() : FuzzCorpusFixture("core/library/fuzz/corpus/") {}
};

TEST_F(FuzzCorpus, Shape3DFiles)
{
    WriteWithDamage("Shape3DFileFuzz", "n1", With(2, libfiles::kN1), 1);
    WriteWithDamage("Shape3DFileFuzz", "v3", With(2, libfiles::kV3), 1);
    WriteWithDamage("Shape3DFileFuzz", "v2-window", With(3, libfiles::kV2Window), 1);
    WriteWithDamage("Shape3DFileFuzz", "v2-shingle", With(7, libfiles::kV2Shingle), 1);
    WriteWithDamage("Shape3DFileFuzz", "v1", With(2, libfiles::kV1), 1);
    WriteWithDamage("Shape3DFileFuzz", "self", With(2, libfiles::kSelf), 1);
    // Finite sizes and points beyond what fitting and drawing can multiply.
    std::string far = libfiles::kN1;
    far.replace(far.find("2.000000 1.000000 0.500000"), 26, "-1.79e308 1.0 0.5");
    WriteWithDamage("Shape3DFileFuzz", "far-size", With(3, far), 1);
    std::string farPoint = libfiles::kN1;
    farPoint.replace(farPoint.find("1.000000 1.000000 0.000000\n0.000000 1.000000 0.000000\n-1"), 26, "1 1e200 0");
    WriteWithDamage("Shape3DFileFuzz", "far-point", With(2, farPoint), 1);
}

TEST_F(FuzzCorpus, CurveShapeFiles)
{
    WriteWithDamage("ShapeCurveFileFuzz", "n2", With(1, libfiles::kN2), 1);
    WriteWithDamage("ShapeCurveFileFuzz", "s1-v1", With(0, libfiles::kS1V1), 1);
    std::string oneD = libfiles::kN2;
    oneD.replace(0, oneD.find('\n') + 1, "shape library 1D version 2\n");
    const std::string::size_type count = oneD.find("\n1\n", oneD.find("0.000000\n")) + 1;
    oneD.erase(count, 2);  // no curve count in a 1D file
    WriteWithDamage("ShapeCurveFileFuzz", "s1-v2", With(0, oneD), 1);
    // Weights six decimals cannot hold.
    std::string tiny = libfiles::kS1V1;
    tiny.replace(tiny.find("1 0.5 0.25 0"), 1, "1e-40");
    tiny.replace(tiny.find("1 0.75 0.5 0"), 1, "0.30000000000000004");
    WriteWithDamage("ShapeCurveFileFuzz", "s1-tiny-weight", With(0, tiny), 1);
}

// One record of a library tree input: operation, name and, for files, the bytes.
void Record(SeedBytes& out, unsigned char op, const std::string& name, const std::string& bytes = "")
{
    out.push_back(op);
    out.push_back(static_cast<unsigned char>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    if (op & 2) {
        out.push_back(static_cast<unsigned char>(bytes.size() & 0xff));
        out.push_back(static_cast<unsigned char>(bytes.size() >> 8));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
}

TEST_F(FuzzCorpus, LibraryTrees)
{
    // Windows: folders b, a, C; files of variants 0 and 2, a 1D file, a file beside the folders.
    SeedBytes windows{3};
    for (const char* d : {"b", "a", "C"}) Record(windows, 0, d);
    Record(windows, 6, "w0", libfiles::WithVariant(0));
    Record(windows, 6, "w2", libfiles::WithVariant(2));
    Record(windows, 2, "line.s1d", libfiles::kS1V1);
    Record(windows, 7, "loose", libfiles::kN1);
    Record(windows, 0, "arch.old");
    WriteWithDamage("LibraryTreeFuzz", "windows", windows, 1);

    // Presets, nested folders and a long name with odd bytes.
    SeedBytes presets{10};
    Record(presets, 0, "roofs");
    Record(presets, 6, "tile", libfiles::kN3);
    Record(presets, 1, "inner");
    Record(presets, 6, "old", libfiles::kP1);
    Record(presets, 0, std::string(200, 'n') + "\x01\\..");
    Record(presets, 2, std::string(250, 'f'), libfiles::kN3);
    WriteWithDamage("LibraryTreeFuzz", "presets-nested", presets, 1);

    // Fences: a link to a folder outside the root, a pipe named as a shape beside a shape, and the
    // new folder's name the link's.
    SeedBytes links{5};
    Record(links, 8, "away-link");
    Record(links, 0, "posts");
    Record(links, 8 | 6, "a");
    Record(links, 6, "w0", libfiles::kN1);
    Record(links, 8 | 7, "loose");
    Record(links, 8, "away-link");
    WriteWithDamage("LibraryTreeFuzz", "links-and-pipes", links, 1);
    // The new folder's name one that exists.
    SeedBytes again{3};
    Record(again, 0, "a");
    Record(again, 6, "w0", libfiles::kN1);
    Record(again, 0, "a");
    Write("LibraryTreeFuzz", "existing-folder", again);
    // A folder named as the link before it, then a file into the last folder: the link stays empty.
    SeedBytes linkThenFolder{5};
    Record(linkThenFolder, 8, "N");
    Record(linkThenFolder, 0, "N");
    Record(linkThenFolder, 2, "F");
    Write("LibraryTreeFuzz", "link-then-folder", linkThenFolder);

    // Curves and a 2D shape.
    SeedBytes curves{1};
    Record(curves, 0, "sketches");
    Record(curves, 6, "outline", libfiles::kN2);
    Write("LibraryTreeFuzz", "curves", curves);
}

TEST_F(FuzzCorpus, PresetFiles)
{
    WriteWithDamage("PresetFileFuzz", "n3", Of(libfiles::kN3), 0);
    WriteWithDamage("PresetFileFuzz", "v1", Of(libfiles::kP1), 0);
}

}  // namespace
