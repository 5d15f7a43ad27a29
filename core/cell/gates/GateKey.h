// Gate keys: the name of one gate, that is the gate class that carries it and its parameters.
// Gate cells are registered in the gate-cell table under their gate keys.
#pragma once

#include "core/cell/model/Cell.h"
#include "core/foundation/Path.h"

class GateKey : public Cell {
    KALDO_CELL_KEYS(GateKey, Cell)
public:
    // The short key of the gate class that carries this key; 0 in the base.
    virtual unsigned long long GateShortKey() const { return 0; }
    // The key's hash in the gate-cell table.
    virtual unsigned long long KeyShort() const { return GateShortKey() ^ ShortKey(); }

    // Links into the tree that holds them are stored under a key that names no particular gate
    // of the class, and are read back as links into whatever tree the stream came from: a copied
    // or renamed document stays self-contained. A key without parameters serves as it is (every
    // two are equal anyway). Null when no key can be made.
    virtual GateKey* CloneAsHome() const;
    // Whether this is such a key.
    virtual bool IsHome() const { return false; }
    // The key in a message: the class name, or the key's parameters (a file's path).
    virtual void Describe(DynamicString<char>& text) const;

    // Keys are made as copies of keys, never from the class registry.
    static Cell* Create() { return nullptr; }
};

// The key of a file: its path.
class HddGateKey : public GateKey {
    KALDO_CELL_KEYS(HddGateKey, GateKey)
public:
    // The next default document name: "document01.kaldo", "document02.kaldo", ...
    HddGateKey();
    explicit HddGateKey(const char* path);
    explicit HddGateKey(const DynamicString<char>& path);

    unsigned long long GateShortKey() const override;
    // GateShortKey ^ ShortKey ^ FNV-1a 64 of the path's bytes.
    unsigned long long KeyShort() const override;
    // Same short key and byte-equal path text (two empty paths are equal).
    bool operator==(const Cell& other) const override;
    void Copy(const Cell& source) override;
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    bool Export(MemBlockWriter& writer, bool withLinks) const override;
    // The path ".", which never names a file (a build that does not know the convention finds no
    // document there and leaves the link empty, silently). The empty path counts too: links of
    // a document saved before it had a name carry it.
    GateKey* CloneAsHome() const override;
    bool IsHome() const override;
    void Describe(DynamicString<char>& text) const override { text.SetString(m_path); }

    const Path<char>& PathC() const { return m_path; }
    Path<char>& PathM() { return m_path; }

    // The registry's factory makes a key with an empty path: it is used to clone keys, which
    // then take the path copied in, and must not use up a default document number.
    static Cell* Create();

    // The default names count from 1 again (a new session; tests).
    static void RestartDefaultNames() { s_file_idx = 0; }

private:
    struct NoName {};
    static int s_file_idx;
    explicit HddGateKey(NoName) {}

    Path<char> m_path;
};
