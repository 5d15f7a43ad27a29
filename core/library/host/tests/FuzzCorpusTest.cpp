// Writes the seed corpus of the library objects' fuzz target (LibraryObjectsFuzz) when
// KALDO_FUZZ_CORPUS names the source tree (KALDO_FUZZ_CORPUS=$PWD
// ./build/test/core/library/host/library_host_tests --gtest_filter='FuzzCorpus.*'); skipped
// otherwise: every class of the library and its objects at two versions; fences drawn open and
// closed, an element as an instance, whole, cut and with a flipped bit; line clones drawn open
// and closed, a radial clone, an array clone by pivots and by gaps, a point clone and a surface
// clone counting by area, the same way; window shapes of both variants, whole, cut and
// with a flipped bit.
#include "core/cell/values/ValueCells.h"
#include "core/edit/AngleTool.h"
#include "core/edit/ArrayTool.h"
#include "core/edit/ToolTags.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/LibraryClasses.h"
#include "core/library/host/ArrayCloneObj.h"
#include "core/library/host/ElementObj.h"
#include "core/library/host/FenceObj.h"
#include "core/library/host/LibraryHostClasses.h"
#include "core/library/host/LineCloneObj.h"
#include "core/library/host/PointCloneObj.h"
#include "core/library/host/RadialCloneObj.h"
#include "core/library/host/SurfaceCloneObj.h"
#include "core/objects/LibOpt.h"
#include "core/objects/PipeObjOpt.h"
#include "core/tools/NetTool.h"
#include "testing/cells/CellSeeds.h"
#include "testing/host/FuzzSeeds.h"
#include "testing/library/CloneFixtures.h"
#include "testing/library/WindowLibrary.h"
#include "testing/objects/WallDraw.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using V3 = Vec3<double>;

// Builds objects and window files in memory or in a temporary library, turns each into bytes and
// writes them as named seeds for one fuzz target. Cells go through CellSeedOf, whose second
// argument is 0 for the plain seed and 1 for the one named older; window shapes are taken as the
// bytes of their saved file. Objects are given drawn chains or changed tags first, so that their
// seeds hold more than defaults. The assertions stop a test before it writes a seed from a failed
// setup.
constexpr const char* kTarget = "LibraryObjectsFuzz";

// Passes the base fixture the corpus folder, relative to the source tree; the tests themselves
// only give the target and seed names.
class FuzzCorpus : public FuzzCorpusFixture<> {
protected:
    FuzzCorpus() : FuzzCorpusFixture("core/library/host/fuzz/corpus/") {}
};

}  // namespace

// Starts with each creatable class as its factory makes it, then adds objects with state that a
// fresh cell lacks.
TEST_F(FuzzCorpus, LibraryObjects)
{
    // Each list entry pairs the key a cell is made from with the name its seed gets.
    for (auto add : {&AddLibraryModuleClasses, &AddLibraryHostClasses})
        for (const auto& c : CreatableClasses(add)) {
            std::unique_ptr<Cell> cell(Cell::CreateByKey(c.first));
            ASSERT_NE(cell, nullptr) << c.second;
            Write(kTarget, c.second, CellSeedOf(*cell, 0));
            Write(kTarget, std::string(c.second) + "-older", CellSeedOf(*cell, 1));
        }
    // The closed chain does not repeat its first point; the flag alone closes it.
    const struct {
        const char* name;
        std::vector<V3> chain;
        bool closed;
    } fences[] = {{"FenceObj-open", {V3(0, 0, 0), V3(3, 0, 0), V3(3, 2, 0)}, false},
                  {"FenceObj-closed", {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)}, true}};
    for (const auto& f : fences) {
        // A new fence for each row, so no points of the previous chain remain in the tool.
        FenceObj fence;
        ASSERT_NE(fence.ToolP(), nullptr);
        // A chain that was not drawn would leave a default fence under the name of a drawn one.
        ASSERT_TRUE(DrawChain(*fence.ToolP(), f.chain, f.closed));
        WriteWithDamage(kTarget, f.name, CellSeedOf(fence, 0), 9);
    }
    // An element chosen in its view, as one instance.
    ElementObj element;
    // Without a view or an option the element is still written, as an instance with no file
    // chosen.
    LibOpt* opt = element.ViewP() ? element.ViewP()->OptP() : nullptr;
    if (opt) {
        // Only the folder and file names are stored in the option; this test saves no element
        // shape under them.
        SetLibOptText(*opt, LibOpt::kDir, "e");
        SetLibOptText(*opt, LibOpt::kFile, "Element.s3d");
    }
    *element.TagValueAt(ElementObj::kShapeInstances)->IntM() = 1;
    WriteWithDamage(kTarget, "ElementObj-instance", CellSeedOf(element, 0), 9);
    // Shared by the clones below and declared ahead of them, so it is destroyed after them.
    CloneElements elems;
    for (const bool closed : {false, true}) {
        LineCloneObj line(elems, nullptr);
        // Both passes draw the same points, ending where they began, so the two seeds differ by
        // the closed flag and not by the path.
        ASSERT_TRUE(DrawChain(*line.ToolP(), {V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0), V3(0, 0, 0)}, closed));
        WriteWithDamage(kTarget, closed ? "LineCloneObj-closed" : "LineCloneObj-open", CellSeedOf(line, 0), 9);
        Write(kTarget, closed ? "LineCloneObj-closed-older" : "LineCloneObj-open-older", CellSeedOf(line, 1));
    }
    RadialCloneObj radial(elems, nullptr);
    // The tool is not drawn: radius and angle go straight into its tags. The casts are not
    // checked, so both tags must hold doubles.
    dynamic_cast<DblCell*>(radial.ToolP()->TagValueAt(AngleTool::kRadius)->Value())->ValueM() = 2;
    dynamic_cast<DblCell*>(radial.ToolP()->TagValueAt(AngleTool::kAngle)->Value())->ValueM() = 3;
    WriteWithDamage(kTarget, "RadialCloneObj", CellSeedOf(radial, 0), 9);
    Write(kTarget, "RadialCloneObj-older", CellSeedOf(radial, 1));
    // The loop value sets spacing and priority together, so the pivot seed has 0 in both and the
    // gap seed 1 in both.
    for (const int spacing : {0, 1}) {
        ArrayCloneObj array(elems, nullptr);
        SetTagDblAt(*array.ToolP(), ArrayTool::kSizeX, 4, false);
        SetTagDblAt(*array.ToolP(), ArrayTool::kSizeY, 2, false);
        *array.DataP()->TagValueAt(ArrayCloneOpt::kSpacing)->IntM() = spacing;
        *array.DataP()->TagValueAt(ArrayCloneOpt::kPriority)->IntM() = spacing;
        // Gap and drift are set in both passes, so the pivot seed carries them too, although it is
        // not the one named for gaps.
        SetTagDblAt(*array.DataP(), ArrayCloneOpt::kGapX, 0.5, false);
        SetTagDblAt(*array.DataP(), ArrayCloneOpt::kDriftX, 0.5, false);
        const char* name = spacing ? "ArrayCloneObj-gap" : "ArrayCloneObj-pivot";
        WriteWithDamage(kTarget, name, CellSeedOf(array, 0), 9);
        Write(kTarget, std::string(name) + "-older", CellSeedOf(array, 1));
    }
    // Only the random rotation and scale are changed; the tool stays as constructed.
    PointCloneObj point(elems, nullptr);
    SetTagDblAt(*point.DataP(), PointCloneOpt::kRandRot, 0.5, false);
    SetTagDblAt(*point.DataP(), PointCloneOpt::kRandScale, 0.25, false);
    WriteWithDamage(kTarget, "PointCloneObj", CellSeedOf(point, 0), 9);
    Write(kTarget, "PointCloneObj-older", CellSeedOf(point, 1));
    SurfaceCloneObj surface(elems, nullptr);
    *surface.DataP()->TagValueAt(SurfaceCloneOpt::kCountMode)->IntM() = 1;
    *surface.DataP()->TagValueAt(SurfaceCloneOpt::kCount)->IntM() = 2;
    // Set on top of the count mode and count, so one seed covers counting and random scale
    // together.
    SetTagDblAt(*surface.DataP(), SurfaceCloneOpt::kRandScale, 0.25, false);
    WriteWithDamage(kTarget, "SurfaceCloneObj", CellSeedOf(surface, 0), 9);
    Write(kTarget, "SurfaceCloneObj-older", CellSeedOf(surface, 1));
}

TEST_F(FuzzCorpus, WindowShapes)
{
    // A temporary library gives the shapes a place to be saved, since their seeds are file
    // contents and not encoded cells.
    WindowLibrary library;
    const struct {
        const char* name;
        int variant;
    } shapes[] = {{"Window-front", WindowLibrary::kFrontWall}, {"Window-through", WindowLibrary::kFrontBackWall}};
    for (const auto& s : shapes) {
        const std::string file = std::string(s.name) + ".s3d";
        // Goes through the real save path, so the seed has the format that a load of a window
        // shape meets.
        ASSERT_TRUE(library.AddWindow(file, s.variant, Vec3<double>(1, 1.2, 0.1)));
        // Binary mode keeps the bytes as saved, with no line-end translation on platforms that do
        // one.
        std::ifstream in(library.root.PathOf(LIB_WINDOW, WindowLibrary::kFolder, file), std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A stream that failed to open yields an empty string without any error, so this also
        // catches a missing file.
        ASSERT_FALSE(bytes.empty());
        WriteWithDamage(kTarget, s.name, SeedBytes(bytes.begin(), bytes.end()), 30);
    }
}
