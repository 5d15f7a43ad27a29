// What the shingle roof tests build on: box shingles of every subtype made in code, connectors with
// their pivots, closed roof meshes (gable, hip, valley) and a shingle roof over one of them.
#pragma once

#include <memory>
#include <vector>

#include "core/library/Shape3D.h"
#include "core/library/ShingleRoof.h"
#include "testing/library/LibraryFixtures.h"

// Shapes made on demand, owned here, and the set pointing at them.
class ShingleShapes {
public:
    ShingleShapes() = default;
    ShingleShapes(const ShingleShapes&) = delete;
    ShingleShapes& operator=(const ShingleShapes&) = delete;

    // A new box shingle of subtype put into its field of set (10: appended to the connectors).
    Shape3D* Add(int subtype, const Vec3<double>& size);
    Shape3D* AddConnector(int pivots, const Vec3<double>& size);

    TestLibElements elements;
    RoofShapes set;

private:
    std::vector<std::unique_ptr<Shape3D>> m_shapes;
};

// Closed, outward roof meshes over points shared by position; up is +Z.
// A gable roof along x over [0, L] x [0, W], the ridge at y = W / 2 and height H, no walls.
void MakeGableRoof(Polys& mesh, double L, double W, double H);
// A hip roof over [0, L] x [0, W] (L >= W) with equal slopes: the ridge from (W/2, W/2, H) to
// (L - W/2, W/2, H).
void MakeHipRoof(Polys& mesh, double L, double W, double H);
// A butterfly roof along x: walls of height H at y = 0 and y = W, a valley at y = W / 2 and height h.
void MakeValleyRoof(Polys& mesh, double L, double W, double H, double h);
// A funnel roof over [0, S] x [0, S]: walls of height H, four planes falling to the centre at height
// h, meeting along four sloped valleys (the diagonals in plan).
void MakeFunnelRoof(Polys& mesh, double S, double H, double h);
// Faces given by their corners appended, points shared by exact position; afterwards the whole
// mesh is turned outward when its volume is negative.
void AddFaces(Polys& mesh, const std::vector<std::vector<Vec3<double>>>& faces);

// A shingle roof on its own elements whose volume set holds one roof mesh (host C4D while it lives,
// so that shingle frames keep shapes outward).
class ShingleRoofBench {
public:
    ShingleRoofBench();
    ~ShingleRoofBench();
    ShingleRoofBench(const ShingleRoofBench&) = delete;
    ShingleRoofBench& operator=(const ShingleRoofBench&) = delete;

    // The roof mesh built by make into the roof's volume set (replacing any before).
    template <class F>
    void SetRoof(F make)
    {
        Polys mesh(elements);
        make(mesh);
        SetRoofMesh(mesh);
    }
    void SetRoofMesh(const Polys& mesh);
    // BuildShingles into out with the fixed tolerance and the roof frame the identity.
    void Build(Polys& out, RoofStatistic* statistic = nullptr);

    TestLibElements elements;
    ShingleRoof roof{elements, nullptr, nullptr, nullptr};
    ShinglesPreset preset;
    ShingleShapes shapes;

private:
    int m_oldHost;
};
