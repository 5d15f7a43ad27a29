// What the tools tests that play scripts through an owner share: the branches they play in, the
// branch's name for traces, and the drive, one branch's scene with an owner on a node of it.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "testing/tools/ToolScripts.h"

#include <vector>

class CsTool;

// Every branch a tool is played in (3ds Max takes the Cinema 4D branch's path, named apart).
inline constexpr ToolBranch kToolBranches[] = {ToolBranch::Cinema4D, ToolBranch::Max, ToolBranch::LightWave};

// "Cinema 4D", "3ds Max" or "LightWave", for traces.
const char* ToolBranchName(ToolBranch b);

// Sets the int of the cell's tag at position, dirtying it (nothing when the tag holds no int).
void SetTagInt(HCell& c, int position, int v);

// Places the tool's work UCS at the world origin with X (1, 0, 0), Y (0, -1, 0), Z (0, 0, -1):
// the tool frame (the ray along the UCS's X) then has x (1, 0, 0), y (0, 1, 0), z (0, 0, -1).
void SetWorldXyWorkUcs(CsTool& tool);

// One branch's scene with a new Owner on a node of it ("owner"); with kBind, the owner is bound
// to the options tree (Owner::BindOptions) as an owner is when its tool starts.
template <class Owner, bool kBind = false>
struct OwnerDrive {
    explicit OwnerDrive(ToolBranch b) : scene(b, options.Obj()->snapOptions)
    {
        owner = new Owner();
        node = scene.AddObjNode("owner", owner);
        if constexpr (kBind) owner->BindOptions(*g_opt.Obj());
    }
    auto& Tool() const { return *owner->ToolP(); }
    std::vector<int> Play(const EventScript& s) { return PlayScript(scene, Tool(), s); }
    // The owner focused, then the scene's build.
    bool Build()
    {
        scene.SetFocus(owner, nullptr);
        return scene.Build();
    }

    ToolTestScene scene;
    Owner* owner = nullptr;
    RecWrap* node = nullptr;
};
