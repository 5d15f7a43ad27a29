// The pieces of the headless Modeler's mesh for the clone tools' tests: faces grouped by shared
// points, and a piece's bounding-box centre.
#pragma once

#include <cmath>
#include <vector>

#include "core/foundation/VEC.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"

namespace clone_pieces {
using V3 = Vec3<double>;

// The faces of the mesh grouped into pieces by shared points, each piece's loops.
inline std::vector<std::vector<std::vector<V3>>> Pieces(const LwHost& host)
{
    // Only live polygons of type kFace are grouped, so a mesh holding nothing but instance
    // polygons gives an empty result.
    std::vector<const LwCorePolygon*> faces;
    for (const LwCorePolygon* p : host.polygons.Live())
        if (p->type == LwMeshBuilder::kFace) faces.push_back(p);
    std::vector<int> piece(faces.size(), -1);
    int count = 0;
    for (size_t f = 0; f < faces.size(); ++f) {
        // A piece starts at the lowest face not yet taken, so pieces are numbered by their first
        // face. Tests count on this to find the source, built first, at index 0.
        if (piece[f] >= 0) continue;
        std::vector<size_t> stack{f};
        piece[f] = count;
        while (!stack.empty()) {
            const size_t g = stack.back();
            stack.pop_back();
            for (size_t h = 0; h < faces.size(); ++h) {
                if (piece[h] >= 0) continue;
                // Points are compared by id, not by position: two boxes that touch but have their
                // own points stay two pieces.
                bool shares = false;
                for (LwPntID a : faces[g]->ids)
                    for (LwPntID b : faces[h]->ids) shares = shares || a == b;
                // The face is marked as it is pushed, so it cannot enter the stack twice.
                if (shares) piece[h] = count, stack.push_back(h);
            }
        }
        ++count;
    }
    std::vector<std::vector<std::vector<V3>>> out(static_cast<size_t>(count));
    for (size_t f = 0; f < faces.size(); ++f) {
        std::vector<V3> loop;
        for (LwPntID id : faces[f]->ids) {
            const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
            loop.emplace_back(q->xyz[0], q->xyz[1], q->xyz[2]);
        }
        out[size_t(piece[f])].push_back(loop);
    }
    return out;
}

// Needs at least one loop with a point in it, since the first point seeds both corners.
inline V3 Centroid(const std::vector<std::vector<V3>>& loops)
{
    V3 lo = loops[0][0], hi = lo;
    for (const auto& l : loops)
        for (const V3& p : l) {
            lo = V3(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z));
            hi = V3(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z));
        }
    return (lo + hi) * 0.5;
}
}  // namespace clone_pieces
