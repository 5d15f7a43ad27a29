// The cell-based front end of the library: Lib holds the root and one folder item per library
// type; LibDir and LibFile mirror folders and files on disk (a file caches its loaded shape or
// preset). A selection (LibOpt) is kept by name and found again after every rescan.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/curves/Elements.h"
#include "core/foundation/Container.h"
#include "core/foundation/Path.h"
#include "core/foundation/SObject.h"
#include "core/foundation/SysIO.h"
#include "core/library/OldLibFile.h"
#include "core/library/ParamPreset.h"

class LibOpt;
class LibView;

// The host's element set of a library file; none installed: files get no element set and no shape.
using LibElementsFactory = Elements* (*)();
LibElementsFactory SetLibElementsFactory(LibElementsFactory factory);
// A new element set of the host's class; null without a factory.
Elements* MakeLibElements();

class LibItem : public HCell {
    KALDO_CELL_KEYS(LibItem, HCell)
public:
    // The registry makes a plain HCell.
    static HCell* Create() { return new HCell(); }

    LibItem(int type, const Path<char>& name) : m_type(type), m_name(name) {}

    virtual OldLibFile* ShapeP() { return nullptr; }
    virtual ShinglesPreset* PresetP() { return nullptr; }
    virtual OldLibFile* ShapeDeferMP(const char*, const char*, const char*) { return nullptr; }
    virtual ShinglesPreset* PresetDeferMP(const char*, const char*, const char*) { return nullptr; }

    // Makes items equal, name by name, to the scan sorted by full path: items gone are destroyed,
    // new names inserted with type; the others keep what they cached.
    template <class Item, class Scanned>
    static void SyncItems(Container<Item>& items, const Container<Scanned>& scanned, int type);

    int m_type = -1;
    Path<char> m_name;
};

class LibFile : public LibItem {
    KALDO_CELL_KEYS(LibFile, LibItem)
public:
    static HCell* Create() { return new HCell(); }
    using LibItem::LibItem;
    ~LibFile() override;

    OldLibFile* ShapeP() override { return m_shape.Obj(); }
    ShinglesPreset* PresetP() override { return m_preset.Obj(); }
    // The shape, made and loaded on first use (returned whatever the load reported); null when no
    // element set can be made.
    OldLibFile* ShapeDeferMP(const char* root, const char* folder, const char* file) override;
    ShinglesPreset* PresetDeferMP(const char* root, const char* folder, const char* file) override;

    SObject<Elements> m_elements;
    SObject<OldLibFile> m_shape;
    SObject<ShinglesPreset> m_preset;
};

class LibDir : public LibItem {
    KALDO_CELL_KEYS(LibDir, LibItem)
public:
    static HCell* Create() { return new HCell(); }
    using LibItem::LibItem;

    // Loads every file's shape not loaded yet; the number of files.
    int RefreshShapes(const char* root, const LibOpt& opt);
    // The sub-folder named by the option's Dir: linked with its index; else index -1, false.
    bool FindDir(LibOpt& opt) const;
    // The file named by File: linked with its index; else index -1, link released, false.
    bool FindFile(LibOpt& opt) const;
    // The file named File among the candidates of the variants, else the first candidate (File
    // takes its name); false without candidates.
    bool FindFileFix(LibOpt& opt, int variant, int variant2) const;
    // Whether a view of the variants lists file: every file when both are -1, else a file whose
    // loaded shape has a variant other than -1 equal to one of them (the shape is not loaded here).
    static bool Lists(const LibFile& file, int variant, int variant2);
    // Fetches ahead what Lists reads of the files after index i of files (a long list's walk).
    static void FetchListing(const Container<LibFile>& files, int i);

    Container<LibDir> m_dirs;
    Container<LibFile> m_files;
};

class Lib : public DeclaredHCell<Lib> {
    KALDO_CELL_KEYS(Lib, HCell)
    KALDO_DECLARE_TAGS(1)
public:
    enum : int { kPresetPath = kBaseTags };
    static HCell* Create() { return new Lib(); }

    Lib() = default;
    // Linked to the preset-path tag, then allocated.
    explicit Lib(Tag& presetPath);

    void SetPresetPath(Tag& tag);
    // The eleven type folders below the preset path, made on disk; nothing for an empty path.
    void Alloc();
    bool IsPath() const;
    // The preset path's text ("" when unlinked).
    const char* PresetPathText() const;
    void Refresh() override;

    void RefreshLibView(LibView& view, bool findFolder, bool findFile);
    // Rescans the option's type folder and folder and selects by name; a type outside 0 .. 10
    // scans nothing (indices -1).
    void RefreshLibView(LibOpt& opt, int variant, int variant2, bool findFolder, bool findFile);
    bool FindFileItem(LibOpt& opt, int, int);
    bool FindShapeDefer(LibOpt& opt, int variant, int variant2);

    // Eleven or no type folders, each item's lists in strictly ascending byte order of names.
    bool Validate() const;

    Path<char> m_root;
    Container<LibDir> m_types;

private:
    LibDir* TypeDir(const LibOpt& opt) const;
};

// The global library of the builds that run the shared start-up; empty in LightWave.
extern constinit SObject<Lib> g_lib;

// The option's texts and type (helpers of the front end).
int LibOptType(const LibOpt& opt);
const char* LibOptText(const LibOpt& opt, int position);
void SetLibOptText(LibOpt& opt, int position, const char* text);
