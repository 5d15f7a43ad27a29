// UVOpt: the declared tags of an object family's UV options and the record filled from them.
#include "core/objects/UVOpt.h"

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/EnumCells.h"

// Declares the UV settings and copies them into a plain record. Record() starts from a fresh
// record and overwrites a field only when its tag holds a cell of the expected class. RecordOf()
// does the same for a cell of unknown class. The entries follow the header's position enum.
const s_TagDecl UVOpt::kTags[] = {
    ValueTag<IntCell, 0>("Active"),
    ValueTag<IntCell, 0>("RealWorld"),
    ValueTag<ec_UVStretchMode, 0>("StretchMode"),
    ValueTag<DistCell, DblArg(1.0)>("SizeU"),
    ValueTag<DistCell, DblArg(1.0)>("SizeV"),
    ValueTag<DblCell, DblArg(1.0)>("Ratio"),
};

namespace {
template <class C>
const C* ValueAt(const HCell& h, int position)
{
    const Tag* tag = h.TagValueAt(position);
    return tag ? dynamic_cast<const C*>(tag->Value()) : nullptr;
}

void ReadInt(const HCell& h, int position, int32_t& field)
{
    if (const IntCell* c = ValueAt<IntCell>(h, position)) field = c->Int();
}

void ReadDouble(const HCell& h, int position, double& field)
{
    // SizeU and SizeV are declared as DistCell, so reading them here relies on DistCell deriving
    // from DblCell.
    if (const DblCell* c = ValueAt<DblCell>(h, position)) field = c->Value();
}

st_UV_OPTIONS FreshRecord()
{
    st_UV_OPTIONS uv;
    // Differs from the declared default of 0, so a mode that was not read stays distinguishable
    // from mode 0.
    uv.StretchMode.SetValue(-1);
    return uv;
}
}  // namespace

st_UV_OPTIONS UVOpt::Record() const
{
    st_UV_OPTIONS uv = FreshRecord();
    ReadInt(*this, kActive, uv.Active);
    ReadInt(*this, kRealWorld, uv.RealWorld);
    if (const EnumICell* c = ValueAt<EnumICell>(*this, kStretchMode)) uv.StretchMode.SetValue(c->Int());
    ReadDouble(*this, kSizeU, uv.SizeU);
    ReadDouble(*this, kSizeV, uv.SizeV);
    ReadDouble(*this, kRatio, uv.Ratio);
    return uv;
}

st_UV_OPTIONS UVOpt::RecordOf(const Cell* uvCell)
{
    // A null uvCell also casts to null and yields the fresh record.
    const UVOpt* opt = dynamic_cast<const UVOpt*>(uvCell);
    return opt ? opt->Record() : FreshRecord();
}
