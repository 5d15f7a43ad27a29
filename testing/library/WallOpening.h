// The window and door builder's bench: window shapes made in code, and a built wall with a node
// under it whose parent volumes (host element indices kept) an opening reads.
#pragma once

#include "core/foundation/CSys.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/library/WinDoor.h"
#include "core/scene/GObj.h"
#include "core/tools/RectTool.h"
#include "testing/library/LibraryFixtures.h"
#include "testing/library/shapes/BoxShapes.h"
#include "testing/objects/ObjectBench.h"
#include "testing/scene/SceneFixtures.h"

#include <memory>
#include <vector>

class RecWrap;
class WallObj;

// Cinema 4D: a wall (0, 0) to (4, 0), "Left", width 0.3 (y from -0.3 to 0), height 2.5, built; a
// node "opening" under it; the wall's volumes read as that node reads its parent's into m_volumes.
class OpeningWall {
public:
    OpeningWall();
    OpeningWall(const OpeningWall&) = delete;
    OpeningWall& operator=(const OpeningWall&) = delete;

    // The wall was built and its volumes read (one closed object).
    bool Ready() const { return m_ready; }
    // What failed first; "" when ready.
    const char* Why() const { return m_why; }

    ObjectBench bench{ToolBranch::Cinema4D};
    WallObj* wall = nullptr;
    RecWrap* wallNode = nullptr;
    RecWrap* opening = nullptr;
    TestQuadElements volumeElements;
    GObj volumes{volumeElements};

private:
    bool m_ready = false;
    const char* m_why = "";
};

// The rectangle on the wall's y = 0 face (outward +y, the wall behind it): its left side at x =
// left, width w along -x, height h up from z0.
CSys<double> FaceRect(double left, double z0 = 0.5, double w = 1.0, double h = 1.2);

// A layer: its shape's variant (-1: no shape), offset and turns. The shapes are 1 x 1.2 x 0.06.
struct OpeningLayer {
    int variant;
    double offset;
    int turns;
};

// A builder in "Auto" over up to three layers, with its own elements and corner record.
class OpeningBuilder {
public:
    static constexpr double kTol = 1e-4;

    OpeningBuilder(GObj* volumes, const std::vector<OpeningLayer>& layers);
    // The corner settings "Enabled", "Left" and "Right".
    void Corners(int enabled, int left, int right);
    bool Create(CSys<double> rect) { return builder->CreateWinDoor(drill, rect, kTol); }
    // The box of the placed polygons first to last (inclusive; -1: the last one).
    void PlacedBox(Vec3<double>& lo, Vec3<double>& hi, int first = 0, int last = -1) const;

private:
    TestLibElements m_host, m_shapeElems;
    std::vector<std::unique_ptr<Shape3D>> m_shapes;

public:
    RectCorn corner;
    DynamicArray<Shape3D*> list;
    double offsets[3] = {0, 0, 0};
    int turns[3] = {0, 0, 0};
    std::unique_ptr<WinDoor> builder;
    SObject<Polys> drill;
};
