// What the transform utilities' tests share beside the mesh fixtures: the world system, the
// vector check with its label and a product mesh object holding a square.
#pragma once

#include "core/edit/tests/UtilMeshFixtures.h"
#include "core/foundation/CSys.h"
#include "core/mesh/QuadElem.h"
#include "testing/scene/RecScene.h"
#include "testing/scene/SceneFixtures.h"

#include <gtest/gtest.h>

inline CSys<double> World() { return CSys<double>::World(); }

// got within 1e-12 of want on each axis; what names the vector in a failure.
inline void ExpectNear(const Vec3<double>& got, const Vec3<double>& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-12) << what;
    EXPECT_NEAR(got.y, want.y, 1e-12) << what;
    EXPECT_NEAR(got.z, want.z, 1e-12) << what;
}

// A product mesh object (kind 4) on a selected node "k" of the drive's scene, its output the unit
// square of its XY plane as one quad with every edge shown.
struct SquareObj {
    TestKaldoObj* obj;
    RecWrap* wrap;
    QuadElem* elem;
};

inline SquareObj AddSelectedSquare(UtilSceneDrive& d)
{
    TestKaldoObj* obj = new TestKaldoObj();
    RecWrap* wrap = d.Selected(d.scene.AddObjNode("k", obj));
    QuadElem& q = dynamic_cast<QuadElem&>(obj->m_elem);
    for (const Vec3<double>& p :
         {Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(1, 1, 0), Vec3<double>(0, 1, 0)})
        q.outPnts.Add(p, 4);
    Quad face;
    face.n = 4;
    for (int c = 0; c < 4; ++c) {
        face.pnt[c] = c;
        face.edgVis[c] = 1;
    }
    q.outQuads.Add(face, 4);
    return {obj, wrap, &q};
}
