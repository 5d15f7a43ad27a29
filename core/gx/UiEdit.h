// The single-line edit widget. It shows and edits a value it does not own: a string, integer or
// unsigned 64-bit cell bound through one of three external tags (string first, then integer,
// then unsigned). While editing (the root's focused widget) its text is the master and every
// change is written back at once; otherwise the text is re-read from the bound cell. A caret
// that blinks, an inclusive selection, horizontal scrolling and copy and paste through the
// clipboard gate. Keyboard and mouse input is taken only where the window reports live input.
#pragma once

#include "core/cell/values/FlagsCell.h"
#include "core/foundation/DynamicString.h"
#include "core/gx/UiBox.h"

class ExTag;
class IntCell;

class UiEdit : public UiBox {
    KALDO_CELL_KEYS(UiEdit, UiBox)
public:
    enum : int {
        kEditStyle = UiBox::kTagCount,
        kCursorPos,
        kSelStart,
        kSelEnd,
        kScrollX,
        kStrValue,
        kIntValue,
        kU64Value,
        kEditTagCount
    };
    enum : int32_t { kConstructing = -1, kIdle = 0, kEditing = 1, kInactive = 2, kSuppressed = 3 };
    // Style bit 0: the activating click selects the whole text.
    enum : unsigned { SelectOnActivation = 1u };

    UiEdit();
    UiEdit(const e_UiBoxSize& size, const fc_UiEditStyle& style);
    ~UiEdit() override;

    void Refresh() override;
    void AllocTags() override;
    void DefaultTags() override;
    void RefreshMinSize() override;
    void Draw() override;
    bool ProcessWndEvent(const WndEvent& e) override;
    // Also the horizontal scroll within kUiMaxPixels either way.
    bool StoredValuesSound() const override;

    static HCell* Create() { return new UiEdit(); }

    void Alloc(const fc_UiEditStyle& style);
    void IniExTag(Tag& tag);
    void SetStrValue(Tag& tag);
    void SetIntValue(Tag& tag);
    void SetU64Value(Tag& tag);
    bool IsBound() const;
    void ReadValue(DynamicString<char>& out) const;
    void WriteValue(const DynamicString<char>& text);
    int CalculateSizePx(const DynamicString<char>& text, int n) const;
    void UpdateScrolling(int caretPx, int caretWidth);

    void EditPaste(DynamicString<char>& t);
    void EditDelete(DynamicString<char>& t);
    void EditCopy(const DynamicString<char>& t);
    void EditCut(DynamicString<char>& t);
    void SelectAll(const DynamicString<char>& t);
    void DeselectAll();
    void UpdateSelection(int oldCaret, int newCaret);

    // Caret within [0, n]; a selection only while 0 <= SelStart <= SelEnd < n (both cleared
    // otherwise, as stored trees and dropped cells may hold anything).
    void ClampCaret(int n);
    bool HasSelection() const { return Get(kSelStart) != -1 && Get(kSelEnd) != -1; }
    int Get(int i) const;
    void Set(int i, int v);
    unsigned Style() const;
    ExTag* Link(int i) const;
    // The caret for a click at x on text t.
    int CaretFromX(const DynamicString<char>& t, float x) const;

    DynamicString<char> m_text;
    SObject<MeshGx> m_background_mesh;
    SObject<MeshGx> m_text_mesh;
    bool m_caret_shown = false;
    float m_blink_timer = 0.0f;
    int32_t m_edit_state = kConstructing;

private:
    Cell* Bound(int i) const;
    void Bind(int i, Tag& tag);
    bool IsFocused() const;
    bool InWindow() const;
    void TimerLeave();
    void TimerJoin();
};
