// The scene tests' fixture: the plug-in initialised (its one MaxScene made), meshes and node
// builders over the stand-in's scene.
#pragma once

#include "hosts/max/MaxScene.h"
#include "hosts/max/MaxWrap.h"
#include "hosts/max/tests/MaxFixture.h"
#include "standins/max/MaxHold.h"

class MaxSceneTest : public MaxModuleTest {
protected:
    void SetUp() override
    {
        MaxModuleTest::SetUp();
        ASSERT_EQ(LibInitialize(), 1);
        scene = MaxScene::Get();
        ASSERT_NE(scene, nullptr);
    }

    // A box: 8 vertices, 12 faces; channel 1 on with 36 map vertices and 12 map faces. shift moves
    // the vertices along x.
    static Mesh Cube(float shift = 0)
    {
        Mesh m;
        m.setNumVerts(8);
        for (int i = 0; i < 8; ++i) m.setVert(i, float(i & 1) + shift, float((i >> 1) & 1), float((i >> 2) & 1));
        m.setNumFaces(12);
        static const int kFaces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                          {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
        for (int f = 0; f < 12; ++f) {
            m.face(f).setVerts(kFaces[f][0], kFaces[f][1], kFaces[f][2]);
            m.face(f).setEdgeVisFlags(1, 1, 0);
        }
        m.setMapSupport(1);
        m.setNumMapVerts(1, 36);
        m.setNumMapFaces(1, 12);
        for (int f = 0; f < 12; ++f) m.mapFaces(1)[f].setTVerts(3 * f, 3 * f + 1, 3 * f + 2);
        return m;
    }
    static bool SameVerts(const Mesh& a, const Mesh& b)
    {
        if (a.getNumVerts() != b.getNumVerts() || a.getNumFaces() != b.getNumFaces()) return false;
        for (int i = 0; i < a.getNumVerts(); ++i)
            if (!(a.getVert(i) == b.getVert(i))) return false;
        return true;
    }

    // A node below parent (null: the root) with a new editable mesh of m.
    static INode* MeshNode(const wchar_t* name, const Mesh& m, INode* parent = nullptr)
    {
        INode* n = maxsim::NewNode(parent, maxsim::NewEditableMesh(m));
        n->SetName(name);
        return n;
    }
    static INode* Node(const wchar_t* name, Object* object, INode* parent = nullptr)
    {
        INode* n = maxsim::NewNode(parent, object);
        n->SetName(name);
        return n;
    }
    static TriObject* MeshOf(INode* n) { return dynamic_cast<TriObject*>(MaxWrap::BaseObjectOf(n)); }

    // The platform wrap of node after a SyncAll (null when none).
    MaxWrap* WrapOf(INode* node) const { return dynamic_cast<MaxWrap*>(scene->FindPlatfWrap(node).Obj()); }

    MaxScene* scene = nullptr;
};
