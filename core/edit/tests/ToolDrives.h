// The preamble the construction-tool tests of this layer share: the host branches they run on, a
// branch's scene with an owner of the tool on a node of it and the tool's usual drives, and the
// vector checks.
#pragma once

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/options/Options.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

constexpr ToolBranch kBranches[] = {ToolBranch::Cinema4D, ToolBranch::Max, ToolBranch::LightWave};

inline const char* NameOf(ToolBranch b)
{
    return b == ToolBranch::Cinema4D ? "Cinema 4D" : b == ToolBranch::Max ? "3ds Max" : "LightWave";
}

// One branch's scene with an Owner of the tool (its ToolP() a ToolT) on a node of it; the tool in
// the given mode (its tag ToolT::kMode).
template <class Owner, class ToolT>
struct OwnerDrive {
    OwnerDrive(ToolBranch b, int mode) : scene(b, options.Obj()->snapOptions)
    {
        owner = new Owner();
        scene.AddObjNode("owner", owner);
        *Tool().TagValueAt(ToolT::kMode)->IntM() = mode;
    }
    ToolT& Tool() const { return *owner->ToolP(); }
    std::vector<int> Play(const EventScript& s) { return PlayScript(scene, Tool(), s); }
    // A value typed into a tag (dirtied as a panel writes it), then the refresh.
    void Type(int position, double v)
    {
        Tag* t = Tool().TagValueAt(position);
        t->Dirty();
        static_cast<DblCell*>(t->Value())->ValueM() = v;
        Tool().Refresh();
    }

    ToolTestScene scene;
    Owner* owner = nullptr;
};

inline void ExpectNear(const Vec3<double>& a, const Vec3<double>& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

inline bool IsFinite(const Vec3<double>& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
