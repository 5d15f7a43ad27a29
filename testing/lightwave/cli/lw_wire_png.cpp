// lw_wire_png: a recorded wire draw's text (lwhost's "draw" step) as a PNG of one view.
//   lw_wire_png WIRE PNG AXIS PIXEL [WIDTH HEIGHT [CX CY CZ]]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "testing/lightwave/cli/LwWirePng.h"

int main(int argc, char** argv)
{
    // argc counts the program name, so the size comes as a pair or not at all, and the centre as
    // three numbers after a size. Bad arguments exit with 2, file trouble with 1.
    if (argc != 5 && argc != 7 && argc != 10) {
        std::fprintf(stderr, "usage: lw_wire_png WIRE PNG AXIS PIXEL [WIDTH HEIGHT [CX CY CZ]]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "lw_wire_png: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<LwWireCall> calls;
    std::string error;
    if (!ReadWireText(text, calls, error)) {
        std::fprintf(stderr, "lw_wire_png: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // An argument that is no number reads as 0. For AXIS that means the Side view, while for
    // PIXEL, WIDTH or HEIGHT RasteriseWire refuses it.
    const int axis = std::atoi(argv[3]);
    const double pixel = std::strtod(argv[4], nullptr);
    const int width = argc >= 7 ? std::atoi(argv[5]) : 256, height = argc >= 7 ? std::atoi(argv[6]) : 256;
    double centre[3] = {0, 0, 0};
    // Without a given centre the world origin is in the middle of the image.
    for (int k = 0; argc == 10 && k < 3; ++k) centre[k] = std::strtod(argv[7 + k], nullptr);
    LwWireImage image;
    if (!RasteriseWire(calls, axis, pixel, centre, width, height, image)) {
        std::fprintf(stderr, "lw_wire_png: a size of 1 to 4096 pixels and a pixel size above 0\n");
        return 2;
    }
    if (!WriteWirePng(image, argv[2], error)) {
        std::fprintf(stderr, "lw_wire_png: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    std::printf("%s: %d x %d, %zu primitives\n", argv[2], width, height, calls.size());
    return 0;
}
