// The shape library model: the folders of one library type below the root, the files of one
// folder and their lazily loaded objects, and the records ("libraries") a user can select, each
// naming a library type or a built-in primitive. The _LOCK operations run under the library's
// recursive lock. The construction tools read it through the scene's ShapeLibrary interface.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Mutex.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SysIO.h"
#include "core/mesh/ShpInst.h"
#include "core/scene/ShapeLibrary.h"

class Elements;
class OldLibFile;
struct st_LIB_OPTIONS;

class BShapeLibrary : public DeclaredHCell<BShapeLibrary>, public ShapeLibrary {
    KALDO_CELL_KEYS(BShapeLibrary, HCell)
    KALDO_DECLARE_TAGS(5)
public:
    enum : int { kDirIndex = kBaseTags, kFileIndex, kFileNames, kDirNames, kExLibType };

    // The host's library class; null (the default) makes the base.
    using Factory = BShapeLibrary* (*)();
    static Factory SetFactory(Factory factory);
    static HCell* Create();

    BShapeLibrary() = default;
    ~BShapeLibrary() override;

    // Under the lock: links the notify cell, keeps elements and root (not copied; null or "" is no
    // root) and selects no record.
    virtual void IniElemRootPathNotify(Elements* elements, const char* root, const SSlave<Cell>& notify);

    // Selects record max(index, 0) modulo the record count (nothing without records); the lists
    // are emptied, and with refresh rescanned (or the primitive built).
    void ChangeLibIndex_LOCK(int index, bool refresh);
    // The type folder (made when missing) and its folders, recursively. A missing or too long
    // root, or a folder that cannot be made, shows the initialisation error; lists kept.
    void RefreshLibDir_LOCK();
    // The selected folder's regular files, recursively, with all four extensions, then the filter.
    void RefreshLibDirFile_LOCK();
    void RefreshPresets_LOCK() {}
    // The one loaded file of a primitive record (square outline, unit box or pyramid).
    void RefreshPrimitive_LOCK();
    void ChangeDirIndex_LOCK(int index);
    // Selects the folder and file of that full path; false (the old selection rescanned) when
    // no folder holds it.
    bool ChangeFileIndex_LOCK(const char* path);
    // The first record of the type with a folder and file of those bare names: its index; -1.
    int ChangeFileIndex_LOCK(e_LibType type, const char* folder, const char* file);
    // A new folder named by the user below the type folder, then selected.
    bool AddLibDir_LOCK();
    // Makes parent/name (name a plain name, the path within 260 bytes) and appends its record.
    // Refused (an error shown, a line logged, nothing made) when an entry of that name exists
    // already or the folder, its links resolved, would not lie inside the resolved root.
    static bool AddDir(Container<WDIR>& folders, const char* root, const char* parent, const char* name);
    // A folder (folder true) or file name the user typed: true when it is a plain name; else an
    // error shown (nothing for an empty name, the answer of a cancelled dialog) and false.
    static bool TakeTypedName(const char* name, bool folder);
    // Makes the folder path below root, refused as AddDir's (an error shown, a line logged).
    static bool MakeFolder(const char* root, const char* path);
    // Removes the selected folder when it is empty; false (message) when it is not, false when
    // the folder index is not a position of the list.
    bool DelLibDir_LOCK();
    void ApplySubTypeFilter();
    // Loads file j on first use; false without a record, a library type, folders or file j.
    bool IsPresetValid(int j);
    // The selected file's object (loaded on first use) and its position; null without files.
    OldLibFile* ShapeM(int& position);
    OldLibFile* ShapeMP();
    // As ShapeMP, null when the object cannot be made.
    OldLibFile* GetPresetMP();
    // Deletes the selected file from disk and the lists.
    bool delPreset_LOCK();
    // Saves file (a new object) into the selected folder under a name the user confirms; on
    // success the library owns file. False, with lists and disk as before and file still the
    // caller's, when the name is refused or the write fails.
    bool movePreset_LOCK(const char* name, OldLibFile* file);
    // The record of a file about to be written (folder/name + ext), appended to files; position
    // is the index of the record it replaces (the user confirmed), else -1.
    static bool AddFile(Container<WFILE>& files, int& position, const char* folder, const char* name, const char* ext);
    // The variant of folder/file of the current type when it loads, else -1.
    int LoadShapeSubtype(int type, const char* folder, const char* file);
    // True when folder/file loads and its variant is in the filter.
    bool CalcShapeValid(int type, const char* folder, const char* file);
    void Refresh() override;
    void RefreshFromTags();
    void DefaultTags() override;

    // The scene's interface: the files of the folder (a primitive: its one shape); the size is a
    // 3D shape's or a curve shape's.
    int PresetCount() const override;
    int CurPreset() const override;
    void SetCurPreset(int index) override;
    bool IsPresetValid(int index) const override;
    bool CurShapeSize(Vec3<double>& size) const override;
    Shape3D* ShapeM() const override;
    // The record's library type (-1 for a primitive or without a record), the current file's kind
    // (0 1D, 1 2D, 2 3D), its curves and its mesh.
    int CurLibType() const override;
    int CurShapeKind() const override;
    const Curs* CurShapeCurs() const override;
    const Polys* CurShapeMesh() const override;

    // Every list and index consistent; the sanitizer build checks it after each operation.
    bool Validate() const;
    Mutex& LockM() { return m_lock; }

    Elements* m_elements = nullptr;
    const char* m_root = nullptr;
    DynamicArray<st_LIB_OPTIONS*> m_records;
    st_LIB_OPTIONS* m_current = nullptr;
    Container<WDIR> m_dirs;
    Container<WFILE> m_files;
    Container<OldLibFile> m_loaded;
    SSlave<Cell> m_notify;
    DynamicArray<int> m_filter;

private:
    bool HasType() const;
    // The current file object, loaded on first use (a primitive record: its one shape).
    OldLibFile* CurFile() const;
    const char* Root() const { return m_root ? m_root : ""; }
    // The type folder's path; false when it does not fit 260 bytes.
    bool TypeFolder(Path<char>& out) const;
    void ClearLists();
    OldLibFile* NewFileObject() const;

    Mutex m_lock;
};
