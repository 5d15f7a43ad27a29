/*
 * Shows cell values as rows of 3ds Max controls in a dialog and mirrors them in a parameter block.
 * A row owns consecutive window ids from m_item_id on, and creation, the parameter description,
 * refresh and import all rely on the same id layout. AddParamToDesc obtains m_param_id, under
 * which the block is later read and written. Refresh carries a dirty cell's value out to the
 * controls and the block; the two Import methods bring a user's or the block's value back into the
 * cell, with numbers clamped and list or button indexes checked. The rows for flags, lists and
 * buttons also write the block straight from the dialog, while the numeric and text rows leave
 * that to Refresh.
 */
#include "hosts/max/MaxValueControls.h"

#include <cmath>

#include "core/cell/values/ValueCells.h"
#include "hosts/max/MaxControlWindows.h"
#include "hosts/max/MaxText.h"

namespace {

// Horizontal layout of one row: left and right edge and width from the rect, then the margin, row
// height and spinner width the row was given.
struct Geometry {
    int L, R, W, m, h, s;
};
Geometry GeometryOf(const tagRECT* rect, int m, int h, int s)
{
    // A null rect counts as one of zero width at x 0. Only left and right are used; the vertical
    // position travels separately in y, which the rows advance.
    const int L = rect ? int(rect->left) : 0, R = rect ? int(rect->right) : 0;
    return Geometry{L, R, R - L, m, h, s};
}

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

HWND Caption(HWND dialog, int id, const char* text, int x, int y, int w, int h)
{
    return MaxChildWindow(dialog, id, KALDO_WTEXT("STATIC"), WinTextOfUtf8(text).c_str(), kChild, x, y, w, h);
}
HWND Edit(HWND dialog, int id, int x, int y, int w, int h)
{
    return MaxChildWindow(dialog, id, KALDO_WTEXT("CustEdit"), KALDO_WTEXT(""), kChild | WS_TABSTOP, x, y, w, h);
}
HWND Spinner(HWND dialog, int id, int x, int y, int w, int h)
{
    return MaxChildWindow(dialog, id, KALDO_WTEXT("SpinnerControl"), KALDO_WTEXT(""), kChild, x, y, w, h);
}
void Enable(HWND dialog, int id, bool on)
{
    // A null dialog or an id without a window is passed over, so the callers need not check that
    // the row was built.
    if (HWND w = dialog ? GetDlgItem(dialog, id) : nullptr) EnableWindow(w, on ? TRUE : FALSE);
}
void EnableEdit(HWND dialog, int id, bool on)
{
    // Custom edits are switched through their own interface, not with EnableWindow as the plain
    // windows in Enable are.
    EditOf edit(dialog, id);
    if (edit) edit->Enable(on ? TRUE : FALSE);
}
void EnableSpinner(HWND dialog, int id, bool on)
{
    SpinnerOf spin(dialog, id);
    if (spin) spin->Enable(on ? TRUE : FALSE);
}
void BindEdit(HWND dialog, int id, IParamBlock2* block, int paramId)
{
    if (!block) return;
    EditOf edit(dialog, id);
    // The edit wants the parameter's animatable number rather than its id, so GetAnimNum
    // translates it. Without a block the edit stays unbound and works through the dialog messages
    // alone.
    if (edit) edit->SetParamBlock(block, block->GetAnimNum(ParamID(paramId)));
}
// A step of 0 means that none was set, and the caller's default applies: 0.1 for a live spinner,
// -1 in a parameter description, which asks the host for automatic scaling. A step of 0.5 stays
// 0.5 in both.
float StepScale(double step, float automatic) { return step == 0 ? automatic : MaxControl::ToFloat(step); }

// The vector rows' axes: group box, per axis label, edit and spinner.
template <int N>
void VectorWindows(HWND dialog, int id, const char* label, const Geometry& g, int& y, int boxHeight)
{
    // Per axis i the edit has id + 2i and the spinner id + 2i + 1; the group box follows at id +
    // 2N and the labels after it. The import methods find the axis by dividing by 2, so this order
    // must not change. The table has four labels, which limits N to 4.
    static const char* const kAxes[] = {"X:", "Y:", "Z:", "W:"};
    MaxChildWindow(dialog, id + 2 * N, KALDO_WTEXT("BUTTON"), WinTextOfUtf8(label).c_str(), kChild | BS_GROUPBOX,
                   g.L + g.m, y, g.W - 2 * g.m, boxHeight);
    // The first step down leaves room for the box title and the last one leaves a gap below. With
    // N = 3, h = 10 and y = 100 the axes sit at 110, 120 and 130, a box of height 45 ends at 145
    // and y ends at 150.
    y += g.h;
    for (int i = 0; i < N; ++i) {
        // The margin counts twice, once outside and once inside the box. For L = 0, R = 200, m = 4
        // and s = 10 the label runs from 8 to 92, the edit from 100 to 182 and the spinner from
        // 182 to 192.
        Caption(dialog, id + 2 * N + 1 + i, kAxes[i], g.L + 2 * g.m, y, g.W / 2 - 4 * g.m, g.h);
        Edit(dialog, id + 2 * i, (g.L + g.R) / 2, y, g.W / 2 - 2 * g.m - g.s, g.h);
        Spinner(dialog, id + 2 * i + 1, g.R - 2 * g.m - g.s, y, g.s, g.h);
        y += g.h;
    }
    y += g.h;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// MaxDblControl

int MaxDblControl::WindowIdCount() const { return 3; }

void MaxDblControl::CreateWindowControls(Window dialog, const tagRECT* rect, int& y)
{
    const Geometry g = GeometryOf(rect, m_margin, m_row_height, m_spinner_width);
    const bool caption = !m_label.IsEmpty();
    const int id = m_item_id;
    // Without a label the caption is still created, with width 0, so its id exists either way. The
    // edit then starts at the left edge: for a rect from 0 to 200, m = 4 and s = 10 it runs from 0
    // to 186, with a label from 100 to 186, and the spinner follows at 186.
    Caption(dialog, id + 2, m_label.Text(), g.L + g.m, y, caption ? g.W / 2 - g.m : 0, g.h);
    Edit(dialog, id, caption ? (g.L + g.R) / 2 : g.L, y, caption ? g.W / 2 - g.m - g.s : g.W - g.m - g.s, g.h);
    Spinner(dialog, id + 1, g.R - g.m - g.s, y, g.s, g.h);
    y += g.h;
    if (SpinnerOf spin(dialog, id + 1); spin) {
        // Linking comes first, so that the value set below also appears in the edit. A distance is
        // shown in the host's units, other numbers as plain floats.
        spin->LinkToEdit(GetDlgItem(dialog, id), m_unit == e_UnitType_Distance ? EDITTYPE_UNIVERSE : EDITTYPE_FLOAT);
        spin->SetScale(StepScale(PanelStep(), 0.1f));
        // FALSE leaves the current value alone while the limits change; the next line sets it, and
        // its FALSE keeps the spinner from notifying the dialog, which would import the value just
        // shown.
        spin->SetLimits(ToFloat(PanelMin()), ToFloat(PanelMax()), FALSE);
        spin->SetValue(ToFloat(PanelValue()), FALSE);
    }
    BindEdit(dialog, id, m_param_block, m_param_id);
}

// Registers an animatable float for the row. Default units follow m_unit, the limits are the
// panel's and not the cell's, and the two item ids must be those CreateWindowControls gives the
// edit and the spinner. The argument list is read tag by tag, so p_end has to close it.
void MaxDblControl::AddParamToDesc(ParamBlockDesc2* desc, int mapId)
{
    if (!desc) return;
    const bool length = m_unit == e_UnitType_Distance;
    m_param_id = ObtainControlParamId(*this, 1, length ? 5 : 4, 0);
    const WideText name = ParamNameOf(*this);
    desc->AddParam(ParamID(m_param_id), name.Text(), TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 0.0f, p_range,
                   ToFloat(PanelMin()), ToFloat(PanelMax()), p_ui, mapId, TYPE_SPINNER,
                   length ? EDITTYPE_UNIVERSE : EDITTYPE_FLOAT, m_item_id, m_item_id + 1, StepScale(PanelStep(), -1.0f),
                   p_end);
}

// A clean row returns at once. The spinner is touched only while the panel is active, but the
// block is written even without a dialog, so it follows the cell when nothing is shown.
void MaxDblControl::Refresh()
{
    if (!IsDirty()) return;
    const float value = ToFloat(PanelValue());
    if (m_dialog && IsPanelActive(*this))
        if (SpinnerOf spin(m_dialog, m_item_id + 1); spin) spin->SetValue(value, FALSE);
    HCell::Refresh();
    if (m_param_block) m_param_block->SetValue(ParamID(m_param_id), 0, value, 0);
}

void MaxDblControl::RefreshEnable()
{
    if (!IsPanelActive(*this)) return;
    const bool on = IsEnabled();
    EnableEdit(m_dialog, m_item_id, on);
    EnableSpinner(m_dialog, m_item_id + 1, on);
}

bool MaxDblControl::ImportFromDialog(TimeValue, int id, Window dialog)
{
    // Both windows of the row are accepted, and the value comes from the spinner in either case,
    // because the linked spinner follows what is typed into the edit. Other ids answer false, so
    // that another row can claim them.
    if (id != m_item_id && id != m_item_id + 1) return false;
    SpinnerOf spin(dialog, m_item_id + 1);
    if (!spin) return false;
    StoreFromPanel(spin->GetFVal());
    return true;
}

void MaxDblControl::ImportFromParamBlock(TimeValue t)
{
    // Only a double cell takes the block's value. When the block cannot supply one, the cell is
    // left as it was.
    if (!m_param_block || !m_connector.IsInherited<DblCell>()) return;
    float v = 0;
    if (m_param_block->GetValue(ParamID(m_param_id), t, v, FOREVER, 0)) StoreFromPanel(v);
}

void MaxDblControl::StoreFromPanel(float v)
{
    // The panel value is converted to the cell's units before the clamp, because m_min and m_max
    // are in those units. With a range of 0 to 1, a converted 1.5 is stored as 1. NaN has to be
    // sorted out before the clamp: it fails both comparisons and would come through unchanged.
    const double x = TransformFromPanelVar(SnapToZero(v), m_unit);
    if (std::isnan(x)) return;  // not a number: the cell keeps its value
    ValueToDataDirt(x < m_min ? m_min : x > m_max ? m_max : x);
}

// ---------------------------------------------------------------------------------------------
// MaxIntControl

int MaxIntControl::WindowIdCount() const { return 3; }

void MaxIntControl::CreateWindowControls(Window dialog, const tagRECT* rect, int& y)
{
    const Geometry g = GeometryOf(rect, m_margin, m_row_height, m_spinner_width);
    const bool caption = !m_label.IsEmpty();
    const int id = m_item_id;
    // Here the caption is left out when there is no label; its id stays counted in WindowIdCount
    // all the same, so the next row's ids do not shift. The edit then starts one margin in: from 4
    // to 186 for a rect from 0 to 200, m = 4 and s = 10.
    if (caption) Caption(dialog, id + 2, m_label.Text(), g.L + g.m, y, g.W / 2 - g.m, g.h);
    Edit(dialog, id, caption ? (g.L + g.R) / 2 : g.L + g.m, y, caption ? g.W / 2 - g.m - g.s : g.W - 2 * g.m - g.s,
         g.h);
    Spinner(dialog, id + 1, g.R - g.m - g.s, y, g.s, g.h);
    y += g.h;
    const int value = ValueFromData();
    if (SpinnerOf spin(dialog, id + 1); spin) {
        spin->LinkToEdit(GetDlgItem(dialog, id), EDITTYPE_INT);
        // A live spinner without a set step moves by 1; the parameter description passes -1 for
        // the same case and leaves the scale to the host.
        spin->SetScale(m_step == 0 ? 1.0f : float(m_step));
        spin->SetLimits(int(m_min), int(m_max), FALSE);
        spin->SetValue(value, FALSE);
    }
    // The edit is also filled directly, so it shows the number even if the spinner could not be
    // had.
    if (EditOf edit(dialog, id); edit) edit->SetText(value);
    BindEdit(dialog, id, m_param_block, m_param_id);
}

void MaxIntControl::AddParamToDesc(ParamBlockDesc2* desc, int mapId)
{
    if (!desc) return;
    m_param_id = ObtainControlParamId(*this, 1, 2, 0);
    const WideText name = ParamNameOf(*this);
    // The default and the limits are passed as int because the parameter is TYPE_INT; the argument
    // list gives no other hint of their type.
    desc->AddParam(ParamID(m_param_id), name.Text(), TYPE_INT, 0, 0, p_default, 0, p_range, int(m_min), int(m_max),
                   p_ui, mapId, TYPE_SPINNER, EDITTYPE_INT, m_item_id, m_item_id + 1,
                   m_step == 0 ? -1.0f : float(m_step), p_end);
}

void MaxIntControl::Refresh()
{
    if (!IsDirty()) return;
    const int value = ValueFromData();
    if (m_dialog && IsPanelActive(*this))
        if (SpinnerOf spin(m_dialog, m_item_id + 1); spin) spin->SetValue(value, FALSE);
    HCell::Refresh();
    if (m_param_block) m_param_block->SetValue(ParamID(m_param_id), 0, value, 0);
}

void MaxIntControl::RefreshEnable()
{
    if (!IsPanelActive(*this)) return;
    const bool on = IsEnabled();
    EnableEdit(m_dialog, m_item_id, on);
    EnableSpinner(m_dialog, m_item_id + 1, on);
}

bool MaxIntControl::ImportFromDialog(TimeValue, int id, Window dialog)
{
    if (id != m_item_id && id != m_item_id + 1) return false;
    // The integer is read from the edit, which reports whether its text is a number. Text that is
    // not one leaves the cell alone but still counts as handled. With a range of 0 to 10, a typed
    // 25 is stored as 10.
    EditOf edit(dialog, m_item_id);
    if (!edit) return false;
    BOOL valid = FALSE;
    const int v = edit->GetInt(&valid);
    if (valid) ValueToDataDirt(v < m_min ? m_min : v > m_max ? m_max : v);
    return true;
}

void MaxIntControl::ImportFromParamBlock(TimeValue t)
{
    // Takes effect only on an integer cell and after a successful read. The value is clamped
    // again, since the block can hold one from outside the cell's range.
    if (!m_param_block || !m_connector.IsInherited<IntCell>()) return;
    int v = 0;
    if (m_param_block->GetValue(ParamID(m_param_id), t, v, FOREVER, 0))
        ValueToDataDirt(v < m_min ? m_min : v > m_max ? m_max : v);
}

// ---------------------------------------------------------------------------------------------
// MaxBoolControl

int MaxBoolControl::WindowIdCount() const { return 1; }

// One check box serves two kinds of cell: a flag as it is, an integer as set when it is not 0.
// Without a cell of either kind the box shows as unchecked.
bool MaxBoolControl::State() const
{
    if (m_connector.IsInherited<BoolCell>()) return dynamic_cast<const BoolCell*>(m_connector.ValueP())->Value();
    if (m_connector.IsInherited<IntCell>()) return dynamic_cast<const IntCell*>(m_connector.ValueP())->Int() != 0;
    return false;
}

void MaxBoolControl::CreateWindowControls(Window dialog, const tagRECT* rect, int& y)
{
    const Geometry g = GeometryOf(rect, m_margin, m_row_height, m_spinner_width);
    HWND box = MaxChildWindow(dialog, m_item_id, KALDO_WTEXT("BUTTON"), WinTextOfUtf8(m_label.Text()).c_str(),
                              kChild | BS_AUTOCHECKBOX, g.L + g.m, y, g.W - 2 * g.m, g.h);
    y += g.h;
    const bool on = State();
    if (box) SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    // The block gets the state the box was just given, so the two agree from the start.
    if (m_param_block) m_param_block->SetValue(ParamID(m_param_id), 0, on ? 1 : 0, 0);
}

void MaxBoolControl::AddParamToDesc(ParamBlockDesc2* desc, int mapId)
{
    if (!desc) return;
    m_param_id = ObtainControlParamId(*this, 1, 1, 0);
    const WideText name = ParamNameOf(*this);
    desc->AddParam(ParamID(m_param_id), name.Text(), TYPE_BOOL, 0, 0, p_default, 0, p_ui, mapId, TYPE_SINGLECHEKBOX,
                   m_item_id, p_end);
}

void MaxBoolControl::Refresh()
{
    if (!IsDirty()) return;
    // State is read once, so the box and the block get the same answer.
    const bool on = State();
    if (m_dialog && IsPanelActive(*this))
        if (HWND box = GetDlgItem(m_dialog, m_item_id))
            SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    HCell::Refresh();
    if (m_param_block) m_param_block->SetValue(ParamID(m_param_id), 0, on ? 1 : 0, 0);
}

void MaxBoolControl::RefreshEnable()
{
    if (IsPanelActive(*this)) Enable(m_dialog, m_item_id, IsEnabled());
}

bool MaxBoolControl::ImportFromDialog(TimeValue t, int id, Window dialog)
{
    if (id != m_item_id) return false;
    HWND box = dialog ? GetDlgItem(dialog, id) : nullptr;
    // The id is this row's even if its window is gone, so the message counts as handled and
    // nothing changes.
    if (!box) return true;
    // An automatic check box has already flipped itself when its message arrives, so its state is
    // the new value and must not be inverted here.
    const bool on = SendMessageW(box, BM_GETCHECK, 0, 0) == LRESULT(BST_CHECKED);
    // An integer cell receives exactly 1 or 0, so a former value such as 5 is lost once the box is
    // used. Dirty comes after the write, so that the next Refresh passes on the new state.
    if (BoolCell* b = m_connector.GetDirt<BoolCell>()) b->ValueM() = on;
    else if (IntCell* i = m_connector.GetDirt<IntCell>()) *i->IntM() = on ? 1 : 0;
    if (m_param_block) m_param_block->SetValue(ParamID(m_param_id), t, on ? 1 : 0, 0);
    Dirty();
    return true;
}

void MaxBoolControl::ImportFromParamBlock(TimeValue t)
{
    if (!m_param_block || !m_connector.IsData()) return;
    int v = 0;
    // A failed read returns before the cell is touched or marked dirty. Otherwise a number other
    // than 0 counts as set.
    if (!m_param_block->GetValue(ParamID(m_param_id), t, v, FOREVER, 0)) return;
    if (BoolCell* b = m_connector.GetDirt<BoolCell>()) b->ValueM() = v != 0;
    else if (IntCell* i = m_connector.GetDirt<IntCell>()) *i->IntM() = v != 0 ? 1 : 0;
    Dirty();
}

// ---------------------------------------------------------------------------------------------
// MaxStringControl

int MaxStringControl::WindowIdCount() const { return 2; }

// String and path cells are both accepted, so one row edits either. The result is null when
// nothing is connected or the cell is of another kind.
const char* MaxStringControl::TagText() const
{
    const Cell* v = m_connector.ValueP();
    if (!v) return nullptr;
    const auto key = v->ShortKey();
    if (Cell::IsInherited(key, StringCell::kShortKey)) {
        const StringCell* s = dynamic_cast<const StringCell*>(v);
        return s ? s->Value().Text() : nullptr;
    }
    if (Cell::IsInherited(key, PathCell::kShortKey)) {
        const PathCell* p = dynamic_cast<const PathCell*>(v);
        return p ? p->Value().Text() : nullptr;
    }
    return nullptr;
}

void MaxStringControl::CreateWindowControls(Window dialog, const tagRECT* rect, int& y)
{
    const Geometry g = GeometryOf(rect, m_margin, m_row_height, m_spinner_width);
    const bool caption = !m_label.IsEmpty();
    Caption(dialog, m_item_id + 1, m_label.Text(), g.L + g.m, y, caption ? g.W / 2 - g.m : 0, g.h);
    // No spinner follows, so the edit reaches to the right margin: from 100 to 196 with a label,
    // from 0 to 196 without, for a rect from 0 to 200 and m = 4.
    Edit(dialog, m_item_id, caption ? (g.L + g.R) / 2 : g.L, y, caption ? g.W / 2 - g.m : g.W - g.m, g.h);
    y += g.h;
    if (EditOf edit(dialog, m_item_id); edit) edit->SetText(WideOfUtf8(TagText()).Text());
    BindEdit(dialog, m_item_id, m_param_block, m_param_id);
}

void MaxStringControl::AddParamToDesc(ParamBlockDesc2* desc, int mapId)
{
    if (!desc) return;
    m_param_id = ObtainControlParamId(*this, 1, 8, 0);
    const WideText name = ParamNameOf(*this);
    desc->AddParam(ParamID(m_param_id), name.Text(), TYPE_STRING, 0, 0, p_default, L"", p_ui, mapId, TYPE_EDITBOX,
                   m_item_id, p_end);
}

void MaxStringControl::Refresh()
{
    if (!IsDirty()) return;
    // Converted once and held in a local, because the edit needs the text before HCell::Refresh
    // and the block after it.
    const DynamicString<wchar_t> text = WideOfUtf8(TagText());
    if (m_dialog && IsPanelActive(*this))
        if (EditOf edit(m_dialog, m_item_id); edit) edit->SetText(text.Text());
    HCell::Refresh();
    if (m_param_block) m_param_block->SetValue(ParamID(m_param_id), 0, text.Text(), 0);
}

void MaxStringControl::RefreshEnable()
{
    if (IsPanelActive(*this)) EnableEdit(m_dialog, m_item_id, IsEnabled());
}

namespace {
void StoreText(const ObjPanelBTagConnector& connector, const char* text)
{
    // The string cell is tried first, then the path cell; with any other cell the text goes
    // nowhere. Both import methods store through here, so the two kinds are treated alike.
    if (StringCell* s = connector.GetDirt<StringCell>()) s->ValueM().SetString(text);
    else if (PathCell* p = connector.GetDirt<PathCell>()) p->ValueM().SetString(text);
}
}  // namespace

bool MaxStringControl::ImportFromDialog(TimeValue, int id, Window dialog)
{
    if (id != m_item_id) return false;
    // Room for 1023 characters and the terminator; longer text is cut by the read. The count n
    // excludes the terminator and is 0 for an empty field, which stores an empty text.
    WCHAR buffer[1024];
    const UINT n = GetDlgItemTextW(dialog, id, buffer, 1024);
    StoreText(m_connector, Utf8OfWinText(buffer, int(n)).c_str());
    Dirty();
    return true;
}

void MaxStringControl::ImportFromParamBlock(TimeValue t)
{
    if (!m_param_block || !m_connector.IsData()) return;
    const MCHAR* text = nullptr;
    // A null string from the block is stored as an empty one.
    if (m_param_block->GetValue(ParamID(m_param_id), t, text, FOREVER, 0))
        StoreText(m_connector, Utf8OfWide(text ? text : L"").Text());
    Dirty();
}

// ---------------------------------------------------------------------------------------------
// MaxComboControl

int MaxComboControl::WindowIdCount() const { return 2; }

void MaxComboControl::FillList(HWND list)
{
    if (!list) return;
    Container<DynamicString<char>> items;
    CalcItems(items);
    // Emptying the list first makes a refill replace the old rows. The rows keep the order of
    // CalcItems, because a row's position is the value that the cell and the block store.
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < items.Count(); ++i) {
        const WinText text = WinTextOfUtf8(items[i]->Text());
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void MaxComboControl::CreateWindowControls(Window dialog, const tagRECT* rect, int& y)
{
    const Geometry g = GeometryOf(rect, m_margin, m_row_height, m_spinner_width);
    const bool caption = !m_label.IsEmpty();
    Caption(dialog, m_item_id + 1, m_label.Text(), g.L + g.m, y, caption ? g.W / 2 - g.m : 0, g.h);
    const int count = ItemCount();
    // The window height of a drop-down list includes its opened part, so it is sized for 3 to 20
    // rows: 2 items get 3, 50 items get 20. The row itself takes up one line, which is why y grows
    // by h only.
    const int rows = count < 3 ? 3 : count > 20 ? 20 : count;
    HWND list = MaxChildWindow(dialog, m_item_id, KALDO_WTEXT("COMBOBOX"), KALDO_WTEXT("test"),
                               kChild | WS_VSCROLL | WS_HSCROLL | CBS_DROPDOWNLIST, caption ? (g.L + g.R) / 2 : g.L, y,
                               caption ? g.W / 2 - g.m : g.W - g.m, g.h * rows);
    y += g.h;
    if (!list) return;
    SendMessageW(list, WM_SETFONT, WPARAM(GetFixedFont()), TRUE);
    FillList(list);
    // The selection can be set only once the rows exist. A value beyond the last row leaves the
    // list without a selection.
    SendMessageW(list, CB_SETCURSEL, WPARAM(IntValue()), 0);
}

void MaxComboControl::AddParamToDesc(ParamBlockDesc2* desc, int mapId)
{
    if (!desc) return;
    m_param_id = ObtainControlParamId(*this, 1, 2, 0);
    const WideText name = ParamNameOf(*this);
    desc->AddParam(ParamID(m_param_id), name.Text(), TYPE_INT, 0, 0, p_ui, mapId, TYPE_INTLISTBOX, m_item_id, 0, p_end);
}

void MaxComboControl::Refresh()
{
    if (IsPanelActive(*this) && IsDirty())
        if (HWND list = m_dialog ? GetDlgItem(m_dialog, m_item_id) : nullptr) {
            // A list whose items come from a cell may have changed, so it is filled again; a fixed
            // one keeps its rows. Refilling drops the selection, hence the selection is set
            // afterwards.
            if (ItemsTagP()) FillList(list);
            SendMessageW(list, CB_SETCURSEL, WPARAM(IntValue()), 0);
        }
    if (!IsDirty()) return;
    HCell::Refresh();
    if (!m_param_block) return;
    int stored = 0;
    const int v = IntValue();
    // The block is written only when it cannot be read or holds another value, so a refresh
    // without a real change does not touch it.
    if (!m_param_block->GetValue(ParamID(m_param_id), 0, stored, FOREVER, 0) || stored != v)
        m_param_block->SetValue(ParamID(m_param_id), 0, v, 0);
}

void MaxComboControl::RefreshEnable()
{
    if (IsPanelActive(*this)) Enable(m_dialog, m_item_id, IsEnabled());
}

bool MaxComboControl::ImportFromDialog(TimeValue t, int id, Window dialog)
{
    if (id != m_item_id) return false;
    if (!m_connector.IsData()) return true;
    HWND list = dialog ? GetDlgItem(dialog, id) : nullptr;
    // A missing window is treated like a list without a selection: CB_ERR is negative and falls
    // under the range test below.
    const LRESULT row = list ? SendMessageW(list, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (row < 0 || row >= ItemCount()) return true;  // no row chosen: nothing changes
    SetValueDirt(int(row));
    if (m_param_block) m_param_block->SetValue(ParamID(m_param_id), t, int(row), 0);
    return true;
}

void MaxComboControl::ImportFromParamBlock(TimeValue t)
{
    if (!m_param_block || !m_connector.IsData()) return;
    int v = 0;
    // An index without a row is ignored, so the cell keeps its value. The list is updated here at
    // once from the cell, not from v.
    if (!m_param_block->GetValue(ParamID(m_param_id), t, v, FOREVER, 0) || v < 0 || v >= ItemCount()) return;
    SetValueDirt(v);
    if (HWND list = m_dialog ? GetDlgItem(m_dialog, m_item_id) : nullptr)
        SendMessageW(list, CB_SETCURSEL, WPARAM(IntValue()), 0);
}

// ---------------------------------------------------------------------------------------------
// MaxEnumControl

int MaxEnumControl::WindowIdCount() const { return m_texts.m_count + 1; }

int MaxEnumControl::Columns(int items, int width, int margin, int widest)
{
    // The loop halves before it measures, so the doubled start makes the first try all items in
    // one line. With 6 items, width 200, margin 4 and a widest text of 50, 6 columns give 32 each,
    // which is too narrow, and 3 give 64, so the answer is 3. The result is at least 1, even for
    // no items, and callers can divide by it.
    int columns = 2 * items;
    int column = 0;
    do {
        columns = columns / 2 < 1 ? 1 : columns / 2;
        column = (width - 2 * margin) / columns;
    } while (column < widest && columns > 1);
    return columns;
}

void MaxEnumControl::ShowChecks()
{
    // Each button is set, not just the chosen one, because check buttons do not release one
    // another. An index outside the row leaves them all unchecked.
    const int chosen = ReadIdxValue();
    for (int i = 0; i < m_texts.m_count; ++i)
        if (ButtonOf button(m_dialog, m_item_id + i); button) button->SetCheck(i == chosen ? TRUE : FALSE);
}

void MaxEnumControl::CreateWindowControls(Window dialog, const tagRECT* rect, int& y)
{
    const Geometry g = GeometryOf(rect, m_margin, m_row_height, m_spinner_width);
    const int n = m_texts.m_count;
    y += g.m;
    if (!m_label.IsEmpty()) {
        Caption(dialog, m_item_id + n, m_label.Text(), g.L + g.m, y, g.W - g.m, g.h);
        y += g.h;
    }
    // Width in pixels of the longest button text, which decides the number of columns. Without a
    // device context it stays 0, and in a rect wider than its margins the buttons then share one
    // line.
    int widest = 0;
    if (HDC dc = dialog ? GetDC(dialog) : nullptr) {
        for (int i = 0; i < n; ++i) {
            const WinText text = WinTextOfUtf8(m_texts.m_array[i]);
            SIZE size{0, 0};
            if (GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size) && size.cx > widest) widest = size.cx;
        }
        ReleaseDC(dialog, dc);
    }
    const int columns = Columns(n, g.W, g.m, widest);
    const int column = (g.W - 2 * g.m) / columns;
    int x = g.L + g.m;
    for (int i = 0; i < n; ++i) {
        // WS_GROUP on the first button alone makes the row a single group for the dialog's
        // keyboard handling.
        const DWORD style = kChild | 0x1009 | (i == 0 ? WS_GROUP : 0);
        MaxChildWindow(dialog, m_item_id + i, KALDO_WTEXT("CustButton"), WinTextOfUtf8(m_texts.m_array[i]).c_str(),
                       style, x, y, column, g.h);
        if (ButtonOf button(dialog, m_item_id + i); button) button->SetType(CBT_CHECK);
        x += column;
        // A full line sends x back to the left and y down. With 5 buttons in 2 columns this
        // happens after the second and the fourth.
        if ((i + 1) % columns == 0) {
            x = g.L + g.m;
            y += g.h;
        }
    }
    // A last line that is only partly filled has not moved y yet. In the case of 5 buttons in 2
    // columns this adds the third line; with 4 buttons nothing is missing.
    if (n % columns != 0) y += g.h;
    y += g.m;
    if (m_param_block) m_param_block->SetValue(ParamID(m_param_id), 0, ReadIdxValue(), 0);
    ShowChecks();
}

namespace {
template <std::size_t... I>
void AddRadio(ParamBlockDesc2& desc, ParamID id, const wchar_t* name, int mapId, int first, std::index_sequence<I...>)
{
    // A radio parameter takes the number of buttons and then each id as an argument of its own, so
    // the count must be known at compile time. For first = 100 and three indexes the list ends in
    // 3, 100, 101, 102, and the range is 0 to 2.
    const int n = int(sizeof...(I));
    desc.AddParam(id, name, TYPE_INT, 0, 0, p_default, 0, p_range, 0, n - 1, p_ui, mapId, TYPE_RADIO, n,
                  (first + int(I))..., p_end);
}
}  // namespace

void MaxEnumControl::AddParamToDesc(ParamBlockDesc2* desc, int mapId)
{
    if (!desc) return;
    m_param_id = ObtainControlParamId(*this, 1, 2, 0);
    const WideText name = ParamNameOf(*this);
    const ParamID id = ParamID(m_param_id);
    // Turns the count known at run time into the compile-time one AddRadio needs. To support
    // another count, add a case with an index sequence of the same length.
    switch (m_texts.m_count) {
        case 2:
            AddRadio(*desc, id, name.Text(), mapId, m_item_id, std::make_index_sequence<2>());
            break;
        case 3:
            AddRadio(*desc, id, name.Text(), mapId, m_item_id, std::make_index_sequence<3>());
            break;
        case 4:
            AddRadio(*desc, id, name.Text(), mapId, m_item_id, std::make_index_sequence<4>());
            break;
        case 5:
            AddRadio(*desc, id, name.Text(), mapId, m_item_id, std::make_index_sequence<5>());
            break;
        case 6:
            AddRadio(*desc, id, name.Text(), mapId, m_item_id, std::make_index_sequence<6>());
            break;
        case 7:
            AddRadio(*desc, id, name.Text(), mapId, m_item_id, std::make_index_sequence<7>());
            break;
        case 8:
            AddRadio(*desc, id, name.Text(), mapId, m_item_id, std::make_index_sequence<8>());
            break;
        default:
            break;  // no parameter: the buttons still write into the cell
    }
}

void MaxEnumControl::Refresh()
{
    if (!IsDirty()) return;
    if (m_dialog && IsPanelActive(*this)) ShowChecks();
    HCell::Refresh();
    if (m_param_block) m_param_block->SetValue(ParamID(m_param_id), 0, ReadIdxValue(), 0);
}

void MaxEnumControl::RefreshEnable()
{
    if (!IsPanelActive(*this)) return;
    const bool on = IsEnabled();
    for (int i = 0; i < m_texts.m_count; ++i)
        if (ButtonOf button(m_dialog, m_item_id + i); button) button->Enable(on ? TRUE : FALSE);
}

bool MaxEnumControl::ImportFromDialog(TimeValue t, int id, Window)
{
    // The id gives the index directly. The caption's id yields m_count and is refused with the ids
    // of other rows.
    const int i = id - m_item_id;
    if (i < 0 || i >= m_texts.m_count) return false;
    WriteIdxValueDirt(i);
    if (m_param_block) m_param_block->SetValue(ParamID(m_param_id), t, i, 0);
    // The clicked button has changed its own check and the former one is still set, so all of them
    // are redrawn from the cell at once.
    ShowChecks();
    return true;
}

void MaxEnumControl::ImportFromParamBlock(TimeValue t)
{
    if (!m_param_block || !m_connector.IsData()) return;
    int v = 0;
    // An index without a button is dropped before it reaches the cell.
    if (!m_param_block->GetValue(ParamID(m_param_id), t, v, FOREVER, 0) || v < 0 || v >= m_texts.m_count) return;
    WriteIdxValueDirt(v);
    ShowChecks();
}

// ---------------------------------------------------------------------------------------------
// The vector rows

namespace {
// NaN passes through unchanged, since both comparisons fail, so callers test for it first.
double Within(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

// Three ids per axis (edit, spinner, label) and one for the group box: 3 * 2 + 1 = 7. The rows
// with three and four axes follow the same sum with 10 and 13.
int MaxIntVec2Control::WindowIdCount() const { return 7; }

void MaxIntVec2Control::CreateWindowControls(Window dialog, const tagRECT* rect, int& y)
{
    const Geometry g = GeometryOf(rect, m_margin, m_row_height, m_spinner_width);
    // The box is one and a half lines taller than its axes, which leaves it half a line short of
    // where y ends up.
    VectorWindows<2>(dialog, m_item_id, m_label.Text(), g, y, 3 * g.h + g.h / 2);
    const Vec2<int> v = ValueFromData();
    for (int i = 0; i < 2; ++i)
        if (SpinnerOf spin(dialog, m_item_id + 2 * i + 1); spin) {
            spin->LinkToEdit(GetDlgItem(dialog, m_item_id + 2 * i), EDITTYPE_INT);
            spin->SetScale(m_step == 0 ? 1.0f : float(m_step));
            spin->SetLimits(int(m_min), int(m_max), FALSE);
            spin->SetValue(v[i], FALSE);
        }
}

void MaxIntVec2Control::AddParamToDesc(ParamBlockDesc2* desc, int mapId)
{
    if (!desc) return;
    m_param_id = ObtainControlParamId(*this, 2, 2, 0);
    const WideText name = ParamNameOf(*this);
    const float scale = m_step == 0 ? -1.0f : float(m_step);
    // Each component is a separate integer parameter, at m_param_id and m_param_id + 1, and
    // Refresh and ImportFromParamBlock count the same way. The rows with three and four axes use a
    // single point parameter instead.
    for (int i = 0; i < 2; ++i)
        desc->AddParam(ParamID(m_param_id + i), name.Text(), TYPE_INT, 0, 0, p_default, 0, p_range, int(m_min),
                       int(m_max), p_ui, mapId, TYPE_SPINNER, EDITTYPE_INT, m_item_id + 2 * i, m_item_id + 2 * i + 1,
                       scale, p_end);
}

void MaxIntVec2Control::Refresh()
{
    if (IsPanelActive(*this) && IsDirty()) {
        const Vec2<int> v = ValueFromData();
        for (int i = 0; i < 2; ++i)
            if (SpinnerOf spin(m_dialog, m_item_id + 2 * i + 1); spin) spin->SetValue(v[i], FALSE);
    }
    if (!IsDirty()) return;
    HCell::Refresh();
    if (!m_param_block) return;
    const Vec2<int> v = ValueFromData();
    for (int i = 0; i < 2; ++i) m_param_block->SetValue(ParamID(m_param_id + i), 0, v[i], 0);
}

namespace {
// Switches the group box and the edit and spinner of each axis; the axis labels keep their state.
template <int N>
void EnableVector(HWND dialog, int id, bool on)
{
    Enable(dialog, id + 2 * N, on);
    for (int i = 0; i < N; ++i) {
        EnableEdit(dialog, id + 2 * i, on);
        EnableSpinner(dialog, id + 2 * i + 1, on);
    }
}
}  // namespace

void MaxIntVec2Control::RefreshEnable()
{
    if (IsPanelActive(*this)) EnableVector<2>(m_dialog, m_item_id, IsEnabled() && IsValid());
}

bool MaxIntVec2Control::ImportFromDialog(TimeValue, int id, Window dialog)
{
    const int k = id - m_item_id;
    if (k < 0 || k >= 4) return false;
    // Dividing by 2 leads from either window of an axis to its component and its spinner. For k =
    // 2, the edit of Y, the component is 1 and the spinner has m_item_id + 3.
    SpinnerOf spin(dialog, m_item_id + (k / 2) * 2 + 1);
    if (!spin) return false;
    // The whole vector is read first, so that the component not edited keeps its value.
    Vec2<int> v = ValueFromData();
    v[k / 2] = spin->GetIVal();
    ValueToDataDirt(v);
    return true;
}

void MaxIntVec2Control::ImportFromParamBlock(TimeValue t)
{
    if (!m_param_block || !IsValid()) return;
    Vec2<int> v = ValueFromData();
    for (int i = 0; i < 2; ++i) {
        int c = 0;
        // A component that cannot be read ends the import before anything is stored, so the cell
        // does not end up with one new and one old component.
        if (!m_param_block->GetValue(ParamID(m_param_id + i), t, c, FOREVER, 0)) return;
        v[i] = c < m_min ? m_min : c > m_max ? m_max : c;
    }
    ValueToDataDirt(v);
}

int MaxDblVec3Control::WindowIdCount() const { return 10; }

void MaxDblVec3Control::CreateWindowControls(Window dialog, const tagRECT* rect, int& y)
{
    const Geometry g = GeometryOf(rect, m_margin, m_row_height, m_spinner_width);
    VectorWindows<3>(dialog, m_item_id, m_label.Text(), g, y, g.h / 2 + 4 * g.h);
    const Vec3<double> v = ValueFromData();
    for (int i = 0; i < 3; ++i)
        if (SpinnerOf spin(dialog, m_item_id + 2 * i + 1); spin) {
            spin->LinkToEdit(GetDlgItem(dialog, m_item_id + 2 * i), EDITTYPE_UNIVERSE);
            spin->SetScale(StepScale(m_step, 0.1f));
            spin->SetLimits(ToFloat(m_min), ToFloat(m_max), FALSE);
            spin->SetValue(ToFloat(v[i]), FALSE);
        }
}

void MaxDblVec3Control::AddParamToDesc(ParamBlockDesc2* desc, int mapId)
{
    if (!desc) return;
    m_param_id = ObtainControlParamId(*this, 1, 10, 0);
    const WideText name = ParamNameOf(*this);
    const int id = m_item_id;
    // One point parameter holds all three components, and the spinner entry lists an edit and
    // spinner pair for each in axis order. The six ids must match those VectorWindows hands out.
    desc->AddParam(ParamID(m_param_id), name.Text(), TYPE_POINT3, 0x40000003, 0, p_default, Point3(0, 0, 0), p_range,
                   ToFloat(m_min), ToFloat(m_max), p_ui, mapId, TYPE_SPINNER, EDITTYPE_UNIVERSE, id, id + 1, id + 2,
                   id + 3, id + 4, id + 5, StepScale(m_step, -1.0f), p_end);
}

namespace {
// A plain vector cell read straight (the usual row), else the general reader.
Vec3<double> Vec3Of(const MaxDblVec3Control& row)
{
    // The key has to match exactly, not just by inheritance, which is what makes the static_cast
    // valid. A carrier or any other cell takes the general reader.
    if (!row.HasCarrier())
        if (const Cell* c = row.DataCellP(); c && c->ShortKey() == Vec3DCell::kShortKey)
            return static_cast<const Vec3DCell*>(c)->Value();
    return row.ValueFromData();
}
}  // namespace

void MaxDblVec3Control::Refresh()
{
    if (!IsDirty()) return;
    const Vec3<double> v = Vec3Of(*this);
    if (m_dialog)
        for (int i = 0; i < 3; ++i)
            if (SpinnerOf spin(m_dialog, m_item_id + 2 * i + 1); spin) spin->SetValue(ToFloat(v[i]), FALSE);
    HCell::Refresh();
    if (!m_param_block) return;
    // The three components go out in one call as a single point, narrowed to the float precision
    // of the host.
    m_param_block->SetValue(ParamID(m_param_id), 0, Point3(ToFloat(v[0]), ToFloat(v[1]), ToFloat(v[2])), 0);
}

void MaxDblVec3Control::RefreshEnable()
{
    if (IsPanelActive(*this)) EnableVector<3>(m_dialog, m_item_id, IsEnabled() && IsValid());
}

bool MaxDblVec3Control::ImportFromDialog(TimeValue, int id, Window dialog)
{
    const int k = id - m_item_id;
    if (k < 0 || k >= 6) return false;
    SpinnerOf spin(dialog, m_item_id + (k / 2) * 2 + 1);
    if (!spin) return false;
    const double c = SnapToZero(spin->GetFVal());
    // NaN counts as handled, because the id was this row's, but nothing is stored.
    if (std::isnan(c)) return true;
    Vec3<double> v = ValueFromData();
    // The clamp touches the edited component only; the others go back as they were read.
    v[k / 2] = Within(c, m_min, m_max);
    ValueToDataDirt(v);
    return true;
}

void MaxDblVec3Control::ImportFromParamBlock(TimeValue t)
{
    if (!m_param_block || !IsValid()) return;
    Point3 p;
    if (!m_param_block->GetValue(ParamID(m_param_id), t, p, FOREVER, 0)) return;
    const double c[3] = {SnapToZero(p.x), SnapToZero(p.y), SnapToZero(p.z)};
    // All components are tested before anything is stored, so a single NaN leaves the whole vector
    // unchanged.
    for (double x : c)
        if (std::isnan(x)) return;
    ValueToDataDirt(Vec3<double>(Within(c[0], m_min, m_max), Within(c[1], m_min, m_max), Within(c[2], m_min, m_max)));
}

int MaxDblVec4Control::WindowIdCount() const { return 13; }

void MaxDblVec4Control::CreateWindowControls(Window dialog, const tagRECT* rect, int& y)
{
    const Geometry g = GeometryOf(rect, m_margin, m_row_height, m_spinner_width);
    // Five and a half lines for four axes: with h = 10 and y = 100 the box ends at 155 and y at
    // 160.
    VectorWindows<4>(dialog, m_item_id, m_label.Text(), g, y, 5 * g.h + g.h / 2);
    const Vec4<double> v = ValueFromData();
    for (int i = 0; i < 4; ++i)
        if (SpinnerOf spin(dialog, m_item_id + 2 * i + 1); spin) {
            spin->LinkToEdit(GetDlgItem(dialog, m_item_id + 2 * i), EDITTYPE_UNIVERSE);
            spin->SetScale(StepScale(m_step, 0.1f));
            spin->SetLimits(ToFloat(m_min), ToFloat(m_max), FALSE);
            spin->SetValue(ToFloat(v[i]), FALSE);
        }
}

void MaxDblVec4Control::AddParamToDesc(ParamBlockDesc2* desc, int mapId)
{
    if (!desc) return;
    m_param_id = ObtainControlParamId(*this, 1, 11, 0);
    const WideText name = ParamNameOf(*this);
    const int id = m_item_id;
    // As with three axes, but with a four-component point and eight ids, id to id + 7. The group
    // box at id + 8 and the labels after it take no part in the parameter.
    desc->AddParam(ParamID(m_param_id), name.Text(), TYPE_POINT4, 0x40000003, 0, p_default, Point4(0, 0, 0, 0), p_range,
                   ToFloat(m_min), ToFloat(m_max), p_ui, mapId, TYPE_SPINNER, EDITTYPE_UNIVERSE, id, id + 1, id + 2,
                   id + 3, id + 4, id + 5, id + 6, id + 7, StepScale(m_step, -1.0f), p_end);
}

void MaxDblVec4Control::Refresh()
{
    if (IsDirty()) {
        const Vec4<double> v = ValueFromData();
        for (int i = 0; i < 4; ++i)
            if (SpinnerOf spin(m_dialog, m_item_id + 2 * i + 1); spin) spin->SetValue(ToFloat(v[i]), FALSE);
    }
    if (!IsDirty()) return;
    HCell::Refresh();
    if (!m_param_block) return;
    const Vec4<double> v = ValueFromData();
    // The fourth component is written along with the others, so the block gets the vector in one
    // piece.
    m_param_block->SetValue(ParamID(m_param_id), 0, Point4(ToFloat(v[0]), ToFloat(v[1]), ToFloat(v[2]), ToFloat(v[3])),
                            0);
}

void MaxDblVec4Control::RefreshEnable()
{
    if (IsPanelActive(*this)) EnableVector<4>(m_dialog, m_item_id, IsEnabled() && IsValid());
}

bool MaxDblVec4Control::ImportFromDialog(TimeValue, int id, Window dialog)
{
    const int k = id - m_item_id;
    // Only the eight edit and spinner ids are taken. The group box and the labels lie above them
    // and answer false.
    if (k < 0 || k >= 8) return false;
    SpinnerOf spin(dialog, m_item_id + (k / 2) * 2 + 1);
    if (!spin) return false;
    const double c = SnapToZero(spin->GetFVal());
    if (std::isnan(c)) return true;
    Vec4<double> v = ValueFromData();
    v[k / 2] = Within(c, m_min, m_max);
    ValueToDataDirt(v);
    return true;
}

void MaxDblVec4Control::ImportFromParamBlock(TimeValue t)
{
    if (!m_param_block || !IsValid()) return;
    Point4 p;
    if (!m_param_block->GetValue(ParamID(m_param_id), t, p, FOREVER, 0)) return;
    // All four components are snapped and tested for NaN before the clamp. With limits of -1 and
    // 1, a point (0.5, 2, 0, -3) is stored as (0.5, 1, 0, -1).
    const double c[4] = {SnapToZero(p.x), SnapToZero(p.y), SnapToZero(p.z), SnapToZero(p.w)};
    for (double x : c)
        if (std::isnan(x)) return;
    ValueToDataDirt(Vec4<double>(Within(c[0], m_min, m_max), Within(c[1], m_min, m_max), Within(c[2], m_min, m_max),
                                 Within(c[3], m_min, m_max)));
}
