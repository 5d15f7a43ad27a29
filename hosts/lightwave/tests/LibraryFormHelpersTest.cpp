// The library forms' shared callbacks over a library written below the test's HOME: pop-ups,
// the thumbnail drawn and clicked through the host's form, the preset, folder and tool-list
// buttons with what they leave on disk and in the form's controls, the released slots, the
// active-surface override and the sketch colours' names at load.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/library/ParamPreset.h"
#include "core/library/Shape3D.h"
#include "core/library/ShingleRoof.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"

namespace {
using Call = LwHost::RasterCall;

// The controls, the data descriptions and the hints all refer to the thumbnail by this id, so the
// three tables must agree on it.
constexpr std::uint32_t kThumb = 0x8510;

// A hint list is an array of one value type, so a callback has to travel in it as an integer of
// pointer size.
template <class F>
LwXPanelHint Fn(F* f)
{
    return LwXPanelHint(reinterpret_cast<std::uintptr_t>(f));
}

// False for a missing path as well as for a plain file, so it serves to check both creation and
// removal of folders.
bool IsDir(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
// A missing file reads as an empty string, so a test that compares contents first asserts that
// they are not empty.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Both libraries share one root and one element set, but have their own records: one for the
// presets, two for the shapes. The records are plain members, so a test can set the current file
// directly and read back what a callback selected.
class LibraryForms : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        // Global is a static function without a host argument, so this host is made current before
        // the XPanel functions are fetched through it.
        host.MakeCurrent();
        SetGlobalFunc(&LwHost::Global);
        root = m_home / "Presets";
        ::mkdir(root.c_str(), 0700);
        xp = static_cast<LwXPanelFuncs*>(LwHost::Global(kLwXPanelName, 0));
        ASSERT_NE(xp, nullptr);

        // The preset library: folders "First" (three presets) and "Second" (empty).
        presetRec.kind = LIB_PRESET;
        presetRec.primitive = -1;
        presetRec.rows = 3;
        presets.IniElemRootPathNotify(&elements, root.c_str(), SSlave<Cell>());
        // Added by address: the library works on this very record, which is why the tests see
        // clicks and deletions in presetRec.file.
        presets.m_records.Add(&presetRec, 1);
        presets.ChangeLibIndex_LOCK(0, true);
        for (const char* folder : {"First", "Second"}) {
            // The answer is queued before the call that asks for the folder's name; without it the
            // dialog would have no reply.
            host.textAnswers.push_back({true, folder});
            ASSERT_TRUE(presets.AddLibDir_LOCK());
        }
        // Goes back to "First" so that the three presets land there and "Second" stays empty.
        presets.ChangeDirIndex_LOCK(0);
        for (int k = 0; k < 3; ++k) {
            host.textAnswers.push_back({true, "p" + std::to_string(k + 1)});
            auto* preset = new ShinglesPreset();
            // The presets carry 0.5, 1.0 and 1.5. The save test later uses 0.25, which matches
            // none of them.
            preset->m_values[ShinglesPreset::OverlayX] = 0.5 * (k + 1);
            ASSERT_TRUE(presets.movePreset_LOCK(nullptr, preset));
        }

        // The shape library of the tool lists: record 0 fences (three), record 1 columns (one).
        fenceRec.kind = LIB_FENCE;
        columnRec.kind = LIB_COLUMN;
        fenceRec.primitive = columnRec.primitive = -1;
        shapes.IniElemRootPathNotify(&elements, root.c_str(), SSlave<Cell>());
        shapes.m_records.Add(&fenceRec, 2);
        shapes.m_records.Add(&columnRec, 2);
        const std::vector<std::vector<std::string>> files = {{"f1", "f2", "f3"}, {"c1"}};
        // Counts down so that the shape library is left on record 0, the fences.
        for (int r = 1; r >= 0; --r) {
            shapes.ChangeLibIndex_LOCK(r, true);
            host.textAnswers.push_back({true, r == 0 ? "F" : "C"});
            ASSERT_TRUE(shapes.AddLibDir_LOCK());
            for (const std::string& name : files[std::size_t(r)]) {
                host.textAnswers.push_back({true, name});
                ASSERT_TRUE(shapes.movePreset_LOCK(nullptr, new Shape3D(elements, r == 0 ? LIB_FENCE : LIB_COLUMN)));
            }
        }
        // Setup has used dialogs of its own. Clearing the logs lets a test count only its own,
        // such as the two text dialogs of the save steps.
        host.ClearLogs();
        // Only the XPanel functions are set at the start; each test fills just the slots it is
        // about.
        glv = st_GLV{xp, nullptr, nullptr, nullptr, nullptr};
    }
    void TearDown() override
    {
        // glv outlives the fixture while the libraries are its members, so the slots are emptied
        // before those members are destroyed.
        glv = st_GLV{nullptr, nullptr, nullptr, nullptr, nullptr};
        LwModuleTest::TearDown();
    }

    // A view form with the thumbnail, the three controls the buttons set and a folder pop-up.
    LwHostForm* MakeForm()
    {
        // Static, so the tables stay valid after the function returns. A zero entry ends the list.
        static const LwXPanelControl controls[] = {{kThumb, "dThumbnail", "dThumbnail"},
                                                   {kGlvPresetControl, "preset", "iPopChoice"},
                                                   {kGlvFolderControl, "library", "iPopChoice"},
                                                   {kGlvToolListControl, "list", "iPopChoice"},
                                                   {0, nullptr, nullptr}};
        // Lists the same four ids as the controls; the preset, folder and tool list values are
        // integers, which Value reads back.
        static const LwXPanelDataDesc data[] = {{kThumb, "dThumbnail", "dThumbnail"},
                                                {kGlvPresetControl, "preset", "integer"},
                                                {kGlvFolderControl, "library", "integer"},
                                                {kGlvToolListControl, "list", "integer"},
                                                {0, nullptr, nullptr}};
        // Order matters here: a tag is followed by the control it applies to and then by its own
        // values. For a pop-up these are the count callback first and the name callback second.
        static const LwXPanelHint hints[] = {kLwXpDrawFunc,
                                             kThumb,
                                             Fn(&DrawFunc_libthumb_F),
                                             kLwXpZoomFunc,
                                             kThumb,
                                             Fn(&ZoomFunc_libthumb_F),
                                             0,
                                             kLwXpDrawnStyle,
                                             kThumb,
                                             0,
                                             0xFFFFFFFF80000008ull,
                                             kLwXpPopFuncs,
                                             kGlvPresetControl,
                                             Fn(&PopCnt_preset_P),
                                             Fn(&PopFnc_preset_P),
                                             kLwXpPopFuncs,
                                             kGlvFolderControl,
                                             Fn(&PopCnt_dir_P),
                                             Fn(&PopFnc_dir_P),
                                             0};
        // Kept in the fixture because the tests pass the same panel straight to the button
        // callbacks. On failure the result is null, which the callers assert against.
        panel = xp->create(kLwXPanelView, controls);
        if (!panel) return nullptr;
        xp->describe(panel, data, nullptr, nullptr);
        xp->hint(panel, 0, hints);
        return host.FormOf(panel);
    }
    // The id must belong to the form from MakeForm, since the found control is used without a
    // check.
    const LwHostForm::Control::Shown& Shown(std::uint32_t cid) { return host.FormOf(panel)->Find(cid)->shown; }
    // The control's value: -1 for no value, -2 when the module set none.
    int Value(std::uint32_t cid)
    {
        // The set flag is tested first, so an untouched control (-2) is never mistaken for one
        // that was deliberately given no value (-1).
        const auto& s = Shown(cid);
        return !s.set ? -2 : (s.none ? -1 : s.integer);
    }
    std::string FolderPath(const char* folder) const { return root + "/ShingleRoof/" + folder; }
    // Names come in the library's own order, so comparing the vectors checks positions as well as
    // contents.
    std::vector<std::string> Dirs(BShapeLibrary& lib)
    {
        std::vector<std::string> out;
        for (int i = 0; i < lib.m_dirs.Count(); ++i) out.push_back(lib.m_dirs[i]->name);
        return out;
    }
    std::vector<std::string> Files(BShapeLibrary& lib)
    {
        std::vector<std::string> out;
        for (int i = 0; i < lib.m_files.Count(); ++i) out.push_back(lib.m_files[i]->name);
        return out;
    }
    // Returns the first match or -1. Needed because a save can move a preset: "p2.psr" goes from
    // index 1 to the end of the list.
    int FileIndex(BShapeLibrary& lib, const std::string& name)
    {
        for (int i = 0; i < lib.m_files.Count(); ++i)
            if (name == lib.m_files[i]->name) return i;
        return -1;
    }
    std::vector<std::string> ToolList(ShingleRoof& roof)
    {
        std::vector<std::string> out;
        for (int i = 0; i < roof.m_preset->m_toolList.Count(); ++i)
            out.push_back(roof.m_preset->m_toolList[i]->name.Text());
        return out;
    }

    // Members are destroyed in reverse order, so the host declared first outlasts the rest, and
    // the libraries declared last go before the records and elements they point to.
    LwHost host;
    LwXPanelFuncs* xp = nullptr;
    LwXPanel* panel = nullptr;
    std::string root;
    LwElements elements;
    st_LIB_OPTIONS presetRec{}, fenceRec{}, columnRec{};
    CShapeLibrary presets, shapes;
};

TEST_F(LibraryForms, PopUpsReadTheirOwnSlotOnly)
{
    ASSERT_EQ(Dirs(presets), (std::vector<std::string>{"First", "Second"}));
    ASSERT_EQ(Files(presets), (std::vector<std::string>{"p1.psr", "p2.psr", "p3.psr"}));
    using Count = int (*)(void*);
    using Name = const char* (*)(void*, int);
    struct PopUps {
        Count dirs;
        Name dir;
        Count presetCount;
        Name preset;
    };
    const PopUps f{&PopCnt_dir_F, &PopFnc_dir_F, &PopCnt_preset_F, &PopFnc_preset_F};
    const PopUps f2{&PopCnt_dir_F2, &PopFnc_dir_F2, &PopCnt_preset_F2, &PopFnc_preset_F2};
    const PopUps p{&PopCnt_dir_P, &PopFnc_dir_P, &PopCnt_preset_P, &PopFnc_preset_P};
    // Index 0 is asked for as well, since a family whose slot is empty must not return even the
    // first name.
    auto expectNone = [](const PopUps& u) {
        EXPECT_EQ(u.dirs(nullptr), 0);
        EXPECT_EQ(u.presetCount(nullptr), 0);
        for (int i : {-1, 0, 1, 2}) {
            EXPECT_EQ(u.dir(nullptr, i), nullptr);
            EXPECT_EQ(u.preset(nullptr, i), nullptr);
        }
    };
    // Valid indices run from 0 to the count less one; -1 and the count itself both give null
    // rather than a neighbouring entry.
    auto expectLibrary = [](const PopUps& u) {
        EXPECT_EQ(u.dirs(nullptr), 2);
        EXPECT_STREQ(u.dir(nullptr, 0), "First");
        EXPECT_STREQ(u.dir(nullptr, 1), "Second");
        EXPECT_EQ(u.dir(nullptr, -1), nullptr);
        EXPECT_EQ(u.dir(nullptr, 2), nullptr);
        EXPECT_EQ(u.presetCount(nullptr), 3);
        EXPECT_STREQ(u.preset(nullptr, 0), "p1.psr");
        EXPECT_STREQ(u.preset(nullptr, 2), "p3.psr");
        EXPECT_EQ(u.preset(nullptr, 3), nullptr);
    };
    // One case: which slots are filled, and which family of pop-ups should see the library. A null
    // reads means that no family should.
    struct Slots {
        CShapeLibrary *lib, *lib2;
        BShapeLibrary* presetLib;
        const PopUps* reads;
    };
    // The library sits in one slot at a time, so a callback that reads a wrong slot fails twice:
    // it is empty in its own case and answers in another's. The last case leaves all three slots
    // empty.
    for (const Slots& s : {Slots{&presets, nullptr, nullptr, &f}, Slots{nullptr, &presets, nullptr, &f2},
                           Slots{nullptr, nullptr, &presets, &p}, Slots{nullptr, nullptr, nullptr, nullptr}}) {
        glv = st_GLV{xp, s.lib, s.lib2, s.presetLib, nullptr};
        for (const PopUps* u : {&f, &f2, &p}) {
            SCOPED_TRACE(u == &f ? "_F" : (u == &f2 ? "_F2" : "_P"));
            if (u == s.reads) expectLibrary(*u);
            else expectNone(*u);
        }
    }

    // Through the host's form: the folder pop-up lists the preset library's folders.
    glv.presetLib = &presets;
    // The slot had to be filled again first, because the last case of the loop left it null.
    LwHostForm* form = MakeForm();
    ASSERT_NE(form, nullptr);
    std::vector<std::string> items;
    ASSERT_TRUE(form->PopupItems(kGlvFolderControl, items));
    EXPECT_EQ(items, (std::vector<std::string>{"First", "Second"}));

    // The tool list: entries by their names, an empty name null.
    ShingleRoof roof(elements);
    WFILE file{};
    std::strcpy(file.fullPath, "/lib/F/f1.s3d");
    ASSERT_TRUE(roof.AddListFile(file, LIB_SHINGLE));
    // A second entry with an empty name. It still counts, so the list reports 2 while the name at
    // index 1 is null.
    ASSERT_TRUE(roof.m_preset->m_toolList.Move(new PFile("F", "", LIB_SHINGLE), 8));
    EXPECT_EQ(PopCnt_ToolList(nullptr), 0);
    EXPECT_EQ(PopFnc_ToolList(nullptr, 0), nullptr);
    glv.paramObj = &roof;
    // The count was 0 until the object was put in its slot, so the answer comes from that object
    // and not from the libraries.
    EXPECT_EQ(PopCnt_ToolList(nullptr), 2);
    EXPECT_STREQ(PopFnc_ToolList(nullptr, 0), roof.m_preset->m_toolList[0]->name.Text());
    EXPECT_FALSE(roof.m_preset->m_toolList[0]->name.IsEmpty());
    EXPECT_EQ(PopFnc_ToolList(nullptr, 1), nullptr);
    EXPECT_EQ(PopFnc_ToolList(nullptr, 2), nullptr);
    EXPECT_EQ(PopFnc_ToolList(nullptr, -1), nullptr);
}

TEST_F(LibraryForms, TheThumbnailDrawsThenRefreshesAndAClickSelectsAndRedraws)
{
    LwHostForm* form = MakeForm();
    ASSERT_NE(form, nullptr);
    // The form's own region slot. Its address is what the raster calls record as their control, so
    // it identifies where the drawing went.
    void* region = const_cast<void**>(&form->Find(kThumb)->region);

    // No library: one grey box over the region, then the refresh, kept until the draw is over.
    ASSERT_TRUE(form->Draw(kThumb, 130, 150));
    ASSERT_EQ(host.raster.size(), 2u);
    const Call& box = host.raster[0];
    EXPECT_EQ(box.kind, Call::RGBBox);
    // The first three values of 130 are the grey; the last 130 and the 150 are the size of the
    // region.
    EXPECT_EQ((std::vector<int>{box.a, box.b, box.c, box.x, box.y, box.w, box.h}),
              (std::vector<int>{130, 130, 130, 0, 0, 130, 150}));
    EXPECT_EQ(box.control, region);
    EXPECT_EQ(host.raster[1].kind, Call::Refresh);
    // A refresh asked for inside the draw is counted apart from ordinary ones, so refreshes stays
    // at 0.
    EXPECT_EQ(form->drawRefreshes, 1);
    EXPECT_EQ(form->refreshes, 0);

    // A library: drawLib's calls, then the refresh.
    auto key = [](const Call& c) { return std::make_tuple(int(c.kind), c.a, c.b, c.c, c.x, c.y, c.w, c.h, c.control); };
    host.raster.clear();
    // A direct call records what the library draws in this region; the callback is then held to
    // the same sequence.
    presets.drawLib(host.RasterFuncs(), static_cast<void**>(region), 130, 150);
    std::vector<decltype(key(box))> expected;
    for (const Call& c : host.raster) expected.push_back(key(c));
    // More than one call is required, so that the comparison cannot pass on a background alone.
    ASSERT_GT(expected.size(), 1u);
    host.raster.clear();
    glv.lib = &presets;
    ASSERT_TRUE(form->Draw(kThumb, 130, 150));
    // One more than the direct call made: the closing refresh.
    ASSERT_EQ(host.raster.size(), expected.size() + 1);
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(key(host.raster[k]), expected[k]) << k;
    EXPECT_EQ(host.raster.back().kind, Call::Refresh);

    // Cells of 50 pixels, two a row: (60, 10) is preset 1's, (10, 60) preset 2's.
    presetRec.file = 0;
    host.classicPanelLog.clear();
    const int refreshes = form->refreshes;
    // Column 60 / 50 = 1 and row 10 / 50 = 0 give 0 * 2 + 1 = 1. The click at (10, 60) below gives
    // column 0 and row 1, so 1 * 2 + 0 = 2.
    ASSERT_TRUE(form->Click(kThumb, 60, 10, 1));
    EXPECT_EQ(presetRec.file, 1);
    EXPECT_EQ(Value(kThumb), 1);
    EXPECT_EQ(form->refreshes, refreshes + 1);
    // One complete cycle: the panel that the click creates is opened, closed and destroyed again,
    // so none is left behind.
    EXPECT_EQ(host.classicPanelLog, (std::vector<std::string>{"create \"\"", "open 0", "close", "destroy"}));
    ASSERT_TRUE(form->Click(kThumb, 10, 60, 1));
    EXPECT_EQ(presetRec.file, 2);

    // The twins work on the second library only.
    glv.lib = nullptr;
    glv.lib2 = &presets;
    host.raster.clear();
    DrawFunc_libthumb_F2(panel, kThumb, region, 130, 150);
    // No extra call here: unlike the first library's callback, this one adds no refresh after the
    // drawing.
    ASSERT_EQ(host.raster.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(key(host.raster[k]), expected[k]) << k;
    ZoomFunc_libthumb_F2(panel, kThumb, 60, 10, nullptr, 1);
    EXPECT_EQ(presetRec.file, 1);
    // This position would select preset 2, so a value still at 1 shows that the callback did not
    // reach into the second slot.
    ZoomFunc_libthumb_F(panel, kThumb, 10, 60, nullptr, 1);
    EXPECT_EQ(presetRec.file, 1) << "the first library is not set";
    glv.lib2 = nullptr;

    // Without its library the click does nothing.
    presetRec.file = 2;
    // The record stands at 2 and the click falls on preset 1's cell, so a click that still worked
    // would be noticed.
    host.classicPanelLog.clear();
    ASSERT_TRUE(form->Click(kThumb, 60, 10, 1));
    EXPECT_EQ(presetRec.file, 2);
    EXPECT_TRUE(host.classicPanelLog.empty());
}

TEST_F(LibraryForms, ButtonsChangeTheDiskAndSetTheirControls)
{
    LwHostForm* form = MakeForm();
    ASSERT_NE(form, nullptr);
    ShingleRoof roof(elements, &presets, &shapes, nullptr);
    // Differs from the values stored in setup, so reading 0.25 back proves that the file came from
    // this object.
    roof.Preset()->m_values[ShinglesPreset::OverlayX] = 0.25;
    glv.presetLib = &presets;
    const std::string p2 = FolderPath("First") + "/p2.psr";
    // Taken before any save, to tell a refused save (same bytes) from an accepted one (different
    // bytes).
    const std::string p2Bytes = Bytes(p2);
    ASSERT_FALSE(p2Bytes.empty());

    // Save without a tool object: only the control and the refresh.
    presetRec.file = 1;
    int refreshes = form->refreshes;
    // With no object in the slot there is nothing to store, yet the control still takes the
    // record's current file, 1.
    Btn_savePreset_P(panel, 0);
    EXPECT_EQ(Files(presets).size(), 3u);
    EXPECT_EQ(Value(kGlvPresetControl), 1);
    EXPECT_EQ(form->refreshes, refreshes + 1);

    // A refused save (the name dialog cancelled): the files as they were, the new file freed.
    glv.paramObj = &roof;
    host.textAnswers.push_back({false, ""});
    Btn_savePreset_P(panel, 0);
    EXPECT_EQ(Files(presets), (std::vector<std::string>{"p1.psr", "p2.psr", "p3.psr"}));
    EXPECT_EQ(Bytes(p2), p2Bytes);
    EXPECT_EQ(Value(kGlvPresetControl), 1);

    // A save under the selected preset's name (overwrite confirmed): the library reads it back.
    host.textAnswers.push_back({true, "p2"});
    // The name already exists, so the save needs a second answer beyond the name: the confirmation
    // to overwrite.
    host.okCancelAnswer = 1;
    Btn_savePreset_P(panel, 0);
    ASSERT_EQ(host.textDialogs.size(), 2u);
    EXPECT_EQ(host.textDialogs.back().initial, "p2") << "the selected preset's name is offered";
    // The overwritten preset moves to the end of the list, so its index changes from 1 to 2 and
    // the control has to follow.
    EXPECT_EQ(Files(presets), (std::vector<std::string>{"p1.psr", "p3.psr", "p2.psr"}));
    EXPECT_EQ(Value(kGlvPresetControl), 2);
    EXPECT_NE(Bytes(p2), p2Bytes);
    // Refreshes from the folder before looking at the loaded preset, so that the value checked
    // below comes from the file. The index is looked up again because it may not survive the
    // refresh.
    presets.RefreshLibDirFile_LOCK();
    const int j = FileIndex(presets, "p2.psr");
    ASSERT_TRUE(presets.IsPresetValid(j));
    auto* back = dynamic_cast<ShinglesPreset*>(presets.m_loaded[j]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_values[ShinglesPreset::OverlayX], 0.25);

    // Delete: the current file goes; the control shows the new index, no value once empty.
    presetRec.file = j;
    // The record was just pointed at the saved preset, because the button deletes whatever file is
    // current.
    const int before = presets.m_files.Count();
    Btn_delPreset_P(panel, 0);
    EXPECT_FALSE(IsDir(p2) || std::ifstream(p2).good());
    EXPECT_EQ(presets.m_files.Count(), before - 1);
    EXPECT_EQ(Value(kGlvPresetControl), presetRec.file);
    // The selection steps back by one but not below 0: deleting index 2 leaves 1, deleting index 0
    // leaves 0.
    EXPECT_EQ(presetRec.file, j > 0 ? j - 1 : 0);
    // Two more presses remove the remaining two presets. The record's index cannot express an
    // empty list, so the control gets no value instead.
    Btn_delPreset_P(panel, 0);
    Btn_delPreset_P(panel, 0);
    EXPECT_EQ(presets.m_files.Count(), 0);
    EXPECT_EQ(Value(kGlvPresetControl), -1);

    // New folder, then delete it: the folder list as before.
    host.textAnswers.push_back({true, "Third"});
    Btn_newlib_P(panel, 0);
    EXPECT_EQ(Dirs(presets), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_TRUE(IsDir(FolderPath("Third")));
    // The new folder becomes the current one, third in the list. It holds no presets, hence no
    // value in the preset control.
    EXPECT_EQ(Value(kGlvFolderControl), 2);
    EXPECT_EQ(Value(kGlvPresetControl), -1);
    // Deletes the current folder, "Third"; the selection falls back from 2 to 1, "Second".
    Btn_dellib_P(panel, 0);
    EXPECT_EQ(Dirs(presets), (std::vector<std::string>{"First", "Second"}));
    EXPECT_FALSE(IsDir(FolderPath("Third")));
    EXPECT_EQ(Value(kGlvFolderControl), 1);

    // The tool list over the shape library: each step's list and control.
    glv.lib = &shapes;
    // Puts the shape library on the fences and reloads it, so the names read next are the ones the
    // buttons add.
    shapes.ChangeLibIndex_LOCK(0, true);
    const std::vector<std::string> fences = Files(shapes);
    ASSERT_EQ(fences.size(), 3u);
    auto entry = [](const std::string& file) { return file.substr(0, file.rfind('.')) + file.substr(file.rfind('.')); };
    std::vector<std::string> list;
    // The steps build on each other: a press works on the list, selection and fence file left by
    // the one before, unless the step sets them.
    struct Step {
        const char* name;
        void (*button)(LwXPanel*, std::uint32_t);
        int fenceFile;    // the fence record's file before the press (-1: unchanged)
        int selectFirst;  // the list entry selected before the press (-1: unchanged)
    };
    // Runs in parallel with lists and controls below: entry s of each belongs to the same press,
    // so a new step needs a row in all three.
    const Step steps[] = {
        {"Add", &Btn_ToolList_Add, 0, -1},           {"AddColumn", &Btn_ToolList_AddColumn, -1, -1},
        {"AddFence", &Btn_ToolList_AddFence, 1, -1}, {"Replace", &Btn_ToolList_Replace, 2, 1},
        {"Remove", &Btn_ToolList_Remove, -1, 1},     {"out of range", &Btn_ToolList_AddFence, 99, 0},
    };
    // Replace is the fourth row: with entry 1 selected and fence file 2 current, the column in the
    // middle gives way to the third fence. Remove then takes out that same position.
    const std::vector<std::vector<std::string>> lists = {
        {entry(fences[0])},
        {entry(fences[0]), "c1.s3d"},
        {entry(fences[0]), "c1.s3d", entry(fences[1])},
        {entry(fences[0]), entry(fences[2]), entry(fences[1])},
        {entry(fences[0]), entry(fences[1])},
        {entry(fences[0]), entry(fences[1])},
    };
    // An add selects the new entry (0, 1, 2), a replace keeps its position (1), and a remove steps
    // back from 1 to 0. The add with file 99 is refused and leaves 0.
    const int controls[] = {0, 1, 2, 1, 0, 0};
    for (int s = 0; s < int(std::size(steps)); ++s) {
        SCOPED_TRACE(steps[s].name);
        if (steps[s].fenceFile >= 0) fenceRec.file = steps[s].fenceFile;
        // The selection has to be set before the press, because Replace and Remove act on the
        // selected entry.
        if (steps[s].selectFirst >= 0) roof.m_preset->SetListIndex(steps[s].selectFirst);
        steps[s].button(panel, 0);
        EXPECT_EQ(ToolList(roof), lists[std::size_t(s)]);
        EXPECT_EQ(Value(kGlvToolListControl), controls[s]);
    }
    // The names alone do not show it, so the kind of the first entry is checked separately.
    EXPECT_EQ(roof.m_preset->m_toolList[0]->type, LIB_FENCE);
}

TEST_F(LibraryForms, ReleasedSlotsAnswerNothing)
{
    // On the heap, unlike the fixture's libraries, because the test has to destroy it while glv
    // and the form live on.
    auto* lib = new CShapeLibrary();
    st_LIB_OPTIONS rec{};
    rec.kind = LIB_PRESET;
    // Uses the root that setup filled, so this library finds the two folders already on disk; the
    // folder count of 2 below relies on that.
    lib->IniElemRootPathNotify(&elements, root.c_str(), SSlave<Cell>());
    lib->m_records.Add(&rec, 1);
    lib->ChangeLibIndex_LOCK(0, true);
    auto* roof = new ShingleRoof(elements, lib, lib, nullptr);
    WFILE file{};
    std::strcpy(file.fullPath, "/lib/F/f1.s3d");
    roof->AddListFile(file, LIB_FENCE);
    // The same library sits in three slots at once, to show that a single release empties all of
    // them.
    glv = st_GLV{xp, lib, lib, lib, roof};
    LwHostForm* form = MakeForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(PopCnt_ToolList(nullptr), 1);
    EXPECT_EQ(PopCnt_dir_P(nullptr), 2);

    // The tool's done releases its library and object, then frees them.
    glvRelease(roof);
    // Release comes before the deletes: a slot emptied too late would leave the callbacks a
    // pointer to freed memory. Releasing null must leave the slots alone, as the check of xpanf
    // confirms.
    glvRelease(lib);
    glvRelease(nullptr);
    delete roof;
    delete lib;
    EXPECT_EQ(glv.xpanf, xp);
    EXPECT_EQ(glv.lib, nullptr);
    EXPECT_EQ(glv.lib2, nullptr);
    EXPECT_EQ(glv.presetLib, nullptr);
    EXPECT_EQ(glv.paramObj, nullptr);
    // The form is still open at this point, so its callbacks can be called with nothing behind
    // them and must answer zero or null.
    for (auto count : {&PopCnt_dir_F, &PopCnt_preset_F, &PopCnt_dir_F2, &PopCnt_preset_F2, &PopCnt_dir_P,
                       &PopCnt_preset_P, &PopCnt_ToolList})
        EXPECT_EQ(count(nullptr), 0);
    for (auto name : {&PopFnc_dir_F, &PopFnc_preset_F, &PopFnc_dir_F2, &PopFnc_preset_F2, &PopFnc_dir_P,
                      &PopFnc_preset_P, &PopFnc_ToolList})
        EXPECT_EQ(name(nullptr, 0), nullptr);
    host.raster.clear();
    // Without a library the second thumbnail also falls back to the grey box, here 40 pixels wide.
    DrawFunc_libthumb_F2(panel, kThumb, const_cast<void**>(&form->Find(kThumb)->region), 40, 30);
    ASSERT_FALSE(host.raster.empty());
    EXPECT_EQ(host.raster[0].a, 130);
    EXPECT_EQ(host.raster[0].w, 40);
    ZoomFunc_libthumb_F(panel, kThumb, 1, 1, nullptr, 1);
    ZoomFunc_libthumb_F2(panel, kThumb, 1, 1, nullptr, 1);
    // The buttons have nothing to act on but still set their controls. The result is -1, no value,
    // and not the -2 of an untouched control on this new form.
    for (auto button : {&Btn_savePreset_P, &Btn_delPreset_P, &Btn_newlib_P, &Btn_dellib_P, &Btn_ToolList_Add,
                        &Btn_ToolList_AddFence, &Btn_ToolList_AddColumn, &Btn_ToolList_Replace, &Btn_ToolList_Remove})
        button(panel, 0);
    EXPECT_EQ(Value(kGlvPresetControl), -1);
    EXPECT_EQ(Value(kGlvFolderControl), -1);
    EXPECT_EQ(Value(kGlvToolListControl), -1);
    EXPECT_TRUE(host.classicPanelLog.empty());

    // Without the XPanel functions nothing is drawn at all.
    glvRelease(xp);
    // The XPanel functions are released like any other slot. The draw needs them, so even the grey
    // box is left out.
    host.raster.clear();
    DrawFunc_libthumb_F(panel, kThumb, nullptr, 40, 30);
    EXPECT_TRUE(host.raster.empty());
}

TEST_F(LibraryForms, TheSurfaceOverrideHoldsWhileTheHostKeepsItsSurface)
{
    host.currentSurface = "Default";
    EXPECT_STREQ(get_active_surface_name(), "Default");
    // The override is tied to the surface the host names at this moment, "Default".
    set_active_surface_name("Wood");
    EXPECT_STREQ(get_active_surface_name(), "Wood");
    // Asked twice because reading must not use the override up.
    EXPECT_STREQ(get_active_surface_name(), "Wood");
    host.currentSurface = "Metal";
    EXPECT_STREQ(get_active_surface_name(), "Metal");
    // Returning to the first surface does not revive "Wood": the override was discarded when
    // "Metal" was seen, not merely hidden.
    host.currentSurface = "Default";
    EXPECT_STREQ(get_active_surface_name(), "Default") << "dropped once the host changed";

    set_active_surface_name("Wood");
    // An empty name removes the override instead of becoming the active name; null below does the
    // same.
    set_active_surface_name("");
    EXPECT_STREQ(get_active_surface_name(), "Default");
    set_active_surface_name("Wood");
    set_active_surface_name(nullptr);
    EXPECT_STREQ(get_active_surface_name(), "Default");

    // 2000 bytes: at most 1023, ending on a whole character.
    struct Long {
        std::string unit;
        std::size_t kept;
    };
    // Units of one to four bytes. 1023 / 2 is 511 whole units, so 1022 bytes; 1023 / 3 is exactly
    // 341, so 1023; 1023 / 4 is 255, so 1020.
    for (const Long& l :
         {Long{"a", 1023}, Long{"\xC3\xA9", 1022}, Long{"\xE2\x82\xAC", 1023}, Long{"\xF0\x9F\x8F\xA0", 1020}}) {
        std::string name;
        while (name.size() < 2000) name += l.unit;
        set_active_surface_name(name.c_str());
        // Checked first, because building a std::string from a null pointer is undefined.
        ASSERT_NE(get_active_surface_name(), nullptr);
        const std::string kept = get_active_surface_name();
        EXPECT_EQ(kept.size(), l.kept) << l.unit.size();
        EXPECT_EQ(kept, name.substr(0, l.kept));
    }

    // A host without a surface: the override holds while it still names none.
    host.currentSurface.clear();
    set_active_surface_name("Wood");
    EXPECT_STREQ(get_active_surface_name(), "Wood");

    // Shutdown clears it.
    Shutdown(m_value);
    // The new value replaces the one that was shut down, so the fixture holds a live module again.
    // The host and the global function are then set up anew, as at the start of a test.
    m_value = Startup();
    host.MakeCurrent();
    SetGlobalFunc(&LwHost::Global);
    // With no surface in the host the name may be null, so it is turned into an empty string
    // before the comparison.
    EXPECT_NE(get_active_surface_name() ? std::string(get_active_surface_name()) : std::string(), "Wood");
}

// A plain TEST without the fixture: no module is started here, so the names have to be in place
// already.
TEST(SketchColourNames, FilledAtLoadFromTheLanguageTable)
{
    const char* const english[] = {"Black", "Dark Blue", "Dark Green", "Dark Red", "Purple", "Brown", "Gray",
                                   "Blue",  "Green",     "Red",        "Magenta",  "Orange", "White"};
    for (int k = 0; k < kSketchColorCount; ++k) {
        ASSERT_NE(sketchCOLORname[k], nullptr);
        // Compared through the language table rather than with the English text, so the check also
        // holds when the table translates.
        EXPECT_STREQ(sketchCOLORname[k], LWMakeString(english[k])) << k;
    }
    // A null follows the last name, so the array can be walked without knowing its length.
    EXPECT_EQ(sketchCOLORname[kSketchColorCount], nullptr);
}
}  // namespace
