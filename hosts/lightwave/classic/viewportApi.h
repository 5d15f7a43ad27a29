// The classic tools' shared Modeler queries and form helpers; each query asks LightWave's globals
// at every call.
#pragma once

// Modeler's current surface name (the state query's surface), null when the host names none.
const char* get_active_surface_name();
