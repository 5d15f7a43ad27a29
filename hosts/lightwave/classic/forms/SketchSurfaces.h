// The colours of the sketch-colour surfaces of Modeler's current object.
#pragma once

// For each of the thirteen sketch colours in order: the current object's surface named by its
// sketchCOLORname text, when it exists and its "BaseColor" has storage of its own (not the
// shared storage the channel query gives for no surface), takes the colour's sketchCOLOR_RGB
// values. Nothing without "Surface Functions 3".
void setSketchSurfacesColor();
