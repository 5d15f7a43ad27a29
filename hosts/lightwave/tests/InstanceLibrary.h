// A shape library for the instance type's and the library tools' tests: a preset root below the
// test's HOME, set as the options' library folder, with 3D, window, door and element shapes
// written by the library's own writer.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/library/ParamPreset.h"
#include "core/library/Shape3D.h"
#include "core/library/ShingleRoof.h"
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
    // A closed unit box of six quads (a unit-frame shape) of reference size size, with the given
    // pivots and kind, written as <typeFolder>/folder/name.
    bool AddBox(const std::string& folder, const std::string& name, const Vec3<double>& size,
                const std::vector<Vec3<double>>& pivots = {}, const std::string& typeFolder = "ShapeLib3D",
                int kind = 2, int variant = -1)
    {
        const std::string dir = m_root + "/" + typeFolder + "/" + folder;
        std::filesystem::create_directories(dir);
        LwElements elements;
        Shape3D shape(elements, typeFolder == "ShapeLibShingle" ? LIB_SHINGLE : LIB_3D);
        int id[8];
        for (int k = 0; k < 8; ++k)
            id[k] = shape.m_mesh.pnts.AddPoint(Vec3<double>(k & 1 ? 1 : 0, k & 2 ? 1 : 0, k & 4 ? 1 : 0), 8);
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : faces) {
            DynamicArray<int> chain;
            for (int c : f) chain.Add(id[c], 4);
            if (!shape.m_mesh.AddPol(chain, 6)) return false;
        }
        for (const Vec3<double>& p : pivots) shape.m_pivots.Add(p, 4);
        shape.m_size = size;
        shape.m_kind = kind;
        shape.m_variant = variant;
        return shape.SaveFile((dir + "/" + name).c_str());
    }
    // The unit quad in the xy plane.
    bool AddQuad(const std::string& folder, const std::string& name)
    {
        return AddShape(folder, name, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    }

    // The window and door variants: a "front" shape sits on the wall face (and takes an offset),
    // a "front-back" one spans the wall's depth.
    enum : int { kFrontWall = 0, kFrontBackWall = 1 };
    // A closed box over the unit frame's [0, 1] x [0, 1] x [-1, 0] (behind the rectangle it is
    // fitted to), every face of the surface material, size and variant, with the closed unit
    // square at z = 0 as its opening outline; written as type's folder/name (LIB_WINDOW:
    // "ShapeLibWindow", LIB_DOOR: "ShapeLibDoor").
    bool AddOpening(e_LibType type, const std::string& folder, const std::string& name, int variant,
                    const Vec3<double>& size, const char* material = "Window Frame",
                    const Vec3<double>& colour = Vec3<double>(0.5, 0.25, 0.125))
    {
        const std::string dir = m_root + (type == LIB_DOOR ? "/ShapeLibDoor/" : "/ShapeLibWindow/") + folder;
        std::filesystem::create_directories(dir);
        LwElements elements;
        const int mat = elements.AddMatNameUniq(material, colour, 1);
        Shape3D shape(elements, type);
        const Vec3<double> c[8] = {{0, 0, -1}, {1, 0, -1}, {1, 1, -1}, {0, 1, -1},
                                   {0, 0, 0},  {1, 0, 0},  {1, 1, 0},  {0, 1, 0}};
        int at[8];
        for (int k = 0; k < 8; ++k) at[k] = shape.m_mesh.pnts.AddPoint(c[k], 8);
        const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
        for (const auto& f : faces) {
            DynamicArray<int> chain;
            for (int k : f) chain.Add(at[k], 4);
            if (!shape.m_mesh.AddPol(chain, 6)) return false;
            shape.m_mesh.pols[shape.m_mesh.pols.Count() - 1]->matI = mat;
        }
        shape.m_size = size;
        shape.m_variant = variant;
        for (const Vec3<double>& p : {Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(1, 1, 0),
                                      Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 0)})
            shape.m_outline.Add(p, 5);
        shape.m_mesh.CalcBoxPrecise(shape.m_box);
        shape.m_loaded = true;
        return shape.SaveFile((dir + "/" + name).c_str());
    }
    // The window and door tool's library: "Front Wall" and "Front-Back Wall" windows (1 x 1.2 x
    // 0.06) and "Narrow" (0.5 wide) in folder "w" of "/ShapeLibWindow", in that order; a door
    // "Door" (1 x 2.1 x 0.06, surface "Door Leaf") in folder "d" of "/ShapeLibDoor".
    bool AddWinDoorShapes()
    {
        const Vec3<double> window(1, 1.2, 0.06), door(1, 2.1, 0.06);
        return AddOpening(LIB_WINDOW, "w", "Front Wall.s3d", kFrontWall, window) &&
               AddOpening(LIB_WINDOW, "w", "Front-Back Wall.s3d", kFrontBackWall, window) &&
               AddOpening(LIB_WINDOW, "w", "Narrow.s3d", kFrontWall, Vec3<double>(0.5, 1.2, 0.06)) &&
               AddOpening(LIB_DOOR, "d", "Door.s3d", kFrontWall, door, "Door Leaf", Vec3<double>(0.25, 0.5, 0.75));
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

    // A box shingle of subtype (0 regular … 9 barge right, 10 a connector with its centre and two
    // arms along x as pivots) over the unit frame, of reference size size, in folder of
    // "/ShapeLibShingle"; its path.
    std::string AddShingle(const std::string& folder, const std::string& name, int subtype, const Vec3<double>& size)
    {
        std::vector<Vec3<double>> pivots;
        if (subtype == 10) pivots = {Vec3<double>(0.5, 0.5, 0), Vec3<double>(0, 0.5, 0), Vec3<double>(1, 0.5, 0)};
        if (!AddBox(folder, name, size, pivots, "ShapeLibShingle", 2, subtype)) return "";
        return m_root + "/ShapeLibShingle/" + folder + "/" + name;
    }
    // One box shingle of every subtype (0 to 10, "s0.s3d" …) in folder, then presets "/ShingleRoof"/
    // folder/<name> listing all of them, the preset's values as made; false when any is not written.
    bool AddShinglePresets(const std::string& folder, const std::vector<std::string>& names,
                           const Vec3<double>& size = Vec3<double>(0.4, 0.3, 0.02))
    {
        LwElements elements;
        ShingleRoof roof(elements);
        for (int k = 0; k <= 10; ++k) {
            const std::string path = AddShingle(folder, "s" + std::to_string(k) + ".s3d", k, size);
            if (path.empty()) return false;
            WFILE w{};
            std::strncpy(w.fullPath, path.c_str(), sizeof w.fullPath - 1);
            if (!roof.AddListFile(w, LIB_SHINGLE)) return false;
        }
        const std::string dir = m_root + "/ShingleRoof/" + folder;
        std::filesystem::create_directories(dir);
        for (const std::string& n : names)
            if (!roof.Preset()->SaveFile((dir + "/" + n).c_str())) return false;
        return true;
    }

    // A unit box of six quads in the host's winding (clockwise seen from outside) of surface
    // (colour colour) over the unit frame, of reference size size, placement kind kind and the
    // given pivots, as ShapeLibElement/folder/name.
    bool AddElement(const std::string& folder, const std::string& name, const Vec3<double>& size, int kind,
                    const std::vector<Vec3<double>>& pivots, const char* surface,
                    const Vec3<double>& colour = Vec3<double>(0.5, 0.25, 0.125))
    {
        const std::string dir = m_root + "/ShapeLibElement/" + folder;
        std::filesystem::create_directories(dir);
        LwElements elements;
        Shape3D shape(elements, LIB_ELEMENT);
        const int mat = elements.AddMatNameUniq(surface, colour, 4);
        int p[8];
        for (int k = 0; k < 8; ++k)
            p[k] = shape.m_mesh.pnts.AddPoint(Vec3<double>(k & 1, (k >> 1) & 1, (k >> 2) & 1), 8);
        static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                        {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : faces) {
            const int chain[4] = {p[f[3]], p[f[2]], p[f[1]], p[f[0]]};
            if (!shape.m_mesh.AddPol(chain, 4, 8)) return false;
            shape.m_mesh.pols[shape.m_mesh.pols.Count() - 1]->matI = mat;
        }
        for (const Vec3<double>& q : pivots) shape.m_pivots.Add(q, 4);
        shape.m_size = size;
        shape.m_kind = kind;
        return shape.SaveFile((dir + "/" + name).c_str());
    }
    // The element tool's library, folder "f" of "/ShapeLibElement": "box.s3d", a unit box of kind 0
    // with one pivot at its bottom centre (surface "Element Box"); "bar.s3d", a 1 x 0.2 x 0.2 bar of
    // kind 2 with a pivot at the bottom middle of each end ("Element Bar"); "odd.s3d", a unit box of
    // a kind no placement knows (3).
    bool AddElementShapes()
    {
        return AddElement("f", "box.s3d", Vec3<double>(1, 1, 1), 0, {Vec3<double>(0.5, 0.5, 0)}, "Element Box") &&
               AddElement("f", "bar.s3d", Vec3<double>(1, 0.2, 0.2), 2,
                          {Vec3<double>(0, 0.5, 0), Vec3<double>(1, 0.5, 0)}, "Element Bar",
                          Vec3<double>(0.25, 0.5, 0.75)) &&
               AddElement("f", "odd.s3d", Vec3<double>(1, 1, 1), 3, {}, "Element Odd");
    }

private:
    std::string m_root;
};
