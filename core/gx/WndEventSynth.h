// The window-event rules every backend applies to its raw input, kept in one place: the y flip,
// double clicks, drag starts, drags and drops. A backend keeps one synthesiser per window, tells it
// the client height, and hands each raw input over; the made event goes to WndGx::MoveEvent.
//
//   left press within 0.3 s of the remembered left press and less than 2 px from it (squared
//   distance below 4): 14, and the remembered time moves 1000 ms back (a third press is a 1);
//   otherwise 1, remembered;
//   a move with the left button held: 8 right after a left down (1), else 10 (also after 14);
//   with the right button held: 9 right after a right down, else 11; no button held: 7;
//   a left release after 8 or 10: 12 (drop), else 2; right after 9 or 11: 13, else 4.
// The last button or drag kind made decides; moves of kind 7 leave it as it is.
#pragma once

#include "core/gx/WndEvent.h"

struct s_WndModifiers {
    bool control = false;
    bool alt = false;
    bool shift = false;
    bool super = false;
};

class WndEventSynth {
public:
    enum e_Button : int { Left = 0, Right = 1, Middle = 2 };

    static constexpr double kDoubleClickTime = 0.3;
    static constexpr float kDoubleClickDist2 = 4.0f;
    static constexpr double kDoubleClickMoveBack = 1.0;

    // The client height that flips the platform's y (counted downward from the top).
    void SetClientHeight(int height) { m_client_height = height; }

    // Each fills out and answers true when the input makes an event. px, py: platform pixels,
    // y downward; time in seconds.
    bool Press(int button, double px, double py, double time, const s_WndModifiers& mods, WndEvent& out);
    // onWindow: the release happened over a toolkit window (for drops).
    bool Release(int button, double px, double py, const s_WndModifiers& mods, bool onWindow, WndEvent& out);
    // A move with the buttons this synthesiser saw pressed and not released.
    bool Move(double px, double py, WndEvent& out);
    // A move with the left and right buttons held as the caller says (the platform's key
    // state), so a drag that another window started continues here.
    bool Move(double px, double py, bool leftHeld, bool rightHeld, WndEvent& out);
    void Scroll(double px, double py, double dx, double dy, WndEvent& out);
    void Key(int32_t kind, int32_t key, int32_t scancode, const s_WndModifiers& mods, WndEvent& out);
    void Character(int32_t codePoint, WndEvent& out);
    void Crossing(bool enter, WndEvent& out);

    // The window position of a platform position: whole pixels, y upward.
    float WindowX(double px) const;
    float WindowY(double py) const;

    int32_t LastKind() const { return m_last_kind; }

private:
    void Place(double px, double py, WndEvent& out) const;

    int m_client_height = 0;
    int32_t m_last_kind = WndEvent_None;
    bool m_held[3] = {false, false, false};
    double m_left_time = -1e30;
    float m_left_x = 0.0f;
    float m_left_y = 0.0f;
};
