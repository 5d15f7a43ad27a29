// Index records of the polygon topology: where a point occurs in a polygon, a polygon edge, and an
// edge found between two points with the direction it runs in.
#pragma once

#include <type_traits>

// A point's occurrence in a polygon: polygon index and chain position.
struct PolPntI {
    int pol = -1;
    int pos = -1;
};

// Edge edg of polygon pol joins chain entries edg and edg + 1 (cyclic).
struct PolEdgI {
    int pol = -1;
    int edg = -1;
};

// An edge between two queried points: dir is 0 when it runs from the first to the second point, 1
// when it runs the other way.
struct PolEdgPntI {
    int pol = -1;
    int edg = -1;
    int dir = -1;
};

static_assert(std::is_trivially_copyable_v<PolPntI> && std::is_trivially_copyable_v<PolEdgI> &&
              std::is_trivially_copyable_v<PolEdgPntI>);
