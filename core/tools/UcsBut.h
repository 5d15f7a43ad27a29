// A button drawn on a construction tool's work plane rather than on the screen: laid out on a
// 30-pixel grid below the tool's handle area, or around an anchor point it follows, so that it
// moves and turns with the plane. Its sizes are pixels times the viewport's pixel size.
#pragma once

#include "core/cell/model/Tag.h"
#include "core/foundation/CSys.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

class BEvent;
class SceneTool;
class Viewport;

// Width x height in pixels: 0 25 x 25, 1 55 x 55, 2 85 x 85, 3 55 x 25; any other has no extent.
enum e_ButSize : int32_t { BUTSIZE_25 = 0, BUTSIZE_55 = 1, BUTSIZE_85 = 2, BUTSIZE_55X25 = 3 };
// What a click does: toggle, increment, decrement (not below 1), choice, clear (a double to 0).
enum e_ButType : int32_t {
    BUTTYPE_TOGGLE = 0,
    BUTTYPE_INCR = 1,
    BUTTYPE_DECR = 2,
    BUTTYPE_CHOICE = 3,
    BUTTYPE_CLEAR = 4
};

class UcsBut : public SHandleObj {
public:
    // Grid pitch and size table in pixels.
    static constexpr int kGridPix = 30;
    static constexpr int kWidthPix[4] = {25, 55, 85, 55};
    static constexpr int kHeightPix[4] = {25, 55, 85, 25};

    UcsBut(int row, int column, e_ButSize size, e_ButType type, int value, const char* text, Tag& tag,
           const SSlave<SceneTool>& tool, Vec3<double>* anchor);
    UcsBut(const UcsBut&) = delete;
    UcsBut& operator=(const UcsBut&) = delete;

    bool IsThisSM() const override { return true; }
    const SMaster<UcsBut>* ThisSMC() const override { return &m_self; }
    const SMaster<UcsBut>* ThisSLC() const override { return &m_self; }
    SMaster<UcsBut>* ThisSM() override { return &m_self; }
    SMaster<UcsBut>* ThisSL() override { return &m_self; }
    ~UcsBut() override;

    // The button frame: the own frame when set, else the tool's work UCS; an anchor replaces the
    // origin. The world system when there is neither.
    void CalcLwButCSys(CSys<double>& out) const;
    // The four corners (p0 the base corner, then along X, up Y, back) and the label point. False
    // when the tool is gone, or without anchor and own frame while the handle area is not ready.
    bool GenerateFrame(VectorArray<Vec3<double>, double>& points, Viewport& v) const;
    bool IsOn() const;
    // Nothing when hidden, when the viewport sees the work UCS edge-on, or without a frame.
    void Draw(Viewport& v) const;
    // True when the click hit a shown button of types 0 to 4, also when the value stayed.
    bool MouseDown(BEvent& event);

    // Width and height in pixels of the size; 0 for an unknown size.
    int WidthPix() const;
    int HeightPix() const;

    SMaster<UcsBut> m_self;
    bool m_shown = false;
    e_ButType m_type;
    int m_value;
    SSlave<Tag> m_tag;
    e_ButSize m_size;
    int m_row;
    int m_column;
    DynamicString<char> m_text;
    SSlave<SceneTool> m_tool;
    // Not owned: the owners point it at live positions after creating the button.
    Vec3<double>* m_anchor;
    // Not owned; replaces the work UCS frame when set.
    CSys<double>* m_frame = nullptr;

private:
    void DrawGlyph(Viewport& v, const VectorArray<Vec3<double>, double>& p, int brush) const;
};
