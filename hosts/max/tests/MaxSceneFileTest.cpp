// A scene of product objects saved by the headless host to its scene file, the scene reset and
// the file loaded again, with the module loaded as 3ds Max loads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "standins/max/MaxPlugin.h"
#include "standins/max/MaxSim.h"
#include "standins/max/host/MaxHost.h"
#include "testing/max/MaxTestMain.h"

namespace {

// The 0x08FF chunk of an object's own chunks (the exported cells); empty when none.
std::vector<std::uint8_t> CellChunk(Object* obj)
{
    ChunkSave save;
    if (!obj || obj->Save(&save) != IO_OK) return {};
    ChunkLoad load(save.Bytes().data(), save.Bytes().size());
    std::vector<std::uint8_t> out;
    while (load.OpenChunk() == IO_OK) {
        if (load.CurChunkID() == 0x08FF) {
            out.resize(load.CurChunkLengthLeft());
            load.Read(out.data(), ULONG(out.size()), nullptr);
        }
        load.CloseChunk();
    }
    return out;
}

Object* Made(ClassDesc* desc) { return static_cast<Object*>(static_cast<Animatable*>(desc->Create(FALSE))); }

}  // namespace

TEST(MaxSceneFile, AWallABoxAndAFloorSavedResetAndLoaded)
{
    maxsim::Reset();
    const int functions = maxsim::PrimitiveCount();
    MaxHost host;
    std::string error;
    ASSERT_TRUE(host.SetSandbox(MaxTestSandbox(), error)) << error;
    ASSERT_TRUE(host.Load(KALDO_MAX_MODULE_FILE, error)) << error;
    EXPECT_EQ(maxsim::PrimitiveCount(), functions + 12);
    ASSERT_EQ(host.NumberClasses(), 49);
    ASSERT_EQ(host.Initialize(), 1);
    // Wall, box and floor: entries 14, 9 and 15 of the description table.
    const std::vector<std::pair<int, const wchar_t*>> made = {{14, L"wall"}, {9, L"box"}, {15, L"floor"}};
    for (const auto& [index, name] : made) {
        ClassDesc* desc = host.ClassDescAt(index);
        ASSERT_NE(desc, nullptr) << index;
        Object* obj = Made(desc);
        ASSERT_NE(obj, nullptr);
        INode* node = GetCOREInterface()->CreateObjectNode(obj);
        node->SetName(name);
        Matrix3 tm;
        tm.SetRow(3, Point3(float(index), 2, 3));
        node->SetNodeTM(0, tm);
        Box3 box;
        obj->GetWorldBoundBox(0, node, nullptr, box);  // the first query: bound and built
    }
    std::vector<std::vector<std::uint8_t>> cells;
    std::vector<std::string> meshes;
    for (INode* node : MaxHost::Nodes()) {
        cells.push_back(CellChunk(node->GetObjectRef()));
        meshes.push_back(MaxHost::NodeObj(node));
        EXPECT_FALSE(cells.back().empty());
    }
    ASSERT_EQ(cells.size(), 3u);
    const std::string file = (std::filesystem::path(MaxTestSandbox()) / "scene.kmax").string();
    ASSERT_TRUE(host.SaveToFile(file, error)) << error;

    maxsim::ResetScene();
    EXPECT_TRUE(MaxHost::Nodes().empty());
    ASSERT_TRUE(host.LoadFromFile(file, error)) << error;
    const std::vector<INode*> nodes = MaxHost::Nodes();
    ASSERT_EQ(nodes.size(), 3u);
    const wchar_t* names[3] = {L"wall", L"box", L"floor"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(nodes[std::size_t(i)]->GetName(), names[i]);
        EXPECT_EQ(nodes[std::size_t(i)]->GetNodeTM(0).GetRow(3).y, 2.f);
        EXPECT_EQ(CellChunk(nodes[std::size_t(i)]->GetObjectRef()), cells[std::size_t(i)]);
        EXPECT_EQ(MaxHost::NodeObj(nodes[std::size_t(i)]), meshes[std::size_t(i)]);
    }
    // A first query after the load: the meshes stay what was saved.
    Box3 box;
    nodes[1]->GetObjectRef()->GetWorldBoundBox(0, nodes[1], nullptr, box);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(MaxHost::NodeObj(nodes[std::size_t(i)]), meshes[std::size_t(i)]) << i;

    // The module's objects go before it does.
    maxsim::ResetScene();
    host.Shutdown();
    host.Unload();
    // The objects made thread-local state for which the loader keeps the module mapped: its script
    // functions go all the same, or the in-process plug-in's would be shadowed by them.
    EXPECT_EQ(maxsim::PrimitiveCount(), functions);
    std::filesystem::remove(file);
}
