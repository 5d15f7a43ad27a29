// FNV-1a over a stand-in mesh: the live points' coordinates (bits) and each live polygon's type,
// points and (unless left out) surface and tags, for tests that pin a tool's written mesh; and
// the seeded draws those tests make their inputs with.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/foundation/Crc.h"
#include "core/foundation/RandClass.h"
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
    void Add(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Add(bits);
    }
    void Add(float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Add(std::uint64_t(bits));
    }
    void Add(const std::string& s)
    {
        Add(std::uint64_t(s.size()));
        for (char c : s) Byte(static_cast<unsigned char>(c));
    }
    void Add(const std::vector<float>& v)
    {
        Add(std::uint64_t(v.size()));
        for (float f : v) Add(f);
    }
    // A polygon's per-polygon values: each one's map name, point index and floats.
    void AddPolyValues(const LwCorePolygon& p)
    {
        for (int k = 0; k < p.polyValueCount; ++k) {
            const LwPolyValue& v = p.polyValues[std::size_t(k)];
            Add(v.map->name);
            Add(std::uint64_t(static_cast<const LwCorePoint*>(v.entry.first.first)->index));
            Add(std::vector<float>(v.entry.second.begin(), v.entry.second.end()));
        }
    }
    void Add(const LwPolygonMesh& mesh, bool surfacesAndTags = true)
    {
        const std::vector<const LwCorePoint*> points = mesh.LivePoints();
        Add(std::uint64_t(points.size()));
        for (const LwCorePoint* p : points)
            for (double v : p->xyz) Add(v);
        for (const LwCorePolygon* f : mesh.Live()) {
            Add(std::uint64_t(f->type));
            Add(std::uint64_t(f->points.size()));
            for (int i : f->points) Add(std::uint64_t(i));
            if (!surfacesAndTags) continue;
            Add(f->surface ? f->surface->name : std::string());
            for (const auto& tag : f->tags) {
                Add(std::uint64_t(tag.first));
                Add(tag.second);
            }
        }
    }
};

// FNV-1a over the bytes of each value as it lies in memory (a text: its length, then its characters),
// for tests that pin what a read or a tool gives.
struct LwBytesHash {
    std::uint64_t h = 1469598103934665603ull;
    template <class T>
    void Add(const T& v)
    {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&v);
        for (std::size_t k = 0; k < sizeof(T); ++k) h = Fnv1a64Step(h, p[k]);
    }
    void Add(const std::string& s)
    {
        Add(s.size());
        for (char c : s) Add(c);
    }
};

// Seeded draws of the process generator's step over a state of the test's own: the same inputs
// on every platform and compiler (one draw a statement: argument order is the compiler's).
struct LwSeeded {
    std::uint64_t s;
    std::uint64_t Step() { return s = s * Rand::kMultiplier + Rand::kIncrement; }
    // 0 .. n - 1.
    int Below(int n) { return int((Step() >> 33) % std::uint64_t(n)); }
    // [0, 1).
    double Next() { return double(Step() >> 11) / 9007199254740992.0; }
};
