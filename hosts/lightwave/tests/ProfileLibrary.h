// The profile tool's test and benchmark library: a preset root below the test's HOME, set as the options'
// library folder, with a closed unit-square profile and an open L profile as 1D and 2D shapes,
// and a square whose stored height is twice its width, written by the library's own writers.
#pragma once

#include <filesystem>
#include <string>

#include "core/library/Shape2D.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwElements.h"

class ProfileLibrary {
public:
    using Outline = VectorArray<Vec3<double>, double>;

    // Folder "test" of both types: "a-square", "b-ell" and "c-tall" (the square of ratio 2).
    explicit ProfileLibrary(const std::string& dir) : m_root(dir + "/presets")
    {
        m_ok = options.Obj() && options->SetLibraryFolder(m_root.c_str());
        for (int type : {0, 1}) {
            m_ok = Add(type, "a-square", Square(), true, 1.0) && m_ok;
            m_ok = Add(type, "b-ell", Ell(), false, 1.0) && m_ok;
            m_ok = Add(type, "c-tall", Square(), true, 2.0) && m_ok;
        }
    }
    const std::string& Root() const { return m_root; }
    // Every file written and the root set.
    bool Ok() const { return m_ok; }

    static Outline Square()
    {
        Outline p;
        for (const Vec3<double>& v : {Vec3<double>(0, 0, 0), {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}) p.Add(v, 4);
        return p;
    }
    static Outline Ell()
    {
        Outline p;
        for (const Vec3<double>& v : {Vec3<double>(0, 1, 0), {0, 0, 0}, {1, 0, 0}}) p.Add(v, 4);
        return p;
    }

private:
    // A polyline shape of type 0 (1D) or 1 (2D) with its stored size (1, height).
    bool Add(int type, const std::string& name, const Outline& outline, bool closed, double height)
    {
        const std::string dir = m_root + (type == 0 ? "/ShapeLib1D/test" : "/ShapeLib2D/test");
        std::filesystem::create_directories(dir);
        LwElements elements;
        const e_LibType lib = type == 0 ? LIB_1D : LIB_2D;
        bool ok = false;
        auto write = [&](CurveShape& shape, const char* ext) {
            if (shape.m_curs.AddPolyLine(outline, closed, -1, 1) < 0) return;
            shape.m_size = Vec3<double>(1, height, 0);
            ok = shape.SaveFile((dir + "/" + name + ext).c_str());
        };
        if (type == 0) {
            Shape1D shape(elements, lib);
            write(shape, ".s1d");
        } else {
            Shape2D shape(elements, lib);
            write(shape, ".s2d");
        }
        return ok;
    }

    std::string m_root;
    bool m_ok = false;
};
