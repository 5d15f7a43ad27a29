// Checks of a built mesh shared by the tests of the scene and the layers above: faces read back as
// point-index chains, closed by point index (every edge used exactly twice, once each way),
// outward (signed volume above 0), shells and genus, no self-intersection, finite coordinates,
// counts and volume. The welded closedness and the crossings are the boolean tests' own
// (core/mesh/tests/VolumeFixtures.h), run only on finite coordinates.
#pragma once

#include <string>
#include <vector>

#include "core/foundation/VEC.h"

class FakeElements;
class Polys;

// Faces as chains of indices into points.
struct MeshFaces {
    std::vector<Vec3<double>> points;
    std::vector<std::vector<int>> faces;
};

// The host's faces that were not removed (with corners other than 0, only those of that many
// corners), over all its points.
MeshFaces FacesOf(const FakeElements& host, int corners = 0);
// The mesh's polygons (null slots skipped), over its points.
MeshFaces FacesOf(const Polys& mesh);
// Faces given by their corners, points shared by exact position.
MeshFaces FacesOf(const std::vector<std::vector<Vec3<double>>>& loops);

struct MeshReport {
    int points = 0;  // points the faces use
    int faces = 0;
    int edges = 0;       // undirected edges by point index
    int badEdges = 0;    // of these, the ones not used exactly once each way
    int openWelded = 0;  // directed edges left unmatched after welding within the tolerance
    int crossings = 0;   // triangle pairs that pierce each other (0 unless finite)
    int shells = 0;      // face sets joined through their edges
    int genus = 0;       // shells - (points - edges + faces) / 2, for closed shells
    bool finite = true;  // every coordinate a face uses
    double volume = 0;   // signed, outward positive
    bool Closed() const { return faces > 0 && badEdges == 0; }
    bool Outward() const { return volume > 0; }
    // Closed, outward, free of crossings and finite.
    bool Solid() const { return Closed() && Outward() && crossings == 0 && finite; }
    std::string Text() const;
};

MeshReport CheckMesh(const MeshFaces& mesh, double tol = 1e-9);

// The signed volume of the faces (positive when they run anticlockwise about the outward normal).
double SignedVolume(const MeshFaces& mesh);
// The same of a host's faces (with corners, of those with that many corners).
double SignedVolume(const FakeElements& host, int corners = 0);
// The box of the points that the faces use.
void FacePointBox(const MeshFaces& mesh, Vec3<double>& min, Vec3<double>& max);
void FacePointBox(const FakeElements& host, Vec3<double>& min, Vec3<double>& max, int corners = 0);
