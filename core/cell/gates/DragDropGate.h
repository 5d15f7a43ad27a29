// The drag-and-drop gate: a dragged cell travels through one drop file in the user's folder,
// "drag_drop.kaldo", shared by every process of the same host and product version. A single cell
// is a one-chunk file; a dragged tree is saved as a gate-cell tree (a wrapping GCell with the
// tree as its only child) and loads as one.
#pragma once

#include "core/cell/gates/GCell.h"
#include "core/foundation/SafeSave.h"

#include <cstdio>

class DragDropGateKey : public GateKey {
    KALDO_CELL_KEYS(DragDropGateKey, GateKey)
public:
    unsigned long long GateShortKey() const override;
    static Cell* Create() { return new DragDropGateKey(); }
};

class DragDropGate : public VirtualGate {
    KALDO_CELL_KEYS(DragDropGate, VirtualGate)
public:
    DragDropGate() = default;
    ~DragDropGate() override;

    static DragDropGateKey s_key;

    void IniKey(const GateKey& key) override;
    bool Open(e_RW mode) override;
    // A drop file is written as "<file>.tmp" and replaces the previous one only when every
    // write and the close succeeded; false otherwise (the gate is closed all the same).
    bool Close() override;
    void Abort() override;
    bool Write(const void* data, unsigned long long count) override;
    bool Read(void* data, unsigned long long count) override;
    bool IsOpen() const override { return m_file != nullptr; }
    const GateKey& Key() const override { return s_key; }

    // Writes cell into the drop file: a hierarchical cell with its whole tree, any other cell
    // as a single chunk.
    void WriteCell(const Cell& cell);
    // A new cell from a one-chunk drop file. result first holds a plain Cell; false when the
    // file is missing, empty, damaged or holds more than one chunk, when its class is unknown,
    // a hierarchical cell (trees load as gate-cell trees), or its import fails.
    bool ReadCell(SMaster<Cell>& result);
    // True when the gate is closed and the drop file exists and is not empty.
    bool IsData() const;
    // The per-user folder of this host and version (not created here) with "drag_drop.kaldo".
    bool GetPath(Path<char>& path) const;

    static constexpr const char* kFileName = "drag_drop.kaldo";

    static HCell* Create() { return new DragDropGate(); }

private:
    FILE* m_file = nullptr;
    int32_t m_mode = -1;
    SafeSave m_save;
    bool m_write_failed = false;
};
