// MessageCell: pinned class keys of the message cells (the classes live in the header) and the
// window rotation request's stream.
#include "core/cell/requests/MessageCell.h"

#include "core/foundation/MemBlock.h"

static_assert(NetTool_Close::kShortKey == 0xcd164d41d8cbbdfcull);
static_assert(WinDoorObj_Rot90::kShortKey == 0x83ed19651d54f655ull);

void WinDoorObj_Rot90::Copy(const Cell& source)
{
    if (const WinDoorObj_Rot90* o = dynamic_cast<const WinDoorObj_Rot90*>(&source)) m_layer = o->m_layer;
}

bool WinDoorObj_Rot90::operator==(const Cell& other) const
{
    const WinDoorObj_Rot90* o = dynamic_cast<const WinDoorObj_Rot90*>(&other);
    return o && o->ShortKey() == ShortKey() && o->m_layer == m_layer;
}

bool WinDoorObj_Rot90::Import(MemBlockReader& reader, double, CellLinkList*)
{
    uint8_t bytes[4];
    if (!reader.ReadNextRaw(bytes, sizeof bytes)) return false;
    const int32_t layer =
        int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
    // A window has three layers; a stream naming another is refused.
    if (layer < 0 || layer > 2) return false;
    m_layer = layer;
    return true;
}

bool WinDoorObj_Rot90::Export(MemBlockWriter& writer, bool) const
{
    const uint32_t v = uint32_t(m_layer);
    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return writer.AddRaw(bytes, sizeof bytes);
}
