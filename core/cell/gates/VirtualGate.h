// Gates: byte channels that carry a cell tree out of the process and back (a file, the system
// clipboard, the drop file of drag and drop). A gate is made from a gate key, opened for reading
// or writing, read or written in order, and closed; the chunk-file form of a tree runs on top of
// these operations (ChunkFile.h).
#pragma once

#include "core/cell/model/HCell.h"

class GateKey;
struct Chunk;

// The mode in which a gate is opened; a gate's mode field holds -1 while it is closed.
enum e_RW : int { e_RW_Read = 0, e_RW_Write = 1 };

class VirtualGate : public HCell {
    KALDO_CELL_KEYS(VirtualGate, HCell)
public:
    // Takes the gate's parameters from a key of its own key class.
    virtual void IniKey(const GateKey& key) = 0;
    // False when already open or the channel cannot be opened.
    virtual bool Open(e_RW mode) = 0;
    // Finishes pending output and closes; a closed gate gives true. False when pending output
    // could not be written out.
    virtual bool Close() = 0;
    // Appends count bytes; false unless open for writing.
    virtual bool Write(const void* data, unsigned long long count) = 0;
    // Ends a save that failed part-way (a write, an export): closes without completing it. A
    // gate that replaces a file keeps the old one; by default the same as Close.
    virtual void Abort() { Close(); }
    // Reads exactly count bytes; false unless open for reading, or when fewer remain.
    virtual bool Read(void* data, unsigned long long count) = 0;
    virtual bool IsOpen() const = 0;
    virtual const GateKey& Key() const = 0;

    // The chunk file of a tree through this gate. Both open the gate themselves when it is not
    // open yet and always leave it closed.
    bool SaveChunks(Container<Chunk>& list);
    // Appends the chunks read to list; those read before a failure stay there. A chunk whose
    // class is not registered fails the load; when refused is given it gets that chunk's key and
    // the chunk count the file states.
    struct UnregisteredChunk {
        unsigned long long key = 0;
        unsigned count = 0;
    };
    bool LoadChunks(Container<Chunk>& list, UnregisteredChunk* refused = nullptr);
    // Reads size bytes into an empty block and checks them against a stored CRC-64/WE (0 is
    // not checked). Leaves the gate open.
    bool ReadMemBlock(MemBlock& block, unsigned long long size, unsigned long long checksum);
    // Writes the bytes of a block; ends the save (Abort) when a write fails.
    bool WriteMemBlock(const MemBlock& block);

    // Gates are made from keys, never by the class registry.
    static HCell* Create() { return nullptr; }
};

// A message carrying one gate mode. Registered for completeness; no gate sends or answers it.
class VirtualGate_Get_GateMode_Msg : public Cell {
    KALDO_CELL_KEYS(VirtualGate_Get_GateMode_Msg, Cell)
public:
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    bool Export(MemBlockWriter& writer, bool withLinks) const override;
    static Cell* Create() { return new VirtualGate_Get_GateMode_Msg(); }

    int32_t m_mode = -1;
};
