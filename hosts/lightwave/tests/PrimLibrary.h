// A shape library for the Rectangle and Box tools' tests: a preset root below the test's HOME,
// set as the options' library folder, with 1D and 2D outlines and a 3D unit cube written by the
// library's own writers. Shapes lie in the unit square (cube) the tools fit into their frame.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/library/Shape2D.h"
#include "core/library/Shape3D.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwElements.h"

class PrimLibrary {
public:
    using Outline = std::vector<Vec3<double>>;

    // The root below dir; the options must exist.
    explicit PrimLibrary(const std::string& dir) : m_root(dir + "/presets")
    {
        std::filesystem::create_directories(m_root + "/ShapeLib2D");
        std::filesystem::create_directories(m_root + "/ShapeLib3D");
        if (options.Obj()) {
            EXPECT_TRUE(options->SetLibraryFolder(m_root.c_str()));
        }
    }

    const std::string& Root() const { return m_root; }

    // A closed polyline shape, written as ShapeLib2D/folder/name.s2d.
    bool Add2D(const std::string& folder, const std::string& name, const Outline& outline)
    {
        const std::string dir = m_root + "/ShapeLib2D/" + folder;
        std::filesystem::create_directories(dir);
        LwElements elements;
        Shape2D shape(elements, LIB_2D);
        VectorArray<Vec3<double>, double> points;
        for (const Vec3<double>& p : outline) points.Add(p, 1);
        if (shape.m_curs.AddPolyLine(points, true, -1, 1) < 0) return false;
        shape.m_size = Vec3<double>(1, 1, 0);
        return shape.SaveFile((dir + "/" + name + ".s2d").c_str());
    }
    // An open polyline shape of size (1, 1), written as ShapeLib1D/folder/name.s1d.
    bool Add1D(const std::string& folder, const std::string& name, const Outline& outline)
    {
        const std::string dir = m_root + "/ShapeLib1D/" + folder;
        std::filesystem::create_directories(dir);
        LwElements elements;
        Shape1D shape(elements, LIB_1D);
        VectorArray<Vec3<double>, double> points;
        for (const Vec3<double>& p : outline) points.Add(p, 1);
        if (shape.m_curs.AddPolyLine(points, false, -1, 1) < 0) return false;
        shape.m_size = Vec3<double>(1, 1, 0);
        return shape.SaveFile((dir + "/" + name + ".s1d").c_str());
    }
    static Outline Square() { return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}; }
    // An L of area 0.75.
    static Outline L() { return {{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {0.5, 0.5, 0}, {0.5, 1, 0}, {0, 1, 0}}; }
    static Outline Triangle() { return {{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}}; }

    // The unit cube of six quads, written as ShapeLib3D/folder/name.s3d.
    bool AddCube(const std::string& folder, const std::string& name)
    {
        const std::string dir = m_root + "/ShapeLib3D/" + folder;
        std::filesystem::create_directories(dir);
        LwElements elements;
        Shape3D shape(elements, LIB_3D);
        int v[8];
        for (int k = 0; k < 8; ++k)
            v[k] = shape.m_mesh.pnts.AddPoint(Vec3<double>(k & 1, (k >> 1) & 1, (k >> 2) & 1), 8);
        // The host's winding: clockwise seen from outside.
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& f : faces) {
            DynamicArray<int> chain;
            for (int k : f) chain.Add(v[k], 4);
            if (!shape.m_mesh.AddPol(chain, 1)) return false;
        }
        shape.m_size = Vec3<double>(1, 1, 1);
        return shape.SaveFile((dir + "/" + name + ".s3d").c_str());
    }

private:
    std::string m_root;
};
