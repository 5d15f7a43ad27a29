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

// ---- the frame's surface, texture-map and layer queries ----
// The number of surfaces of the current object ("Surface Functions 3" over the state query's
// object), at least 1.
int get_surfcount(void*);
// The name of the current object's surface index; "Default" past the end (or without one).
const char* get_surfname(void*, int index);
// A module-wide int holding the index of the first surface of the current object whose name
// equals name over at most 1024 characters; 0 when none matches.
int* get_surfindex(const char* name);
// The name of Modeler's current texture map, null without one.
const char* get_active_UVmap_name();
// True when the foreground layer list names exactly one layer (a text without a blank).
bool isPrimaryLyrOnlySelcted();
