// The architectural library form over a test library of every architectural type below the test's
// HOME: the table, the sub-types per library type, the preview rows, adding a shape from a placed
// box and deleting it, the folder buttons, and a form whose tool is done.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/library/OldLibFile.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/classic/q_ArchLib.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/tests/InstanceLibrary.h"
#include "hosts/lightwave/tests/LibraryFormsTestTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using Texts = std::vector<std::string>;
}  // namespace

class ArchLibFormTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // A folder "Test" in every architectural type folder, the root saved as the library folder.
    void Library()
    {
        InstanceLibrary shapes(m_home.Dir());
        for (int kind = LIB_WINDOW; kind <= LIB_FURNITURE; ++kind)
            std::filesystem::create_directories(shapes.Root() + libDesc[kind].folder + "/Test");
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    static st_ARCHLIB* Rec(LwToolRun& run) { return static_cast<st_ARCHLIB*>(run.Tool().instance); }
    static int SetInt(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    static Texts SubTypes()
    {
        Texts out;
        for (int k = 0; k < get_subtype_count(nullptr); ++k) {
            const char* name = get_subtype_name(nullptr, k);
            out.push_back(name ? name : "<null>");
        }
        return out;
    }
    LwHost m_host;
};

TEST_F(ArchLibFormTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ArchLibFormTest), 0);
    st_ARCHLIB* d = Rec(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    for (const std::string& diff :
         XPanelConformance(*form, ArchLibFormTable(), {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(kArchLibType),
              (Texts{"Window", "Door", "Fence", "Column", "Shingle", "Element", "Furniture"}));
    // The value hint 1 on "Lib Type" and the thumbnail's drawing-area words.
    bool value = false, style = false;
    for (const LwHostForm::Hint& h : form->hints) {
        if (h.tag == kLwXpValue) value = h.words.size() >= 2 && h.words[0] == kArchLibType && h.words[1] == 1;
        if (h.tag == kLwXpDrawnStyle)
            style = h.words.size() >= 3 && h.words[0] == kArchThumbnail && h.words[1] == 0 &&
                    h.words[2] == 0xFFFFFFFF80000008ull;
    }
    EXPECT_TRUE(value);
    EXPECT_TRUE(style);
    run.Done();
}

TEST_F(ArchLibFormTest, SubTypesPerLibraryTypeInTheirOrder)
{
    Library();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ArchLibFormTest), 0);
    st_ARCHLIB* d = Rec(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    struct Case {
        int type;
        Texts names;
    } cases[] = {
        {0, {"Front Wall", "Front-Back Wall"}},
        {1, {"Front Wall", "Front-Back Wall"}},
        {2, {}},
        {3, {}},
        {4,
         {"Shingle", "Left", "Right", "Top", "Top Start", "Top End", "Slope", "Slope End", "Barge Left", "Barge Right",
          "Connect"}},
        {5, {"<null>", "<null>"}},
        {6, {"floor-base", "wall-base"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetInt(run, kArchLibType, c.type), 2);
        EXPECT_EQ(options.Obj()->archLibraryType, c.type);
        ASSERT_NE(d->library->m_current, nullptr);
        EXPECT_EQ(d->library->m_current->kind, LIB_WINDOW + c.type);
        EXPECT_EQ(SubTypes(), c.names) << c.type;
        EXPECT_EQ(get_subtype_name(nullptr, -1), nullptr);
        EXPECT_EQ(get_subtype_name(nullptr, int(c.names.size())), nullptr);
    }
    // The element type's unnamed sub-types show as empty items.
    SetInt(run, kArchLibType, 5);
    Texts items;
    ASSERT_TRUE(form->PopupItems(kArchShapeType, items));
    EXPECT_EQ(items, (Texts{"", ""}));
    // A sub-type within the list is stored; "preview rows" 1 .. 64 now that the folder exists.
    SetInt(run, kArchLibType, 4);
    EXPECT_EQ(SetInt(run, kArchShapeType, 7), 2);
    EXPECT_EQ(d->tool->m_variant, 7);
    EXPECT_EQ(SetInt(run, kArchShapeType, -1), 2);
    EXPECT_EQ(d->tool->m_variant, 10);
    for (const auto& [typed, stored] : {std::pair{0, 1}, std::pair{-4, 1}, std::pair{1000000000, 64}}) {
        EXPECT_EQ(SetInt(run, kArchPreviewRows, typed), 2);
        EXPECT_EQ(d->library->m_current->rows, stored) << typed;
        ASSERT_NE(run.Get(kArchPreviewRows), nullptr);
        EXPECT_EQ(*static_cast<int*>(run.Get(kArchPreviewRows)), stored);
    }
    run.Done();
}

TEST_F(ArchLibFormTest, AddShapeFromAPlacedBoxThenDeleteItAndTheFolderButtons)
{
    Library();
    LwMeshBuilder b(m_host.polygons);
    for (LwPolygonHandle f : b.Box({0, 0, 0}, {1, 2, 1})) b.SelectPolygon(f);
    options.Obj()->archLibraryType = 6;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ArchLibFormTest), 0);
    st_ARCHLIB* d = Rec(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    run.Build();
    ASSERT_EQ(d->library->PresetCount(), 0);
    // Without a placement: the error, nothing stored.
    ASSERT_FALSE(d->tool->IsPhased());
    const size_t shown = m_host.Messages().size();
    ASSERT_TRUE(run.Press(kArchAddShape));
    ASSERT_EQ(m_host.Messages().size(), shown + 1);
    EXPECT_EQ(m_host.Messages().back().kind, LwHost::Error);
    EXPECT_EQ(m_host.Messages().back().text, "Tool is not active!");
    EXPECT_EQ(m_host.Messages().back().text2, "Click into base viewport!");
    EXPECT_EQ(d->library->PresetCount(), 0);
    // Placed in the Top view: the shape stored, read back, and shown in "shape".
    run.Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
    ASSERT_TRUE(d->tool->IsPhased());
    // A name refused: the shape discarded without a message.
    m_host.textAnswers.push_back({false, ""});
    ASSERT_TRUE(run.Press(kArchAddShape));
    EXPECT_EQ(d->library->PresetCount(), 0);
    EXPECT_EQ(m_host.Messages().size(), shown + 1);
    m_host.textAnswers.push_back({true, "chair"});
    ASSERT_TRUE(run.Press(kArchAddShape));
    EXPECT_EQ(m_host.Messages().size(), shown + 1) << m_host.Messages().back().text;
    ASSERT_EQ(d->library->PresetCount(), 1);
    EXPECT_TRUE(d->library->IsPresetValid(0));
    const LwHostForm::Control* shape = form->Find(kArchShape);
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->shown.set);
    EXPECT_FALSE(shape->shown.none);
    EXPECT_EQ(shape->shown.integer, 0);
    EXPECT_TRUE(std::filesystem::exists(std::string(d->library->m_dirs[0]->fullPath) + "/chair.s3d"));
    // "shape" past the folder's items: only the library's item cell; the pop-up stays in range.
    EXPECT_EQ(SetInt(run, kArchShape, 5), 2);
    EXPECT_EQ(d->library->m_current->file, 0);
    EXPECT_EQ(d->library->TagValueAt(BShapeLibrary::kFileIndex)->Int(), 5);
    EXPECT_NE(PopFnc_preset_F(nullptr, 0), nullptr);
    // Deleting the last shape leaves "shape" without a value.
    ASSERT_TRUE(run.Press(kArchDelShape));
    EXPECT_EQ(d->library->PresetCount(), 0);
    EXPECT_TRUE(shape->shown.none);
    // A new folder, then deleting it: the folder list as before.
    const int folders = d->library->m_dirs.Count();
    m_host.textAnswers.push_back({true, "More"});
    ASSERT_TRUE(run.Press(kArchNewLibrary));
    EXPECT_EQ(d->library->m_dirs.Count(), folders + 1);
    const LwHostForm::Control* library = form->Find(kArchLibrary);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->shown.integer, d->library->m_current->folder);
    ASSERT_TRUE(run.Press(kArchDelLibrary));
    EXPECT_EQ(d->library->m_dirs.Count(), folders);
    // No geometry to make a shape of: discarded before it is named, without a message.
    d->gobj->ResetGeom();
    const size_t dialogs = m_host.textDialogs.size();
    ASSERT_TRUE(run.Press(kArchAddShape));
    EXPECT_EQ(m_host.textDialogs.size(), dialogs);
    EXPECT_EQ(d->library->PresetCount(), 0);
    EXPECT_EQ(m_host.Messages().size(), shown + 1);
    run.End(false);
    run.Done();
    // After done every callback into the form and glv answers null or 0.
    EXPECT_EQ(glv.lib, nullptr);
    EXPECT_EQ(get_subtype_count(nullptr), 0);
    EXPECT_EQ(get_subtype_name(nullptr, 0), nullptr);
    EXPECT_EQ(PopCnt_preset_F(nullptr), 0);
    EXPECT_EQ(PopCnt_dir_F(nullptr), 0);
    for (auto button : {&Btn_addARCHLIB, &Btn_delARCHLIB, &Btn_newlibARCHLIB, &Btn_dellibARCHLIB}) button(nullptr, 0);
    EXPECT_EQ(GetARCHLIBPanel(nullptr, kArchLibType), nullptr);
    EXPECT_EQ(SetARCHLIBPanel(nullptr, kArchLibType, nullptr), 0);
}
