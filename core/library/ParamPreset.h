// Presets: library files that keep a tool's settings. ParamPreset keeps a tool list of library
// files with the selected entry; ShinglesPreset is the roof-shingles preset (".psr").
#pragma once

#include "core/cell/model/HCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Container.h"
#include "core/foundation/SysIO.h"
#include "core/library/OldLibFile.h"

class BFile;
class Shape;

// One entry of a tool list.
class PFile : public HCell {
public:
    PFile() = default;
    PFile(const char* folderText, const char* nameText, e_LibType libType)
        : folder(folderText), name(nameText), type(libType)
    {
    }
    // Same library type and equal folder and name texts.
    bool operator==(const PFile& o) const { return type == o.type && folder == o.folder && name == o.name; }

    DynamicString<char> folder;
    DynamicString<char> name;
    e_LibType type = LIB_NONE;
};

class ParamPreset : public OldLibFile {
public:
    ParamPreset() : OldLibFile(nullptr, LIB_NONE) {}

    // Cell's copy stays reachable beside the preset's own.
    using OldLibFile::Copy;
    virtual void Reset() = 0;
    virtual void Copy(ParamPreset* other) = 0;
    bool IsPresetValid() const override { return true; }
    const char* Ext() const override { return ".psr"; }

    void ResetToolList();
    void CopyToolList(ParamPreset& other);
    // Appends the entries of a version-1 or -2 list; each gets type 7 whatever the file says.
    bool LoadToolList(BFile& file, int version);
    void SaveToolList(BFile& file) const;
    // A new Shape3D of entry index's type, loaded from root (owned by the caller, loaded or not);
    // null for an index outside the list.
    Shape* AllocShapeFromList(int index, const char* root, Elements* elements) const;
    // The file's folder (second-to-last component) and name as a new entry, selected; false for a
    // path of fewer than three components or, with unique, an entry already listed.
    bool _AddListFile_unsafe(const WFILE& file, e_LibType type, bool unique);
    // The same entry written over the selected one; false when none is selected.
    bool _ReplaceListFile_unsafe(const WFILE& file, e_LibType type, bool unique);
    static void DecomposePath(Container<DynamicString<char>>& out, const char* path);

    int ListIndex() const { return m_listIndex.IndexValue(); }
    void SetListIndex(int i) { m_listIndex.IndexM().m_value = i; }

    IdxCell m_listIndex{-1};
    Container<PFile> m_toolList;

private:
    bool MakeEntry(PFile*& out, const WFILE& file, e_LibType type) const;
};

class ShinglesPreset : public ParamPreset {
public:
    enum { Scaling = 1, OverlayYFix = 2 };
    // The fourteen values in file order; every one but DriftX a length.
    enum {
        OverlayX,
        DriftX,
        OverhangX,
        OverlayY,
        OverhangY,
        OverlayTop,
        OverhangTop,
        OffsetTop,
        OverlaySlope,
        OffsetSlope,
        OverlayBarge,
        OverhangBarge,
        OffsetBarge,
        InnerOffset,
        kValueCount
    };

    ShinglesPreset();

    using ParamPreset::Copy;
    void Reset() override;
    void Copy(ParamPreset* other) override;
    bool LoadFile(const char* root, const char* folder, const char* name) override;
    bool SaveFile(const char* path) override;
    // The content of a ".psr" file from its bytes; false for a version other than 1 or 2, and
    // (preset reset) for anything malformed after the tool list began.
    bool ReadFile(BFile& file);

    int m_flags = 0;
    double m_values[kValueCount] = {};
};
