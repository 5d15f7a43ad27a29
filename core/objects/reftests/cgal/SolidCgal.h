// The solids as CGAL sees them, shared with the other layers' comparison tests in testing/scene.
#pragma once

#include "testing/scene/SolidCgal.h"
