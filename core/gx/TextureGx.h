// An image of the backend.
#pragma once

#include "core/gx/GxBackend.h"

class TextureGx : public GxSelf {
public:
    ~TextureGx() override = default;
    // The backend's texture, or null without a backend.
    static TextureGx* MakeNew();

    // Pixels row by row, ARGB.
    virtual bool Create32bitARGB(unsigned w, unsigned h, const unsigned* pixels) = 0;
    virtual bool CreateFromFile(const char* path) = 0;
    virtual void Destroy() = 0;
    virtual unsigned Width() const = 0;
    virtual unsigned Height() const = 0;
};
