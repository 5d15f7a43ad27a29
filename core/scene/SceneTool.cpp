// SceneTool: the handle list kept free of handles that are gone.
#include "core/scene/SceneTool.h"

SceneTool::~SceneTool() = default;

void SceneTool::Reset() { ShrinkContEmpty(m_hnds); }
