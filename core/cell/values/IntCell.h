// The integer value cell: one signed 32-bit number, streamed as 4 bytes little-endian.
#pragma once

#include "core/cell/model/Cell.h"

class IntCell : public Cell {
    KALDO_CELL_KEYS(IntCell, Cell)
public:
    IntCell() = default;
    explicit IntCell(int value) : m_value(value) {}

    void Copy(const Cell& source) override;
    SSlave<Cell> Processing(const Cell& action) override;
    bool IsProcess(unsigned long long actionKey) const override;
    bool operator==(const Cell& other) const override;
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    bool Export(MemBlockWriter& writer, bool withLinks) const override;

    virtual void Ini(int value);

    int Int() const { return m_value; }
    int* IntM() { return &m_value; }

    static Cell* Create();

protected:
    int32_t m_value = 0;
};
