// RectTool and RectCorn: the viewport guides and the corner buttons.
#include "core/tools/RectTool.h"

// Until the corner buttons are built the record refreshes as a plain cell.
void RectCorn::Refresh() { DeclaredHCell::Refresh(); }
