// The options' demo step: the tree and the record saved and loaded.
#include "demo/DemoSteps.h"

#include <cstdint>
#include <cstdio>

#include "core/cell/values/IntCell.h"
#include "core/foundation/Path.h"
#include "core/foundation/SysIO.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"

// The options: the tree and the record made on first use, saved to the user's folder, changed,
// loaded back.
bool OptionsStep()
{
    Title("options");
    Cell::StartCellTable();
    RegisterAllCells();
    // The table has to be filled first, since the tree is made of cells. Both pointers are kept
    // for the whole step.
    Opt* opt = g_opt.ObjDefer();
    OPTIONS* record = options.ObjDefer();
    if (!Check(opt && record, "making the options")) return false;
    std::printf("  tree: %d items, first \"%s\", last \"%s\"\n", opt->TagCount(), opt->TagValueAt(0)->Name().Text(),
                opt->TagValueAt(opt->TagCount() - 1)->Name().Text());
    std::printf("  record: %zu bytes, library folder %s\n", sizeof(OPTIONS),
                InHome(record->LibraryFolder().Text()).c_str());
    // main points HOME at a fresh folder, so no files are expected yet. The result is printed and
    // not checked.
    const bool firstLoad = LoadOptions(options, g_opt);
    std::printf("  first load (no files): %s, version %.2f\n", firstLoad ? "true" : "false", record->version);

    IntCell* sketch = dynamic_cast<IntCell*>(opt->Item(Opt::kSketchColor));
    if (!Check(sketch != nullptr, "the sketch colour item")) return false;
    *sketch->IntM() = 5;
    // The saved values, 5 and 42, differ from the 1 and 7 set after saving, so finding 5 and 42
    // again shows that they came from the files.
    record->randomSeed = 42;
    const int saved = SaveOptions(options, g_opt);
    Path<char> path;
    sys.ObjDefer()->PathToOptionsCfg(path, false);
    std::uint64_t recordSize = 0, treeSize = 0;
    SysIO::FileSize(path.Text(), recordSize);
    std::printf("  saved: %d, %s %llu bytes", saved, InHome(path.Text()).c_str(), (unsigned long long)recordSize);
    // The tree's file has the record's path with one more letter, so the same Path serves for both
    // sizes.
    path.AddString("g");
    SysIO::FileSize(path.Text(), treeSize);
    std::printf(", tree file %llu bytes\n", (unsigned long long)treeSize);

    *sketch->IntM() = 1;
    record->randomSeed = 7;
    const bool loaded = LoadOptions(options, g_opt);
    std::printf("  loaded: %s, sketch colour %d, seed %d\n", loaded ? "true" : "false", sketch->Int(),
                record->randomSeed);
    // The values are read through the pointers taken before the load, so this also relies on the
    // load filling the existing tree and record in place.
    const bool ok = Check(
        saved == 1 && loaded && sketch->Int() == 5 && record->randomSeed == 42 && recordSize == OPTIONS::kFileBytes,
        "saving and loading the options");
    // The tree's cells must go while their class table still stands.
    FreeOptions();
    Cell::EmptyCellTable();
    return ok;
}
