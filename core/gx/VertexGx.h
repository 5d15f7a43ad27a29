// The three vertex formats of the Gx meshes: float positions (and normals, texture coordinates)
// with a 32-bit ARGB colour, tightly packed. Triangles are vertex triples, edges vertex pairs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct s_GxVert_PosCol {
    float x, y, z;
    uint32_t color;
};

struct s_GxVert_PosColUV {
    float x, y, z;
    uint32_t color;
    float u, v;
};

struct s_GxVert_PosNormCol {
    float x, y, z;
    float nx, ny, nz;
    uint32_t color;
};

static_assert(sizeof(s_GxVert_PosCol) == 16 && offsetof(s_GxVert_PosCol, color) == 12);
static_assert(sizeof(s_GxVert_PosColUV) == 24 && offsetof(s_GxVert_PosColUV, color) == 12 &&
              offsetof(s_GxVert_PosColUV, u) == 16 && offsetof(s_GxVert_PosColUV, v) == 20);
static_assert(sizeof(s_GxVert_PosNormCol) == 28 && offsetof(s_GxVert_PosNormCol, nx) == 12 &&
              offsetof(s_GxVert_PosNormCol, color) == 24);
static_assert(std::is_trivially_copyable_v<s_GxVert_PosCol> && std::is_trivially_copyable_v<s_GxVert_PosColUV> &&
              std::is_trivially_copyable_v<s_GxVert_PosNormCol>);
