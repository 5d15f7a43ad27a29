// The scroll widgets: UiScroll, a bar whose thumb shows which part of a range is in view and is
// dragged to scroll, and UiScrollView, which shows its one content widget through a window of
// its own height, scrolled by "ViewOffsetY" pixels from the content's top. CreateWithControls
// builds a view with an up and a down button and a bar beside them, wired through tags.
#pragma once

#include "core/gx/UiBox.h"
#include "core/gx/UiColorInterp.h"

class ExTag;

class UiScroll : public UiBox {
    KALDO_CELL_KEYS(UiScroll, UiBox)
public:
    enum : int { kActiveBox = UiBox::kTagCount, kVertical, kPosY, kRange, kView, kScrollTagCount };
    enum : int32_t { kConstructing = -1, kIdle = 0, kOutside = 1, kInWidget = 2, kOnStrip = 3, kDragging = 4 };

    UiScroll();
    explicit UiScroll(bool vertical);
    ~UiScroll() override;

    void Refresh() override;
    void AllocTags() override;
    void DefaultTags() override;
    void SetBox(const FltBox2& box) override;
    void Draw() override;
    bool ProcessWndEvent(const WndEvent& e) override;

    static HCell* Create() { return new UiScroll(); }

    void Alloc(bool vertical);
    void SetPosY(Tag& tag);
    void SetRange(Tag& tag);
    void SetView(Tag& tag);
    float ReadPos() const;
    float ReadView() const;
    float ReadRange() const;
    void WritePos(float pos);
    void Show(bool shown);
    void SetPosFromMouse(const Vec2<float>& p, bool dragging);

    bool IsVertical() const;
    const FltBox2* ActiveBox() const { return TagCell<FltBox2>(kActiveBox); }
    ExTag* Link(int i) const;

    static unsigned NormalColour();
    static unsigned HoveredColour();
    static unsigned DraggedColour();

    UiColorInterp m_colour;
    SObject<MeshGx> m_thumb_mesh;
    int32_t m_scroll_state = kConstructing;
    float m_grab_offset = 0.0f;

private:
    void Bind(int i, Tag& tag);
    float ReadHeight(int i) const;
    bool InActiveBox(const WndEvent& e) const;
    void TimerJoin();
    void TimerLeave();
};

class UiScrollView : public UiBox {
    KALDO_CELL_KEYS(UiScrollView, UiBox)
public:
    enum : int { kViewOffsetY = UiBox::kTagCount, kViewTagCount };

    UiScrollView();
    explicit UiScrollView(const e_UiBoxSize& size);

    SSlave<Cell> Processing(const Cell& action) override;
    bool IsProcess(unsigned long long actionKey) const override;
    void AllocTags() override;
    void DefaultTags() override;
    void RefreshLayout() override;
    void RefreshMinSize() override;
    void Draw() override;
    bool ProcessWndEvent(const WndEvent& e) override;
    // Also the view offset.
    bool StoredValuesSound() const override;

    static HCell* Create() { return new UiScrollView(); }

    void Alloc();
    void ProcessScrollPos(int n);
    void ProcessSetPos(float y);
    bool IsButtonVisible() const;
    float ViewOffsetY() const;

    // outer (horizontal, size) in parent: a column of an "[ up ]" button, the view holding
    // content and a "[ down ]" button, with a vertical bar beside it. Answers the view.
    static UiScrollView* CreateWithControls(const e_UiBoxSize& size, UiBox& parent, UiBox& content);

private:
    UiBox* OnlyChild() const;
};
