// The sketch colour tables and the translation of their names.
#include "core/gx/viewport/BMaterial.h"

#include "core/foundation/Language.h"

namespace {
// The order is the colour number, which the three tables below share, so a colour is added or
// moved in all of them together.
constexpr const char* kEnglishNames[kSketchColorCount] = {
    "Black", "Dark Blue", "Dark Green", "Dark Red", "Purple", "Brown", "Gray",
    "Blue",  "Green",     "Red",        "Magenta",  "Orange", "White",
};
}  // namespace

// The pointers are constants, so the English names are in place before any start-up code runs.
const char* sketchCOLORname[kSketchColorCount + 1] = {
    kEnglishNames[0],  kEnglishNames[1],  kEnglishNames[2],  kEnglishNames[3], kEnglishNames[4],
    kEnglishNames[5],  kEnglishNames[6],  kEnglishNames[7],  kEnglishNames[8], kEnglishNames[9],
    kEnglishNames[10], kEnglishNames[11], kEnglishNames[12], nullptr,
};

const char* const sketchCOLOR[kSketchColorCount + 1] = {
    "Black", "DkBlu", "DkGrn", "DkRed", "Purple", "Brown", "Gray",
    "Blue",  "Green", "Red",   "Magen", "Orang",  "White", nullptr,
};

const int sketchCOLORdxf[kSketchColorCount] = {250, 5, 3, 1, 4, 15, 8, 163, 121, 23, 6, 2, 7};

const double sketchCOLOR_RGB[kSketchColorCount][3] = {
    {0.4296875, 0.4296875, 0.4296875},
    {0.46484375, 0.46484375, 0.99609375},
    {0.0, 0.60546875, 0.60546875},
    {0.65625, 0.0, 0.0},
    {0.69140625, 0.390625, 1.0},
    {0.7725490196078432, 0.5372549019607843, 0.5372549019607843},
    {0.7529411764705882, 0.7529411764705882, 0.7529411764705882},
    {0.4666666666666667, 0.7333333333333333, 1.0},
    {0.6078431372549019, 1.0, 0.6078431372549019},
    {1.0, 0.49019607843137253, 0.49019607843137253},
    {1.0, 0.6431372549019608, 1.0},
    {1.0, 0.7098039215686275, 0.5686274509803921},
    {1.0, 1.0, 1.0},
};

void TranslateSketchColorNames()
{
    // Translating from kEnglishNames rather than from the current entry lets a repeated call start
    // again from English.
    for (int k = 0; k < kSketchColorCount; ++k) sketchCOLORname[k] = LWMakeString(kEnglishNames[k]);
    sketchCOLORname[kSketchColorCount] = nullptr;
}

uint32_t SketchColorARGB(int n)
{
    // A valid colour has alpha 255 and so is never 0, which lets a caller tell the two apart.
    if (n < 0 || n >= kSketchColorCount) return 0;
    uint32_t argb = 0xFF000000u;
    // Channel c lands at bit 16, 8 or 0. Colour 2 has 0.60546875 * 255 = 154.39, cut to 154
    // (0x9A), which gives 0xFF009A9A.
    for (int c = 0; c < 3; ++c) argb |= uint32_t(sketchCOLOR_RGB[n][c] * 255.0) << (16 - 8 * c);
    return argb;
}
