// UiCombo and UiEnum: the passive caption box and the enumeration button row.
#include "core/gx/UiCombo.h"

#include "core/cell/requests/ActionCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/EnumICell.h"
#include "core/cell/values/IntCell.h"
#include "core/gx/FontGx.h"
#include "core/gx/UiButton.h"
#include "core/gx/UiHelpers.h"
#include "core/gx/UiOptions.h"
#include "core/gx/UiRoot.h"

namespace {
// Answers whether a button shows pressed. AllocTags registers this function with
// UiEnum_Button_State_Act, the action that each button's IsDown script holds. A widget that is not
// a UiEnum answers false.
bool AskEnumState(const Cell& widget, int index)
{
    const UiEnum* e = dynamic_cast<const UiEnum*>(&widget);
    return e && e->UiButtonGetState(index);
}

// A widget that is not a UiEnum answers true here, the reverse of AskEnumState: in doubt a button
// stays visible.
bool AskEnumVisibility(const Cell& widget, int index)
{
    const UiEnum* e = dynamic_cast<const UiEnum*>(&widget);
    return !e || e->UiButtonGetVisibility(index);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// UiCombo

UiCombo::UiCombo()
{
    AllocTags();
    Alloc("", FontAlign_Centre, FontAlign_Middle);
}

UiCombo::UiCombo(const char* title, const e_UiBoxSize& size, int32_t alignX, int32_t alignY) : UiBox(kVertical, size)
{
    // The tags must exist before Alloc, which skips the ones it cannot find. While the base is
    // being constructed a virtual call reaches only the base's version, so this constructor calls
    // AllocTags itself.
    AllocTags();
    Alloc(title, alignX, alignY);
}

UiCombo::~UiCombo()
{
    m_text_mesh.ResetObj();
    m_background_mesh.ResetObj();
}

// Tag positions are the enum values, so the tags are added in exactly that order. The loop starts
// at the present count and so completes a partly filled list without adding a tag twice.
void UiCombo::AllocTags()
{
    if (TagCount() >= kComboTagCount) return;
    if (TagCount() < UiBox::kTagCount) UiBox::AllocTags();
    for (int i = TagCount(); i < kComboTagCount; ++i) {
        if (TagCount() != i) return;  // a tag the list could not take: the later ones would stand too early
        switch (i) {
            case kTitle:
                AddValueTag("Title", new StringCell());
                break;
            case kTitleAlignX:
                AddValueTag("TitleAlignX", new ec_LRC(-1));
                break;
            case kTitleAlignY:
                AddValueTag("TitleAlignY", new ec_DUC(-1));
                break;
            default:
                AddValueTag("State", new ec_UiComboState(-1));
                break;
        }
    }
}

void UiCombo::DefaultTags() { UiBox::DefaultTags(); }

// A null title is stored as an empty text. State 0 replaces the -1 that AllocTags put there.
void UiCombo::Alloc(const char* title, int32_t alignX, int32_t alignY)
{
    if (StringCell* t = TagCell<StringCell>(kTitle)) t->ValueM().SetString(title ? title : "");
    if (ec_LRC* c = TagCell<ec_LRC>(kTitleAlignX)) c->IntM() = alignX;
    if (ec_DUC* c = TagCell<ec_DUC>(kTitleAlignY)) c->IntM() = alignY;
    if (ec_UiComboState* s = TagCell<ec_UiComboState>(kState)) s->m_value = 0;
    m_background_mesh.SetObj(MeshGx::MakeNew());
    m_text_mesh.SetObj(MeshGx::MakeNew());
}

int32_t UiCombo::State() const
{
    const ec_UiComboState* s = TagCell<ec_UiComboState>(kState);
    return s ? s->m_value : 0;
}

void UiCombo::SetState(int32_t state)
{
    if (ec_UiComboState* s = TagCell<ec_UiComboState>(kState)) s->m_value = state;
    if (Tag* t = TagValueAt(kState)) t->Dirty();
}

// States 1, 2 and 3 take palette pairs 6, 7 and 8; any other value, such as 0 or -1, takes pair 5.
Vec2<unsigned> UiCombo::StateColours() const
{
    const int32_t s = State();
    return UiStyle().palette[s == 1 ? 6 : s == 2 ? 7 : s == 3 ? 8 : 5];
}

void UiCombo::RefreshMinSize() { m_min_width = m_min_height = UiStyle().rowHeight; }

bool UiCombo::ProcessWndEvent(const WndEvent&) { return false; }

void UiCombo::Refresh()
{
    if (!IsDirty()) return;
    UiRoot* root = RootDefer();
    const Vec2<unsigned> colours = StateColours();
    const FltBox2* b = BoxC();
    Tag* boxTag = BoxTag();
    if (b && boxTag && boxTag->IsDirty() && m_background_mesh) {
        const unsigned c = colours.x;
        const float x0 = b->min.x, y0 = b->min.y, x1 = b->max.x, y1 = b->max.y;
        const s_GxVert_PosCol q[6] = {{x0, y0, 0, c}, {x1, y0, 0, c}, {x1, y1, 0, c},
                                      {x0, y0, 0, c}, {x1, y1, 0, c}, {x0, y1, 0, c}};
        m_background_mesh->SetTriangles(q, 6);
        m_background_mesh->m_material = root ? root->m_white_material.Obj() : nullptr;
    }
    Tag* titleTag = TagValueAt(kTitle);
    FontGx* font = root ? root->m_font_normal.Obj() : nullptr;
    if (b && titleTag && titleTag->IsDirty() && font && m_text_mesh) {
        const ec_LRC* ax = TagCell<ec_LRC>(kTitleAlignX);
        const ec_DUC* ay = TagCell<ec_DUC>(kTitleAlignY);
        const StringCell* title = TagCell<StringCell>(kTitle);
        // The list belongs to the font and is used by other widgets too, so it is emptied first;
        // otherwise their glyphs would end up in this mesh.
        font->m_vertices.ReAlloc(0);
        font->Draw(UiUtils::ToPixel(b->min.x), UiUtils::ToPixel(b->max.y), UiUtils::ToPixel(b->max.x),
                   UiUtils::ToPixel(b->min.y), colours.y, title ? title->Text() : "", ax ? ax->Int() : FontAlign_Centre,
                   ay ? ay->Int() : FontAlign_Middle, 0.5f);
        if (font->m_vertices.m_count > 0) {
            m_text_mesh->SetTriangles(font->m_vertices.m_array, font->m_vertices.m_count);
            m_text_mesh->m_material = font->m_material.Obj();
        } else {
            // An empty title yields no vertices, so the triangles of the previous title have to be
            // cleared here.
            m_text_mesh->ResetTriangles();
        }
    }
    UiBox::Refresh();
}

void UiCombo::Draw()
{
    UiRoot* root = RootDefer();
    if (DrawGx* list = root ? root->m_draw_list.Obj() : nullptr) {
        if (m_background_mesh) list->AddToList(m_background_mesh.Obj(), 2);
        if (m_text_mesh) list->AddToList(m_text_mesh.Obj(), 1);
    }
    UiBox::Draw();
}

// ---------------------------------------------------------------------------------------------
// UiEnum

UiEnum::UiEnum() : UiBox(kHorizontal, e_UiBoxSize(e_UiBoxSize::Fill)) { AllocTags(); }

UiEnum::~UiEnum() = default;

// The queries are set on each call, even when the tags already exist. Each tag is added only when
// its position is the next one, so if the script tag could not be added, ExEnum does not take its
// place.
void UiEnum::AllocTags()
{
    // The buttons' questions reach enumeration widgets through these queries.
    UiEnum_Button_State_Act::SetQuery(&AskEnumState);
    UiEnum_Button_Visibility_Act::SetQuery(&AskEnumVisibility);
    if (TagCount() >= kEnumTagCount) return;
    if (TagCount() < UiBox::kTagCount) UiBox::AllocTags();
    if (TagCount() == kItemIsVisibleScript) AddValueTag("ItemIsVisible_Script", new ScriptCell());
    if (TagCount() == kExEnum) AddExTag("ExEnum");
}

void UiEnum::DefaultTags() { UiBox::DefaultTags(); }

// An item's position is the enumeration value it stands for. A null text therefore adds an empty
// item instead of none, which would shift the later ones.
void UiEnum::AddItem(const char* text) { m_items.Move(new DynamicString<char>(text ? text : ""), 4); }

const char* UiEnum::Item(int i) const
{
    const DynamicString<char>* s = i >= 0 && i < m_items.Count() ? m_items[i] : nullptr;
    return s ? s->Text() : "";
}

ExTag* UiEnum::ExEnum() const
{
    BTag* t = TagAt(kExEnum);
    return t && t->IsExTag() ? static_cast<ExTag*>(t) : nullptr;
}

ScriptCell* UiEnum::VisibleScript() const { return TagCell<ScriptCell>(kItemIsVisibleScript); }

// The old target is released before the new one is set, so the widget follows one enumeration at a
// time.
void UiEnum::SetExEnum(Tag& enumTag)
{
    ExTag* ex = ExEnum();
    if (!ex) return;
    if (ex->Target()) ex->ReleaseTag();
    ex->SetTag(enumTag);
}

// Null when the tag is missing, has no target, or the target holds something other than an
// EnumICell. Callers then change nothing or report no button as pressed.
EnumICell* UiEnum::Linked() const
{
    const ExTag* ex = ExEnum();
    Tag* t = ex ? ex->Target() : nullptr;
    return t ? dynamic_cast<EnumICell*>(t->Value()) : nullptr;
}

bool UiEnum::IsProcess(unsigned long long key) const { return key == IdxCell::kShortKey || UiBox::IsProcess(key); }

SSlave<Cell> UiEnum::Processing(const Cell& action)
{
    // The same exact key test as in IsProcess. The cell is the IdxCell(j) of a button's press
    // script, whose tag is linked to this widget.
    if (action.ShortKey() == IdxCell::kShortKey) {
        if (const IdxCell* idx = dynamic_cast<const IdxCell*>(&action)) ProcessUiButtonSetBool(idx->IndexValue());
        return SSlave<Cell>();
    }
    return UiBox::Processing(action);
}

void UiEnum::ProcessUiButtonSetBool(int index)
{
    EnumICell* e = Linked();
    if (!e) return;
    // Linked() found a cell, so neither ExEnum() nor its target can be null here.
    ExEnum()->Target()->Dirty();
    e->IntM() = index;
}

bool UiEnum::UiButtonGetState(int index) const
{
    const EnumICell* e = Linked();
    return e && e->Int() == index;
}

// Runs the script, lets its result process the item index and then the one cell linked to the
// script's tag, and reads the result as a BoolCell. The item is hidden only by a clear false: no
// script, no result, no link or several, or a result of another kind all leave it visible.
bool UiEnum::UiButtonGetVisibility(int index) const
{
    const ScriptCell* script = VisibleScript();
    if (!script) return true;
    SObject<Cell> result = script->ExeSM();
    const Tag* tag = TagValueAt(kItemIsVisibleScript);
    const Synapser* links = tag ? tag->Links() : nullptr;
    Cell* listener = links && links->Count() == 1 ? links->Target(0) : nullptr;
    if (!result || !listener) return true;
    result->Processing(IntCell(index));
    result->Processing(*listener);
    if (!IsInherited(result->ShortKey(), BoolCell::kShortKey)) return true;
    const BoolCell* b = dynamic_cast<const BoolCell*>(result.Obj());
    return b ? b->Value() : true;
}

void UiEnum::RefreshMinSize()
{
    // Four items at a row height of 20 ask for 80 by 20, a square per button.
    m_min_width = float(ItemCount()) * UiStyle().rowHeight;
    m_min_height = UiStyle().rowHeight;
}

void UiEnum::RebuildButtons()
{
    while (ChildCount() > 0) DisconnectChild(ChildAt(ChildCount() - 1));
    for (int j = 0; j < ItemCount(); ++j) {
        UiButton* b = new UiButton(Item(j), e_UiBoxSize(e_UiBoxSize::Fill), 0u, FontAlign_Centre, FontAlign_Middle);
        ConnectAdd(b);
        // Pressing button j sends IdxCell(j) to this widget, where Processing stores j in the
        // linked enumeration. The two scripts after it ask back through AskEnumState and
        // AskEnumVisibility. Passing this as listener gives each script tag the single live link
        // that UiButton::AskScript requires.
        b->AppendScript(UiButton::kButtonDownScript, IdxCell(j), this);
        b->AppendScript(UiButton::kIsDownScript, UiEnum_Button_State_Act(j), this);
        b->AppendScript(UiButton::kIsVisibleScript, UiEnum_Button_Visibility_Act(j), this);
    }
}

void UiEnum::Refresh()
{
    if (!IsDirty()) return;
    Tag* boxTag = BoxTag();
    // The buttons are made again only when their number is not the item count, so that making
    // them does not keep the tree dirty.
    if (boxTag && boxTag->IsDirty() && ChildCount() != ItemCount()) RebuildButtons();
    // Comes after the rebuild, so that the new buttons are already connected when the base class
    // refreshes.
    UiBox::Refresh();
}
