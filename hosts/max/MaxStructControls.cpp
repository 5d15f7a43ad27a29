/*
 * Lays out the structural rows of a rollout as child windows and keeps them in step with their
 * tags. Each row places itself at the y it is given and adds its own height, so the next row
 * starts below it; a null rectangle counts as left 0 and width 0. A horizontal group passes the
 * panel's calls on to its children, which would otherwise get no parameter block or dialog. The
 * refresh methods find their windows through the dialog and item id, so both must be set before
 * they have an effect.
 */
#include "hosts/max/MaxStructControls.h"

#include <cstring>

#include "core/cell/values/ValueCells.h"
#include "core/gx/UiRoot.h"
#include "hosts/max/GxStaticControl.h"
#include "hosts/max/MaxControlWindows.h"
#include "hosts/max/MaxWndGx.h"

// ---------------------------------------------------------------------------------------------
// MaxGroupControl

void MaxGroupControl::Copy(const Cell& source)
{
    // A source of another type, or the object itself, leaves the rollout number alone, but the
    // base copy runs in either case.
    if (const MaxGroupControl* o = dynamic_cast<const MaxGroupControl*>(&source); o && o != this)
        m_map_id = o->m_map_id;
    PanGroupControl::Copy(source);
}

bool MaxGroupControl::Export(MemBlockWriter& writer, bool) const { return writer.Add(std::int32_t(m_map_id)); }

bool MaxGroupControl::Import(MemBlockReader& reader, double, CellLinkList*)
{
    // Read into a local first, so a failed read leaves m_map_id as it was. The type must stay the
    // one Export writes.
    std::int32_t id = 0;
    if (!reader.ReadNext(id)) return false;
    m_map_id = id;
    return true;
}

void MaxGroupControl::ApplyOpenState()
{
    // The type test also guards the cast further down, whose result is dereferenced without a
    // check of its own.
    if (!m_dialog || !m_connector.IsType<BoolCell>()) return;
    IRollupWindow* rollup = GetCOREInterface()->GetCommandPanelRollup();
    if (!rollup) return;
    const bool open = dynamic_cast<const BoolCell*>(m_connector.ValueP())->Value();
    rollup->SetPanelOpen(rollup->GetPanelIndex(m_dialog), open ? TRUE : FALSE, TRUE);
}

// ---------------------------------------------------------------------------------------------
// MaxHGroupControl

template <class F>
void MaxHGroupControl::EachChild(F&& f) const
{
    // The callback gets the child's position among all children. One that is no MaxControl is
    // skipped but still takes up its column.
    for (int i = 0; i < ChildCount(); ++i)
        if (MaxControl* c = dynamic_cast<MaxControl*>(ChildAt(i))) f(*c, i);
}

void MaxHGroupControl::CreateWindowControls(Window dialog, const tagRECT* rect, int& y)
{
    const int k = ChildCount();
    const int L = rect ? int(rect->left) : 0, W = rect ? int(rect->right - rect->left) : 0;
    int tallest = 0;
    if (k > 0) {
        // Whole pixels only: left 10, width 100 and three children give columns of 33 from 10, 43
        // and 76, and the last pixel stays unused. The division is reached only with at least one
        // child.
        const int column = W / k;
        EachChild([&](MaxControl& c, int i) {
            tagRECT r = rect ? *rect : tagRECT{};
            r.left = L + i * column;
            r.right = L + (i + 1) * column;
            // Each child advances its own copy, so all start at the same height and the tallest
            // one sets the row's height.
            int cy = y;
            c.CreateWindowControls(dialog, &r, cy);
            if (cy - y > tallest) tallest = cy - y;
        });
    }
    y += tallest > m_row_height ? tallest : m_row_height;
}

void MaxHGroupControl::AddParamToDesc(ParamBlockDesc2* desc, int mapId)
{
    EachChild([&](MaxControl& c, int) { c.AddParamToDesc(desc, mapId); });
}

void MaxHGroupControl::SetParamBlock(IParamBlock2* block)
{
    PanHGroupControl::SetParamBlock(block);
    EachChild([&](MaxControl& c, int) { c.SetParamBlock(block); });
}

void MaxHGroupControl::SetDialogWindow(Window dialog)
{
    // Children need the dialog as well, since they look up their own windows in it when refreshed.
    PanHGroupControl::SetDialogWindow(dialog);
    EachChild([&](MaxControl& c, int) { c.SetDialogWindow(dialog); });
}

void MaxHGroupControl::ImportFromParamBlock(TimeValue t)
{
    EachChild([&](MaxControl& c, int) { c.ImportFromParamBlock(t); });
}

// ---------------------------------------------------------------------------------------------
// Separator, text, button

void MaxSeparatorControl::CreateWindowControls(Window dialog, const tagRECT* rect, int& y)
{
    const int L = rect ? int(rect->left) : 0, W = rect ? int(rect->right - rect->left) : 0;
    HWND line = MaxChildWindow(dialog, m_item_id, KALDO_WTEXT("STATIC"), KALDO_WTEXT("___________________"),
                               WS_CHILD | WS_VISIBLE | SS_CENTER, L + m_margin, y, W - 2 * m_margin, m_row_height);
    // A disabled static control is drawn grey. The row height is added below even when no window
    // was made, so later rows keep their places.
    if (line) EnableWindow(line, FALSE);
    y += m_row_height;
}

void MaxStaticTextControl::CreateWindowControls(Window dialog, const tagRECT* rect, int& y)
{
    const int L = rect ? int(rect->left) : 0, W = rect ? int(rect->right - rect->left) : 0;
    // Only the left margin is taken off, so the text may run to the right edge: width 200 and
    // margin 5 cover 5 to 200, where a button ends at 195.
    MaxChildWindow(dialog, m_item_id, KALDO_WTEXT("STATIC"), WinTextOfUtf8(m_label.Text()).c_str(),
                   WS_CHILD | WS_VISIBLE, L + m_margin, y, W - m_margin, m_row_height);
    y += m_row_height;
}

void MaxBtnControl::CreateWindowControls(Window dialog, const tagRECT* rect, int& y)
{
    const int L = rect ? int(rect->left) : 0, W = rect ? int(rect->right - rect->left) : 0;
    MaxChildWindow(dialog, m_item_id, KALDO_WTEXT("CustButton"), WinTextOfUtf8(m_label.Text()).c_str(),
                   WS_CHILD | WS_VISIBLE, L + m_margin, y, W - 2 * m_margin, m_row_height);
    y += m_row_height;
    // CBT_PUSH makes the button spring back after a click instead of staying down like a check
    // button.
    if (ButtonOf button(dialog, m_item_id); button) button->SetType(CBT_PUSH);
}

void MaxBtnControl::RefreshEnable()
{
    if (!IsPanelActive(*this)) return;
    if (ButtonOf button(m_dialog, m_item_id); button) button->Enable(IsEnabled() ? TRUE : FALSE);
}

bool MaxBtnControl::ImportFromDialog(TimeValue, int id, Window)
{
    // False tells the caller that the id belongs to another row. A click on this button counts as
    // handled even without a target cell.
    if (id != m_item_id) return false;
    if (HCell* target = TargetP()) {
        // The cell works on a copy, so whatever Processing does to the script, m_script is
        // unchanged for the next click.
        ScriptCell copy;
        copy.Copy(m_script);
        target->Processing(copy);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// MaxGxControl

void MaxGxControl::ViewSize(int width, int margin, int views, const char* label, int& w, int& h)
{
    w = width - 2 * margin;
    // Clamped before the rounding, since the remainder of a negative number is negative in C++.
    // Width 213 with margin 5 gives 203, rounded down to 200; the height is then 200, or 100 for a
    // small view.
    if (w < 0) w = 0;
    w -= w % 4;
    const bool small = views == 2 || (label && std::strcmp(label, "$small") == 0);
    h = small ? w / 2 : w;
}

void MaxGxControl::CreateWindowControls(Window dialog, const tagRECT* rect, int& y)
{
    const int L = rect ? int(rect->left) : 0, W = rect ? int(rect->right - rect->left) : 0;
    int w = 0, h = 0;
    ViewSize(W, m_margin, ViewCount(), m_label.Text(), w, h);
    HWND view = dialog ? GetDlgItem(dialog, m_item_id) : nullptr;
    if (!view) {
        view = MaxChildWindow(dialog, m_item_id, GxStaticControl::kClassName, KALDO_WTEXT(""),
                              WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP, L + m_margin, y, w, h, WS_EX_CLIENTEDGE);
    } else if (MaxWndGx* wnd = GxStaticControl::GetCell(view)) {
        // A window that already exists is reused. Its old toolkit children are taken out from the
        // last to the first, so RefreshWnd below does not add to them.
        if (UiRoot* root = wnd->UiRootM())
            while (root->ChildCount() > 0) root->DisconnectChild(root->ChildAt(root->ChildCount() - 1));
    }
    // Added before the null test, so the rows below keep their places when the view could not be
    // made.
    y += h;
    if (!view) return;
    GxStaticControl::SetItemId(view, m_param_id);
    if (MaxWndGx* wnd = GxStaticControl::GetCell(view)) RefreshWnd(*wnd);
}

void MaxGxControl::Dirty()
{
    PanGxControl::Dirty();
    // FALSE repaints without erasing the background first, which avoids flicker.
    if (m_dialog) InvalidateRect(m_dialog, nullptr, FALSE);
}

void MaxGxControl::RefreshEnable()
{
    ObjPanel* panel = PanelP();
    if (!panel || !panel->IsPlatfPanelActive()) return;
    // New entries start as enabled, so a first refresh with every condition met counts as no
    // change.
    m_view_enabled.resize(std::size_t(ViewCount()), true);
    bool changed = false;
    for (int j = 0; j < ViewCount(); ++j) {
        const s_PanGxControlData* v = ViewC(j);
        // A view without data or without a condition is always on.
        const bool on = !v || !v->m_condition.Obj() || v->m_condition.Obj()->Condition(*panel);
        if (on != m_view_enabled[std::size_t(j)]) {
            m_view_enabled[std::size_t(j)] = on;
            changed = true;
        }
    }
    // Repaints only when a view has switched, so frequent refreshes do not redraw the dialog each
    // time.
    if (changed) Dirty();
}
