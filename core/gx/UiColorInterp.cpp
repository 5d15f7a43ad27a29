// UiColorInterp: the colour fades of the widgets.
#include "core/gx/UiColorInterp.h"

#include "core/gx/UiOptions.h"

// Starts with one key of colour 0, so that the first fade has a colour to leave from. Each setter
// replaces the keys and puts m_elapsed back to 0; GetColor samples the keys at that time.
UiColorInterp::UiColorInterp() { SetCurrent(0u); }

UiColorInterp::~UiColorInterp() = default;

unsigned UiColorInterp::ToArgb(const ColorVec<float>& c)
{
    // Truncation makes 0.5 give 127 and 1.0 give 255; the mask keeps a channel out of its
    // neighbour's bits.
    const unsigned r = unsigned(int(c.R() * 255.0f)) & 0xFFu;
    const unsigned g = unsigned(int(c.G() * 255.0f)) & 0xFFu;
    const unsigned b = unsigned(int(c.B() * 255.0f)) & 0xFFu;
    const unsigned a = unsigned(int(c.A() * 255.0f)) & 0xFFu;
    return a << 24 | r << 16 | g << 8 | b;
}

float UiColorInterp::EndTime() const { return keys.m_count > 0 ? keys.m_array[keys.m_count - 1].position : 0.0f; }

bool UiColorInterp::IsTarget(unsigned colour) const
{
    return keys.m_count > 0 && ToArgb(keys.m_array[keys.m_count - 1].value) == colour;
}

void UiColorInterp::SetCurrent(unsigned colour)
{
    keys.ReAlloc(0);
    Add(0.0f, ToVec(colour), INTERPOLATION_CONSTANT);
    m_elapsed = 0.0f;
}

void UiColorInterp::SetLinear(unsigned colour)
{
    if (IsTarget(colour)) return;
    // Sampled before the keys are cleared, so a fade begun in the middle of another goes on from
    // the colour then shown.
    const ColorVec<float> from = Calculate(m_elapsed);
    const float fade = UiStyle().fadeTime;
    keys.ReAlloc(0);
    Add(0.0f, from, INTERPOLATION_LINEAR);
    Add(fade, ToVec(colour), INTERPOLATION_CONSTANT);
    m_elapsed = 0.0f;
}

void UiColorInterp::SetStepLinear(unsigned colour)
{
    if (IsTarget(colour)) return;
    const ColorVec<float> from = Calculate(m_elapsed);
    const ColorVec<float> to = ToVec(colour);
    ColorVec<float> mid = from;
    // A channel going from 0 to 1 jumps to 0.2 and rests there until half the fade time.
    for (int c = 0; c < 4; ++c) mid[c] = from[c] + (to[c] - from[c]) * 0.2f;
    const float fade = UiStyle().fadeTime;
    keys.ReAlloc(0);
    Add(0.0f, mid, INTERPOLATION_CONSTANT);
    Add(fade * 0.5f, mid, INTERPOLATION_LINEAR);
    Add(fade, to, INTERPOLATION_CONSTANT);
    m_elapsed = 0.0f;
}

unsigned UiColorInterp::GetColor() const { return ToArgb(Calculate(m_elapsed)); }
