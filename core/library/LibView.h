// Views of the shape library: which library, folder and shape a tool or object shows. A view
// browses the LibOpt its Pointer links to through the global Lib; without one (LightWave) it works
// on names only. The options tree keeps the add-to-library view ("AddLib").
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/foundation/Path.h"
#include "core/foundation/SMasterSlave.h"

class Lib;
class LibOpt;
class OldLibFile;
class Shape;
class ShinglesPreset;

// The base of the library views; never made from its key.
class LibView : public DeclaredHCell<LibView> {
    KALDO_CELL_KEYS(LibView, HCell)
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kOptI = kBaseTags, kSubType, kSubType2, kPointer };
    static HCell* Create() { return nullptr; }

    // Links the global Lib when there is one.
    LibView();

    void SetPointer(Tag& tag);
    // The browsed option (null while Pointer is unlinked) and the library (null without one).
    LibOpt* OptP() const;
    Lib* LibP() const;
    int SubType() const;
    int SubType2() const;

    void Refresh() override;
    // Select by position in the last scan; the current position or one outside the lists does
    // nothing.
    void ChangeDirI(int index);
    void ChangeFileI(int index);
    // Select by name, then refresh: an empty name (or null) empties the option's folder (file); a
    // name that is no plain name or that the last scan does not list changes nothing.
    void ChangeDir(const char* name);
    void ChangeFile(const char* name);
    // Disk operations below the root on plain names and on items of the last scan; false without
    // a Lib root, a type, or when the disk refuses. A typed name that is no plain name is refused
    // with an error shown (BShapeLibrary::TakeTypedName).
    bool NewDir(const char* name);
    bool DelDir();
    // Asks for a name (initial: File), replaces its last extension by the file's and writes it
    // into the browsed folder, asking before overwriting.
    bool SaveFile(OldLibFile& file);
    bool DelFile();

    OldLibFile* ShapeP() const;
    ShinglesPreset* PresetP() const;
    // The current file's shape, loaded on first use; null without a file, a Lib or a shape.
    virtual Shape* ShapeDeferMP();
    ShinglesPreset* PresetDeferMP();

private:
    // The text of root / type's sub-folder / pieces...; false without a root or a type.
    bool PathOf(Path<char>& out, const char* dir, const char* file) const;
    void ChangeByName(int position, const char* name);

    SSlave<Lib> m_lib;
};

// The view of the add-to-library utility: the chosen library ("LibI": window, door, fence,
// column, shingle, element), one reference per library (types 3 to 8) that "Pointer" follows, and
// the variants of the chosen library ("ShapeTypeList", the chosen one "ShapeTypeI").
class AddLibView : public DeclaredHCell<AddLibView, LibView> {
    KALDO_CELL_KEYS(AddLibView, LibView)
    KALDO_DECLARE_TAGS(9)
public:
    enum : int {
        kShapeTypeList = kBaseTags,
        kShapeTypeI,
        kLibI,
        kWinOpt,
        kDoorOpt,
        kFenOpt,
        kColOpt,
        kShinOpt,
        kElemOpt
    };
    static constexpr int kLibCount = 6;
    static HCell* Create() { return new AddLibView(); }

    // The tags, "Pointer" linked to "WinOpt".
    AddLibView();
    // The references' types (3 to 8), "LibI" 0, "ShapeTypeI" 0, an empty list, then the base's.
    void DefaultTags() override;
    // When dirty and "LibI" is dirty: "Pointer" re-linked to the chosen reference (dirtied),
    // "ShapeTypeI" 0 and the list refilled with the chosen library's variants. Then the base's.
    void Refresh() override;

    // The position of the tag called name, own tags before the base's; -1 when none is.
    static int StatTagFind(const char* name);

    int LibI() const;
    int ShapeTypeI() const;
    // The reference tag of library i of "LibI" (0 to 5); null outside.
    Tag* OptTag(int lib) const;
};
