// A material: the texture that textured triangles use (not owned). Needs no backend.
#pragma once

#include "core/gx/GxBackend.h"

class MaterialGx : public GxSelf {
public:
    ~MaterialGx() override = default;
    // A new plain material in every build.
    static MaterialGx* MakeNew();

    TextureGx* m_texture = nullptr;
};
