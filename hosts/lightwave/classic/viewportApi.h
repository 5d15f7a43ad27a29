// The classic tools' shared Modeler queries and form helpers; each query asks LightWave's globals
// at every call.
#pragma once

// Modeler's current surface name (the state query's surface), null when the host names none.
const char* get_active_surface_name();

// For each of the thirteen sketch colours in order: the current object's surface named by its
// sketchCOLORname text, when it exists and its "BaseColor" has storage of its own (not the
// shared storage the channel query gives for no surface), takes the colour's sketchCOLOR_RGB
// values. Nothing without "Surface Functions 3".
void setSketchSurfacesColor();
