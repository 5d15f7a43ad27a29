// What the library tests drive shape and preset files with: a library root in a temporary folder
// with the eleven type folders, an element set with a material table, and a thumbnail drawer that
// records what it is asked to draw.
#pragma once

#include <string>
#include <vector>

#include "core/library/BThumbDraw.h"
#include "core/library/OldLibFile.h"
#include "core/library/Shape3D.h"
#include "testing/host/TestSysIO.h"
#include "testing/library/shapes/BoxShapes.h"
#include "testing/scene/SceneFixtures.h"

// Where a fuzz target writes back what it read: the fuzz host's temporary HOME (saves not synced).
std::string FuzzScratchPath(const char* name);

// A temporary HOME holding "lib" with every type's sub-folder; removed with it.
class LibRoot {
public:
    LibRoot();
    const std::string& Root() const { return m_root; }
    // The file's path below the type's folder (folder may be empty).
    std::string PathOf(e_LibType type, const std::string& folder, const std::string& name) const;
    // Writes bytes at that path, making the folder; false when it could not.
    bool Put(e_LibType type, const std::string& folder, const std::string& name, const std::string& bytes) const;

private:
    TempHome m_home;
    std::string m_root;
};

// An element set whose material table tests fill.
class TestLibElements : public TestQuadElements {
public:
    // The index of the new material (appended, names may repeat).
    int AddMat(const char* name, const Vec3<double>& colour);
};

// A preview element set that logs its resets and keeps what is written into it as curves.
class RecPreviewElements : public TestLibElements {
public:
    struct Curve {
        std::string kind;
        int colour;
        // Per segment its control points and weights.
        std::vector<std::vector<Vec3<double>>> cps;
        std::vector<std::vector<double>> weights;
    };
    void ResetIn() override;
    void ResetOut() override;
    void WriteCurs(Container<Cur>& curves, Points<double>& pnts, const char* kind, DynamicArray<int>* list) override;
    void WritePolys(Container<Pol>& polys, const MeshUVMaps& maps, const DynamicArray<int>* list) override;

    // "ResetIn", "ResetOut", "WriteCurs", "WritePolys".
    std::vector<std::string> log;
    std::vector<Curve> curves;
    // Per written polygon its corners' positions.
    std::vector<std::vector<Vec3<double>>> polys;
};

// Records the pieces and texts it draws, with the scales and offsets in force.
class RecThumbDraw : public BThumbDraw {
public:
    struct Line {
        Vec3<double> a, b;
        int colour;
    };
    struct Text {
        std::string text;
        Vec3<double> at;
        int colour;
    };
    void DRAW_LINE_SEG(Vec3<double>& a, Vec3<double>& b, int colour) override { lines.push_back({a, b, colour}); }
    void DRAW_TEXT(const char* text, Vec3<double>& at, int colour) override
    {
        texts.push_back({text ? text : "", at, colour});
    }

    std::vector<Line> lines;
    std::vector<Text> texts;
};
