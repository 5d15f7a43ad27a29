// FNV-1a over a stand-in mesh: the live points' coordinates (bits) and each live polygon's type,
// points, surface and tags, for tests that pin a tool's written mesh.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "standins/lightwave/LwPolygonMesh.h"

struct LwMeshHash {
    std::uint64_t h = 1469598103934665603ull;
    void Byte(unsigned char c)
    {
        h ^= c;
        h *= 1099511628211ull;
    }
    void Add(std::uint64_t v)
    {
        for (int k = 0; k < 8; ++k) Byte((v >> (8 * k)) & 0xFF);
    }
    void Add(const std::string& s)
    {
        Add(s.size());
        for (char c : s) Byte(static_cast<unsigned char>(c));
    }
    void Add(const LwPolygonMesh& mesh)
    {
        const std::vector<const LwCorePoint*> points = mesh.LivePoints();
        Add(points.size());
        for (const LwCorePoint* p : points)
            for (double v : p->xyz) {
                std::uint64_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                Add(bits);
            }
        for (const LwCorePolygon* f : mesh.Live()) {
            Add(f->type);
            Add(f->points.size());
            for (int i : f->points) Add(std::uint64_t(i));
            Add(f->surface ? f->surface->name : std::string());
            for (const auto& tag : f->tags) {
                Add(tag.first);
                Add(tag.second);
            }
        }
    }
};
