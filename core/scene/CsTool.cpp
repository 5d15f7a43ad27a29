// CsTool: the work-UCS plane point that follows a moved UCS origin.
#include "core/scene/CsTool.h"

CsTool::~CsTool() = default;

void CsTool::WorkUcsOriginModif(const Vec2<double>& d) { m_planePnt = m_planePnt - d; }
