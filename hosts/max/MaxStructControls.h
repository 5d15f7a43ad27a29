// The structural and special rows of a 3ds Max rollout.
//
//   MaxGroupControl       one rollout (m_map_id); its tag's BoolCell opens or closes it
//   MaxHGroupControl      its children side by side in equal columns
//   MaxSeparatorControl   a greyed line of underscores
//   MaxStaticTextControl  a text
//   MaxBtnControl         a push button that runs a copy of its script on the tag's cell
//   MaxGxControl          the toolkit views in a "Ostrafen.GxStaticControl" window
#pragma once

#include <vector>

#include "core/gx/panel/PanGroupControl.h"
#include "core/library/panel/PanGxControl.h"

class MaxGroupControl final : public PanGroupControl {
    KALDO_CELL_KEYS(MaxGroupControl, PanGroupControl)
public:
    MaxGroupControl() = default;
    MaxGroupControl(int mapId, const TagPath& path, bool first, const char* label, bool open)
        : PanGroupControl(-1, path, first, label, open), m_map_id(mapId)
    {
    }
    void Copy(const Cell& source) override;
    // The rollout number (int32).
    bool Export(MemBlockWriter& writer, bool withLinks) const override;
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    int WindowIdCount() const override { return 0; }
    int ParamCount() const override { return 0; }
    // The rollout opened or closed by the tag's BoolCell (nothing without a dialog or such a tag).
    void ApplyOpenState();
    int MapId() const { return m_map_id; }
    static Cell* Create() { return new MaxGroupControl(); }

private:
    int m_map_id = -1;
};

class MaxHGroupControl : public PanHGroupControl {
    KALDO_CELL_KEYS(MaxHGroupControl, PanHGroupControl)
public:
    MaxHGroupControl() = default;
    void CreateWindowControls(Window dialog, const tagRECT* rect, int& y) override;
    void AddParamToDesc(ParamBlockDesc2* desc, int mapId) override;
    void SetParamBlock(IParamBlock2* block) override;
    void SetDialogWindow(Window dialog) override;
    void ImportFromParamBlock(TimeValue t) override;
    bool IsConnectable(unsigned long long) const override { return true; }
    int WindowIdCount() const override { return 0; }
    int ParamCount() const override { return 0; }
    static Cell* Create() { return new MaxHGroupControl(); }

private:
    template <class F>
    void EachChild(F&& f) const;
};

class MaxSeparatorControl : public PanSeparatorControl {
    KALDO_CELL_KEYS(MaxSeparatorControl, PanSeparatorControl)
public:
    MaxSeparatorControl() = default;
    void CreateWindowControls(Window dialog, const tagRECT* rect, int& y) override;
    int WindowIdCount() const override { return 1; }
    // The panel hands out window ids; tests place the row themselves.
    void SetItemIdForTest(int id) { SetItemId(id); }
    static Cell* Create() { return new MaxSeparatorControl(); }
};

class MaxStaticTextControl : public PanStaticTextControl {
    KALDO_CELL_KEYS(MaxStaticTextControl, PanStaticTextControl)
public:
    using PanStaticTextControl::PanStaticTextControl;
    void CreateWindowControls(Window dialog, const tagRECT* rect, int& y) override;
    void RefreshEnable() override { HCell::Refresh(); }
    int WindowIdCount() const override { return 1; }
    static Cell* Create() { return new MaxStaticTextControl(); }
};

class MaxBtnControl : public PanBtnControl {
    KALDO_CELL_KEYS(MaxBtnControl, PanBtnControl)
public:
    using PanBtnControl::PanBtnControl;
    void CreateWindowControls(Window dialog, const tagRECT* rect, int& y) override;
    void RefreshEnable() override;
    // Its own id: a copy of the script to the live tag cell's Processing; true either way.
    bool ImportFromDialog(TimeValue t, int id, Window dialog) override;
    int WindowIdCount() const override { return 1; }
    int ParamCount() const override { return 0; }
    static Cell* Create() { return new MaxBtnControl(); }
};

class MaxGxControl : public PanGxControl {
    KALDO_CELL_KEYS(MaxGxControl, PanGxControl)
public:
    using PanGxControl::PanGxControl;
    void CreateWindowControls(Window dialog, const tagRECT* rect, int& y) override;
    void Dirty() override;
    void RefreshEnable() override;
    int WindowIdCount() const override { return 1; }
    int ParamCount() const override { return 0; }
    // The view's width (W - 2m down to a multiple of 4) and height (half for two views or "$small").
    static void ViewSize(int width, int margin, int views, const char* label, int& w, int& h);
    static Cell* Create() { return new MaxGxControl(); }

private:
    std::vector<bool> m_view_enabled;
};
