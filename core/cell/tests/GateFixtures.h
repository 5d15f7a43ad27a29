// A gate over bytes in memory, for tests of the chunk file and of gate cells, with failures that
// can be injected.
#pragma once

#include "core/cell/ChunkFile.h"
#include "core/cell/GateKey.h"

#include <cstring>
#include <string>
#include <vector>

class MemGate : public VirtualGate {
public:
    MemGate() : m_key("memory") {}

    void IniKey(const GateKey& key) override { m_key.Copy(key); }
    bool Open(e_RW mode) override
    {
        if (m_mode != -1 || failOpen) return false;
        m_mode = mode;
        m_pos = 0;
        if (mode == e_RW_Write) bytes.clear();
        ++opens;
        return true;
    }
    bool Close() override
    {
        m_mode = -1;
        return !failClose;
    }
    bool Write(const void* data, unsigned long long n) override
    {
        if (m_mode != e_RW_Write) return false;
        if (writeLimit >= 0 && bytes.size() + n > size_t(writeLimit)) return false;
        const unsigned char* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + n);
        return true;
    }
    bool Read(void* data, unsigned long long n) override
    {
        if (m_mode != e_RW_Read || n > bytes.size() - m_pos) return false;
        std::memcpy(data, bytes.data() + m_pos, size_t(n));
        m_pos += size_t(n);
        ++reads;
        return true;
    }
    bool IsOpen() const override { return m_mode != -1; }
    const GateKey& Key() const override { return m_key; }

    size_t Position() const { return m_pos; }

    std::vector<unsigned char> bytes;
    long long writeLimit = -1;  // bytes accepted before writes fail; -1 no limit
    bool failOpen = false;
    bool failClose = false;
    int opens = 0;
    int reads = 0;

private:
    HddGateKey m_key;
    int m_mode = -1;
    size_t m_pos = 0;
};

inline std::vector<unsigned char> HexBytes(const char* hex)
{
    std::vector<unsigned char> out;
    unsigned v = 0;
    int half = 0;
    for (const char* p = hex; *p; ++p)
    {
        int d;
        if (*p >= '0' && *p <= '9') d = *p - '0';
        else if (*p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
        else continue;
        v = v * 16 + unsigned(d);
        if (++half == 2)
        {
            out.push_back((unsigned char)v);
            v = 0;
            half = 0;
        }
    }
    return out;
}

template <class T>
void PutLE(std::vector<unsigned char>& out, T value)
{
    using U = std::make_unsigned_t<T>;
    U u = U(value);
    for (size_t i = 0; i < sizeof(T); ++i)
    {
        out.push_back((unsigned char)(u & 0xFF));
        u = U(u >> 8);
    }
}

inline std::vector<unsigned char> BlockBytes(const MemBlock& block)
{
    std::vector<unsigned char> out(size_t(block.ContentSize()));
    MemBlockReader reader(block);
    if (!out.empty()) reader.ReadNextRaw(out.data(), out.size());
    return out;
}
