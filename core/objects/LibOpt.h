// A reference to one item of the shape and preset library: its library type, a folder inside the
// type's folder and a file inside that folder, with the library's lookup cache beside it.
#pragma once

#include "core/cell/values/ContCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/foundation/SMasterSlave.h"
#include "core/options/OptionCells.h"

// The library's folder and file objects; the library layer defines them.
class LibDir;
class LibFile;

// Library types: 0 1D shapes, 1 2D shapes, 2 3D shapes, 3 windows, 4 doors, 5 fences, 6 columns,
// 7 shingles, 8 elements, 9 furniture, 10 shingle-roof presets.
KALDO_ENUM_CELL(ec_LibType, 11)

// DefaultTags changes none of the three: a reference keeps its type, folder and file.
//
// The cache (indices, handles) is filled by the library's lookups and never streamed; Copy carries
// it, so a copy finds its item without a new lookup. The indices are -1 until a lookup found one.
class LibOpt : public OptionCell<LibOpt> {
    KALDO_CELL_KEYS(LibOpt, HCell)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kLType = kBaseTags, kDir, kFile };
    static HCell* Create() { return new LibOpt(); }

    LibOpt() = default;
    LibOpt(int type, const DynamicString<char>& dir, const DynamicString<char>& file);
    LibOpt(const LibOpt& other);
    LibOpt& operator=(const LibOpt&) = delete;

    using HCell::Copy;
    // The tags' values, both indices and the three handles (each takes a counted reference).
    void Copy(const Cell& source) override;
    // A new copy, owned by the caller; null when memory is short.
    LibOpt* Clone() const;

    // True when the reference has a type, a folder and a file.
    bool IsFile() const;
    // The "File" text; "" when there is none.
    const char* FileName() const;

    int m_dirIndex = -1;
    int m_fileIndex = -1;
    SSlave<LibDir> m_typeDir;
    SSlave<LibDir> m_dir;
    SSlave<LibFile> m_file;
};

template <>
struct ContItemName<LibOpt> {
    static const char* Name(const LibOpt& l) { return l.FileName(); }
};

// A list of library references as one cell (the shingles' connectors). An entry may be absent
// after an import: every accessor, the copy, equality and the stream treat it as absent.
//
// Stored form (little-endian): int32 count, checked against the bytes left; per entry a presence
// byte (1 present, 0 absent), then for a present entry the reference's own cell data (read at
// version 0 without links, whatever version the list is read with). A refused stream leaves the
// list as it was.
class LibOptContCell : public ContNameCellT<LibOptContCell, LibOpt> {
    KALDO_CELL_KEYS(LibOptContCell, ContCell)
public:
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
};
