// The timer of a widget root: its links are the widgets that receive time steps; it keeps the
// processor-clock reading of the last frame and that frame's time step in seconds.
#pragma once

#include "core/cell/model/Synapser.h"

#include <ctime>

class UiTimer : public Synapser {
public:
    // The clock is read when the timer is made; there is no step before the first frame.
    UiTimer() : m_last_clock(std::clock()) {}
    explicit UiTimer(std::clock_t now) : m_last_clock(now) {}

    std::clock_t m_last_clock;
    float m_step = 0.0f;
};
