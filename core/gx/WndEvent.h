// One toolkit window event: a mouse, key, character or scroll input in window pixels (x from the
// left edge, y from the bottom edge, both whole pixels).
#pragma once

#include <cstdint>

enum e_WndEventKind : int32_t {
    WndEvent_None = 0,
    WndEvent_LeftDown = 1,
    WndEvent_LeftUp = 2,
    WndEvent_RightDown = 3,
    WndEvent_RightUp = 4,
    WndEvent_MiddleDown = 5,
    WndEvent_MiddleUp = 6,
    WndEvent_Move = 7,
    WndEvent_LeftDragStart = 8,
    WndEvent_RightDragStart = 9,
    WndEvent_LeftDrag = 10,
    WndEvent_RightDrag = 11,
    WndEvent_LeftDrop = 12,
    WndEvent_RightDrop = 13,
    WndEvent_DoubleClick = 14,
    WndEvent_Enter = 15,
    WndEvent_Leave = 16,
    WndEvent_KeyDown = 17,
    WndEvent_KeyUp = 18,
    WndEvent_KeyRepeat = 19,
    WndEvent_Char = 20,
    WndEvent_Scroll = 21
};

class WndEvent {
public:
    WndEvent() = default;
    WndEvent(const WndEvent&) = default;
    WndEvent& operator=(const WndEvent&) = default;
    virtual ~WndEvent() = default;

    int32_t m_kind = WndEvent_None;
    float m_x = 0.0f;
    float m_y = 0.0f;
    int32_t m_character = 0;
    int32_t m_key = 0;
    int32_t m_scancode = 0;
    float m_scroll_x = 0.0f;
    float m_scroll_y = 0.0f;
    bool m_control = false;
    bool m_alt = false;
    bool m_shift = false;
    bool m_super = false;
    // Kinds 12 and 13: the release happened over a toolkit window.
    bool m_on_window = false;

    bool IsMove() const
    {
        return m_kind == WndEvent_Move || m_kind == WndEvent_LeftDrag || m_kind == WndEvent_RightDrag;
    }
};
