// DragDropGate: a dragged cell or tree through the per-user drop file, saved over a temporary file.
#include "core/cell/gates/DragDropGate.h"

#include "core/foundation/SysIO.h"

DragDropGateKey DragDropGate::s_key;

unsigned long long DragDropGateKey::GateShortKey() const { return DragDropGate::kShortKey; }

DragDropGate::~DragDropGate()
{
    // A drop file never closed is incomplete: the previous one stays.
    if (m_mode == e_RW_Write) Abort();
    else Close();
}

void DragDropGate::IniKey(const GateKey& key) { s_key.Copy(key); }

bool DragDropGate::GetPath(Path<char>& path) const
{
    SysIO* io = sys.ObjDefer();
    if (!io || !io->PathToUsersOstrafenPlatfVerDir(path, false)) return false;
    path.JoinPath(kFileName);
    return true;
}

bool DragDropGate::Open(e_RW mode)
{
    if (IsOpen()) return false;
    Path<char> path;
    if (!GetPath(path)) return false;
    m_file = mode == e_RW_Write ? m_save.Open(path.Text()) : SysIO::OpenFile(path.Text(), "rb");
    if (!m_file) return false;
    m_mode = mode;
    m_write_failed = false;
    return true;
}

bool DragDropGate::Close()
{
    if (!IsOpen()) return true;
    bool ok = true;
    if (m_mode == e_RW_Write) ok = m_save.Commit(!m_write_failed);
    else if (std::fclose(m_file) != 0) ok = false;
    m_file = nullptr;
    m_mode = -1;
    return ok;
}

void DragDropGate::Abort()
{
    if (!IsOpen()) return;
    if (m_mode == e_RW_Write) m_save.Abandon();
    else std::fclose(m_file);
    m_file = nullptr;
    m_mode = -1;
}

bool DragDropGate::Write(const void* data, unsigned long long n)
{
    if (!IsOpen() || m_mode != e_RW_Write) return false;
    const bool ok = n == 0 || std::fwrite(data, 1, size_t(n), m_file) == size_t(n);
    if (!ok) m_write_failed = true;
    return ok;
}

bool DragDropGate::Read(void* data, unsigned long long n)
{
    if (!IsOpen() || m_mode != e_RW_Read) return false;
    return n == 0 || std::fread(data, 1, size_t(n), m_file) == size_t(n);
}

void DragDropGate::WriteCell(const Cell& cell)
{
    const HCell* tree = IsInherited(cell.ShortKey(), HCell::kShortKey) ? dynamic_cast<const HCell*>(&cell) : nullptr;
    if (tree) {
        HCell* clone = HCell::CloneHierarchy(*tree);
        if (!clone) return;
        // The wrapping cell has a drop gate of its own and stays out of the gate-cell table: the
        // registered drag-and-drop cell, whose gate runs this call, must not be displaced.
        GCell wrapper(new DragDropGate(), GCell::Unregistered{});
        wrapper.ConnectAdd(clone);
        if (wrapper.FindChild(clone) < 0) {
            delete clone;
            return;
        }
        wrapper.ExportHiearchyChunks(false);
        return;
    }
    ChunkList list;
    if (AppendSingleCellChunk(list, cell, false)) SaveChunks(list);
    Close();
}

bool DragDropGate::ReadCell(SMaster<Cell>& result)
{
    result = new Cell();
    ChunkList list;
    if (!LoadChunks(list) || list.Count() != 1 || !list[0]) return false;
    const Chunk& chunk = *list[0];
    // Hierarchical cells come as trees, never as single chunks; and a self-mastering cell could
    // not be owned by the result handle.
    if (IsInherited(chunk.key, HCell::kShortKey)) return false;
    Cell* cell = CreateByKey(chunk.key);
    if (!cell) return false;
    if (cell->IsThisSM()) {
        delete cell;
        return false;
    }
    result = cell;
    MemBlockReader reader(chunk.data);
    if (cell->Import(reader, kChunkCellVersion, nullptr)) return true;
    result = new Cell();
    return false;
}

bool DragDropGate::IsData() const
{
    if (IsOpen()) return false;
    Path<char> path;
    if (!GetPath(path)) return false;
    FILE* file = SysIO::OpenFile(path.Text(), "rb");
    if (!file) return false;
    const bool seek = std::fseek(file, 0, SEEK_END) == 0;
    const long length = seek ? std::ftell(file) : 0;
    std::fclose(file);
    return length > 0;
}
