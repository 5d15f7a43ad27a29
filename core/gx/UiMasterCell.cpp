// UiMasterCell: the class bundles of the cell list, and UiBox::GenerateCellList, which lists them.
#include "core/gx/UiMasterCell.h"

#include "core/cell/gates/GCell.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/EnumICell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/FontGx.h"
#include "core/gx/UiButton.h"
#include "core/gx/UiCombo.h"
#include "core/gx/UiEdit.h"
#include "core/gx/UiOptions.h"
#include "core/gx/UiSKey.h"
#include "core/gx/UiScrollView.h"
#include "core/gx/UiText.h"

#include <utility>

namespace {
// Builds the cell list: a bundle of widgets for each class key, made from a temporary instance of
// the class. GenerateCellList sets up the panel and its scroll view, has GenerateBundle fill the
// list, sorts the bundles by title and then links "Expand all" and "Collapse all" to their tag
// lists. The order of a bundle's children is a contract between the two: marker, header, then the
// tag list if there is one. The title serves as the sort key and is emptied once the sort is done.
template <class T>
T* Add(UiBox& parent, T* child)
{
    parent.ConnectAdd(child);
    return child;
}

UiButton* CentredButton(const char* title, int32_t kind)
{
    return new UiButton(title, e_UiBoxSize(kind), 0u, FontAlign_Centre, FontAlign_Middle);
}

UiText* LeftText(const char* text)
{
    return new UiText(text, e_UiBoxSize(e_UiBoxSize::Fill), FontAlign_Left, FontAlign_Middle, false);
}

// Gives null both for a key that yields no cell and for a cell that is not a widget; the latter is
// deleted here because nothing else holds it.
UiBox* Made(unsigned long long key)
{
    Cell* c = Cell::CreateByKey(key);
    UiBox* box = dynamic_cast<UiBox*>(c);
    if (!box) delete c;
    return box;
}
}  // namespace

UiMasterCell::UiMasterCell() : UiBox(kUnset, e_UiBoxSize(e_UiBoxSize::Row)) { AllocTags(); }

// Goes straight to HCell's refresh, past UiBox's. Together with the empty overrides below, this
// keeps the marker out of layout, drawing and events.
void UiMasterCell::Refresh() { HCell::Refresh(); }
SSlave<Cell> UiMasterCell::Processing(const Cell&) { return SSlave<Cell>(); }
bool UiMasterCell::IsProcess(unsigned long long) const { return false; }
bool UiMasterCell::IsConnectable(unsigned long long key) const { return IsInherited(key, HCell::kShortKey); }
void UiMasterCell::RefreshLayout() {}
void UiMasterCell::Draw() {}
bool UiMasterCell::ProcessWndEvent(const WndEvent&) { return false; }
bool UiMasterCell::IsDropPossible(const WndEvent&) const { return false; }

void UiMasterCell::RefreshMinSize()
{
    m_min_width = m_min_height = 0.0f;
    // The first layout limit is a minimum and would still hold a row open for the marker, so it is
    // set to 0 too. The test for a nonzero limit leaves the layout alone on later calls.
    if (FltParamCell* l = LayoutM(); l && l->Limits().m_count > 0 && l->Limits().m_array[0] != 0.0f) {
        DynamicArray<float> limits = l->Limits();
        limits.m_array[0] = 0.0f;
        SetLayoutParts(*l, l->Value(), l->Ratio(), l->Mode(), l->Step(), limits);
    }
}

UiBox* UiMasterCell::MakeValueWidget(const Cell* value)
{
    // Just the type of value picks the widget; value itself is neither linked to it nor shown in
    // it. A null value skips the type tests and ends as the text below.
    const unsigned long long k = value ? value->ShortKey() : 0;
    UiBox* w = nullptr;
    if (!value) {
    } else if (IsInherited(k, FloatCell::kShortKey) || IsInherited(k, DblCell::kShortKey) ||
               IsInherited(k, DistCell::kShortKey) || IsInherited(k, IntCell::kShortKey)) {
        w = Made(UiEdit::kShortKey);
    } else if (IsInherited(k, BoolCell::kShortKey)) {
        // If no button can be made, w stays null and the fallback text is used.
        if (UiButton* b = dynamic_cast<UiButton*>(Made(UiButton::kShortKey))) {
            b->SetFlags(UiButton::ShowState | UiButton::Toggle);
            w = b;
        }
    } else if (IsInherited(k, StringCell::kShortKey)) {
        w = Made(UiEdit::kShortKey);
    } else if (IsInherited(k, U64Cell::kShortKey)) {
        w = Made(UiSKey::kShortKey);
    } else if (IsInherited(k, IdxCell::kShortKey)) {
        w = Made(UiEdit::kShortKey);
    } else if (dynamic_cast<const EnumICell*>(value)) {
        // Enumerations are recognised by a cast of the value itself, not by a class key, and come
        // last, so a value that also matches a type above gets that type's widget.
        w = Made(UiEnum::kShortKey);
    }
    return w ? w : LeftText("-undefined control-");
}

SSlave<UiMasterCell> UiMasterCell::GenerateBundle(UiBox& parent, unsigned long long key, const e_UiBoxSize& size)
{
    if (IsInherited(key, GCell::kShortKey)) return SSlave<UiMasterCell>();
    // This instance is read for its name and its tags, so it must live until the rows are built;
    // it is deleted just before the return.
    Cell* instance = CreateByKey(key);
    if (!instance) return SSlave<UiMasterCell>();
    const DynamicString<char> name(instance->FullKey());

    UiBox* bundle = Add(parent, new UiBox(kVertical, size));
    if (StringCell* t = bundle->TitleM()) t->ValueM().SetString(name.Text());
    UiMasterCell* marker = Add(*bundle, new UiMasterCell());
    UiBox* header = Add(*bundle, new UiBox(kHorizontal, e_UiBoxSize(e_UiBoxSize::Row)));
    UiBox* titleGroup = Add(*header, new UiBox(kHorizontal, e_UiBoxSize(e_UiBoxSize::Fill)));
    Add(*titleGroup, LeftText(name.Text()));
    DynamicString<char> process("Process ");
    process.AddString(name);
    UiButton* processButton = Add(*header, CentredButton(process.Text(), e_UiBoxSize::Fill));
    UiButton* replace = Add(*header, CentredButton("Replace with bundle", e_UiBoxSize::Fill));
    UiButton* addChild = Add(*header, CentredButton("Add bundle to children", e_UiBoxSize::Fill));
    // This script carries the class key and has no target, whereas the two below carry an action
    // aimed at the bundle.
    processButton->AppendScript(UiButton::kStartDragScript, U64Cell(key), nullptr);
    {
        HCell_Replace_Act act;
        replace->AppendScript(UiButton::kStartDragScript, act, bundle);
    }
    {
        HCell_AddChild_Act act;
        addChild->AppendScript(UiButton::kStartDragScript, act, bundle);
    }

    HCell* h = dynamic_cast<HCell*>(instance);
    // A class that is not hierarchical, or has no tags, leaves the bundle with two children, which
    // is how GenerateCellList knows there is nothing to expand.
    const int tags = h && IsInherited(key, HCell::kShortKey) ? h->TagCount() : 0;
    if (tags > 0) {
        UiButton* expand = Add(*titleGroup, CentredButton("", e_UiBoxSize::Row));
        expand->SetSymbol(UiButton::Symbol_ArrowDown);
        UiBox* children = new UiBox(kVertical, e_UiBoxSize(e_UiBoxSize::Fill));
        UiBox* target = children;
        if (tags < kScrollTags) {
            bundle->ConnectAdd(children);
        } else {
            const UiOptions& style = UiStyle();
            // The view is 20 rows high: with the default style 20 * (20 + 5) = 500.
            UiScrollView* view = UiScrollView::CreateWithControls(
                e_UiBoxSize::Fixed(20.0f * (style.rowHeight + style.margin)), *bundle, *children);
            // The view's parent is the column that also holds its "[ up ]" and "[ down ]" buttons,
            // so the arrow button acts on the three together.
            if (UiBox* around = dynamic_cast<UiBox*>(view->Parent())) target = around;
        }
        for (int i = 0; i < tags; ++i) {
            const BTag* tag = h->TagAt(i);
            UiBox* row = Add(*children, new UiBox(kHorizontal, e_UiBoxSize(e_UiBoxSize::Row)));
            Add(*row, LeftText(tag ? tag->Name().Text() : ""));
            const Tag* valueTag = h->TagValueAt(i);
            row->ConnectAdd(MakeValueWidget(valueTag ? valueTag->Value() : nullptr));
        }
        // No script is appended to the arrow button here; its button-down tag is just given the
        // tag list as a link target.
        if (Tag* t = expand->TagValueAt(UiButton::kButtonDownScript)) {
            Synapser& links = t->LinksM();
            links.ShrinkEmpty();
            links.Add(*target);
        }
    }
    SSlave<UiMasterCell> result;
    // The handle refers to the marker inside the bundle, not to the temporary instance, so the
    // delete that follows does not affect it.
    result = marker;
    delete instance;
    return result;
}

// The panel's code lives with the bundles it lists.
void UiBox::GenerateCellList()
{
    const UiOptions& style = UiStyle();
    UiBox* list = new UiBox(kVertical, e_UiBoxSize(e_UiBoxSize::Fill));
    UiButton* drag = Add(*this, CentredButton("Drag to create new Window", e_UiBoxSize::Row));
    drag->AppendScript(UiButton::kStartDragScript, WndGx_CreateNew_Msg(), nullptr);
    UiBox* row = Add(*this, new UiBox(kHorizontal, e_UiBoxSize(e_UiBoxSize::Row)));
    UiButton* expand = Add(*row, CentredButton("Expand all", e_UiBoxSize::Fill));
    UiButton* collapse = Add(*row, CentredButton("Collapse all", e_UiBoxSize::Fill));
    // The two buttons share one kind of script and differ in its value: 1 for expanding, 0 for
    // collapsing. Their targets are linked after the sort, when the bundles exist.
    for (const auto& [button, value] : {std::pair{expand, 1}, std::pair{collapse, 0}}) {
        UiBox_Visibility v;
        v.m_value = value;
        button->AppendScript(UiButton::kButtonDownScript, v, nullptr);
        if (Tag* t = button->TagValueAt(UiButton::kButtonDownScript)) t->LinksM();
    }
    DynamicArray<unsigned long long> keys;
    ListCellKeys(keys);
    UiScrollView::CreateWithControls(e_UiBoxSize::GreedyMin(3.0f * style.rowHeight), *this, *list);
    for (int i = 0; i < keys.m_count; ++i)
        UiMasterCell::GenerateBundle(*list, keys.m_array[i], e_UiBoxSize(e_UiBoxSize::Fill));

    // Selection sort by title, ignoring case; the first of equal titles moves forward first.
    HCell** c = list->m_children.m_array;
    const int n = list->ChildCount();
    // A child that is not a widget counts as untitled and so sorts to the front.
    auto title = [](HCell* h) {
        const UiBox* b = dynamic_cast<const UiBox*>(h);
        return DynamicString<char>(b ? b->Title() : "");
    };
    // Titles "b", "C", "a" become "a", "C", "b" after the first pass and "a", "b", "C" after the
    // second. With no child or one child the loop does not run.
    for (int i = 0; i + 1 < n; ++i) {
        int best = i;
        for (int j = i + 1; j < n; ++j)
            if (title(c[j]).ICmp(title(c[best])) < 0) best = j;
        // The pointers are swapped in the child array itself, so no bundle is disconnected and
        // connected again.
        if (best != i) std::swap(c[i], c[best]);
    }
    for (int i = 0; i < n; ++i) {
        UiBox* b = dynamic_cast<UiBox*>(c[i]);
        if (!b) continue;
        // Three children means marker, header and tag list; the third is what both buttons show or
        // hide.
        if (b->ChildCount() == 3) {
            if (HCell* third = b->ChildAt(2)) {
                for (UiButton* button : {expand, collapse})
                    if (Tag* t = button->TagValueAt(UiButton::kButtonDownScript)) t->LinksM().Add(*third);
            }
        }
        if (StringCell* t = b->TitleM()) t->ValueM().SetString("");  // the tag stays clean
    }
}
