// A gate over bytes in memory, for fuzz targets and benchmarks: reads what it was given, writes
// into its byte vector. Not registered; made and used directly. Its key is a file key that names
// no file, so a tree rebuilt through it never touches the disk.
#pragma once

#include "core/cell/gates/GateKey.h"
#include "core/cell/gates/VirtualGate.h"

#include <cstddef>
#include <vector>

class MemoryGate : public VirtualGate {
    KALDO_CELL_KEYS(MemoryGate, VirtualGate)
public:
    MemoryGate();
    // The bytes that the next read-mode Open starts from.
    void SetBytes(const unsigned char* data, std::size_t size);

    void IniKey(const GateKey&) override {}
    bool Open(e_RW mode) override;
    bool Close() override;
    bool Write(const void* data, unsigned long long count) override;
    bool Read(void* data, unsigned long long count) override;
    bool IsOpen() const override { return m_mode != -1; }
    const GateKey& Key() const override { return m_key; }

    std::vector<unsigned char> bytes;

private:
    HddGateKey m_key;
    int m_mode = -1;
    std::size_t m_position = 0;
};
