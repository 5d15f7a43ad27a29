// BUndo: the base undo recorder (the open flag and the names of the latest steps).
#include "core/scene/BUndo.h"

BUndo::~BUndo() = default;

void BUndo::Begin(const char* name, const char*)
{
    m_open = true;
    if (m_stepCount == kMaxSteps) {
        for (int i = 1; i < kMaxSteps; ++i) m_steps[i - 1] = m_steps[i];
        --m_stepCount;
    }
    m_steps[m_stepCount++] = DynamicString<char>(name ? name : "");
}

void BUndo::End(const char*) { m_open = false; }

void BUndo::Cancel() { m_open = false; }
