// WndEventSynth: raw platform input into window events (y flip, double clicks, drags and drops).
#include "core/gx/WndEventSynth.h"

#include <cmath>

namespace {
void SetMods(const s_WndModifiers& mods, WndEvent& out)
{
    out.m_control = mods.control;
    out.m_alt = mods.alt;
    out.m_shift = mods.shift;
    out.m_super = mods.super;
}
}  // namespace

float WndEventSynth::WindowX(double px) const { return float(std::floor(px)); }

float WndEventSynth::WindowY(double py) const { return float(std::floor(double(m_client_height) - py - 1.0)); }

void WndEventSynth::Place(double px, double py, WndEvent& out) const
{
    out.m_x = WindowX(px);
    out.m_y = WindowY(py);
}

bool WndEventSynth::Press(int button, double px, double py, double time, const s_WndModifiers& mods, WndEvent& out)
{
    if (button < Left || button > Middle) return false;
    out = WndEvent();
    Place(px, py, out);
    SetMods(mods, out);
    m_held[button] = true;
    if (button == Left) {
        const float dx = out.m_x - m_left_x, dy = out.m_y - m_left_y;
        if (time - m_left_time <= kDoubleClickTime && dx * dx + dy * dy < kDoubleClickDist2) {
            out.m_kind = WndEvent_DoubleClick;
            m_left_time -= kDoubleClickMoveBack;
        } else {
            out.m_kind = WndEvent_LeftDown;
            m_left_time = time;
            m_left_x = out.m_x;
            m_left_y = out.m_y;
        }
    } else {
        out.m_kind = button == Right ? WndEvent_RightDown : WndEvent_MiddleDown;
    }
    m_last_kind = out.m_kind;
    return true;
}

bool WndEventSynth::Release(int button, double px, double py, const s_WndModifiers& mods, bool onWindow, WndEvent& out)
{
    if (button < Left || button > Middle) return false;
    out = WndEvent();
    Place(px, py, out);
    SetMods(mods, out);
    m_held[button] = false;
    if (button == Left) {
        const bool drop = m_last_kind == WndEvent_LeftDragStart || m_last_kind == WndEvent_LeftDrag;
        out.m_kind = drop ? WndEvent_LeftDrop : WndEvent_LeftUp;
        if (drop) out.m_on_window = onWindow;
    } else if (button == Right) {
        const bool drop = m_last_kind == WndEvent_RightDragStart || m_last_kind == WndEvent_RightDrag;
        out.m_kind = drop ? WndEvent_RightDrop : WndEvent_RightUp;
        if (drop) out.m_on_window = onWindow;
    } else {
        out.m_kind = WndEvent_MiddleUp;
    }
    m_last_kind = out.m_kind;
    return true;
}

bool WndEventSynth::Move(double px, double py, WndEvent& out) { return Move(px, py, m_held[Left], m_held[Right], out); }

bool WndEventSynth::Move(double px, double py, bool leftHeld, bool rightHeld, WndEvent& out)
{
    out = WndEvent();
    Place(px, py, out);
    if (leftHeld) {
        out.m_kind = m_last_kind == WndEvent_LeftDown ? WndEvent_LeftDragStart : WndEvent_LeftDrag;
        m_last_kind = out.m_kind;
    } else if (rightHeld) {
        out.m_kind = m_last_kind == WndEvent_RightDown ? WndEvent_RightDragStart : WndEvent_RightDrag;
        m_last_kind = out.m_kind;
    } else {
        out.m_kind = WndEvent_Move;
    }
    return true;
}

void WndEventSynth::Scroll(double px, double py, double dx, double dy, WndEvent& out)
{
    out = WndEvent();
    Place(px, py, out);
    out.m_kind = WndEvent_Scroll;
    out.m_scroll_x = float(dx);
    out.m_scroll_y = float(dy);
}

void WndEventSynth::Key(int32_t kind, int32_t key, int32_t scancode, const s_WndModifiers& mods, WndEvent& out)
{
    out = WndEvent();
    out.m_kind = kind;
    out.m_key = key;
    out.m_scancode = scancode;
    SetMods(mods, out);
}

void WndEventSynth::Character(int32_t codePoint, WndEvent& out)
{
    out = WndEvent();
    out.m_kind = WndEvent_Char;
    out.m_character = codePoint;
}

void WndEventSynth::Crossing(bool enter, WndEvent& out)
{
    out = WndEvent();
    out.m_kind = enter ? WndEvent_Enter : WndEvent_Leave;
}
