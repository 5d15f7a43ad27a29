// The rows without a value: buttons bound to their path's cell only when it is of the root's
// class, pressed through the panel's events, never writing the container; separators and static
// texts in descriptions and dialogs.
#include <gtest/gtest.h>

#include <vector>

#include "core/gx/panel/PanelRows.h"
#include "core/options/Opt.h"
#include "hosts/c4d/C4dBtnControls.h"
#include "hosts/c4d/C4dEditPanel.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "standins/c4d/C4dDescription.h"

namespace {

// A root that counts the commands it processes, with one plain value tag.
class PressTarget : public HCell {
    KALDO_CELL_KEYS(PressTarget, HCell)
public:
    // Flag is the first tag added, so it has index 0, the number StatTagFind returns for it. The
    // two must change together if a tag is added before it.
    PressTarget() { AddValueTag("Flag", new BoolCell()); }
    SSlave<Cell> Processing(const Cell& action) override
    {
        // Keeps one key per command in order of arrival, so the tests can tell how often and with
        // what the root was reached.
        keys.push_back(action.ShortKey());
        return SSlave<Cell>();
    }
    // A null name is tested before the string is built from it, and an unknown name gives -1.
    static int StatTagFind(const char* name) { return name && std::string(name) == "Flag" ? 0 : -1; }
    std::vector<unsigned long long> keys;
};

// The two path builders share one signature so that Build can take either: this one ends at the
// root itself, FlagPath at the BoolCell below it, which is not of the root's class.
void TargetPath(TagPath& p) { BuildRootPath<PressTarget>(p); }
void FlagPath(TagPath& p) { BuildPanelPath<PressTarget>(p, PanelStep<PressTarget, BoolCell>("Flag")); }

// The ids keep the container's order, so comparing two such lists also checks the order in which
// the settings were written.
std::vector<int> SettingIds(const BaseContainer& c)
{
    std::vector<int> ids;
    for (int i = 0; i < c.GetCount(); ++i) ids.push_back(c.GetIndexId(i));
    return ids;
}

// The ids a data type's default container brings before the row's own settings.
std::vector<int> DefaultIds(Int32 type) { return SettingIds(GetCustomDataTypeDefault(type)); }

std::vector<int> Cat(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class C4dButtonRows : public C4dPluginFixture {
protected:
    // A live panel over the root made from a template of a button on path and a button on the
    // root itself.
    void Build(void (*path)(TagPath&))
    {
        C4dNumPanel t(Crc64OfName("PressTarget"));
        const ScriptCell script{G_C4dChoiceTool_Edit()};
        t.AddGroup(TagPath(), false, "g", true);
        t.AddBtnControl(AddRowPath(t, path), script, "Press", ConditionWrapper());
        // The ids are numbered on the template before the live panel is initialized from it; Press
        // and the dialog tests later find the button by its id.
        t.PreprocessIDs();
        live.SetObj(new C4dNumPanel());
        // The live panel gets its root before Ini. The template is a local that ends with Build,
        // while the live panel goes on being used by the test.
        live->AddTagsRootPath(root, false);
        live->Ini(t);
        // Child 0 is the group added first, so the button is child 1.
        button = dynamic_cast<C4dBtnControl*>(live->ChildAt(1));
        ASSERT_NE(button, nullptr);
    }
    bool Press()
    {
        // Imitates the host's message that the user accepted the row: the event carries the
        // button's id and goes through the panel, which has to find the row by itself.
        C4dObjPanelEvent e(ObjPanelEvent::kAccepted, button->ItemId(), &container);
        return live->ProcessPanelEvent(e);
    }

    PressTarget root;
    // Declared after root and therefore destroyed before it, so the cell the button is bound to
    // outlives the panel. The button pointer below only refers to a child of this panel.
    SObject<C4dNumPanel> live;
    C4dBtnControl* button = nullptr;
    BaseContainer container;
};

}  // namespace

TEST_F(C4dButtonRows, ABoundButtonProcessesAFreshCommandPerPressAndWritesNothing)
{
    Build(&TargetPath);
    EXPECT_EQ(button->TargetP(), &root);
    EXPECT_TRUE(button->IsEnabled());
    Press();
    Press();
    EXPECT_EQ(root.keys,
              (std::vector<unsigned long long>{G_C4dChoiceTool_Edit::kShortKey, G_C4dChoiceTool_Edit::kShortKey}));
    // The script keeps its one command.
    SObject<Cell> again = button->Script().ExeSM();
    ASSERT_NE(again.Obj(), nullptr);
    EXPECT_EQ(again->ShortKey(), G_C4dChoiceTool_Edit::kShortKey);

    // One unrelated setting is put in first. The count of 1 after both exports shows that neither
    // the button nor the panel added a setting.
    container.SetInt32(7, 7);
    button->ExportToPanel(&container);
    live->ExportToPanel(&container);
    EXPECT_EQ(container.GetCount(), 1);
}

TEST_F(C4dButtonRows, AButtonReachingACellOfAnotherClassStaysWithoutTarget)
{
    Build(&FlagPath);
    EXPECT_EQ(button->TargetP(), nullptr);
    EXPECT_FALSE(button->IsEnabled());
    Press();
    // Calls the button directly as well, past the panel's lookup, so the missing target must also
    // be respected in the control itself.
    button->AcceptInPanel(&container, button->ItemId());
    EXPECT_TRUE(root.keys.empty());
}

TEST_F(C4dButtonRows, ADialogsButtonFollowsItsEnabledState)
{
    Build(&TargetPath);
    SubDialog dialog;
    live->BeginEditUtil(dialog);
    const GeModalDialog::Gadget* spacer = nullptr;
    const GeModalDialog::Gadget* gadget = nullptr;
    for (std::size_t i = 0; i < dialog.Layout().size(); ++i)
        if (dialog.Layout()[i].kind == GeModalDialog::kButton) {
            gadget = &dialog.Layout()[i];
            // Relies on a spacer being laid out right before the button, so the button is not the
            // first gadget.
            spacer = &dialog.Layout()[i - 1];
        }
    ASSERT_NE(gadget, nullptr);
    EXPECT_EQ(gadget->id, button->ItemId());
    EXPECT_EQ(gadget->flags, 56);
    EXPECT_EQ(gadget->text.ToUtf8(), "Press");
    EXPECT_EQ(spacer->kind, GeModalDialog::kStaticText);
    EXPECT_EQ(spacer->id, -1);
    EXPECT_EQ(spacer->flags, 8);
    EXPECT_EQ(spacer->text.ToUtf8(), "");
    EXPECT_TRUE(dialog.IsEnabled(button->ItemId()));
    // Disabling the panel must reach the gadget of a dialog that is already laid out, with no new
    // layout in between.
    live->Enable(false);
    EXPECT_FALSE(dialog.IsEnabled(button->ItemId()));

    // Pressed in the dialog: the command reaches the target.
    const BaseContainer msg;
    live->Enable(true);
    EXPECT_TRUE(live->C4dDlgCommand(button->ItemId(), msg));
    EXPECT_EQ(root.keys.size(), 1u);
}

TEST_F(C4dButtonRows, DescriptionsOfButtonsSeparatorsAndTexts)
{
    C4dBtnControl button(-1, TagPath(), ScriptCell(), "Go", ConditionWrapper());
    C4dSeparatorControl separator;
    C4dStaticTextControl text(-1, "Note", ConditionWrapper());
    // These rows belong to no panel, so nothing numbers them and the test assigns the own id and
    // the parent id. The text gets another parent than the other two, which shows that the parent
    // is taken from the row and not fixed.
    button.SetIds(450000, 500000);
    separator.SetIds(450001, 500000);
    text.SetIds(450002, 802);
    struct Case {
        C4dControl* row;
        Int32 type;
        std::vector<int> settings;
    } cases[] = {
        {&button, DTYPE_BUTTON, Cat(DefaultIds(DTYPE_BUTTON), {21, 1, 10, 30})},
        {&separator, DTYPE_SEPARATOR, Cat(DefaultIds(DTYPE_SEPARATOR), {21, 18, 10})},
        {&text, DTYPE_STATICTEXT, Cat(DefaultIds(DTYPE_STATICTEXT), {1, 21, 10})},
    };
    for (const Case& c : cases) {
        Description all;
        c.row->CreateC4DWindowControl(nullptr, nullptr, &all);
        ASSERT_EQ(all.Parameters().size(), 1u) << c.type;
        const Description::Parameter& p = all.Parameters()[0];
        EXPECT_EQ(p.id.GetDepth(), 1);
        EXPECT_EQ(p.id[0].id, c.row->ItemId());
        EXPECT_EQ(p.id[0].dtype, c.type);
        EXPECT_EQ(p.id[0].creator, 0);
        EXPECT_EQ(p.parent[0].id, c.row->ParentId());
        EXPECT_EQ(SettingIds(p.settings), c.settings) << c.type;
        EXPECT_EQ(p.settings.GetInt32(21), c.type) << "its own interface";
        // The fallback of -1 tells a stored 0 from a setting that is absent.
        EXPECT_EQ(p.settings.GetInt32(10, -1), 0);

        // Asked for its own id: described; for one other id: only the separator.
        const DescID own(c.row->ItemId()), other(c.row->ItemId() + 100);
        Description mine, another;
        c.row->CreateC4DWindowControl(nullptr, &own, &mine);
        c.row->CreateC4DWindowControl(nullptr, &other, &another);
        EXPECT_EQ(mine.Parameters().size(), 1u) << c.type;
        EXPECT_EQ(another.Parameters().size(), c.row == &separator ? 1u : 0u) << c.type;
    }
    Description d;
    // The three rows are added to one description, so the indexes 0, 1 and 2 below follow the
    // order of these calls.
    button.CreateC4DWindowControl(nullptr, nullptr, &d);
    text.CreateC4DWindowControl(nullptr, nullptr, &d);
    separator.CreateC4DWindowControl(nullptr, nullptr, &d);
    EXPECT_EQ(d.Parameters()[0].settings.GetString(1).ToUtf8(), "Go");
    EXPECT_EQ(d.Parameters()[0].settings.GetInt32(30), 1);
    EXPECT_EQ(d.Parameters()[1].settings.GetString(1).ToUtf8(), "Note");
    EXPECT_TRUE(d.Parameters()[2].settings.GetBool(18));
}

TEST_F(C4dButtonRows, DialogsOfSeparatorsAndTexts)
{
    C4dSeparatorControl separator;
    C4dStaticTextControl text(-1, "Note", ConditionWrapper());
    separator.SetIds(450001, 802);
    text.SetIds(450002, 802);
    SubDialog dialog;
    // The control is given its dialog first, because CreateDialogControl takes no argument that
    // says where the gadgets go.
    separator.IniDlg(&dialog);
    separator.CreateDialogControl();
    ASSERT_EQ(dialog.Layout().size(), 2u);
    for (const GeModalDialog::Gadget& g : dialog.Layout()) {
        EXPECT_EQ(g.kind, GeModalDialog::kSeparator);
        EXPECT_EQ(g.flags, 56);
        EXPECT_EQ(g.initw, 0);
    }
    text.IniDlg(&dialog);
    text.CreateDialogControl();
    // Two gadgets from the separator and two from the text: the text's empty gadget is at 2 and
    // the one with its id and words at 3.
    ASSERT_EQ(dialog.Layout().size(), 4u);
    const GeModalDialog::Gadget& empty = dialog.Layout()[2];
    const GeModalDialog::Gadget& shown = dialog.Layout()[3];
    EXPECT_EQ(empty.kind, GeModalDialog::kStaticText);
    EXPECT_EQ(empty.id, -1);
    EXPECT_EQ(empty.text.ToUtf8(), "");
    EXPECT_EQ(shown.id, 450002);
    EXPECT_EQ(shown.text.ToUtf8(), "Note");
    EXPECT_EQ(empty.flags, 24);
    EXPECT_EQ(shown.flags, 24);

    // The panel's slots make them; none takes a stable id (both keep the one numbering gave).
    C4dNumPanel p;
    p.AddSeparator();
    p.AddStaticTextControl("t", ConditionWrapper());
    p.PreprocessIDs();
    ASSERT_EQ(p.ChildCount(), 2);
    EXPECT_NE(dynamic_cast<C4dSeparatorControl*>(p.ChildAt(0)), nullptr);
    EXPECT_NE(dynamic_cast<C4dStaticTextControl*>(p.ChildAt(1)), nullptr);
    // Numbering is consecutive from kFirstRowId in the order of adding, so rows without a value
    // use up ids as well.
    EXPECT_EQ(dynamic_cast<C4dControl*>(p.ChildAt(0))->ItemId(), C4dNumPanel::kFirstRowId);
    EXPECT_EQ(dynamic_cast<C4dControl*>(p.ChildAt(1))->ItemId(), C4dNumPanel::kFirstRowId + 1);
}
