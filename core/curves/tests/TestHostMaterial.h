// The test host's material class: a BMaterial with a host mark that its own copies keep, so a test
// sees whether a list made, cloned or copied a material of the host's class. The test hosts
// (FakeElements, the scene's quad elements) make their new materials through its factory.
#pragma once

#include "core/curves/BMaterial.h"

#include <new>

class TestHostMaterial : public BMaterial {
public:
    static constexpr int kMark = 77;

    TestHostMaterial(const char* name, const Vec3<double>& rgb) : BMaterial(name, rgb) {}
    TestHostMaterial(const TestHostMaterial&) = default;
    TestHostMaterial& operator=(const TestHostMaterial&) = delete;

    BMaterial* Clone() const override { return new (std::nothrow) TestHostMaterial(*this); }

    // The factory a test host holds.
    static BMaterial* Make(const char* name, const Vec3<double>& rgb)
    {
        return new (std::nothrow) TestHostMaterial(name, rgb);
    }

    int m_mark = kMark;
};
