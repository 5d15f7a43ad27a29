// The developer utility that checks that the product still reads the object cells its earlier
// versions wrote. One run writes a default instance of every registered geometry object class
// (GObj and every class reaching it through the registered bases) into the sample folder's
// sub-folder of the current version, one chunk file per class, then reads back every sample file
// of every folder below the sample folder and tells the user whether all of them loaded. Every
// failure is logged and only turns the result false; nothing stops the run early.
#pragma once

#include "core/cell/model/Cell.h"
#include "core/foundation/Path.h"
#include "core/tools/Util.h"

// The message the panel's "Test now!" button sends: the utility runs the test.
class HCellVerTestUtil_ExecuteTest : public Cell {
    KALDO_CELL_KEYS(HCellVerTestUtil_ExecuteTest, Cell)
public:
    static Cell* Create() { return new HCellVerTestUtil_ExecuteTest(); }
};

class HCellVerTestUtil : public Util {
    KALDO_CELL_KEYS(HCellVerTestUtil, Util)
public:
    enum : int { kPan = 1 };
    // The folder the current version writes into, below the sample folder.
    static constexpr const char* kVersionFolder = "5.51";
    static constexpr const char* kDefaultSampleFolder = "c:\\_main_data\\_testing_vault\\_hcell_samples";
    static constexpr const char* kSampleExtension = ".kaldo";

    // The Util part, then the tags ("SetSuggest", "Pan") and the panel's roots.
    HCellVerTestUtil();
    ~HCellVerTestUtil() override;
    static HCell* Create() { return new HCellVerTestUtil(); }

    // The sample folder setting: kDefaultSampleFolder until set; an empty folder restores the
    // default. Returns the previous setting.
    static Path<char> SetSampleFolder(const Path<char>& folder);
    static Path<char> SampleFolder();

    // The whole test: write the current version's samples, read those of every folder below
    // the sample folder, tell the user the outcome, open the log with the system's program.
    void ExecuteTest();
    // Writes one sample per geometry object class whose factory makes one into folder (made
    // when missing). False when an export or a save failed.
    bool WriteHCells(const Path<char>& folder);
    // Reads every "*.kaldo" file in and below folder (ReadHCellFile). False when any failed.
    bool ReadHCells(const Path<char>& folder);
    // One sample file: loaded through a file gate, exactly one chunk, its class made from the
    // registry and its data imported at the chunk's version. Every failure is logged.
    static bool ReadHCellFile(const Path<char>& file);
    // A class key that is GObj's or reaches it through the registered bases.
    static bool IsGObjClass(unsigned long long key);

    // A HCellVerTestUtil_ExecuteTest runs ExecuteTest (an empty answer); everything else is the
    // base's processing.
    SSlave<Cell> Processing(const Cell& message) override;
    // "SetSuggest" first when there are no tags yet, then "Pan" when it is missing.
    void AllocTags() override;
    // The panel's own defaults, then those of Choice.
    void DefaultTags() override;
    bool IsTool() const override { return false; }
    // The "Pan" panel through the tool panel module's hook; null without it.
    ObjPanel* PanelM() override;
    // The panel's root, this cell (hidden tags), then its rows from HCellVerTestUtil_GetNumPanel;
    // nothing without the tool panel module's hook.
    void IniPanel() override;

    // The "Pan" tag's cell (the panel, made through the class table); null without it.
    HCell* PanCell() const;
};

// The host's panel description of the utility (Choice::GetNumPanel by its key); null where no
// panel module describes it.
ObjPanel* HCellVerTestUtil_GetNumPanel();
