// GateKey: the file key HddGateKey (its path, default document names, hash and equality).
#include "core/cell/gates/GateKey.h"

#include "core/foundation/Crc.h"

#include <cstring>
#include <new>

// Clone makes the object through the class table, so the result is null when this key's class is
// not registered or its factory makes nothing. A copy that is no GateKey is deleted here, because
// the caller gets no pointer to it.
GateKey* GateKey::CloneAsHome() const
{
    Cell* copy = Clone();
    GateKey* key = dynamic_cast<GateKey*>(copy);
    if (!key) delete copy;
    return key;
}

void GateKey::Describe(DynamicString<char>& text) const { text.SetString(FullKey()); }

int HddGateKey::s_file_idx = 0;

HddGateKey::HddGateKey()
{
    ++s_file_idx;
    // The counter is raised first, so the first name after a restart is number 01. Two digits are
    // a minimum: the hundredth name is "document100.kaldo".
    m_path.Printf(64, "document%02i.kaldo", s_file_idx);
}

// A null path becomes the empty path, for which HddGate::Open asks the user.
HddGateKey::HddGateKey(const char* path) { m_path.SetString(path ? path : ""); }

HddGateKey::HddGateKey(const DynamicString<char>& path) { m_path.SetString(path); }

unsigned long long HddGateKey::GateShortKey() const { return Crc64OfName("HddGate"); }

unsigned long long HddGateKey::KeyShort() const
{
    // This must agree with operator==: equal keys share the short key and the path bytes, so they
    // give the same hash.
    return GateShortKey() ^ ShortKey() ^ Fnv1a64(std::string_view(m_path.Text()));
}

bool HddGateKey::operator==(const Cell& other) const
{
    if (other.ShortKey() != ShortKey()) return false;
    const HddGateKey* o = dynamic_cast<const HddGateKey*>(&other);
    return o && o->m_path == m_path;
}

void HddGateKey::Copy(const Cell& source)
{
    // A source of another class leaves the path unchanged.
    if (const HddGateKey* o = dynamic_cast<const HddGateKey*>(&source)) m_path.SetString(o->m_path);
}

bool HddGateKey::Import(MemBlockReader& reader, double, CellLinkList*) { return m_path.Import(reader); }

bool HddGateKey::Export(MemBlockWriter& writer, bool) const { return m_path.Export(writer); }

GateKey* HddGateKey::CloneAsHome() const { return new (std::nothrow) HddGateKey("."); }

bool HddGateKey::IsHome() const { return m_path.IsEmpty() || std::strcmp(m_path.Text(), ".") == 0; }

Cell* HddGateKey::Create() { return new HddGateKey(NoName{}); }
