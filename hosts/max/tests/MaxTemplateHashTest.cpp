// One checksum over everything the load's template build produces: every template's rows (kind,
// label, path, limits, window and parameter ids) and its whole description (constructor arguments,
// flags, version, rollout records, every parameter's argument list), then a panel of the wall's rows
// ten times over. Work on the build's speed must leave it unchanged.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/cell/args/ParameterMap.h"
#include "core/foundation/Crc.h"
#include "core/objects/panel/ObjectPanels.h"
#include "hosts/max/MaxClassDesc.h"
#include "hosts/max/MaxNumPanel.h"
#include "hosts/max/MaxTemplatePanels.h"
#include "hosts/max/tests/MaxFixture.h"
#include "hosts/max/tests/MaxPanelDump.h"

namespace {

class MaxTemplateHash : public MaxModuleTest {
protected:
    void SetUp() override
    {
        MaxModuleTest::SetUp();
        // The id generator and the owners' maps are process-wide: the ids of earlier tests in the
        // same process would shift the fresh ids the templates obtain.
        ParameterMap::ResetGlobalMaps();
        ASSERT_EQ(LibInitialize(), 1);
    }
};

struct Hasher {
    uint64_t reg = Crc64Start();
    void Bytes(const void* data, std::size_t n) { reg = Crc64Run(reg, data, n); }
    void Int(long long v) { Bytes(&v, sizeof v); }
    void Real(double v) { Bytes(&v, sizeof v); }
    void Text(const std::string& s)
    {
        Int((long long)s.size());
        Bytes(s.data(), s.size());
    }
    // Pointers only as present or not: their values change from run to run.
    void Arg(const PBArg& a)
    {
        Int(a.kind);
        Int(a.IntValue());
        for (int k = 0; k < 4; ++k) Real(a.RealAt(k));
        const PBText text = a.TextValue();
        Int((long long)text.size());
        for (wchar_t c : text) Int(c);
        Int(a.null);
        Int(a.PointerValue() != nullptr);
    }
    void Panel(const MaxNumPanel& panel)
    {
        for (const std::string& line : MaxPanelDump(panel)) Text(line);
        Int(panel.GroupCounter());
        Int(panel.RefreshId());
        Int(panel.NodeMatrixId());
        Int(panel.DynIdBool());
        Int(panel.DynIdInt());
        Int(panel.DynIdFloat());
        Int(panel.DynIdVec3());
        Int(panel.DynIdVec4(0));
        Int(panel.DynIdString());
        const ParamBlockDesc2* desc = panel.DescP();
        Int(desc != nullptr);
        if (!desc) return;
        Int(desc->ID());
        Int(desc->flags);
        Int(desc->version);
        for (const PBArg& a : desc->ConstructorArgs()) Arg(a);
        for (const ParamBlockDesc2::MapSpec& s : desc->map_specs) {
            Int(s.map_id);
            Int(s.dlg_template);
            Int(s.title);
            Int(s.test_flags);
            Int(s.rollup_flags);
            Int(s.user_dlg_proc != nullptr);
            Int(s.category);
        }
        Int(desc->Count());
        for (const ParamBlockDesc2::ParamDef& def : desc->Params()) {
            Int(def.id);
            Int((long long)def.args.size());
            for (const PBArg& a : def.args) Arg(a);
        }
    }
    uint64_t Value() const { return Crc64Finish(reg); }
};

TEST_F(MaxTemplateHash, TemplatesAndTenfoldWallKeepTheirChecksum)
{
    Hasher templates;
    for (int i = 0; i < kMaxTemplateCount; ++i) {
        const MaxNumPanel* t = MaxTemplatePanelAt(i);
        ASSERT_NE(t, nullptr) << i;
        templates.Panel(*t);
    }
    EXPECT_EQ(templates.Value(), 0x2bf95cc68441e506ull);

    // The wall's rows ten times into one panel: the rows' ids repeat, the description grows.
    MaxNumPanel wall(Crc64OfName("WallObj"));
    for (int k = 0; k < 10; ++k) AddWallObjRows(wall);
    wall.BuildParamBlockDesc(WallObj_GetClassDesc());
    Hasher tenfold;
    tenfold.Panel(wall);
    EXPECT_EQ(tenfold.Value(), 0x3573b87a7b5b50aaull);
    EXPECT_EQ(ParameterMap::IdGenerator(), 1864);
}

}  // namespace
