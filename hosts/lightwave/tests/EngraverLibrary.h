// The Engraver and Furniture tools' test library: a preset root below the test's HOME, set as the
// options' library folder, written by the library's own writers. 1D folder "test": "a-triangle"
// (0,0)-(0.5,1)-(1,0) of stored size 1 by 1, "b-wide" the same of stored size 2 by 1. Furniture
// folder "test": "a-cube" the unit cube, "b-ell" an L prism, "c-wedge" a triangular prism, each in
// the unit cube.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/library/Shape2D.h"
#include "core/library/Shape3D.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwElements.h"

class EngraverLibrary {
public:
    using Outline = std::vector<Vec3<double>>;

    explicit EngraverLibrary(const std::string& dir) : m_root(dir + "/presets")
    {
        m_ok = options.Obj() && options->SetLibraryFolder(m_root.c_str());
        const Outline triangle = {{0, 0, 0}, {0.5, 1, 0}, {1, 0, 0}};
        m_ok = AddProfile("a-triangle", triangle, 1.0) && m_ok;
        m_ok = AddProfile("b-wide", triangle, 2.0) && m_ok;
        m_ok = AddPrism("a-cube", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}) && m_ok;
        m_ok = AddPrism("b-ell", {{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {0.5, 0.5, 0}, {0.5, 1, 0}, {0, 1, 0}}) && m_ok;
        m_ok = AddPrism("c-wedge", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) && m_ok;
    }
    const std::string& Root() const { return m_root; }
    bool Ok() const { return m_ok; }

private:
    // An open polyline 1D shape with its stored size (width, 1).
    bool AddProfile(const std::string& name, const Outline& outline, double width)
    {
        const std::string dir = m_root + "/ShapeLib1D/test";
        std::filesystem::create_directories(dir);
        LwElements elements;
        Shape1D shape(elements, LIB_1D);
        VectorArray<Vec3<double>, double> points;
        for (const Vec3<double>& p : outline) points.Add(p, 4);
        if (shape.m_curs.AddPolyLine(points, false, -1, 1) < 0) return false;
        shape.m_size = Vec3<double>(width, 1, 0);
        return shape.SaveFile((dir + "/" + name + ".s1d").c_str());
    }
    // The outline (anticlockwise in xy) extruded from z 0 to 1, in the host's winding (clockwise
    // seen from outside), as a furniture shape of size 1.
    bool AddPrism(const std::string& name, const Outline& outline)
    {
        const std::string dir = m_root + "/ShapeLibFurniture/test";
        std::filesystem::create_directories(dir);
        LwElements elements;
        Shape3D shape(elements, LIB_FURNITURE);
        const int n = int(outline.size());
        for (int z = 0; z < 2; ++z)
            for (const Vec3<double>& p : outline) shape.m_mesh.pnts.AddPoint(Vec3<double>(p.x, p.y, z), 16);
        DynamicArray<int> bottom, top;
        for (int k = 0; k < n; ++k) {
            bottom.Add(k, 8);
            top.Add(2 * n - 1 - k, 8);
        }
        bool ok = shape.m_mesh.AddPol(bottom, 1) && shape.m_mesh.AddPol(top, 1);
        for (int k = 0; k < n; ++k) {
            const int a = k, b = (k + 1) % n;
            const int side[4] = {a, a + n, b + n, b};
            ok = shape.m_mesh.AddPol(side, 4, 1) && ok;
        }
        shape.m_size = Vec3<double>(1, 1, 1);
        return ok && shape.SaveFile((dir + "/" + name + ".s3d").c_str());
    }

    std::string m_root;
    bool m_ok = false;
};
