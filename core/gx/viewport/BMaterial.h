// The thirteen sketch colours (0 to 12) shared by every host, in four parallel tables: the shown
// names (translated at start-up, ending with a null pointer), the short names that are the values
// of the LightWave polygon colour tag "COLR" (ending with a null pointer), the DXF colour indices
// and the colours as three doubles from 0 to 1.
#pragma once

#include <cstdint>

inline constexpr int kSketchColorCount = 13;

extern const char* sketchCOLORname[kSketchColorCount + 1];
extern const char* const sketchCOLOR[kSketchColorCount + 1];
extern const int sketchCOLORdxf[kSketchColorCount];
extern const double sketchCOLOR_RGB[kSketchColorCount][3];

// Fills sketchCOLORname with the names translated through the language table; until then it holds
// the English names. Called at start-up.
void TranslateSketchColorNames();

// Colour n as 32-bit ARGB: alpha 255, each channel truncated from channel * 255; 0 for a number
// outside 0 to 12.
uint32_t SketchColorARGB(int n);
