// The headless host's scene file with the objects' parameter blocks: each of the 21 object
// classes saved, the scene reset and loaded, its block values and cells back under the same ids;
// a line stair as a scene of its first version holds it (no version text, the rows' ids of then
// and the obsolete ids); a failed save keeps the old file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/library/host/ElementObj.h"
#include "core/library/host/FenceObj.h"
#include "core/library/host/ShinglesObj.h"
#include "core/library/host/WinDoorObj.h"
#include "core/objects/host/ArcStairObj.h"
#include "core/objects/host/ArcsecObj.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/host/CylObj.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/host/KaldoObj.h"
#include "core/objects/host/LineRoofObj.h"
#include "core/objects/host/LineStairObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/PipeObj.h"
#include "core/objects/host/RectRoofObj.h"
#include "core/objects/host/RectStairObj.h"
#include "core/objects/host/SphObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/objects/host/WallObj.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxNumPanel.h"
#include "hosts/max/tests/MaxChunkBytes.h"
#include "hosts/max/tests/MaxObjectSupport.h"
#include "hosts/max/tests/MaxRowValues.h"
#include "standins/max/host/MaxHost.h"

namespace {

using namespace max_chunks;
using Chunk = StoredChunk;

template <class T>
void Put(Bytes& b, T v)
{
    b.insert(b.end(), reinterpret_cast<const std::uint8_t*>(&v), reinterpret_cast<const std::uint8_t*>(&v) + sizeof v);
}

// The chunk of an id among an object's own chunks.
Bytes OwnChunk(ReferenceMaker* obj, std::uint16_t id)
{
    ChunkSave save;
    if (!obj || obj->Save(&save) != IO_OK) return {};
    for (const Chunk& c : Chunks(save.Bytes()))
        if (c.id == id) return c.content;
    return {};
}

// A block as the scene file keeps it.
Bytes Saved(IParamBlock2* block)
{
    ChunkSave save;
    if (!block || block->Save(&save) != IO_OK) return {};
    return save.Bytes();
}

constexpr unsigned long long kObjects[] = {
    ElementObj::kShortKey,    FenceObj::kShortKey,    FloorObj::kShortKey,     WallObj::kShortKey,
    WinDoorObj::kShortKey,    KaldoObj::kShortKey,    ArcsecObj::kShortKey,    BoxObj::kShortKey,
    CylObj::kShortKey,        PipeObj::kShortKey,     SphObj::kShortKey,       AutoRoofObj::kShortKey,
    ExtendRoofObj::kShortKey, LineRoofObj::kShortKey, NGonRoofObj::kShortKey,  RectRoofObj::kShortKey,
    ShinglesObj::kShortKey,   ArcStairObj::kShortKey, LineStairObj::kShortKey, RectStairObj::kShortKey,
    SpiralStairObj::kShortKey};

class MaxSceneBlocks : public MaxObjectTest {
protected:
    void SetUp() override
    {
        MaxObjectTest::SetUp();
        // The scene file makes its objects through the plug-in's own descriptors.
        maxsim::SetClassDirectory(&LibNumberClasses, &LibClassDesc);
        file = At("scene.kmax");
    }
    void TearDown() override
    {
        maxsim::SetClassDirectory(nullptr, nullptr);
        std::error_code ec;
        std::filesystem::remove(file, ec);
        MaxObjectTest::TearDown();
    }
    // Every number row's block entry set (a value inside its range where there is one) and
    // brought into the cells as an undo brings it.
    static void SetNumberRows(MaxObject* obj)
    {
        MaxNumPanel* panel = obj->PanelM();
        std::vector<ObjPanelControl*> rows;
        NumberRows(*panel, rows);
        for (ObjPanelControl* r : rows) {
            const ParamID id = ParamID(dynamic_cast<MaxControl*>(r)->ParamId());
            if (const auto* i = dynamic_cast<const PanIntControl*>(r))
                obj->pblock->SetValue(id, 0, i->Minimum() < i->Maximum() ? i->Minimum() + 1 : i->Minimum());
            else if (const auto* d = dynamic_cast<const PanDblControl*>(r))
                obj->pblock->SetValue(id, 0,
                                      d->Minimum() <= 0.75 && 0.75 <= d->Maximum() ? 0.75f : float(d->Minimum()));
        }
        obj->SyncFromParamBlock();
    }
    static std::vector<double> RowValues(MaxObject* obj)
    {
        std::vector<ObjPanelControl*> rows;
        NumberRows(*obj->PanelM(), rows);
        std::vector<double> out;
        for (ObjPanelControl* r : rows) out.push_back(RowValue(*obj->PanelM(), *r));
        return out;
    }

    std::string file;
};

TEST_F(MaxSceneBlocks, EveryObjectsBlockValuesAndCellsComeBackUnderTheSameIds)
{
    struct Kept {
        Bytes block, cells;
        std::vector<double> rows;
    };
    std::vector<Kept> kept;
    for (unsigned long long key : kObjects) {
        MaxObject* obj = NewObject(key);
        ASSERT_NE(obj, nullptr) << key;
        NodeOf(obj, L"o");
        obj->BuildGObj();
        SetNumberRows(obj);
        obj->BuildGObj();
        kept.push_back({Saved(obj->pblock), OwnChunk(obj, MaxObject::kCellChunk), RowValues(obj)});
        ASSERT_FALSE(kept.back().block.empty());
    }
    std::string error;
    ASSERT_TRUE(MaxHost::SaveToFile(file, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));

    maxsim::ResetScene();
    ASSERT_TRUE(MaxHost::Nodes().empty());
    ASSERT_TRUE(MaxHost::LoadFromFile(file, error)) << error;
    const std::vector<INode*> nodes = MaxHost::Nodes();
    ASSERT_EQ(nodes.size(), std::size(kObjects));
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        MaxObject* obj = MaxObjectOf(nodes[k]->GetObjectRef());
        ASSERT_NE(obj, nullptr) << k;
        SCOPED_TRACE(obj->GObjC().FullKey());
        EXPECT_EQ(obj->GObjC().ShortKey(), kObjects[k]);
        EXPECT_EQ(Saved(obj->pblock), kept[k].block);
        EXPECT_EQ(OwnChunk(obj, MaxObject::kCellChunk), kept[k].cells);
        const std::vector<double> rows = RowValues(obj);
        ASSERT_EQ(rows.size(), kept[k].rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!std::isnan(kept[k].rows[i])) {
                EXPECT_DOUBLE_EQ(rows[i], kept[k].rows[i]) << i;
            }
        // The block's values reach the rows again as an undo brings them.
        obj->SyncFromParamBlock();
        const std::vector<double> again = RowValues(obj);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!std::isnan(kept[k].rows[i])) {
                EXPECT_DOUBLE_EQ(again[i], kept[k].rows[i]) << i;
            }
    }
}

// A line stair saved before version texts existed: its cells without a version text (5.2036),
// its block with the rows' ids of then (side 1332, width 1329, height 1326, locked 1324), the
// values of its first steps, platforms and points under the ids now obsolete, and an id the
// description never had.
TEST_F(MaxSceneBlocks, ALineStairOfTheFirstVersionLoadsItsStoredValues)
{
    MaxObject* stair = NewObject(LineStairObj::kShortKey);
    ASSERT_NE(stair, nullptr);
    NodeOf(stair, L"stair");
    stair->BuildGObj();
    struct Value {
        int id;
        bool integer;
        double v;
    };
    const Value current[] = {{1332, true, 2}, {1329, false, 1.25}, {1326, false, -2.5}, {1324, true, 1}};
    const Value obsolete[] = {{1364, true, 2},    {1363, true, 1},    {1361, true, 1},     {1356, true, 1},
                              {1353, false, 0.3}, {1350, false, 0.2}, {1347, false, 0.05}, {1344, false, 0.1},
                              {1343, true, 1},    {1342, true, 1},    {1339, false, 0.9},  {1336, false, 0.04},
                              {1318, true, 3}};
    for (const Value& c : current) {
        if (c.integer) stair->pblock->SetValue(ParamID(c.id), 0, int(c.v));
        else stair->pblock->SetValue(ParamID(c.id), 0, float(c.v));
    }
    stair->SyncFromParamBlock();
    std::string error;
    Bytes scene;
    ASSERT_TRUE(MaxHost::SaveToBytes(scene, error)) << error;

    // The types the description declares, from the block as saved now.
    std::map<int, int> types;
    {
        const Bytes b = Saved(stair->pblock);
        std::uint32_t n;
        std::memcpy(&n, &b[2], 4);
        std::size_t at = 6;
        for (std::uint32_t i = 0; i < n; ++i) {
            std::int16_t id;
            std::int32_t type, count;
            std::memcpy(&id, &b[at], 2);
            std::memcpy(&type, &b[at + 2], 4);
            std::memcpy(&count, &b[at + 6], 4);
            types[id] = type;
            at += 10;
            // Skip the entries (set byte, then the value by type).
            for (int k = 0; k < count; ++k) {
                const bool set = b[at++] != 0;
                if (!set) continue;
                const int t = type & ~TYPE_TAB;
                if (t == TYPE_STRING) {
                    const bool present = b[at++] != 0;
                    std::uint32_t units = 0;
                    if (present) std::memcpy(&units, &b[at], 4), at += 4 + 2 * std::size_t(units);
                } else {
                    at += t == TYPE_POINT3 ? 12 : t == TYPE_POINT4 ? 16 : t == TYPE_MATRIX3 ? 48 : 4;
                }
            }
        }
    }
    for (const Value& v : current) ASSERT_EQ(types.count(v.id), 1u) << v.id;
    for (const Value& v : obsolete) ASSERT_EQ(types.count(v.id), 1u) << v.id;
    ASSERT_EQ(types.count(1307), 1u);  // the first chain's point indices
    ASSERT_EQ(types[1307], int(TYPE_INT_TAB));

    // The block as the first version wrote it.
    Bytes block;
    Put(block, std::uint32_t(0));  // reference index
    Put(block, std::uint16_t(stair->pblock->ID()));
    Put(block, std::uint32_t(std::size(current) + std::size(obsolete) + 2));
    const auto value = [&](const Value& v) {
        Put(block, std::int16_t(v.id));
        Put(block, std::int32_t(types[v.id]));
        Put(block, std::int32_t(1));
        Put(block, std::uint8_t(1));
        if (v.integer) Put(block, std::int32_t(v.v));
        else Put(block, float(v.v));
    };
    for (const Value& v : current) value(v);
    for (const Value& v : obsolete) value(v);
    Put(block, std::int16_t(1307));
    Put(block, std::int32_t(TYPE_INT_TAB));
    Put(block, std::int32_t(3));
    for (int i : {4, 5, 6}) Put(block, std::uint8_t(1)), Put(block, std::int32_t(i));
    Put(block, std::int16_t(1999));  // never declared: dropped
    Put(block, std::int32_t(TYPE_FLOAT));
    Put(block, std::int32_t(1));
    Put(block, std::uint8_t(1));
    Put(block, 7.f);

    std::vector<Chunk> top = Chunks(scene);
    ASSERT_EQ(top.size(), 1u);
    std::vector<Chunk> node = Chunks(top[0].content);
    bool cellsDone = false, blockDone = false;
    for (Chunk& c : node) {
        if (c.id == 0x0104) {
            std::vector<Chunk> own = Chunks(c.content);
            for (Chunk& o : own) {
                if (o.id != MaxObject::kCellChunk) continue;
                // u64 N, i32 count 8, eight units: the count becomes 0 and the units go.
                std::uint64_t n;
                std::int32_t count;
                std::memcpy(&n, o.content.data(), 8);
                std::memcpy(&count, o.content.data() + 8, 4);
                ASSERT_EQ(count, 8);
                o.content.erase(o.content.begin() + 12, o.content.begin() + 28);
                n -= 16;
                count = 0;
                std::memcpy(o.content.data(), &n, 8);
                std::memcpy(o.content.data() + 8, &count, 4);
                cellsDone = true;
            }
            c.content = Joined(own);
        } else if (c.id == 0x0105) {
            c.content = block;
            blockDone = true;
        }
    }
    ASSERT_TRUE(cellsDone && blockDone);
    top[0].content = Joined(node);
    const Bytes old = Joined(top);

    ASSERT_TRUE(MaxHost::LoadFromBytes(old.data(), old.size(), error)) << error;
    const std::vector<INode*> nodes = MaxHost::Nodes();
    ASSERT_EQ(nodes.size(), 1u);
    MaxObject* loaded = MaxObjectOf(nodes[0]->GetObjectRef());
    ASSERT_NE(loaded, nullptr);
    IParamBlock2* b = loaded->pblock;
    ASSERT_NE(b, nullptr);
    for (const Value& v : current) {
        SCOPED_TRACE(v.id);
        if (v.integer) {
            int i = -1;
            ASSERT_TRUE(b->GetValue(ParamID(v.id), 0, i, FOREVER));
            EXPECT_EQ(i, int(v.v));
        } else {
            float f = 0;
            ASSERT_TRUE(b->GetValue(ParamID(v.id), 0, f, FOREVER));
            EXPECT_EQ(f, float(v.v));
        }
    }
    for (const Value& v : obsolete) {
        SCOPED_TRACE(v.id);
        EXPECT_TRUE(b->IsSet(ParamID(v.id)));
        if (v.integer) {
            int i = -1;
            ASSERT_TRUE(b->GetValue(ParamID(v.id), 0, i, FOREVER));
            EXPECT_EQ(i, int(v.v));
        } else {
            float f = 0;
            ASSERT_TRUE(b->GetValue(ParamID(v.id), 0, f, FOREVER));
            EXPECT_EQ(f, float(v.v));
        }
    }
    ASSERT_EQ(b->Count(ParamID(1307)), 3);
    int last = 0;
    EXPECT_TRUE(b->GetValue(ParamID(1307), 0, last, FOREVER, 2));
    EXPECT_EQ(last, 6);
    EXPECT_EQ(b->Count(ParamID(1999)), 0);
    // The rows of then hold the stored values, from the cells and again from the block.
    const struct {
        const char* label;
        double v;
    } rows[] = {{"Width", 1.25}, {"Height", -2.5}};
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) loaded->SyncFromParamBlock();
        std::vector<ObjPanelControl*> numbers;
        NumberRows(*loaded->PanelM(), numbers);
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(r.label) + " pass " + std::to_string(pass));
            bool found = false;
            for (ObjPanelControl* c : numbers)
                if (std::string(c->Label().Text()) == r.label && (dynamic_cast<MaxControl*>(c)->ParamId() == 1329 ||
                                                                  dynamic_cast<MaxControl*>(c)->ParamId() == 1326)) {
                    EXPECT_NEAR(RowValue(*loaded->PanelM(), *c), r.v, 1e-6);
                    found = true;
                }
            EXPECT_TRUE(found);
        }
    }
}

// A save that cannot write its temporary file fails and leaves the old file; a good one leaves
// no temporary file. A file cut short or of an unknown class loads nothing and says so.
TEST_F(MaxSceneBlocks, AFailedSaveKeepsTheOldFileAndABadFileIsRefused)
{
    MaxObject* box = NewObject(BoxObj::kShortKey);
    NodeOf(box, L"box");
    box->BuildGObj();
    std::ofstream(file, std::ios::binary) << "old";
    std::filesystem::create_directories(file + ".tmp");  // the temporary file cannot be made
    std::string error;
    EXPECT_FALSE(MaxHost::SaveToFile(file, error));
    EXPECT_EQ(ReadAt("scene.kmax"), "old");
    std::filesystem::remove(file + ".tmp");
    ASSERT_TRUE(MaxHost::SaveToFile(file, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));

    Bytes good;
    ASSERT_TRUE(MaxHost::SaveToBytes(good, error)) << error;
    std::vector<Chunk> top = Chunks(good);
    ASSERT_EQ(top.size(), 1u);
    // The block chunk with a parameter count past its end; the class of none of the descriptors.
    std::vector<Chunk> node = Chunks(top[0].content);
    std::vector<Chunk> badBlock = node, badClass = node;
    for (Chunk& c : badBlock)
        if (c.id == 0x0105) std::memset(c.content.data() + 16, 0x7F, 4);  // the first entry count
    for (Chunk& c : badClass)
        if (c.id == 0x0101) std::memset(c.content.data(), 0x5A, 8);
    for (const auto& variant : {badBlock, badClass}) {
        std::vector<Chunk> t = top;
        t[0].content = Joined(variant);
        const Bytes bytes = Joined(t);
        error.clear();
        EXPECT_FALSE(MaxHost::LoadFromBytes(bytes.data(), bytes.size(), error));
        EXPECT_EQ(error, "a node that does not load");
        EXPECT_TRUE(MaxHost::Nodes().empty());
    }
}

}  // namespace
