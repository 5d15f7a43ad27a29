// The Shingles tool's form on its live tool over a library of box shingles with three presets:
// its table (rows, hints, empty rows, sets with what they store), the drift and preview-row
// bounds, the shape index kept in the item tag, the presets reloaded by the preset rows and
// saved by the button, a new folder, the thumbnail's click, and the buttons and thumbnail after
// the tool's done.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/library/ParamPreset.h"
#include "core/library/ShingleRoof.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/classic/ShinglesTool.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/tests/InstanceLibrary.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
using S = XPanelSet;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

// Each test starts from default options and a fresh library with the three presets. The options
// are saved last, after the defaults are set and the library is filled. A failed ASSERT in SetUp
// keeps the test body from running.
class ShinglesFormTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        m_lib = std::make_unique<InstanceLibrary>(m_home.Dir());
        ASSERT_TRUE(m_lib->AddShinglePresets("roof", {"slate.psr", "tile.psr", "wood.psr"}));
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // The cast is unchecked, so call this only after Activate has succeeded for the Shingles tool.
    static st_ShinglesData* Rec(LwToolRun& run) { return static_cast<st_ShinglesData*>(run.Tool().instance); }
    // A row without a value gives NaN, which equals nothing, so an equality check on it fails
    // instead of reading through null.
    double Dbl(LwToolRun& run, std::uint32_t id)
    {
        const double* v = static_cast<const double*>(run.Get(id));
        return v ? *v : kNaN;
    }
    // The value -99 stands for a row without a value; it lies outside the indexes the tests
    // compare with.
    int Int(LwToolRun& run, std::uint32_t id)
    {
        const int* v = static_cast<const int*>(run.Get(id));
        return v ? *v : -99;
    }
    LwHost m_host;
    std::unique_ptr<InstanceLibrary> m_lib;
};

TEST_F(ShinglesFormTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ShinglesTool), 0);
    st_ShinglesData* d = Rec(run);
    ASSERT_NE(d->roof->Preset(), nullptr);
    // Both flags are cleared before the form is checked, because "Fix Overlay Y" has no value
    // while scaling is on and its row would then not match the table.
    d->roof->Preset()->m_flags = 0;
    const int shapes = d->shapeLibrary->PresetCount();
    ASSERT_GT(shapes, 0);
    // A set names the row, the value given, the expected return and the value then stored. Drift
    // 1.5 returns 2 and stores 1, -0.2 stores 0; preview rows 0 store 1 and 1000000000 store 64.
    // NaN, infinity, a button and an unknown id return 0 and store nothing.
    const XPanelTable table{
        "shingles",
        {{0x8630, "Preset", "iPopChoice", "integer"},
         {0x8631, "Save", "vButton", "integer"},
         {0x8632, "Delete", "vButton", "integer"},
         {0x8633, "Library", "iPopChoice", "integer"},
         {0x8634, "New", "vButton", "integer"},
         {0x8635, "Delete", "vButton", "integer"},
         {0x8640, "Shape List", "iPopChoice", "integer"},
         {0x8642, "add", "vButton", "integer"},
         {0x8645, "Replace", "vButton", "integer"},
         {0x8646, "Remove", "vButton", "integer"},
         {0x8510, "dThumbnail", "dThumbnail", "dThumbnail"},
         {0x8512, "Shape", "iPopChoice", "integer"},
         {0x8520, "Library", "iPopChoice", "integer"},
         {0x8530, "preview rows", "integer", "integer"},
         {0x8010, "Allow Shingle Scaling", "iBoolean", "integer"},
         {0x8011, "Fix Overlay Y", "iBoolean", "integer"},
         {0x8012, "Overlay X", "distance", "distance"},
         {0x8013, "Drift X", "percent", "percent"},
         {0x8014, "Overhang X", "distance", "distance"},
         {0x8021, "Overlay Y", "distance", "distance"},
         {0x8022, "Overhang Y", "distance", "distance"},
         {0x8030, "Top Overlay", "distance", "distance"},
         {0x8031, "Top Overhang", "distance", "distance"},
         {0x8032, "Top Offset", "distance", "distance"},
         {0x8033, "Slope Overlay", "distance", "distance"},
         {0x8034, "Slope Offset", "distance", "distance"},
         {0x8035, "Barge Overlay", "distance", "distance"},
         {0x8036, "Barge Overhang", "distance", "distance"},
         {0x8037, "Barge Offset", "distance", "distance"},
         {0x8040, "Inner Offset", "distance", "distance"}},
        {kLwXpPopFuncs, kLwXpButton, kLwXpButton, kLwXpPopFuncs, kLwXpButton, kLwXpButton, kLwXpPopFuncs, kLwXpButton,
         kLwXpButton, kLwXpButton, kLwXpDrawFunc, kLwXpZoomFunc, kLwXpDrawnStyle, kLwXpPopFuncs, kLwXpPopFuncs,
         kLwXpDivider},
        // The buttons and the thumbnail have no value.
        {0x8631, 0x8632, 0x8634, 0x8635, 0x8642, 0x8645, 0x8646, 0x8510},
        {{0x8013, S::Double, {1.5}, 2, {1}, true, 1, 1},
         {0x8013, S::Double, {-0.2}, 2, {0}, true, 1, 1},
         {0x8013, S::Double, {0.25}, 2, {0.25}, true, 1, 1},
         {0x8530, S::Int, {0}, 2, {1}, true, 1, 1},
         {0x8530, S::Int, {1000000000}, 2, {64}, true, 1, 1},
         {0x8530, S::Int, {3}, 2, {3}, true, 1, 1},
         {0x8011, S::Int, {5}, 2, {1}, true, 1, 1},
         {0x8010, S::Int, {0}, 2, {0}, true, 1, 1},
         {0x8012, S::Double, {0.05}, 2, {0.05}, true, 1, 1},
         {0x8040, S::Double, {-0.01}, 2, {-0.01}, true, 1, 1},
         {0x8022, S::Double, {kNaN}, 0, {}, false, 0, 0},
         {0x8036, S::Double, {INFINITY}, 0, {}, false, 0, 0},
         {0x8512, S::Int, {1}, 2, {1}, true, 1, 1},
         {0x8631, S::Int, {1}, 0, {}, false, 0, 0},
         {0x8FFE, S::Int, {1}, 0, {}, false, 0, 0}},
    };
    ASSERT_EQ(table.rows.size(), 30u);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    // Every difference is reported as its own non-fatal failure, so one run shows them all.
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    // The thumbnail's style words: 0 and the sign-extended 0x80000008.
    std::vector<LwXPanelHint> style;
    for (const LwHostForm::Hint& h : form->hints)
        if (h.tag == kLwXpDrawnStyle) style = h.words;
    EXPECT_EQ(style, (std::vector<LwXPanelHint>{0x8510, 0, 0xFFFFFFFF80000008ull}));
    // Scaling on: no "Fix Overlay Y".
    int on = 1;
    EXPECT_EQ(run.Set(0x8010, &on), 2);
    EXPECT_EQ(run.Get(0x8011), nullptr);
    // The overlay row reads null now, yet its flag is expected to be set beside Scaling: the row
    // is hidden, not reset.
    EXPECT_EQ(d->roof->Preset()->m_flags, ShinglesPreset::Scaling | ShinglesPreset::OverlayYFix);
    // A shape index past the folder's items leaves the current shape; the item tag takes it.
    const int current = Int(run, 0x8512);
    // Indexes count from 0, so shapes + 4 is well past the last one, shapes - 1.
    int past = shapes + 4;
    EXPECT_EQ(run.Set(0x8512, &past), 2);
    EXPECT_EQ(Int(run, 0x8512), current);
    EXPECT_EQ(d->shapeLibrary->TagValueAt(BShapeLibrary::kFileIndex)->Int(), past);
    // The typed rows show what was stored.
    int rows = -5;
    // Set writes the accepted value back through the pointer: -5 goes in and the caller's own
    // variable holds 1 afterwards.
    EXPECT_EQ(run.Set(0x8530, &rows), 2);
    EXPECT_EQ(rows, 1);
    run.Done();
}

TEST_F(ShinglesFormTest, PresetsReloadAndTheButtonsSaveAndAdd)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ShinglesTool), 0);
    st_ShinglesData* d = Rec(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(PopCnt_preset_P(nullptr), 3);
    // Choosing preset 0 first makes the Overlay X read next a preset's value rather than whatever
    // the tool started with.
    int first = 0;
    ASSERT_EQ(run.Set(0x8630, &first), 2);
    const double made = Dbl(run, 0x8012);
    ASSERT_TRUE(std::isfinite(made));
    // Edited, then saved under the selected preset's name; the buttons never reach Set.
    double edited = made + 0.125;
    ASSERT_EQ(run.Set(0x8012, &edited), 2);
    // A successful Set marks the record as changed, so clearing both marks here lets the check
    // after the press show that the button did not go through Set.
    d->test = 0;
    d->dirty = 0;
    const std::string name = PopFnc_preset_P(nullptr, 0);
    // The name offered is the selected preset's: the user keeps it.
    const std::string stem = name.substr(0, name.rfind(".psr"));
    // The answer has to be queued before the press, since the button asks for the name while it
    // runs.
    m_host.textAnswers.push_back({true, stem});
    EXPECT_TRUE(run.Press(0x8631));
    EXPECT_EQ(d->dirty, 0);
    ASSERT_EQ(PopCnt_preset_P(nullptr), 3) << "the preset replaced, none added";
    // The preset is looked up again by name because saving may change its place in the list. If it
    // isn't found, -1 stops the test before it can be used as an index.
    int saved = -1;
    for (int k = 0; k < 3; ++k)
        if (PopFnc_preset_P(nullptr, k) == name) saved = k;
    ASSERT_GE(saved, 0);
    // Another preset reloads the object; the saved one brings the edit back.
    int other = saved == 0 ? 1 : 0;
    ASSERT_EQ(run.Set(0x8630, &other), 2);
    EXPECT_DOUBLE_EQ(Dbl(run, 0x8012), made);
    ASSERT_EQ(run.Set(0x8630, &saved), 2);
    EXPECT_DOUBLE_EQ(Dbl(run, 0x8012), edited);
    // Choosing the folder again reloads its current preset too.
    double typed = made + 0.5;
    ASSERT_EQ(run.Set(0x8012, &typed), 2);
    int folder = Int(run, 0x8633);
    ASSERT_EQ(run.Set(0x8633, &folder), 2);
    // The cast gives null if the current preset is of another class, and the ASSERT stops there
    // before it is read.
    const auto* current = dynamic_cast<const ShinglesPreset*>(d->presetLibrary->GetPresetMP());
    ASSERT_NE(current, nullptr);
    EXPECT_DOUBLE_EQ(Dbl(run, 0x8012), current->m_values[ShinglesPreset::OverlayX]);
    EXPECT_NE(Dbl(run, 0x8012), typed);
    // "New" adds a folder.
    d->dirty = 0;
    // The count is taken before the press so that the check doesn't depend on how many folders the
    // library began with.
    const int folders = PopCnt_dir_P(nullptr);
    m_host.textAnswers.push_back({true, "slate"});
    EXPECT_TRUE(run.Press(0x8634));
    EXPECT_EQ(PopCnt_dir_P(nullptr), folders + 1);
    EXPECT_EQ(d->dirty, 0);
    // A click on the thumbnail sets the control to 1.
    EXPECT_TRUE(form->Click(0x8510, 4, 4, 1));
    const LwHostForm::Control* thumb = form->Find(0x8510);
    ASSERT_NE(thumb, nullptr);
    EXPECT_TRUE(thumb->shown.set);
    EXPECT_EQ(thumb->shown.integer, 1);
    // The form is used on purpose after this point, while d is no longer read.
    run.Done();
    // After the tool's done the library forms' record names nothing of it: a late press, draw
    // or click does nothing.
    form->Draw(0x8510, 32, 32);
    form->Click(0x8510, 4, 4, 1);
    EXPECT_EQ(glv.lib, nullptr);
    EXPECT_EQ(glv.presetLib, nullptr);
    EXPECT_EQ(glv.paramObj, nullptr);
    EXPECT_EQ(PopCnt_preset_P(nullptr), 0);
    // The handlers are called directly, with no tool behind them. They have no result to compare,
    // so the test is that they return and that the folder count is still 0.
    Btn_savePreset_P(nullptr, 0x8631);
    Btn_newlib_P(nullptr, 0x8634);
    Btn_ToolList_Remove(nullptr, 0x8646);
    EXPECT_EQ(PopCnt_dir_P(nullptr), 0);
}

TEST_F(ShinglesFormTest, EveryRowTakesHostileValues)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ShinglesTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // The two arrays are walked by one index up to a fixed 7, so a new value needs an entry in
    // both and a larger bound.
    const double doubles[] = {0, -1, 2147483647.0, -2147483648.0, 1e308, -0.0, kNaN};
    const int ints[] = {0, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 1, 2, 3};
    for (const LwHostForm::Control& c : form->controls)
        for (int k = 0; k < 7; ++k) {
            double dv = doubles[k];
            int iv = ints[k];
            // The pointer must match the row's data type: an integer row gets the int, all others
            // get the double.
            run.Set(c.id, c.dataType == "integer" ? static_cast<void*>(&iv) : static_cast<void*>(&dv));
            // Drift is checked after every set, whichever row was written, because values build up
            // over the loop. A stored NaN fails too, since both comparisons are false for it.
            const double* drift = static_cast<const double*>(run.Get(0x8013));
            ASSERT_NE(drift, nullptr);
            EXPECT_TRUE(*drift >= 0 && *drift <= 1) << c.id;
            if (const int* rows = static_cast<const int*>(run.Get(0x8530))) {
                EXPECT_TRUE(*rows >= 1 && *rows <= 64);
            }
            // These distances have no range check here, only that they are finite: 1e308 may be
            // kept, NaN may not.
            for (std::uint32_t id : {0x8012u, 0x8014u, 0x8021u, 0x8040u})
                EXPECT_TRUE(std::isfinite(*static_cast<const double*>(run.Get(id)))) << id;
        }
    run.Done();
}

// A value typed into the form builds: a wider overlay along the rows lays more shingles.
TEST_F(ShinglesFormTest, TypedOverlayBuilds)
{
    // Two sloped quads form a gable 4 long in x, with the ridge at y 1 over z 0 and the eaves at z
    // -1 and 1.
    LwMeshBuilder m(m_host.polygons);
    m.PolygonAt(kLwTypeFACE, {{4, 0, -1}, {4, 1, 0}, {0, 1, 0}, {0, 0, -1}});
    m.PolygonAt(kLwTypeFACE, {{4, 1, 0}, {4, 0, 1}, {0, 0, 1}, {0, 1, 0}});
    // The roof faces stay among the live polygons, so their number is subtracted to count shingles
    // only.
    const std::size_t roof = m_host.polygons.Live().size();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ShinglesTool), 0);
    // The preset is chosen before the overlay is typed, because choosing one reloads the values
    // and would overwrite it.
    int first = 0;
    ASSERT_EQ(run.Set(kShinPreset, &first), 2);
    double overlay = 0;
    ASSERT_EQ(run.Set(kShinOverlayX, &overlay), 2);
    run.Down("Top", {2, 0, 0});
    const std::size_t plain = m_host.polygons.Live().size() - roof;
    ASSERT_GT(plain, 0u);
    overlay = 0.2;
    ASSERT_EQ(run.Set(kShinOverlayX, &overlay), 2);
    // Set only stores the new overlay; the step lets the tool rebuild from it before the polygons
    // are counted again.
    run.Step();
    EXPECT_GT(m_host.polygons.Live().size() - roof, plain);
    run.End(false);
    run.Done();
}
