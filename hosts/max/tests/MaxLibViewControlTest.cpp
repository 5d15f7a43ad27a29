// The library browser row: its two lists, the sub-type filter and its row map, the two-text
// table, ignored selections and texts from a block that select only names the library lists.
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/Shape3D.h"
#include "core/objects/LibOpt.h"
#include "hosts/max/MaxElements.h"
#include "hosts/max/MaxLibViewControl.h"
#include "hosts/max/tests/MaxControlSupport.h"

namespace {

// The smallest cell that can carry the row under test: an option tag holding the chosen folder and
// file, and a view tag that is later pointed at it.
class LibOwner : public HCell {
    KALDO_CELL_KEYS(LibOwner, HCell)
public:
    // These are positions in the tag list, so they must keep the order of the AddValueTag calls;
    // the static casts in Opt and View rely on it.
    enum : int { kOpt, kView };
    LibOwner() { AllocTags(); }
    void AllocTags() override
    {
        // A second call leaves the tags alone. Without this check it would append another pair.
        if (TagCount() > 0) return;
        AddValueTag("Opt", new LibOpt(3, DynamicString<char>("A"), DynamicString<char>("x1")));
        AddValueTag("View", new LibView());
    }
    LibOpt& Opt() { return *static_cast<LibOpt*>(TagValueAt(kOpt)->Value()); }
    LibView& View() { return *static_cast<LibView*>(TagValueAt(kView)->Value()); }
};

// A file whose loaded shape has the sub-type (none for -1).
LibFile* FileOf(const char* name, int subType, std::vector<std::unique_ptr<MaxElements>>& keep)
{
    // With -1 the file gets no shape at all, which is how x4 comes to have no sub-type. The shape
    // is built on a MaxElements passed by reference; keep owns it through a unique_ptr, so its
    // address stays the same when the vector grows.
    LibFile* f = new LibFile(3, Path<char>(name));
    if (subType >= 0) {
        keep.push_back(std::make_unique<MaxElements>());
        Shape3D* s = new Shape3D(*keep.back(), e_LibType(3));
        s->m_loaded = true;
        s->m_variant = subType;
        f->m_shape.SetObj(s);
    }
    return f;
}

}  // namespace

// The members are destroyed in reverse order: the row goes before the cells it shows, and elements
// goes last, after the folders whose shapes were built on it.
class MaxLibViewRows : public MaxRolloutTest {
protected:
    void SetUp() override
    {
        MaxRolloutTest::SetUp();
        type.m_dirs.Move(new LibDir(3, Path<char>("A")), 4);
        type.m_dirs.Move(new LibDir(3, Path<char>("B")), 4);
        LibDir& a = *type.m_dirs[0];
        // x1 and x3 share sub-type 3, x2 has 1 and x4 has none, so a filter on 3 leaves a gap in
        // the file indices.
        const int subTypes[] = {3, 1, 3, -1};
        const char* names[] = {"x1", "x2", "x3", "x4"};
        for (int i = 0; i < 4; ++i) a.m_files.Move(FileOf(names[i], subTypes[i], elements), 4);
        LibOpt& opt = lib.Opt();
        opt.m_typeDir = &type;
        opt.m_dir = &a;
        opt.m_dirIndex = 0;
        // Index 1 is x2, while the option's text still says "x1" from its construction. The tests
        // use this difference to tell an ignored selection from one that was carried out.
        opt.m_fileIndex = 1;
        // The view must point at the option before the row is set up on the view and refreshed,
        // since the lists are filled from the option's folder.
        lib.View().SetPointer(*lib.TagValueAt(LibOwner::kOpt));
        row.SetPanel(panel);
        row.IniExTag(lib, *lib.TagValueAt(LibOwner::kView));
        lib.Refresh();
    }
    std::vector<std::unique_ptr<MaxElements>> elements;
    LibDir type{3, Path<char>("windows")};
    LibOwner lib;
    MaxLibViewControl row{100, TagPath(), "Lib", ConditionWrapper()};
};

TEST_F(MaxLibViewRows, ListsTableAndSelections)
{
    EXPECT_EQ(row.WindowIdCount(), 2);
    EXPECT_EQ(row.ParamCount(), 1);
    ParamBlockDesc2 desc(0, L"test");
    row.AddParamToDesc(&desc, 0);
    // The row has two windows but a single parameter, a table of two texts: entry 0 is the folder
    // and entry 1 the file.
    EXPECT_EQ(desc.Params()[0].args, Args({T(L"LibView"), I(0x808), I(2), I(0), I(0), I(p_end)}));
    IParamBlock2 block(desc);
    row.SetParamBlock(&block);

    EXPECT_EQ(Layout(row), 40);
    std::vector<std::string> files, folders;
    // The selections start at -2, which is neither a row nor the -1 of an empty selection, so a
    // value that was never written shows up.
    int fileSel = -2, folderSel = -2;
    win32_standin::ComboItems(GetDlgItem(dialog, 101), files, fileSel);
    win32_standin::ComboItems(GetDlgItem(dialog, 100), folders, folderSel);
    EXPECT_EQ(files, (std::vector<std::string>{"x1", "x2", "x3", "x4"}));
    EXPECT_EQ(fileSel, 1);
    EXPECT_EQ(folders, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Item(101).y, 0);
    EXPECT_EQ(Item(100).y, 20);
    // The file list is as tall as its four entries at 20 pixels plus another 20, which makes 100,
    // although it takes up just 20 in the layout.
    EXPECT_EQ(Item(101).h, 4 * 20 + 20);

    // A -1 selection is ignored.
    SendMessageW(GetDlgItem(dialog, 101), CB_SETCURSEL, WPARAM(-1), 0);
    // The message still counts as handled, although no file is chosen.
    EXPECT_TRUE(row.ImportFromDialog(0, 101, dialog));
    EXPECT_STREQ(lib.Opt().FileName(), "x1");

    // Sub-type 3: only x1 and x3 are listed; the second row selects x3.
    *static_cast<IntCell*>(lib.View().TagValueAt(LibView::kSubType)->Value())->IntM() = 3;
    // The filter takes effect when the lists are filled, so the row is laid out again after the
    // sub-type changes.
    Layout(row);
    win32_standin::ComboItems(GetDlgItem(dialog, 101), files, fileSel);
    EXPECT_EQ(files, (std::vector<std::string>{"x1", "x3"}));
    EXPECT_EQ(fileSel, -1);  // the current file (x2) is hidden
    // The row map has an entry for a listed file, so list row 1 leads to file 2, x3. Used directly
    // as a file index, 1 would choose x2.
    ASSERT_EQ(row.FileRows().m_count, 2);
    SendMessageW(GetDlgItem(dialog, 101), CB_SETCURSEL, 1, 0);
    EXPECT_TRUE(row.ImportFromDialog(0, 101, dialog));
    EXPECT_STREQ(lib.Opt().FileName(), "x3");
    const MCHAR* text = nullptr;
    // Choosing in the dialog must also write the block: entry 1 of the table now holds the file.
    block.GetValue(ParamID(row.ParamId()), 0, text, FOREVER, 1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::wstring(text), L"x3");
}

TEST_F(MaxLibViewRows, BlockTextsSelectOnlyListedNames)
{
    ParamBlockDesc2 desc(0, L"test");
    row.AddParamToDesc(&desc, 0);
    IParamBlock2 block(desc);
    row.SetParamBlock(&block);
    lib.Refresh();
    // Never set: no selection changes, the row is dirty.
    row.ImportFromParamBlock(0);
    EXPECT_TRUE(row.IsDirty());
    EXPECT_STREQ(lib.Opt().FileName(), "x1");

    // The cases build on one another. The first chooses x4, the next four are names that are not
    // listed as such and must leave x4 in place, and the last shows that a listed name is still
    // accepted afterwards.
    const struct {
        const wchar_t *folder, *file;
        const char* expected;
    } cases[] = {// (x2 is the cached current file: choosing it again changes nothing)
                 {L"A", L"x4", "x4"},          {L"A", L"../x2", "x4"}, {L"A", L"C:\\x2", "x4"},
                 {L"A", L"/etc/passwd", "x4"}, {L"A", L"x9", "x4"},    {L"A", L"x3", "x3"}};
    for (const auto& c : cases) {
        // Both entries are written before the import, as the row reads folder and file together.
        block.SetValue(ParamID(row.ParamId()), 0, c.folder, 0);
        block.SetValue(ParamID(row.ParamId()), 0, c.file, 1);
        row.ImportFromParamBlock(0);
        EXPECT_STREQ(lib.Opt().FileName(), c.expected);
    }
}
