// A shape library for the instance type's tests: a preset root below the test's HOME, set as the
// options' library folder, with 3D shapes written by the library's own writer.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/library/Shape3D.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwElements.h"

class InstanceLibrary {
public:
    // The root below dir; the options must exist.
    explicit InstanceLibrary(const std::string& dir) : m_root(dir + "/presets")
    {
        std::filesystem::create_directories(m_root + "/ShapeLib3D");
        if (options.Obj()) {
            EXPECT_TRUE(options->SetLibraryFolder(m_root.c_str()));
        }
    }

    const std::string& Root() const { return m_root; }

    // A shape of one polygon over corners (a unit-frame shape of size 1), written as
    // ShapeLib3D/folder/name.
    bool AddShape(const std::string& folder, const std::string& name, const std::vector<Vec3<double>>& corners)
    {
        const std::string dir = m_root + "/ShapeLib3D/" + folder;
        std::filesystem::create_directories(dir);
        LwElements elements;
        Shape3D shape(elements, LIB_3D);
        DynamicArray<int> chain;
        for (const Vec3<double>& c : corners) chain.Add(shape.m_mesh.pnts.AddPoint(c, 4), 4);
        if (!shape.m_mesh.AddPol(chain, 1)) return false;
        shape.m_size = Vec3<double>(1, 1, 1);
        return shape.SaveFile((dir + "/" + name).c_str());
    }
    // The unit quad in the xy plane.
    bool AddQuad(const std::string& folder, const std::string& name)
    {
        return AddShape(folder, name, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    }

    // The unit cube of six outward quads of one surface (grey), as ShapeLib3D/folder/name.
    bool AddCube(const std::string& folder, const std::string& name, const char* surface)
    {
        const std::string dir = m_root + "/ShapeLib3D/" + folder;
        std::filesystem::create_directories(dir);
        LwElements elements;
        Shape3D shape(elements, LIB_3D);
        const int mat = elements.AddMatNameUniq(surface, Vec3<double>(0.5, 0.5, 0.5), 4);
        int p[8];
        for (int k = 0; k < 8; ++k)
            p[k] = shape.m_mesh.pnts.AddPoint(Vec3<double>(k & 1, (k >> 1) & 1, (k >> 2) & 1), 8);
        static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                        {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : faces) {
            const int chain[4] = {p[f[0]], p[f[1]], p[f[2]], p[f[3]]};
            if (!shape.m_mesh.AddPol(chain, 4, 8)) return false;
            shape.m_mesh.pols[shape.m_mesh.pols.Count() - 1]->matI = mat;
        }
        shape.m_size = Vec3<double>(1, 1, 1);
        return shape.SaveFile((dir + "/" + name).c_str());
    }

private:
    std::string m_root;
};
