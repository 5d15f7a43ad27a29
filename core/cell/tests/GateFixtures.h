// A gate over bytes in memory, for tests of the chunk file and of gate cells, with failures that
// can be injected.
#pragma once

#include "testing/cells/CellTableEnvironment.h"

#include "core/cell/gates/GCell.h"
#include "core/cell/gates/GateKey.h"
#include "core/cell/stream/ChunkFile.h"
#include "testing/host/BlockBytes.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

class MemGate;

// The key of a memory gate: a name, equal keys by equal names.
class MemGateKey : public GateKey {
    KALDO_CELL_KEYS(MemGateKey, GateKey)
public:
    MemGateKey() = default;
    explicit MemGateKey(const char* name) : m_name(name) {}
    unsigned long long GateShortKey() const override;
    unsigned long long KeyShort() const override
    {
        return GateKey::KeyShort() ^ Fnv1a64(std::string_view(m_name.Text()));
    }
    bool operator==(const Cell& other) const override
    {
        const MemGateKey* o = dynamic_cast<const MemGateKey*>(&other);
        return o && o->ShortKey() == ShortKey() && o->m_name == m_name;
    }
    void Copy(const Cell& source) override
    {
        if (const MemGateKey* o = dynamic_cast<const MemGateKey*>(&source)) m_name.SetString(o->m_name);
    }
    bool Export(MemBlockWriter& writer, bool) const override { return m_name.Export(writer); }
    bool Import(MemBlockReader& reader, double, CellLinkList*) override { return m_name.Import(reader); }
    static Cell* Create() { return new MemGateKey(); }
    DynamicString<char> m_name;
};

// A key whose gate class is not registered anywhere.
class NoGateKey : public GateKey {
    KALDO_CELL_KEYS(NoGateKey, GateKey)
public:
    unsigned long long GateShortKey() const override { return Crc64OfName("NoSuchGate"); }
    static Cell* Create() { return new NoGateKey(); }
};

class MemGate : public VirtualGate {
    KALDO_CELL_KEYS(MemGate, VirtualGate)
public:
    // A gate made directly is the private "memory" gate with a file key; one made from a
    // MemGateKey takes that key and shares its document by the key's name.
    MemGate() : m_key(new HddGateKey("memory")) {}
    static HCell* Create() { return new MemGate(); }

    void IniKey(const GateKey& key) override
    {
        if (GateKey* copy = dynamic_cast<GateKey*>(key.Clone())) m_key.SetObj(copy);
    }
    bool Open(e_RW mode) override
    {
        if (m_mode != -1 || failOpen) return false;
        if (mode == e_RW_Read && Shared() && !Store().count(Name())) return false;  // no such document
        m_mode = mode;
        m_pos = 0;
        if (mode == e_RW_Write) bytes.clear();
        if (mode == e_RW_Read && Shared()) bytes = Store()[Name()];
        ++opens;
        return true;
    }
    bool Close() override
    {
        if (m_mode == e_RW_Write && Shared()) Store()[Name()] = bytes;
        m_mode = -1;
        return !failClose;
    }

    // Documents of gates made from keys outlive their gates here, by key name (the fixed
    // "memory" gates of the chunk tests keep their bytes to themselves).
    static std::map<std::string, std::vector<unsigned char>>& Store()
    {
        static std::map<std::string, std::vector<unsigned char>> store;
        return store;
    }
    std::string Name() const;
    bool Shared() const { return Name() != "memory"; }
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
    const GateKey& Key() const override { return *m_key; }

    size_t Position() const { return m_pos; }

    std::vector<unsigned char> bytes;
    long long writeLimit = -1;  // bytes accepted before writes fail; -1 no limit
    bool failOpen = false;
    bool failClose = false;
    int opens = 0;
    int reads = 0;

private:
    SObject<GateKey> m_key;
    int m_mode = -1;
    size_t m_pos = 0;
};

inline unsigned long long MemGateKey::GateShortKey() const { return MemGate::kShortKey; }
inline std::string MemGate::Name() const
{
    const MemGateKey* key = dynamic_cast<const MemGateKey*>(m_key.Obj());
    return key ? key->m_name.Text() : "memory";
}

// A hierarchical cell whose import fails when its data says so (first byte 1); it exports 0.
class FailingImportCell : public HCell {
    KALDO_CELL_KEYS(FailingImportCell, HCell)
public:
    bool Import(MemBlockReader& reader, double, CellLinkList*) override
    {
        unsigned char flag = 0;
        return !reader.ReadNextRaw(&flag, 1) || flag == 0;
    }
    bool Export(MemBlockWriter& writer, bool) const override
    {
        const unsigned char flag = m_fail ? 1 : 0;
        return writer.AddRaw(&flag, 1);
    }
    static HCell* Create() { return new FailingImportCell(); }
    bool m_fail = false;
};

// Gate tests: the test gate classes registered on top of the executable's registration, the
// gate-cell table started; both tables are put back afterwards.
class GateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Cell::Register<MemGateKey>();
        Cell::Register<MemGate>();
        Cell::Register<NoGateKey>();
        Cell::Register<FailingImportCell>();
        MemGate::Store().clear();
    }
    void TearDown() override
    {
        GCell::s_gcelltable.Empty();
        MemGate::Store().clear();
    }

private:
    ClassTableGuard m_tables{false};
};

// Gate tests on real files: a temporary home folder and the test SysIO reset around each test.
class FileGateTest : public GateTest {
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        TheTestSysIO().Reset();
    }
    void TearDown() override
    {
        TheTestSysIO().Reset();
        GateTest::TearDown();
    }
    std::string File(const char* name) const { return home / name; }
    TempHome home;
};

// The text of a cell with the string stream form (null result: "<none>").
inline std::string StreamText(const Cell* cell)
{
    if (!cell) return "<none>";
    MemBlock block;
    MemBlockWriter writer(block);
    if (!cell->Export(writer, false)) return "<export failed>";
    DynamicString<char> text;
    MemBlockReader reader(block);
    if (!text.Import(reader)) return "<not a text>";
    return text.Text();
}
