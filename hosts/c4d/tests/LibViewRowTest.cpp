// The element's library row on a library of three folders in the test's home: the two choosers
// described file first, the sub-type filter under unfiltered keys, the container's indices and
// names, choices by index and by name (also after a folder went), hostile indices and names,
// the dialog's combo boxes, and the preview redrawn by a pick.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/cell/values/IntCell.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/OldLibFile.h"
#include "core/library/Shape3D.h"
#include "core/library/host/ElementObj.h"
#include "core/objects/LibOpt.h"
#include "hosts/c4d/C4dElements.h"
#include "hosts/c4d/C4dGxControl.h"
#include "hosts/c4d/C4dLibViewControl.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dWrap.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "standins/c4d/C4dDescription.h"
#include "standins/c4d/C4dDialogs.h"

namespace {

constexpr Int32 kElementObjId = 1037414;

// Returns the ids in container order, so comparing the result with a list checks the order of the
// entries as well as their values.
std::vector<int> Keys(const BaseContainer& c)
{
    std::vector<int> out;
    for (int i = 0; i < c.GetCount(); ++i) out.push_back(c.GetIndexId(i));
    return out;
}

// Gives each test a real element whose library row, preview and view are found through the panel
// of its bridge. The pointers are only borrowed. A failed assertion in SetUp keeps the test body
// from running, so the tests use them unchecked.
class C4dLibViewRow : public C4dPluginFixture {
protected:
    void SetUp() override
    {
        C4dPluginFixture::SetUp();
        ASSERT_NE(g_lib.Obj(), nullptr);
        typeDir = std::string(g_lib->m_root.Text()) + "/" + libDesc[ElementObj::kElementType].folder;
        const char* ext = libDesc[ElementObj::kElementType].ext;
        // Folder A gets three files, B two and C one. The unequal counts matter: file index 2 is
        // valid in A but the first one past the end in B.
        for (const char* f : {"A/a1", "A/a2", "A/a3", "B/b1", "B/b2", "C/c1"}) {
            const std::filesystem::path p = typeDir + "/" + f + ext;
            std::filesystem::create_directories(p.parent_path());
            // Only the names count here, as no test loads the content; GiveShape supplies a shape
            // where one is needed. The temporary stream closes at the end of the statement, so the
            // file is complete before the element is made.
            std::ofstream(p) << "not a shape";
        }
        op = Add(kElementObjId, "element");
        bridge = C4dWrap::BridgeOf(op);
        ASSERT_NE(bridge, nullptr);
        bridge->InitGObj(op);
        ObjPanel* panel = bridge->PanelM();
        ASSERT_NE(panel, nullptr);
        // The row and the preview are found by type, not by position, so other rows may be added
        // to the panel. With several matches the last one wins.
        for (int i = 0; i < panel->ChildCount(); ++i) {
            if (auto* r = dynamic_cast<C4dLibViewControl*>(panel->ChildAt(i))) row = r;
            if (auto* g = dynamic_cast<C4dGxControl*>(panel->ChildAt(i))) preview = g;
        }
        ASSERT_TRUE(row && preview);
        view = row->ViewP();
        ASSERT_NE(view, nullptr);
        // Fixes the starting point: the assertion after it makes sure that folder A is current,
        // and the indices and names expected in the tests count from there.
        view->ChangeDir("");
        ASSERT_STREQ(Dir(), "A");
        id = row->ItemId();
    }

    // These helpers ask the view for its option at each call, so they show the selection as it is
    // now and not a copy from before an import.
    const char* Dir() const { return LibOptText(*view->OptP(), LibOpt::kDir); }
    const char* File() const { return view->OptP()->FileName(); }
    int DirIndex() const { return view->OptP()->m_dirIndex; }
    int FileIndex() const { return view->OptP()->m_fileIndex; }
    // Writes the two filter cells directly, without an import through the row. The value -1 in
    // both lets every file through.
    void SetSubTypes(int a, int b)
    {
        *view->TagValueAt(LibView::kSubType)->IntM() = a;
        *view->TagValueAt(LibView::kSubType2)->IntM() = b;
    }
    // The current folder's file at index gets a loaded shape of variant.
    void GiveShape(int index, int variant)
    {
        // The index is not checked, so it must name a file of the folder that is current at the
        // call.
        LibFile* f = view->OptP()->m_dir.Obj()->m_files[index];
        f->m_elements.SetObj(new C4dElements());
        // The shape is built on the file's elements object, so that object has to be set first.
        auto* s = new Shape3D(*f->m_elements.Obj(), LIB_ELEMENT);
        // The flag and the variant are set by hand in place of a load, because the file on disk
        // holds no shape.
        s->m_loaded = true;
        s->m_variant = variant;
        f->m_shape.SetObj(s);
    }
    // A full import of a container holding the two names.
    void ImportNames(const String& folder, const String& file)
    {
        // The container starts empty and gets no chooser indices, so the selection can only come
        // from the two names. The id -1 asks for the whole row instead of one chooser.
        BaseContainer bc;
        bc.SetString(id + 2, folder);
        bc.SetString(id + 3, file);
        row->ImportFromPanel(&bc, -1);
    }

    std::string typeDir;
    BaseObject* op = nullptr;
    C4dObject* bridge = nullptr;
    C4dLibViewControl* row = nullptr;
    C4dGxControl* preview = nullptr;
    LibView* view = nullptr;
    // First of the row's four ids: id holds the folder index, id + 1 the file index, id + 2 the
    // folder name and id + 3 the file name.
    int id = 0;
};

}  // namespace

TEST_F(C4dLibViewRow, DescribesTheFileChooserFirstWithUnfilteredKeys)
{
    // The row owns four ids but describes only two parameters; the two name ids exist in the
    // container alone.
    EXPECT_EQ(row->WindowIdCount(), 4);
    Description desc;
    op->messages.clear();
    row->CreateC4DWindowControl(op, nullptr, &desc);
    ASSERT_EQ(desc.Parameters().size(), 2u);
    const auto& file = desc.Parameters()[0];
    const auto& folder = desc.Parameters()[1];
    EXPECT_EQ(file.id[0].id, id + 1);
    EXPECT_EQ(file.id[0].dtype, 15);
    EXPECT_EQ(folder.id[0].id, id);
    EXPECT_EQ(file.settings.GetString(1).ToUtf8(), "File");
    EXPECT_EQ(folder.settings.GetString(1).ToUtf8(), "Directory");
    for (const auto* p : {&file, &folder}) {
        EXPECT_EQ(p->settings.GetInt32(21), 200000180);
        EXPECT_EQ(p->settings.GetInt32(30), 1);
        EXPECT_EQ(p->settings.GetInt32(10), 0);
        EXPECT_EQ(p->parent[0].id, row->ParentId());
    }
    EXPECT_EQ(Keys(*folder.settings.GetContainerInstance(14)), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(folder.settings.GetContainerInstance(14)->GetString(1).ToUtf8(), "B");
    // Both sub-types -1: every file, none of them loaded.
    EXPECT_EQ(Keys(*file.settings.GetContainerInstance(14)), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(op->messages, (std::vector<Int32>{7}));

    // Sub-type 3: only the files whose loaded shape is of type 3, under their own indices.
    SetSubTypes(3, -1);
    // Variants 1, 3 and 3 make file 0 drop out under sub-type 3. The remaining entries keep keys 1
    // and 2 and are not renumbered from 0, so a chosen key is still the file's index in its
    // folder.
    GiveShape(0, 1);
    GiveShape(1, 3);
    GiveShape(2, 3);
    Description only;
    only.RequestSingle(DescID(DescLevel{id + 1, 15, 0}));
    op->messages.clear();
    row->CreateC4DWindowControl(op, only.GetSingleDescID(), &only);
    ASSERT_EQ(only.Parameters().size(), 1u) << "the file chooser alone";
    EXPECT_EQ(only.Parameters()[0].id[0].id, id + 1);
    const BaseContainer* cycle = only.Parameters()[0].settings.GetContainerInstance(14);
    ASSERT_NE(cycle, nullptr);
    EXPECT_EQ(Keys(*cycle), (std::vector<int>{1, 2}));
    EXPECT_EQ(cycle->GetString(2).ToUtf8(), std::string("a3") + libDesc[ElementObj::kElementType].ext);
    EXPECT_EQ(op->messages, (std::vector<Int32>{7})) << "sent for a single request too";
}

TEST_F(C4dLibViewRow, ExportsIndicesAndNamesAndChoosesByIndex)
{
    const std::string ext = libDesc[ElementObj::kElementType].ext;
    BaseContainer bc;
    row->ExportToPanel(&bc);
    // The default -9 is no valid index, so a value that was never exported cannot pass for the
    // expected 0.
    EXPECT_EQ(bc.GetInt32(id, -9), 0);
    EXPECT_EQ(bc.GetInt32(id + 1, -9), 0);
    EXPECT_EQ(bc.GetString(id + 2).ToUtf8(), "A");
    EXPECT_EQ(bc.GetString(id + 3).ToUtf8(), "a1" + ext);

    // Folder 1 chosen in the attribute manager.
    bc.SetInt32(id, 1);
    // The container still holds the names A and a1 from the export. With the folder chooser's id
    // given, the new index decides and the old names must not pull the selection back.
    row->ImportFromPanel(&bc, id);
    view->Refresh();
    EXPECT_STREQ(Dir(), "B");
    EXPECT_EQ(DirIndex(), 1);
    EXPECT_TRUE(row->IsDirty());
    row->ExportToPanel(&bc);
    EXPECT_EQ(bc.GetString(id + 2).ToUtf8(), "B");
    EXPECT_EQ(bc.GetString(id + 3).ToUtf8(), "b1" + ext);
    bc.SetInt32(id + 1, 1);
    row->ImportFromPanel(&bc, id + 1);
    view->Refresh();
    // Index 1 means b2 here but a2 in folder A, so the name also proves that the index was applied
    // to the new folder.
    EXPECT_STREQ(File(), ("b2" + ext).c_str());
    EXPECT_EQ(FileIndex(), 1);

    // Hostile and empty indices change nothing; -1 neither.
    for (int bad : {99, -7, -1, 2}) {
        // B has two files, so 2 is the first index past its end; for the three folders in the next
        // loop that is 3. The last valid choice has to survive each value.
        bc.SetInt32(id + 1, bad);
        row->ImportFromPanel(&bc, id + 1);
        view->Refresh();
        EXPECT_STREQ(File(), ("b2" + ext).c_str()) << bad;
    }
    for (int bad : {99, -7, -1, 3}) {
        bc.SetInt32(id, bad);
        row->ImportFromPanel(&bc, id);
        view->Refresh();
        EXPECT_STREQ(Dir(), "B") << bad;
    }

    // The current folder chosen again: the selection stays, its name is written.
    bc.SetString(id + 2, String("stale"));
    bc.SetInt32(id, 1);
    C4dNumPanel* panel = dynamic_cast<C4dNumPanel*>(bridge->PanelM());
    ASSERT_NE(panel, nullptr);
    // The row writes the name through the container bound to the panel, so it must be bound before
    // the import. It is unbound right after, since bc is a local of this test.
    panel->BindContainer(&bc);
    row->ImportFromPanel(&bc, id);
    panel->BindContainer(nullptr);
    EXPECT_STREQ(Dir(), "B");
    EXPECT_STREQ(File(), ("b2" + ext).c_str());
    EXPECT_EQ(bc.GetString(id + 2).ToUtf8(), "B");
}

TEST_F(C4dLibViewRow, AFullImportRestoresByNameAndRefusesNamesOutsideTheLibrary)
{
    const std::string ext = libDesc[ElementObj::kElementType].ext;
    ImportNames(String("B"), String(("b2" + ext).c_str()));
    EXPECT_STREQ(Dir(), "B");
    EXPECT_STREQ(File(), ("b2" + ext).c_str());
    EXPECT_EQ(DirIndex(), 1);
    EXPECT_EQ(FileIndex(), 1);

    // The first folder removed: the same folder and file by name, their indices shifted.
    std::filesystem::remove_all(typeDir + "/A");
    // With A gone from disk the folders are B and C, so B moves from index 1 to 0. The files in B
    // are untouched and b2 keeps index 1.
    view->ChangeDir("B");
    ImportNames(String("B"), String(("b2" + ext).c_str()));
    EXPECT_STREQ(Dir(), "B");
    EXPECT_STREQ(File(), ("b2" + ext).c_str());
    EXPECT_EQ(DirIndex(), 0);
    EXPECT_EQ(FileIndex(), 1);

    // Names that are not plain, not listed, or hold a NUL leave the selection.
    std::filesystem::create_directories(typeDir + "/../etc");
    // The explicit lengths keep the NUL and what follows it. Without them this text would end at
    // "C", which is a listed folder, and the case would test nothing.
    const String nulFolder = String::FromCharacters(std::u32string(U"C\0x", 3));
    const String nulFile = String::FromCharacters(std::u32string(U"b1\0.s3d", 7));
    const struct {
        String folder, file;
    } hostile[] = {{String("../etc"), String(("b2" + ext).c_str())},
                   {String("a/b"), String("x")},
                   {String(".."), String("..")},
                   {String("."), String("/etc/passwd")},
                   {nulFolder, nulFile},
                   {String("B"), nulFile},
                   {String("Nowhere"), String("nothing")}};
    // The selection is not reset between cases, so B and b2 must last through all of them. The
    // folder "../etc" does exist on disk at this point, so its refusal does not come from a
    // missing path. The case with folder B and a bad file shows the file name refused alone.
    for (const auto& h : hostile) {
        ImportNames(h.folder, h.file);
        EXPECT_STREQ(Dir(), "B") << h.folder.ToUtf8();
        EXPECT_STREQ(File(), ("b2" + ext).c_str()) << h.file.ToUtf8();
    }
    EXPECT_FALSE(std::filesystem::exists(typeDir + "/../etc/" + libDesc[ElementObj::kElementType].folder));

    // Empty names: the option's names emptied and the view refreshed (its first folder and file).
    ImportNames(String(""), String(""));
    EXPECT_STREQ(Dir(), "B");
    EXPECT_EQ(DirIndex(), 0);
    // The file goes back from b2 to b1, which tells the reset apart from an import that was merely
    // ignored.
    EXPECT_STREQ(File(), ("b1" + ext).c_str());
    EXPECT_TRUE(row->IsDirty());
}

TEST_F(C4dLibViewRow, InADialogTwoComboBoxesAndAFullImportOnlyDirties)
{
    const std::string ext = libDesc[ElementObj::kElementType].ext;
    SubDialog dialog;
    row->IniDlg(&dialog);
    row->CreateDialogControl();
    // Preset to a value no combo box holds, so a read that leaves v untouched is noticed.
    Int32 v = -5;
    ASSERT_TRUE(dialog.GetInt32(id, v));
    EXPECT_EQ(v, 0);
    ASSERT_TRUE(dialog.GetInt32(id + 1, v));
    EXPECT_EQ(v, 0);
    dialog.SetInt32(id, 2);
    // There is no container in a dialog: the null argument makes the row take the value from its
    // own combo box.
    row->ImportFromPanel(nullptr, id);
    view->Refresh();
    EXPECT_STREQ(Dir(), "C");
    // Refreshed first so that the dirty state checked below comes from the full import and not
    // from the folder choice before it.
    row->Refresh();
    // A full import in a dialog changes nothing.
    row->ImportFromPanel(nullptr, -1);
    EXPECT_STREQ(Dir(), "C");
    EXPECT_STREQ(File(), ("c1" + ext).c_str());
    EXPECT_TRUE(row->IsDirty());
    // Hostile gadget values.
    for (Int32 bad : {99, -7}) {
        dialog.SetInt32(id, bad);
        row->ImportFromPanel(nullptr, id);
        view->Refresh();
        EXPECT_STREQ(Dir(), "C") << bad;
    }
    row->RefreshEnable();
    EXPECT_TRUE(dialog.IsEnabled(id));
    EXPECT_TRUE(dialog.IsEnabled(id + 1));
    // Detaches the row from the dialog, which is a local and is destroyed at the end of this test
    // while the row lives on in the panel.
    row->IniDlg(nullptr);
}

TEST_F(C4dLibViewRow, PickingAnotherFileRedrawsThePreview)
{
    const std::string ext = libDesc[ElementObj::kElementType].ext;
    // The preview must be clean before the pick; otherwise the dirty check at the end would pass
    // without the pick doing anything.
    preview->Refresh();
    ASSERT_FALSE(preview->IsDirty());
    BaseContainer bc;
    bc.SetInt32(id + 1, 2);
    row->ImportFromPanel(&bc, id + 1);
    view->Refresh();
    EXPECT_STREQ(File(), ("a3" + ext).c_str());
    EXPECT_TRUE(preview->IsDirty()) << "the preview follows its view";
}
