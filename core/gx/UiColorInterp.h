// A colour animation: a gradient of ARGB colours over time (seconds) and the time elapsed since it
// started. Its owner advances elapsed by the frame step while the animation runs.
#pragma once

#include "core/foundation/ColorVec.h"
#include "core/foundation/Gradient.h"

class UiColorInterp : public Grad<float, ColorVec<float>> {
public:
    UiColorInterp();
    virtual ~UiColorInterp();

    // One key holding colour; the change is immediate.
    void SetCurrent(unsigned colour);
    // A fade from the current colour to colour over the style's fade time (no restart when colour
    // is already the target).
    void SetLinear(unsigned colour);
    // A jump of a fifth of the way, held for half the fade time, then a fade for the rest.
    void SetStepLinear(unsigned colour);
    // The colour at elapsed.
    unsigned GetColor() const;
    // The last key's position (0 without keys).
    float EndTime() const;
    bool IsRunning() const { return m_elapsed < EndTime(); }

    static ColorVec<float> ToVec(unsigned colour) { return ColorVec<float>(uint32_t(colour)); }
    // Each channel times 255, truncated.
    static unsigned ToArgb(const ColorVec<float>& c);

    float m_elapsed = 0.0f;

private:
    // The last key's colour equals colour.
    bool IsTarget(unsigned colour) const;
};
