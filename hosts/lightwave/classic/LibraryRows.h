// The library browser's rows of the classic forms ("Shape", "Library", "preview rows") over a
// tool's shape library: the values get hands out and the stores of set.
#pragma once

#include "core/library/BShapeLibrary.h"
#include "hosts/lightwave/classic/FormCells.h"

namespace library_rows {

// The library's current record, null without a library or record.
inline st_LIB_OPTIONS* View(BShapeLibrary* library) { return library ? library->m_current : nullptr; }

// The current record's item and folder (copied into a value live until the next call) and its
// preview rows (null while its library kind is -1); null without a record.
inline int* Shape(BShapeLibrary* library)
{
    static int out = 0;
    const st_LIB_OPTIONS* v = View(library);
    if (!v) return nullptr;
    out = v->file;
    return &out;
}
inline int* Folder(BShapeLibrary* library)
{
    static int out = 0;
    const st_LIB_OPTIONS* v = View(library);
    if (!v) return nullptr;
    out = v->folder;
    return &out;
}
inline int* Rows(BShapeLibrary* library)
{
    st_LIB_OPTIONS* v = View(library);
    return v && v->kind != -1 ? &v->rows : nullptr;
}

// An item of the folder becomes the record's item; "FileIndex" dirtied and set to v in every
// case (the library applies it in range). False without a library.
inline bool SetShape(BShapeLibrary* library, int v)
{
    if (!library) return false;
    st_LIB_OPTIONS* view = View(library);
    if (view && v >= 0 && v < library->PresetCount()) view->file = v;
    return form_cells::StoreDirt(library->TagValueAt(BShapeLibrary::kFileIndex), v);
}
// The folder changed, "DirIndex" dirtied and set to v; false without a library.
inline bool SetFolder(BShapeLibrary* library, int v)
{
    if (!library) return false;
    library->ChangeDirIndex_LOCK(v);
    return form_cells::StoreDirt(library->TagValueAt(BShapeLibrary::kDirIndex), v);
}
// At least one preview row, written back into v; false without a record.
inline bool SetRows(BShapeLibrary* library, int& v)
{
    st_LIB_OPTIONS* view = View(library);
    if (!view) return false;
    if (v < 1) v = 1;
    view->rows = v;
    return true;
}

}  // namespace library_rows
