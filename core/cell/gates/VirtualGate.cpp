// VirtualGate: the gate-mode message's stream form (the chunk-file operations are in ChunkFile.cpp).
#include "core/cell/gates/VirtualGate.h"

bool VirtualGate_Get_GateMode_Msg::Import(MemBlockReader& reader, double, CellLinkList*)
{
    int32_t mode = 0;
    if (!reader.ReadNextRaw(&mode, sizeof(mode))) return false;
    m_mode = mode;
    return true;
}

bool VirtualGate_Get_GateMode_Msg::Export(MemBlockWriter& writer, bool) const
{
    return writer.AddRaw(&m_mode, sizeof(m_mode));
}
