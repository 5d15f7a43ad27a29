// The software backend table for SetGxBackend: every Gx factory makes the Sf class. The window
// slot makes nothing (the preview user area builds its own SfWndGx); no start-up or shut-down.
#pragma once

#include "core/gx/GxBackend.h"

const s_GxBackend& SfGxBackend();
