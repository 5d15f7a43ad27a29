// Viewport buttons: one button bound to a tag of a cell, laid out on a grid of cells in the
// viewport's plane coordinates (the coordinates of a BEvent's cursor), world units. Pixel counts
// of the "Global" options become world lengths through the viewport's pixel size.
#pragma once

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/VEC.h"

class BEvent;
class Viewport;

class But : public SHandleObj {
public:
    But(const char* text, const Vec2<int>& cell);
    explicit But(const Vec2<int>& cell);
    But(const But&) = delete;
    But& operator=(const But&) = delete;

    bool IsThisSM() const override { return true; }
    const SMaster<But>* ThisSMC() const override { return &m_self; }
    const SMaster<But>* ThisSLC() const override { return &m_self; }
    SMaster<But>* ThisSM() override { return &m_self; }
    SMaster<But>* ThisSL() override { return &m_self; }
    ~But() override;

    // Whether the button shows as on; false for a hidden button or one whose tag is gone.
    virtual bool CalcState() const = 0;
    // The frame, grown 2.1 px while hovered, brush 2 on and 6 off; then the symbol or the text.
    virtual void Draw(Viewport& v, const BBox2D<double, false>& group);
    // A hit by the cursor's current position (closed box) sets hovered.
    virtual bool MouseHover(BEvent& event, const BBox2D<double, false>& group);
    // A hit by the position of the last press sets pressed; the kinds act after a hit.
    virtual bool MouseDown(BEvent& event, const BBox2D<double, false>& group);
    virtual void MouseUp(BEvent&) { m_pressed = false; }
    virtual void MouseMove(BEvent&) {}
    // A button has no pivot frame.
    virtual SSlave<CSYSD_SM> PivotCSys() const;

    // The button's box inside a group box; false for a hidden button. s is the pixel size.
    bool CalcBox(BBox2D<double, false>& out, const BBox2D<double, false>& group, double s) const;

    // The "Global" options of all buttons (their defaults without an options tree).
    static int OptSizePix();
    static int OptGapPix();
    static bool OptEnabled();
    static Vec2<int> OptCornOffset();
    // The viewport's pixel size, 1/6300 without a viewport.
    static double PixSize(const Viewport* v);

    SMaster<But> m_self;
    DynamicString<char> m_text;
    BBox2D<int, false> m_cells;
    bool m_shown = true;
    bool m_hovered = false;
    bool m_pressed = false;
    Vec2<int> m_grpOrigin{0, 0};
    int m_value = 0;
};

// A button bound to one tag; a tag that is gone reads as 0 and takes no change.
class TagBut : public But {
public:
    TagBut(const char* text, Tag& tag, const Vec2<int>& cell);
    explicit TagBut(Tag& tag, const Vec2<int>& cell);

    // The tag's integer (Tag::Int), 0 without the tag.
    int TagInt() const;
    // Writes the integer through Tag::IntDirt; nothing without the tag or an integer cell.
    void SetTagInt(int v);

    SSlave<Tag> m_tag;
};

class BoolBut : public TagBut {
public:
    BoolBut(const char* text, Tag& tag, const Vec2<int>& cell) : TagBut(text, tag, cell) {}
    bool CalcState() const override;
    bool MouseDown(BEvent& event, const BBox2D<double, false>& group) override;
};

// A toggle over a cell holding a double.
class DblBoolBut : public TagBut {
public:
    DblBoolBut(const char* text, Tag& tag, const Vec2<int>& cell) : TagBut(text, tag, cell) {}
    bool CalcState() const override;
    bool MouseDown(BEvent& event, const BBox2D<double, false>& group) override;
};

class ChoiceBut : public TagBut {
public:
    ChoiceBut(const char* text, Tag& tag, int value, const Vec2<int>& cell);
    bool CalcState() const override;
    bool MouseDown(BEvent& event, const BBox2D<double, false>& group) override;
};

// Steps the integer through its texts; the label follows.
class PopChoiceBut : public TagBut {
public:
    PopChoiceBut(Tag& tag, const Vec2<int>& cell) : TagBut(tag, cell) {}
    bool CalcState() const override { return false; }
    bool MouseDown(BEvent& event, const BBox2D<double, false>& group) override;
    // Appends a text; false when it could not be stored.
    bool AddText(const char* text);

    Container<DynamicString<char>> m_texts;
};

class IncrBut : public TagBut {
public:
    IncrBut(const char* text, Tag& tag, int maximum, const Vec2<int>& cell);
    bool CalcState() const override;
    bool MouseDown(BEvent& event, const BBox2D<double, false>& group) override;
};

// At its minimum it clears the companion toggle instead of going lower.
class DecrBut : public TagBut {
public:
    DecrBut(const char* text, Tag& tag, const SSlave<Tag>& companion, int minimum, const Vec2<int>& cell);
    bool CalcState() const override;
    bool MouseDown(BEvent& event, const BBox2D<double, false>& group) override;

    SSlave<Tag> m_companion;
};

// Stores the principal axis of the orthographic view it is clicked in; shows the stored axis's
// name in a view along it and "Set" elsewhere.
class PAxisBut : public TagBut {
public:
    PAxisBut(Tag& tag, const Vec2<int>& cell) : TagBut(tag, cell) {}
    bool CalcState() const override { return m_shown && m_state; }
    void Draw(Viewport& v, const BBox2D<double, false>& group) override;
    bool MouseDown(BEvent& event, const BBox2D<double, false>& group) override;

    bool m_state = false;
};
