// Fuzz target: a damaged or hostile scene file of the headless host (nodes, classes, names,
// transforms, the objects' own chunks and their parameter blocks) through MaxHost::LoadFromBytes.
// A load either fails with its text or gives a scene that saves, loads again and saves the same
// bytes; no read passes the input (ASan watches the buffer, which holds exactly the input).
//
// Input: the scene file as MaxHost::SaveToBytes writes it. With KALDO_MAX_SCENE_SEEDS set to a
// folder, the first run writes the seeds there: a box, a floor and a line stair with values in
// their blocks, and the three in one scene.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/objects/host/BoxObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/host/LineStairObj.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxPluginDesc.h"
#include "hosts/max/MaxPluginObjects.h"
#include "standins/max/MaxCustCtrl.h"
#include "standins/max/MaxParamBlock.h"
#include "standins/max/MaxSim.h"
#include "standins/max/host/MaxHost.h"
#include "standins/win32/Win32StandIn.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Check(bool condition)
{
    if (!condition) std::abort();
}

// An object of the class in a node, built once, with a few values in its block.
void Place(unsigned long long key, const std::vector<std::pair<int, float>>& floats)
{
    MaxObject* obj = AsMaxObject(MaxPluginDescTable::Get().CreatePluginObject(key));
    Check(obj != nullptr);
    INode* node = GetCOREInterface()->CreateObjectNode(obj);
    node->SetName(L"seed");
    obj->RefreshWrap(node, 16);
    obj->BuildGObj();
    for (const auto& [id, v] : floats) obj->pblock->SetValue(ParamID(id), 0, v);
    obj->SyncFromParamBlock();
    obj->BuildGObj();
}

void WriteSeed(const std::string& path)
{
    Bytes bytes;
    std::string error;
    Check(MaxHost::SaveToBytes(bytes, error));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void WriteSeeds(const char* folder)
{
    std::filesystem::create_directories(folder);
    const std::string dir(folder);
    // Box: size X, Y (1339, 1336); floor: offset, thickness (1386, 1380); stair: width, height.
    const std::vector<std::pair<int, float>> box = {{1339, 2}, {1336, 3}}, floor = {{1386, 0.1f}, {1380, 0.2f}},
                                             stair = {{1329, 1.25f}, {1326, 1.5f}};
    maxsim::ResetScene();
    Place(BoxObj::kShortKey, box);
    WriteSeed(dir + "/box");
    maxsim::ResetScene();
    Place(FloorObj::kShortKey, floor);
    WriteSeed(dir + "/floor");
    maxsim::ResetScene();
    Place(LineStairObj::kShortKey, stair);
    WriteSeed(dir + "/line_stair");
    maxsim::ResetScene();
    Place(BoxObj::kShortKey, box);
    Place(FloorObj::kShortKey, floor);
    Place(LineStairObj::kShortKey, stair);
    WriteSeed(dir + "/three_nodes");
    maxsim::ResetScene();
}

void Setup()
{
    static IRollupWindow rollup;
    const std::string root = (std::filesystem::temp_directory_path() / "kaldo_max_scene_file_fuzz").string();
    win32_standin::SetSandbox(root.c_str());
    MaxLoad();
    Check(LibInitialize() == 1);
    MaxPluginDescTable::Get().Init();
    InstallCustomControls();
    maxsim::SetCommandPanelRollup(&rollup);
    maxsim::SetClassDirectory(&LibNumberClasses, &LibClassDesc);
    if (const char* folder = std::getenv("KALDO_MAX_SCENE_SEEDS")) WriteSeeds(folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool once = false;
    if (!once) {
        once = true;
        Setup();
    }
    // The file in a buffer of its own exact size.
    const Bytes file(data, data + size);
    std::string error;
    if (MaxHost::LoadFromBytes(file.data(), file.size(), error)) {
        Bytes first, second;
        Check(MaxHost::SaveToBytes(first, error));
        Check(MaxHost::LoadFromBytes(first.data(), first.size(), error));
        Check(MaxHost::SaveToBytes(second, error));
        Check(first == second);
    } else {
        Check(!error.empty());
    }
    maxsim::ResetScene();
    return 0;
}
