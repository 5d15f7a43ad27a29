// The text widget: a fixed string, or the live string of another cell's tag that it follows,
// drawn in one of four colours, in the regular or bold font, aligned both ways, hidden by a
// script, and optionally wrapped at the box's width.
//
// Wrapping writes its line breaks into the text itself: a 13 where a line ends at a space, a 1
// where a word had to be cut; the next wrap turns 13 back into spaces and drops the 1s first.
// A wrap is skipped while the width it would get is the width of the last wrap (m_wrap_width)
// and it is not forced.
#pragma once

#include "core/cell/values/EnumCells.h"
#include "core/gx/UiBox.h"

// The colour of a text: 0 normal, 1 red, 2 green, 3 faint (others as 0).
KALDO_PLAIN_ENUM_CELL(ec_UiTextType)

class UiText : public UiBox {
    KALDO_CELL_KEYS(UiText, UiBox)
public:
    enum : int {
        kText = UiBox::kTagCount,
        kSrcText,
        kTextAlignX,
        kTextAlignY,
        kIsTitle,
        kType,
        kWordWrapEnabled,
        kIsVisibleScript,
        kTextTagCount
    };
    enum : int32_t { Type_Normal = 0, Type_Red = 1, Type_Green = 2, Type_Faint = 3 };
    // Characters the wrap writes into the text.
    static constexpr char kLineEnd = 13;
    static constexpr char kWordCut = 1;
    // A break this many characters back or more is not taken; the long word is cut instead.
    static constexpr int kMaxLookBack = 16;

    UiText();
    UiText(const char* text, const e_UiBoxSize& size, int32_t alignX, int32_t alignY, bool isTitle);
    UiText(SSlave<Tag> source, const e_UiBoxSize& size, int32_t alignX, int32_t alignY, bool isTitle);
    ~UiText() override;

    void AllocTags() override;
    void DefaultTags() override;
    void Refresh() override;
    void RefreshMinSize() override;
    void SetBox(const FltBox2& box) override;
    void Draw() override;
    int32_t CalculateVisibility() const override;

    static HCell* Create() { return new UiText(); }

    void Alloc(const char* text, const SSlave<Tag>& source, int32_t alignX, int32_t alignY, bool isTitle);
    void SetSrcText(Tag& tag);
    void RefreshTextWordWrap(DynamicString<char>& text, bool force, int width) const;

    // Tag access (null or defaults when a tag is missing).
    StringCell* TextM() const { return TagCell<StringCell>(kText); }
    const char* Text() const;
    ExTag* SrcTextTag() const;
    int32_t TextAlignX() const;
    int32_t TextAlignY() const;
    bool IsTitle() const;
    int32_t Type() const;
    void SetType(int32_t type);
    bool WordWrapEnabled() const;
    void SetWordWrapEnabled(bool on);
    // The colour of a type in the style's palette.
    static unsigned TypeColour(int32_t type);

    SObject<MeshGx> m_text_mesh;
    int32_t m_wrap_width = -1;
};
