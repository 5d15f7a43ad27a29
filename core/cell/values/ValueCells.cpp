// ValueCells: DistCell's unit conversion, StringCell, Vec3DIoCell, CSYSD_SM and UiBox_Visibility.
#include "core/cell/values/ValueCells.h"

#include "core/foundation/SysIO.h"

static_assert(DblCell::kShortKey == Crc64OfName("DblCell"));
static_assert(StringCell::kShortKey == 0x4040a6c228bddfb5ull);
static_assert(IdxCell::kShortKey == 0xba8ec47b8188bbd3ull);
static_assert(AngleCell::kBaseShortKey == DblCell::kShortKey && DistCell::kBaseShortKey == DblCell::kShortKey);
static_assert(UiBox_Title::kBaseShortKey == StringCell::kShortKey && Vec3DIoCell::kBaseShortKey == HCell::kShortKey);

// ---------------------------------------------------------------------------------------------
// DistCell: host units in memory, meters in the stream.

void DistCell::Ini(const double& meters)
{
    double v = meters;
    if (SysIO* s = sys.ObjDefer()) s->MetersToPlatf(v);
    m_value = v;
}

bool DistCell::Import(MemBlockReader& reader, double, CellLinkList*)
{
    if (!reader.ReadNext(m_value)) return false;
    if (SysIO* s = sys.ObjDefer()) s->MetersToPlatf(m_value);
    return true;
}

bool DistCell::Export(MemBlockWriter& writer, bool) const
{
    double meters = m_value;
    if (SysIO* s = sys.ObjDefer()) s->PlatfToMeters(meters);
    return writer.Add(meters);
}

// ---------------------------------------------------------------------------------------------
// StringCell

void StringCell::Reset()
{
    if (m_value.Count() > 0) m_value.SetString("");
}

StringCell& StringCell::operator=(const StringCell& other)
{
    if (&other != this) m_value = other.m_value;
    return *this;
}

bool StringCell::operator==(const StringCell& other) const { return m_value.Cmp(other.m_value) == 0; }

// ---------------------------------------------------------------------------------------------
// Vec3DIoCell

void Vec3DIoCell::Copy(const Cell& source)
{
    HCell::Copy(source);
    if (const Vec3DIoCell* o = dynamic_cast<const Vec3DIoCell*>(&source)) m_vec = o->m_vec;
}

SSlave<Cell> Vec3DIoCell::Processing(const Cell& action)
{
    if (!IsInherited(action.ShortKey(), Vec3DIoCell::kShortKey)) return HCell::Processing(action);
    if (const Vec3DIoCell* o = dynamic_cast<const Vec3DIoCell*>(&action)) m_vec = o->m_vec;
    return SSlave<Cell>();
}

bool Vec3DIoCell::IsProcess(unsigned long long key) const { return IsInherited(key, Vec3DIoCell::kShortKey); }

bool Vec3DIoCell::operator==(const Cell& other) const
{
    if (!HCell::operator==(other)) return false;
    const Vec3DIoCell* o = dynamic_cast<const Vec3DIoCell*>(&other);
    return o && o->m_vec == m_vec;
}

// The body is read as data of version 0 (by name and class), without pending links.
bool Vec3DIoCell::Import(MemBlockReader& reader, double, CellLinkList*)
{
    if (!m_vec.Import(reader)) return false;
    return HCell::Import(reader, 0.0, nullptr);
}

bool Vec3DIoCell::Export(MemBlockWriter& writer, bool) const
{
    if (!m_vec.Export(writer)) return false;
    return HCell::Export(writer, false);
}

// ---------------------------------------------------------------------------------------------
// CSYSD_SM

CSYSD_SM::CSYSD_SM() : CSys<double>(), m_self(this, kOwnMaster) { I = J = K = origin = Vec3<double>(0, 0, 0); }

CSYSD_SM::CSYSD_SM(const CSYSD_SM& other) : CSys<double>(other), SHandleObj(), m_self(this, kOwnMaster) {}

CSYSD_SM& CSYSD_SM::operator=(const CSYSD_SM& other)
{
    CSys<double>::operator=(other);
    return *this;
}

CSYSD_SM::~CSYSD_SM() { m_self.DetachObj(); }

// ---------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------
// UiBox_Visibility

void UiBox_Visibility::Copy(const Cell& source)
{
    if (const UiBox_Visibility* other = dynamic_cast<const UiBox_Visibility*>(&source)) m_value = other->m_value;
}

bool UiBox_Visibility::Import(MemBlockReader& reader, double, CellLinkList*)
{
    if (reader.RemainingBytes() < sizeof(int32_t)) return true;  // older data: no value, -1 stays
    return reader.ReadNext(m_value);
}

bool UiBox_Visibility::Export(MemBlockWriter& writer, bool) const { return writer.Add(m_value); }
