// The recorded wire draw of one Modeler view as a picture: solid and dashed lines, point marks
// (the circles' centres and radii) and texts in the toolkit's built-in font, at a fixed pixel
// scale about a centre, drawn into an RGB image and written as a PNG through LodePNG. The
// primitives come in the recording wire draw's order and mean what its calls mean: a move-to sets
// the pen and the line style (1 dashed, 0 solid) of the lines that follow, a line-to draws from
// the pen, a text stands with its lower left (justification 0), lower middle (1) or lower right
// (2) corner at the pen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct LwWireCall {
    enum Primitive { MoveTo, LineTo, Circle, Text };
    Primitive primitive;
    double pos[3];
    int value;  // line style of a move-to, justification of a text
    double radius;
    std::string text;  // texts only: one line, at most kMaxWireText characters drawn
};
inline constexpr std::size_t kMaxWireText = 256;

struct LwWireImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // row by row from the top, 3 bytes a pixel
};

// The view axis 0 (Side), 1 (Top) or 2 (Front) maps world to screen as the stand-in's views do:
// Side right +Z up +Y, Top right +X up +Z, Front right -X up +Y. pixel is the world size of one
// pixel; centre is the world point at the image's middle. A white image with black lines; false
// for a size outside 1 to 4096 or a pixel size not above 0.
bool RasteriseWire(const std::vector<LwWireCall>& calls, int axis, double pixel, const double centre[3], int width,
                   int height, LwWireImage& out);
// The image as a PNG file; false with LodePNG's error text in error.
bool WriteWirePng(const LwWireImage& image, const std::string& path, std::string& error);

// The text form of a recorded draw, one primitive a line: "M x y z style", "L x y z mode",
// "C x y z radius mode", "T x y z justification text" (the text after one space, to the line's
// end; it may be missing); false for an unreadable line (its number in error).
bool ReadWireText(const std::string& text, std::vector<LwWireCall>& calls, std::string& error);
