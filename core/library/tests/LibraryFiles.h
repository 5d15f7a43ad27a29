// The library files of the tests, byte for byte: the 3D, 2D and preset files every reader and
// writer must agree on, and older versions that only readers meet. The fuzz seeds come from here.
#pragma once

#include <string>
#include <vector>

namespace libfiles {

// A 3D shape of type 2: one quad with material "C" and part 7, one nested window, a UV map, one X
// interval and one pivot.
inline const std::string kN1 =
    "shape library 3D version 4\n2\n-1\n2.000000 1.000000 0.500000\n0.250000 0.750000\n5\n"
    "0.000000 0.000000 0.000000\n1.000000 0.000000 0.000000\n1.000000 1.000000 0.000000\n"
    "0.000000 1.000000 0.000000\n0.000000 0.000000 0.000000\n1\n4\n0.000000 0.000000 0.000000\n"
    "1.000000 0.000000 0.000000\n1.000000 1.000000 0.000000\n0.000000 1.000000 0.000000\n-1\n4\n0\n1\n2\n3\n"
    "1\n3\n6 Arched\n7 a b.s3d\n0.100000 0.200000 0.000000\n1.000000 0.000000 0.000000\n"
    "0.000000 1.000000 0.000000\n0.000000 0.000000 1.000000\n0.500000 0.500000 0.100000\n0\n1\n1 C\n"
    "1.000000 0.500000 0.250000\n0\n7\n1\n1 1\n4\n0.000000 0.000000\n1.000000 0.000000\n1.000000 1.000000\n"
    "0.000000 1.000000\n0\n1\n2\n3\n1\n0.000000 0.100000\n0\n0\n1\n0.500000 0.500000 0.000000\n";

// A 2D shape of mode 0, 2 x 1 m, one cubic segment.
inline const std::string kN2 =
    "shape library 2D version 2\n0\n2.000000 1.000000 0.000000\n1\n5\n1\n4\n"
    "0.000000 0.000000 0.000000 1.000000\n1.000000 0.000000 0.000000 1.000000\n"
    "1.000000 1.000000 0.000000 1.000000\n0.000000 0.000000 0.000000 1.000000\n";

// A shingles preset of one entry.
inline const std::string kN3 =
    "version 2\n1\n6 Arched\n8 tile.s3d\n7\n0.000000\n0\n3\n0.020000\n0.500000\n0.050000\n0.100000\n"
    "0.030000\n0.040000\n0.060000\n0.070000\n0.080000\n0.090000\n0.110000\n0.120000\n0.130000\n0.140000\n";

// Version 3: kind 0, variant 4, a pattern range stored larger first, one triangle of material
// "M" (no part line), a nested instance of type -1.
inline const std::string kV3 =
    "shape library 3D version 3\n0\n4\n1.0 2.0 3.0\n0.9 0.1\n0\n1\n3\n0 0 0\n1 0 0\n0 1 0\n-1\n3\n0\n1\n2\n"
    "1\n-1\n0 \n3 x.s\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n1 1 1\n0\n1\n1 M\n0.1 0.2 0.3\n0\n0\n0\n0\n0\n0\n";

// Version 2 with no variant line (but for shingles) and an outline of one segment.
inline const std::string kV2Window =
    "shape library 3D version 2\n2\n1 1 1\n1\n9\n1\n2\n0 0 0 7\n1 0 0 7\n0\n0\n0\n0\n0\n0\n0\n";
inline const std::string kV2Shingle = "shape library 3D version 2\n2\n5\n1 1 1\n0\n0\n0\n0\n0\n0\n0\n0\n1\n0.5 0.5 0\n";

// A 3D shape of one quad whose nested instance names the shape's own file, "self.s3d".
inline const std::string kSelf =
    "shape library 3D version 4\n2\n-1\n1.000000 1.000000 1.000000\n0.000000 1.000000\n0\n1\n4\n"
    "0.000000 0.000000 0.000000\n1.000000 0.000000 0.000000\n1.000000 1.000000 0.000000\n"
    "0.000000 1.000000 0.000000\n-1\n4\n0\n1\n2\n3\n1\n2\n0 \n8 self.s3d\n0.500000 0.000000 0.000000\n"
    "1.000000 0.000000 0.000000\n0.000000 1.000000 0.000000\n0.000000 0.000000 1.000000\n"
    "0.500000 1.000000 1.000000\n0\n0\n-1\n-1\n0\n0\n0\n0\n0\n";

// Version 1: labelled, z stored negated, the surface name after a line end.
inline const std::string kV1 =
    "shape library 3D version 1\norigin dim 1.0 2.0 3.0\nsketch color 4\nsegcount 1\nsegpntcount 2\n"
    "1 0 0 0\n1 1 0 0\npol count 1\npnt count 3\n0 0 1\n1 0 1\n0 1 1\nsketch color 2\npolpnt count 3\n"
    "0 \n1 \n2 \nsurf count 1\n4\nWood\n0.5 0.5 0.5\n0\n";

// A 1D shape of version 1: one segment of four control points, lines w x y z.
inline const std::string kS1V1 =
    "shape library 1D version 1\norigin dim 1.0 2.0\nsketch color 3\nsegcount 1\nsegpntcount 4\n"
    "1 0 0 0\n1 0.5 0.25 0\n1 0.75 0.5 0\n1 1 0 0\n";

// A preset of version 1: two entries, no flags line.
inline const std::string kP1 =
    "version 1\n2\n1 a\n5 x.s3d\n1 b\n5 y.s3d\n0.01\n0.5\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n";

// kN1 with another variant.
inline std::string WithVariant(int variant)
{
    std::string s = kN1;
    s.replace(s.find("\n2\n-1\n"), 6, "\n2\n" + std::to_string(variant) + "\n");
    return s;
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::string::size_type at = 0;
    while (at < text.size()) {
        const std::string::size_type end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

inline std::string Join(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace libfiles
