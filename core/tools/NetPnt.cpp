// NetPnt: a chain point's tags, its tool link and the conversions between "Pos" and world.
#include "core/tools/NetPnt.h"

#include "core/cell/model/Tag.h"
#include "core/scene/Ucs.h"
#include "core/tools/CsTool.h"

#include <cstring>

// Keeps a chain point in two forms, "Pos" in the work UCS of the linked tool and the inherited I/O
// value in world coordinates. SetPos writes the first and derives the second through SyncIo and
// CalcPosWorld; Processing goes the other way and turns an incoming world position into "Pos". The
// link to the tool may be empty, and without a work UCS the conversions copy the numbers
// unchanged. Code that writes the "Pos" cell directly has to call SyncIo afterwards.
static_assert(NetPnt::kShortKey == 0x98ee43d227981640ull);
static_assert(NetPnt::kBaseShortKey == Vec3DIoCell::kShortKey);

// The order must match the enum from kPos to kRadius, because StatTagFind returns kBaseTags plus
// the index: "Weight" at index 2 gives kWeight.
const s_TagDecl NetPnt::kTags[] = {
    ValueTag<Vec3DCell, 0, 0, 0>("Pos"),
    ValueTag<Vec3DCell, 0, 0, 0>("Norm"),
    ValueTag<DblCell, DblArg(1.0)>("Weight"),
    ValueTag<DistCell, DblArg(0.0)>("Radius"),
};

NetPnt::NetPnt() = default;

NetPnt::NetPnt(CsTool& tool, Tag& parent)
{
    LinkTool(&tool);
    ConnectTagParent(parent);
}

NetPnt::~NetPnt() = default;

int NetPnt::StatTagFind(const char* name)
{
    if (!name) return -1;
    for (int i = 0; i < kOwnTags; ++i)
        if (std::strcmp(kTags[i].name, name) == 0) return kBaseTags + i;
    return -1;
}

CsTool* NetPnt::Tool() const { return m_tool.Obj(); }

void NetPnt::LinkTool(CsTool* tool) { m_tool = static_cast<const CsTool*>(tool); }

const Ucs* NetPnt::WorkUcs() const
{
    const CsTool* tool = m_tool.Obj();
    return tool ? tool->WorkUcsC() : nullptr;
}

SSlave<Cell> NetPnt::Processing(const Cell& source)
{
    // A source linked to a tool is passed over, since only a point without one is read as a
    // carrier of a world position. A point sent to itself is passed over too.
    if (const NetPnt* src = dynamic_cast<const NetPnt*>(&source); src && src != this && !src->Tool()) {
        const Ucs* u = WorkUcs();
        // An undefined UCS must not be used for the conversion; "Pos" then stays as it is and the
        // source goes straight to the base.
        if (u && u->m_defined) {
            Vec3<double> local;
            CalcPosCs(local, src->Vec());
            if (Vec3DCell* pos = PosCell()) {
                TagValueAt(kPos)->Dirty();
                pos->Ini(local);
            }
        }
    }
    return Vec3DIoCell::Processing(source);
}

void NetPnt::CalcPosWorld(Vec3<double>& out) const
{
    const Vec3<double> p = Pos();
    if (const Ucs* u = WorkUcs()) u->m_csys.CalcPntCsToWorld(out, p.x, p.y, p.z);
    else out = p;
}

void NetPnt::CalcPosCs(Vec3<double>& out, const Vec3<double>& world) const
{
    if (const Ucs* u = WorkUcs()) u->m_csys.CalcPntWorldToCs(out, world);
    else out = world;
}

double NetPnt::GetVal(const ec_ValType& type) const { return GetVal(type.Int()); }

double NetPnt::GetVal(int type) const
{
    switch (type) {
        case 0:
            return Weight();
        case 1:
            return Radius();
        default:
            return 0.0;
    }
}

namespace {

template <class C>
C* ValueOf(const HCell& cell, int position)
{
    const Tag* t = cell.TagValueAt(position);
    return t ? dynamic_cast<C*>(t->Value()) : nullptr;
}

}  // namespace

Vec3DCell* NetPnt::PosCell() const { return ValueOf<Vec3DCell>(*this, kPos); }
DblCell* NetPnt::WeightCell() const { return ValueOf<DblCell>(*this, kWeight); }
DblCell* NetPnt::RadiusCell() const { return ValueOf<DblCell>(*this, kRadius); }

Vec3<double> NetPnt::Pos() const
{
    const Vec3DCell* c = PosCell();
    return c ? c->Value() : Vec3<double>(0, 0, 0);
}

Vec3<double> NetPnt::Norm() const
{
    const Vec3DCell* c = ValueOf<Vec3DCell>(*this, kNorm);
    return c ? c->Value() : Vec3<double>(0, 0, 0);
}

double NetPnt::Weight() const
{
    const DblCell* c = WeightCell();
    // A missing cell counts as 1, the declared default, so the point keeps a neutral weight.
    return c ? c->Value() : 1.0;
}

double NetPnt::Radius() const
{
    const DblCell* c = RadiusCell();
    return c ? c->Value() : 0.0;
}

void NetPnt::SetPos(const Vec3<double>& pos)
{
    if (Vec3DCell* c = PosCell()) {
        TagValueAt(kPos)->Dirty();
        c->Ini(pos);
    }
    SyncIo();
}

void NetPnt::SyncIo() { CalcPosWorld(m_vec); }
