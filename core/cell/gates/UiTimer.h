// The timer of a widget root: its links are the widgets that receive time steps; it keeps the
// clock reading of the last frame (SysIO::Ticks, monotonic seconds) and that frame's time step
// in seconds.
#pragma once

#include "core/cell/model/Synapser.h"
#include "core/foundation/SysIO.h"

class UiTimer : public Synapser {
public:
    // The clock is read when the timer is made; there is no step before the first frame.
    UiTimer() : m_last_ticks(SysIO::Ticks()) {}
    explicit UiTimer(double now) : m_last_ticks(now) {}

    // The step since the last reading, which becomes now.
    float Advance(double now)
    {
        m_step = float(now - m_last_ticks);
        m_last_ticks = now;
        return m_step;
    }

    double m_last_ticks;
    float m_step = 0.0f;
};
