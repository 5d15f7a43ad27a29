// The UV option cell of the objects layer as the layers below it see it: registered under its class
// key, with its six items and their defaults.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Crc.h"

class TestUVOpt : public DeclaredHCell<TestUVOpt> {
    KALDO_DECLARE_TAGS(6)
public:
    static constexpr const char* kFullKey = "UVOpt";
    static constexpr unsigned long long kShortKey = Crc64OfName("UVOpt");
    static constexpr unsigned long long kBaseShortKey = HCell::kShortKey;
    static unsigned long long BaseShortKeyStat() { return kBaseShortKey; }
    unsigned long long ShortKey() const override { return kShortKey; }
    unsigned long long BaseShortKey() const override { return kBaseShortKey; }
    const char* FullKey() const override { return kFullKey; }
    static Cell* Create() { return new TestUVOpt(); }
    // Registers the class with the cell factory (in a test's class-table guard).
    static void Register() { Cell::RegisterDescriptor(kShortKey, {&Create, &BaseShortKeyStat}); }

    void Set(int item, int v) { *TagValueAt(item)->IntM() = v; }
    double SizeU() const { return static_cast<const DistCell*>(TagValueAt(kBaseTags + 3)->Value())->Value(); }
    void SetSizeU(double v) { static_cast<DistCell*>(TagValueAt(kBaseTags + 3)->Value())->ValueM() = v; }
};

inline const s_TagDecl TestUVOpt::kTags[] = {
    ValueTag<IntCell, 0>("Active"),           ValueTag<IntCell, 0>("RealWorld"),
    ValueTag<IntCell, 0>("StretchMode"),      ValueTag<DistCell, DblArg(1.0)>("SizeU"),
    ValueTag<DistCell, DblArg(1.0)>("SizeV"), ValueTag<DblCell, DblArg(1.0)>("Ratio"),
};
