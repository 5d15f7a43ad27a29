// MaxControl: the 3ds Max build's host control layer, the base of every shared control kind: the
// parameter id, the rollout dialog, the edited object's parameter block (not owned) and the
// layout numbers, with the seven host operations the kinds override (empty here), the unit
// conversions between cell and panel and the host's panel event. Header-only: the kinds derive
// from it in modules below the adapter.
#pragma once

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "core/foundation/Log.h"
#include "core/foundation/SysIO.h"
#include "core/gx/panel/ObjPanel.h"

class IParamBlock2;
class ParamBlockDesc2;
struct HWND__;
struct tagRECT;

// A rollout's panel event: the shared kind and item id, the host time and the rollout dialog.
class MaxPanelEvent : public ObjPanelEvent {
public:
    MaxPanelEvent(int kind, int itemId, int time, HWND__* dialog)
        : ObjPanelEvent(kind, itemId), m_time(time), m_dialog(dialog)
    {
    }
    int Time() const { return m_time; }
    HWND__* Dialog() const { return m_dialog; }

private:
    int m_time;
    HWND__* m_dialog;
};

class MaxControl : public ObjPanelControl {
    KALDO_CELL_KEYS(MaxControl, ObjPanelControl)
public:
    using Window = HWND__*;
    using TimeValue = int;

    // The largest float: limits and values are clamped to it before they reach the host.
    static constexpr double kFloatMax = 3.4028234663852886e38;
    static constexpr double kPi = 3.14159265358979323846;

    MaxControl() = default;
    MaxControl(int id, const TagPath& path, const char* label, const ConditionWrapper& condition)
        : ObjPanelControl(path, condition), m_param_id(id)
    {
        SetItemId(id);
        SetLabel(label);
    }

    // Parameter id, window id, label and dialog; then the shared part. The block and the layout
    // numbers stay this control's.
    void Copy(const Cell& source) override
    {
        if (const MaxControl* o = dynamic_cast<const MaxControl*>(&source); o && o != this) {
            m_param_id = o->m_param_id;
            m_item_id = o->m_item_id;
            m_label = o->m_label;
            m_dialog = o->m_dialog;
        }
        ObjPanelControl::Copy(source);
    }
    // The parameter id (int32).
    bool Export(MemBlockWriter& writer, bool) const override { return writer.Add(m_param_id); }
    bool Import(MemBlockReader& reader, double, CellLinkList*) override
    {
        std::int32_t id = 0;
        if (!reader.ReadNext(id)) return false;
        m_param_id = id;
        return true;
    }

    // The path evaluated from the root; a reached tag is bound through IniExTag; a negative tag
    // index is logged and leaves the control unbound.
    void IniTags(HCell& root) override
    {
        SSlave<HCell> cell;
        Index index;
        if (!ObjPanel::EvalPath(cell, index, m_path, root)) return;
        if (index.m_value < 0) {
            LogPrintf<true>(nullptr, "%s", "ERROR!");
            return;
        }
        HCell* reached = cell.Obj();
        if (BTag* tag = reached ? reached->TagAt(index.m_value) : nullptr) IniExTag(*reached, *tag);
    }

    void ProcessPanelEvent(ObjPanelEvent& event) override { HandlePanelEvent(event); }
    // Value changed (1) and accepted (2) events of the rollout go to ImportFromDialog; false for
    // any other.
    bool HandlePanelEvent(ObjPanelEvent& event)
    {
        if (event.Kind() != ObjPanelEvent::kValueChanged && event.Kind() != ObjPanelEvent::kAccepted) return false;
        const MaxPanelEvent* e = dynamic_cast<const MaxPanelEvent*>(&event);
        return e ? ImportFromDialog(e->Time(), e->ItemId(), e->Dialog()) : ImportFromDialog(0, event.ItemId(), nullptr);
    }

    // ---- the host operations ----
    virtual void CreateWindowControls(Window, const tagRECT*, int&) {}
    virtual void AddParamToDesc(ParamBlockDesc2*, int) {}
    virtual void SetParamBlock(IParamBlock2* block) { m_param_block = block; }
    virtual void SetDialogWindow(Window dialog) { m_dialog = dialog; }
    virtual bool ImportFromDialog(TimeValue, int, Window) { return false; }
    virtual void ImportFromParamBlock(TimeValue) {}
    virtual int ParamCount() const { return 1; }

    // ---- units between cell and panel ----
    // The spinner step when the cell gives none.
    static double DefaultPanelStep(int unit) { return unit == 0 || unit == 1 || unit == 2 ? 0.0 : 1.0; }
    // A cell value as the panel shows it: degrees, percent, else unchanged.
    static double TransformToPanelVar(double x, int unit)
    {
        if (unit == e_UnitType_Angle) return x / kPi * 180.0;
        if (unit == e_UnitType_Percent) return x * 100.0;
        return x;
    }
    static double TransformFromPanelVar(double x, int unit)
    {
        if (unit == e_UnitType_Angle) return x / 180.0 * kPi;
        if (unit == e_UnitType_Percent) return x / 100.0;
        return x;
    }
    // A limit or step as the panel shows it, within the float range (percent not clamped again).
    static double TransformToPanelConst(double x, int unit)
    {
        x = ClampToFloat(x);
        switch (unit) {
            case e_UnitType_Distance:
                if (SysIO* io = sys.ObjDefer()) io->MetersToPlatf(x);
                return ClampToFloat(x);
            case e_UnitType_Angle:
                return ClampToFloat(x / kPi * 180.0);
            case e_UnitType_Percent:
                return x * 100.0;
            default:
                return x;
        }
    }
    // A float from the host as a double, values within 1e-10 of 0 made 0.
    static double SnapToZero(double x) { return x > -1e-10 && x < 1e-10 ? 0.0 : x; }
    // A float from the host as the shortest decimal that reads back as it (0.3f as 0.3, not
    // 0.30000001192092896), then snapped as above.
    static double SnapToZero(float x)
    {
        char text[32];
        double d = x;
        if (const auto r = std::to_chars(text, text + sizeof text, x); r.ec == std::errc())
            std::from_chars(text, r.ptr, d);
        return SnapToZero(d);
    }
    // Saturating: above the float range +inf, below it -inf (NaN stays NaN).
    static float ToFloat(double x)
    {
        if (x > double(FLT_MAX)) return std::numeric_limits<float>::infinity();
        if (x < -double(FLT_MAX)) return -std::numeric_limits<float>::infinity();
        return static_cast<float>(x);
    }
    static double ClampToFloat(double x) { return x > kFloatMax ? kFloatMax : x < -kFloatMax ? -kFloatMax : x; }

    std::int32_t ParamId() const { return m_param_id; }
    // The panel hands out the window ids.
    void SetWindowId(int id) { SetItemId(id); }
    IParamBlock2* ParamBlock() const { return m_param_block; }
    Window DialogWindow() const { return m_dialog; }
    int Margin() const { return m_margin; }
    int RowHeight() const { return m_row_height; }
    int SpinnerWidth() const { return m_spinner_width; }

    static Cell* Create() { return nullptr; }

protected:
    int m_margin = 2;
    int m_row_height = 20;
    int m_spinner_width = 10;
    std::int32_t m_spare = 0;  // keeps the size: the refresh fields end where the connector starts
    // What a refresh reads, last: next to the kinds' tag connector.
    Window m_dialog = nullptr;
    IParamBlock2* m_param_block = nullptr;
    std::int32_t m_param_id = 0;
};
