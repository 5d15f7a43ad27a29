// The templates of the build through their factories: the move, rotate, scale and mirror panels
// against their row lists, the tools' tag look-ups, one template per class with the class's key
// (the edit section on every object but the mesh object), labels fixed when a template is built,
// the mirror utility's dialog and the main tool's auto-parent choice driven as a user would.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/edit/AngleTool.h"
#include "core/edit/CutShapes.h"
#include "core/edit/MirrorUtil.h"
#include "core/edit/MoveUtil.h"
#include "core/edit/RotateUtil.h"
#include "core/edit/ScaleUtil.h"
#include "core/edit/VectorTool.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/gx/panel/PanIntControl.h"
#include "core/objects/host/KaldoObj.h"
#include "core/objects/host/WallObj.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/scene/Choice.h"
#include "hosts/c4d/C4dBtnControls.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dEnumControl.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dPluginList.h"
#include "hosts/c4d/C4dUtilObj.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"

// Fixes the key at compile time. The same number is compared with the owner key of the knife's
// template further down.
static_assert(KnifeUtil::kShortKey == 0xc035c668a4b0dc7ULL);

namespace {

// One row as the template holds it: its class, label, path text, id count and the index (in the
// list) of the group or horizontal group holding it, -1 for the top level.
struct RowDump {
    // All five fields take part in the defaulted comparison, so comparing two lists also checks
    // order, nesting and id counts.
    std::string kind, label, path;
    int ids, parent;
    bool operator==(const RowDump&) const = default;
};

// gtest prints the rows of a failed comparison through this operator, which it finds because it
// stands in the namespace of RowDump.
std::ostream& operator<<(std::ostream& os, const RowDump& r)
{
    return os << r.kind << " '" << r.label << "' " << r.path << " ids " << r.ids << " in " << r.parent;
}

// Walks the tree depth first and appends each row before its children. ids runs parallel to out:
// ids[k] is the item id of out[k], which is how a row's parent id is turned into an index. Both
// lists must start empty together and grow together.
void DumpRows(const HCell& parent, std::vector<RowDump>& out, std::vector<int>& ids)
{
    for (int i = 0; i < parent.ChildCount(); ++i) {
        const auto* row = dynamic_cast<const C4dControl*>(parent.ChildAt(i));
        // A child that is no C4dControl is left out with all that lies below it.
        if (!row) continue;
        // Stays -1 when no row listed so far has the parent's id, which is the case at the top
        // level. If an id occurred twice, the later row would win.
        int in = -1;
        for (std::size_t k = 0; k < ids.size(); ++k)
            if (ids[k] == row->ParentId()) in = int(k);
        out.push_back({row->FullKey(), row->Label().Text(), row->Path().m_text.Text(), row->WindowIdCount(), in});
        // Must come before the recursion, or the children would not find this row as their parent.
        ids.push_back(row->ItemId());
        DumpRows(*row, out, ids);
    }
}

// The rows from the one labelled "Modify" on (the snapping section before it is the scene's).
std::vector<RowDump> OwnRows(const ObjPanel& panel)
{
    std::vector<RowDump> all;
    std::vector<int> ids;
    DumpRows(panel, all, ids);
    // Without a row labelled "Modify" this runs to the end and the result is empty, which then
    // fails against any of the expected lists.
    std::size_t first = 0;
    while (first < all.size() && all[first].label != "Modify") ++first;
    std::vector<RowDump> out(all.begin() + long(first), all.end());
    // Parent indices counted from the start of the full list are moved to the shortened one. If
    // "Modify" stood at 5, the parent 5 of "Edit Mode" becomes 0; -1 for the top level is kept.
    // This relies on no row after "Modify" lying in a group before it.
    for (RowDump& r : out)
        if (r.parent >= 0) r.parent -= int(first);
    return out;
}

// Macros and not constants, because the path texts below are put together from adjacent string
// literals. A path is a chain of names, each with a key in brackets, joined by "->", and these are
// its beginnings.
#define OPT "Opt(b6b7589b51233f08)"
#define VEC "VectorTool(a7ce381269557aba)"
#define ANG "AngleTool(9133e7b64c87761)"
#define CLONE "->Clone(fe39b88e4db009c8)"

// The last two numbers are the id count and the index of the holding row in this same list, so
// inserting a row shifts the parents after it. The three clone rows lie in group 4, but "Clone
// Mode" is bound to the options and the other two to the tool's clone cell.
const std::vector<RowDump> kMoveRows = {
    {"C4dGroupControl", "Modify", "", 3, -1},
    {"C4dEnumControl", "Edit Mode", OPT "->UtilMode(2f54a66b45b1e9a0)", 3, 0},
    {"C4dGroupControl", "Move", "", 3, -1},
    {"C4dDblControl", "Distance", VEC "->Dist(c192119123276a27)", 1, 2},
    {"C4dGroupControl", "Clone", "", 3, -1},
    {"C4dBoolControl", "Clone <ShiftKey>", VEC CLONE "->Cloned(df95f7aa8d070204)", 1, 4},
    {"C4dIntControl", "Clone Count", VEC CLONE "->Count(df95f7aa8d070204)", 1, 4},
    {"C4dEnumControl", "Clone Mode", OPT "->ModifySegFull(5b07c216ca2fd949)", 3, 4},
};
// Row for row the counterpart of the move list; the first test below checks just where the two may
// differ.
const std::vector<RowDump> kRotateRows = {
    {"C4dGroupControl", "Modify", "", 3, -1},
    {"C4dEnumControl", "Edit Mode", OPT "->UtilMode(2f54a66b45b1e9a0)", 3, 0},
    {"C4dGroupControl", "Rotate", "", 3, -1},
    {"C4dDblControl", "Angle", ANG "->Angle(8a5ac86916b5e1e4)", 1, 2},
    {"C4dGroupControl", "Clone", "", 3, -1},
    {"C4dBoolControl", "Clone <ShiftKey>", ANG CLONE "->Cloned(df95f7aa8d070204)", 1, 4},
    {"C4dIntControl", "Clone Count", ANG CLONE "->Count(df95f7aa8d070204)", 1, 4},
    {"C4dEnumControl", "Clone Mode", OPT "->ModifySegFull(5b07c216ca2fd949)", 3, 4},
};
// An enum row has one id more than it has items: 4 for the three scale modes, 3 for the lists of
// two. The key in brackets does not tell tags apart, since ScaleDist and Dist carry the same one;
// only the name does.
const std::vector<RowDump> kScaleRows = {
    {"C4dGroupControl", "Modify", "", 3, -1},
    {"C4dEnumControl", "Edit Mode", OPT "->UtilMode(2f54a66b45b1e9a0)", 3, 0},
    {"C4dGroupControl", "Scale", "", 3, -1},
    {"C4dEnumControl", "Scale Mode", OPT "->ScaleType(b007f63a23505662)", 4, 2},
    {"C4dDblControl", "Factor", VEC "->Scale(8a5ac86916b5e1e4)", 1, 2},
    {"C4dDblControl", "Scale Distance", VEC "->ScaleDist(c192119123276a27)", 1, 2},
    {"C4dDblControl", "Full Distance", VEC "->Dist(c192119123276a27)", 1, 2},
};
// The mirror's clone box is bound to the options and not to a tool, and there is no count or mode
// beside it.
const std::vector<RowDump> kMirrorRows = {
    {"C4dGroupControl", "Modify", "", 3, -1},
    {"C4dEnumControl", "Edit Mode", OPT "->UtilMode(2f54a66b45b1e9a0)", 3, 0},
    {"C4dGroupControl", "Mirror", "", 3, -1},
    {"C4dBoolControl", "Cloned", OPT "->MirrorClone(df95f7aa8d070204)", 1, 2},
};

// The first row of class T labelled label, depth first.
template <class T = ObjPanelControl>
const T* RowLabelled(const HCell& parent, const char* label)
{
    // A row is tested before its children, and the first hit in that order is returned, or null
    // when there is none. The pointer leads into the panel itself, so it is good only as long as
    // the panel's rows are.
    for (int i = 0; i < parent.ChildCount(); ++i) {
        // Cast to the base class and not to T, so that groups which are no T are still searched
        // inside.
        const auto* row = dynamic_cast<const ObjPanelControl*>(parent.ChildAt(i));
        if (!row) continue;
        // The label alone is not enough: a row with the right label but another class is passed
        // over and the search goes on below it.
        if (const T* t = dynamic_cast<const T*>(row); t && !std::strcmp(row->Label().Text(), label)) return t;
        if (const T* in = RowLabelled<T>(*row, label)) return in;
    }
    return nullptr;
}

using C4dTemplates = C4dPluginFixture;

}  // namespace

TEST_F(C4dTemplates, TransformPanelsHoldTheirRowLists)
{
    const struct {
        ObjPanel* (*factory)();
        const std::vector<RowDump>* rows;
        unsigned long long key;
    } cases[] = {
        {&MoveUtil_GetNumPanel, &kMoveRows, MoveUtil::kShortKey},
        {&RotateUtil_GetNumPanel, &kRotateRows, RotateUtil::kShortKey},
        {&ScaleUtil_GetNumPanel, &kScaleRows, ScaleUtil::kShortKey},
        {&MirrorUtil_GetNumPanel, &kMirrorRows, MirrorUtil::kShortKey},
    };
    for (const auto& c : cases) {
        ObjPanel* t = c.factory();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->OwnerKey(), c.key);
        // The snapping section must be the very first child, as OwnRows drops whatever stands
        // before "Modify" without checking it.
        const auto* snapping = dynamic_cast<const C4dGroupControl*>(t->ChildAt(0));
        ASSERT_NE(snapping, nullptr);
        EXPECT_STREQ(snapping->Label().Text(), "Snapping");
        EXPECT_TRUE(snapping->IsOpen());
        EXPECT_EQ(OwnRows(*t), *c.rows) << c.key;
        // Groups open; only "Modify" kept enabled.
        for (int i = 0; i < t->ChildCount(); ++i) {
            // Only the groups at the top level are visited here.
            const auto* g = dynamic_cast<const PanGroupControl*>(t->ChildAt(i));
            if (!g) continue;
            EXPECT_TRUE(g->IsOpen()) << g->Label().Text();
            // strcmp gives 0 on equal texts, so this leaves "Snapping" out of the keep-enabled
            // check; just its being open is asked for.
            if (std::strcmp(g->Label().Text(), "Snapping")) {
                EXPECT_EQ(g->IsKeepEnabled(), !std::strcmp(g->Label().Text(), "Modify")) << g->Label().Text();
            }
        }
    }

    // Move and rotate differ in the amount group's title, the amount row and the clone rows' root.
    const std::vector<RowDump> move = OwnRows(*MoveUtil_GetNumPanel()), rotate = OwnRows(*RotateUtil_GetNumPanel());
    ASSERT_EQ(move.size(), rotate.size());
    for (std::size_t i = 0; i < move.size(); ++i) {
        // A copy whose clone path is moved from the vector tool to the angle tool, after which the
        // clone rows must match exactly. The path of row 3 also begins with the vector tool but
        // goes on to Dist, so it is not rewritten.
        RowDump m = move[i];
        if (m.path.rfind(VEC CLONE, 0) == 0) m.path.replace(0, std::strlen(VEC), ANG);
        // Row 2 is the group titled "Move" or "Rotate", row 3 is "Distance" or "Angle". They must
        // differ, all others must be equal.
        if (i == 2 || i == 3) {
            EXPECT_NE(m, rotate[i]) << i;
        } else {
            EXPECT_EQ(m, rotate[i]) << i;
        }
    }
}

TEST_F(C4dTemplates, TransformRowsLimitsUnitsAndItems)
{
    // The largest finite double, compared exactly. Only the angle may go below 0, down to the
    // negative of this value.
    const double kLargest = 1.7976931348623157e308;
    const struct {
        ObjPanel* (*factory)();
        const char* label;
        e_UnitType unit;
        double min, max;
    } reals[] = {
        {&MoveUtil_GetNumPanel, "Distance", e_UnitType_Distance, 0, kLargest},
        {&RotateUtil_GetNumPanel, "Angle", e_UnitType_Angle, -kLargest, kLargest},
        {&ScaleUtil_GetNumPanel, "Factor", e_UnitType_Percent, 0, kLargest},
        {&ScaleUtil_GetNumPanel, "Scale Distance", e_UnitType_Distance, 0, kLargest},
        {&ScaleUtil_GetNumPanel, "Full Distance", e_UnitType_Distance, 0, kLargest},
    };
    for (const auto& r : reals) {
        // The search takes the first row with that label whatever its class, and the cast then
        // checks the class, so a row of the wrong kind fails as null.
        const auto* row = dynamic_cast<const PanDblControl*>(RowLabelled(*r.factory(), r.label));
        ASSERT_NE(row, nullptr) << r.label;
        EXPECT_EQ(row->Unit(), r.unit) << r.label;
        EXPECT_EQ(row->Minimum(), r.min) << r.label;
        EXPECT_EQ(row->Maximum(), r.max) << r.label;
    }
    for (ObjPanel* (*f)() : {&MoveUtil_GetNumPanel, &RotateUtil_GetNumPanel}) {
        const auto* count = dynamic_cast<const PanIntControl*>(RowLabelled(*f(), "Clone Count"));
        ASSERT_NE(count, nullptr);
        // At least one clone; the upper end is the largest 32-bit int.
        EXPECT_EQ(count->Minimum(), 1);
        EXPECT_EQ(count->Maximum(), 2147483647);
    }
    const struct {
        ObjPanel* (*factory)();
        const char* label;
        std::vector<std::string> items;
    } lists[] = {
        {&MirrorUtil_GetNumPanel, "Edit Mode", {"Node", "Mesh"}},
        {&MoveUtil_GetNumPanel, "Clone Mode", {"Segment", "Full"}},
        {&ScaleUtil_GetNumPanel, "Scale Mode", {"1D", "2D", "3D"}},
    };
    for (const auto& l : lists) {
        const auto* row = dynamic_cast<const PanEnumControl*>(RowLabelled(*l.factory(), l.label));
        ASSERT_NE(row, nullptr) << l.label;
        EXPECT_EQ(row->Kind(), e_EnumControlType_List);
        std::vector<std::string> texts;
        // The order of the items counts as well as their texts, since whole lists are compared.
        for (int k = 0; k < row->Texts().Count(); ++k) texts.emplace_back(row->Texts()[k]);
        EXPECT_EQ(texts, l.items) << l.label;
    }
}

// The tools' look-ups give the positions of the tags the cells hold (the paths above resolve).
TEST_F(C4dTemplates, ToolTagLookups)
{
    // Positions are counted per class: 17 is Scale in the vector tool and Angle in the angle tool.
    // A position must therefore be used only with the class that gave it. An unknown name gives
    // -1, which is no position to read from.
    EXPECT_EQ(VectorTool::StatTagFind("Dist"), 16);
    EXPECT_EQ(VectorTool::StatTagFind("Scale"), 17);
    EXPECT_EQ(VectorTool::StatTagFind("ScaleDist"), 18);
    EXPECT_EQ(AngleTool::StatTagFind("Angle"), 17);
    EXPECT_EQ(AngleTool::StatTagFind("Clone"), 9);
    EXPECT_EQ(VectorTool::StatTagFind("Clone"), 9);
    EXPECT_EQ(VectorTool::StatTagFind("NoSuchTag"), -1);
    EXPECT_EQ(AngleTool::StatTagFind("NoSuchTag"), -1);
    VectorTool vec;
    AngleTool ang;
    // Reading the name back from a live tool ties the numbers above to the tags: a tag inserted
    // earlier in the class would shift the position, but not break this round trip.
    EXPECT_STREQ(vec.TagValueAt(VectorTool::StatTagFind("Dist"))->Name().Text(), "Dist");
    EXPECT_STREQ(ang.TagValueAt(AngleTool::StatTagFind("Angle"))->Name().Text(), "Angle");
    EXPECT_STREQ(ang.TagValueAt(AngleTool::StatTagFind("Clone"))->Name().Text(), "Clone");
}

TEST_F(C4dTemplates, OneTemplatePerClassKeyedByItsClass)
{
    ObjPanel* move = MoveUtil_GetNumPanel();
    // Taken before the second call, so that a factory which laid its rows out again on the same
    // panel would show up as a larger count.
    const int rows = move->ChildCount();
    EXPECT_EQ(MoveUtil_GetNumPanel(), move);
    EXPECT_EQ(move->ChildCount(), rows) << "laid out once";

    ObjPanel* knife = Choice::GetNumPanel(KnifeUtil::kShortKey);
    ObjPanel* point = Choice::GetNumPanel(PointCutUtil::kShortKey);
    ASSERT_NE(knife, nullptr);
    ASSERT_NE(point, nullptr);
    EXPECT_NE(knife, point);
    EXPECT_EQ(knife->OwnerKey(), 0xc035c668a4b0dc7ULL);
    EXPECT_EQ(point->OwnerKey(), PointCutUtil::kShortKey);

    // Every object and utility of the plug-in's list; objects but the mesh object begin with the
    // edit section; every row numbered.
    struct Row {
        const char* name;
        bool object;
    };
// The plug-in list is a macro that applies one of three macros to each entry. Objects and
// utilities become a Row with the class name as text, and the third kind expands to nothing and so
// drops out of the array.
#define KALDO_TEST_O(X, ...) Row{#X, true},
#define KALDO_TEST_U(X, ...) Row{#X, false},
#define KALDO_TEST_C(X, ...)
    const Row list[] = {KALDO_C4D_PLUGINS(KALDO_TEST_O, KALDO_TEST_U, KALDO_TEST_C)};
#undef KALDO_TEST_O
#undef KALDO_TEST_U
#undef KALDO_TEST_C
    // Must be changed with the plug-in list: adding or removing an object or a utility changes
    // this number.
    ASSERT_EQ(sizeof list / sizeof list[0], 40u);
    std::set<const ObjPanel*> seen;
    for (const Row& r : list) {
        // The key is computed from the class name, so the name in the list has to be spelled
        // exactly as the class whose key the template carries.
        const unsigned long long key = Crc64OfName(r.name);
        ObjPanel* t = Choice::GetNumPanel(key);
        ASSERT_NE(t, nullptr) << r.name;
        // insert reports false when the template is already in the set, that is when two classes
        // share one.
        EXPECT_TRUE(seen.insert(t).second) << r.name;
        EXPECT_EQ(t->OwnerKey(), key) << r.name;
        const bool edit = r.object && key != KaldoObj::kShortKey;
        // The edit section shows as a group at child 0 and a button labelled "Edit" at child 1.
        // The count is checked first because child 1 is read.
        const auto* first = t->ChildCount() > 1 ? dynamic_cast<const C4dControl*>(t->ChildAt(1)) : nullptr;
        const bool hasEdit = first && dynamic_cast<const C4dBtnControl*>(first) &&
                             !std::strcmp(first->Label().Text(), "Edit") &&
                             dynamic_cast<const C4dGroupControl*>(t->ChildAt(0));
        // Checked in both directions: utilities and the mesh object must not have the section.
        EXPECT_EQ(hasEdit, edit) << r.name;
        for (int i = 0; i < t->ChildCount(); ++i) {
            if (const auto* row = dynamic_cast<const C4dControl*>(t->ChildAt(i))) {
                EXPECT_GE(row->ItemId(), 0) << r.name << " row " << i;
            }
        }
    }
}

namespace {
// Owns the marked texts. A set does not move its elements when it grows, so the pointers handed
// out by Marked stay good until the set is cleared.
std::set<std::string> g_marked;
const char* Marked(const char* key) { return g_marked.insert(std::string("~") + (key ? key : "")).first->c_str(); }
}  // namespace

TEST_F(C4dTemplates, ATemplateKeepsTheLabelsOfTheLanguageItWasBuiltIn)
{
    ObjPanel* move = MoveUtil_GetNumPanel();
    // The hook is set between the two factory calls, so move gets plain labels and rotate gets
    // marked ones. This needs rotate to be unbuilt at this point, as an existing template would be
    // handed out again with its old labels.
    const LabelLookupFn previous = SetLabelLookupHook(&Marked);
    ObjPanel* rotate = RotateUtil_GetNumPanel();
    // Put back before the checks, so that a failing one cannot leave the marking hook behind for
    // other tests.
    SetLabelLookupHook(previous);
    EXPECT_NE(RowLabelled(*move, "Distance"), nullptr);
    EXPECT_NE(RowLabelled(*rotate, "~Angle"), nullptr);
    EXPECT_EQ(RowLabelled(*rotate, "Angle"), nullptr);
    // Frees the texts the hook returned; rows that had only kept the pointers could no longer be
    // found by label.
    g_marked.clear();
    EXPECT_NE(RowLabelled(*rotate, "~Angle"), nullptr) << "the rows keep copies";
}

TEST_F(C4dTemplates, TheMirrorUtilitysClonedBoxInItsDialog)
{
    constexpr Int32 kMirrorId = 1038871;
    auto* tool = dynamic_cast<C4dUtilObj*>(m_host.ToolOf(kMirrorId));
    ASSERT_NE(tool, nullptr);
    int scratch = 0;
    Tag* cloned = g_opt.Obj()->TagValueAt(Opt::StatTagFind("MirrorClone", scratch));
    ASSERT_NE(cloned, nullptr);
    *cloned->IntM() = 3;
    doc->SetAction(kMirrorId);
    SubDialog* dialog = tool->AllocSubDialog(nullptr);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->CreateLayout());
    const auto* row = dynamic_cast<const C4dControl*>(RowLabelled(*tool->PanelM(), "Cloned"));
    ASSERT_NE(row, nullptr);
    // The option was set to 3, neither 0 nor 1, and must still show as ticked. Starting from false
    // proves that the dialog delivered the value.
    Bool shown = false;
    ASSERT_TRUE(dialog->GetBool(row->ItemId(), shown));
    EXPECT_TRUE(shown);
    // The user clicks it off and on again: stored as 0, then 1.
    for (Bool on : {false, true}) {
        // SetBool only changes the box; the Command call with the row's id is what carries the new
        // state into the option. Going off first makes the 3 become 0, and on again gives a plain
        // 1.
        dialog->SetBool(row->ItemId(), on, false);
        EXPECT_TRUE(dialog->Command(row->ItemId(), BaseContainer()));
        EXPECT_EQ(cloned->Int(), on ? 1 : 0);
    }
    // The test took the dialog from the tool and has to free it, then ends the tool's action so
    // that none stays active.
    DeleteHostObj(dialog);
    doc->SetAction(0);
}

TEST_F(C4dTemplates, PickedInTheMainToolsAutoParentChoiceWritesTwo)
{
    auto* tool = dynamic_cast<C4dChoiceTool*>(m_host.ToolOf(C4dChoiceTool::kId));
    ASSERT_NE(tool, nullptr);
    doc->SetAction(C4dChoiceTool::kId);
    SubDialog* sub = tool->AllocSubDialog(nullptr);
    auto* dialog = dynamic_cast<C4dChoiceToolDialog*>(sub);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->CreateLayout());
    // The wall chosen: its focus, the panel laid out again with the wall's auto-parent option.
    dialog->SetInt32(dialog->ComboId(), 14);
    ASSERT_TRUE(dialog->Command(dialog->ComboId(), BaseContainer()));
    ASSERT_NE(scene->FocusP(), nullptr);
    EXPECT_EQ(scene->FocusP()->m_key, WallObj::kShortKey);
    G_C4dChoiceTool* state = C4dChoiceTool::s_state.Obj();
    ASSERT_NE(state, nullptr);
    // Looked up only after the wall was chosen, because the row belongs to the panel laid out for
    // it. The class is given as T, so only a combo row with this label will do.
    const auto* combo = RowLabelled<C4dComboControl>(*state->PanelM(), "Auto Parent");
    ASSERT_NE(combo, nullptr);
    // In spite of its name the tag holds no plain flag but a cell of its own, and the mode is a
    // tag inside that cell.
    auto* option = dynamic_cast<HCell*>(g_opt.Obj()->TagValueAt(Opt::kBoolAutoParent)->Value());
    ASSERT_NE(option, nullptr);
    dialog->SetInt32(combo->ItemId(), 2);
    EXPECT_TRUE(dialog->Command(combo->ItemId(), BaseContainer()));
    // The value picked in the combo box is stored as it is, 2 for 2.
    EXPECT_EQ(option->TagValueAt(AutoParentOpt::kMode)->Int(), 2);
    // sub and dialog point to the same object, so it is freed once.
    DeleteHostObj(sub);
    doc->SetAction(0);
}
