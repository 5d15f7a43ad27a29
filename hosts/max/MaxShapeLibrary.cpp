// MaxShapeLibrary's refresh of the panels' tags and lists, and its names.
#include "hosts/max/MaxShapeLibrary.h"

#include <new>

#include "core/foundation/Mutex.h"
#include "core/foundation/SysIO.h"
#include "core/library/LibraryTags.h"
#include "core/library/OldLibFile.h"
#include "core/options/Options.h"
#include "hosts/max/MaxText.h"

using namespace LibraryTags;

BShapeLibrary* MaxShapeLibrary::Make() { return new (std::nothrow) MaxShapeLibrary(); }

void MaxShapeLibrary::Refresh()
{
    // Held to the end of the method, including the base Refresh, so the tags, the lists and the
    // current entry change together for other users of the mutex.
    Lock guard(LockM());
    const int types = m_records.m_count;
    ExTag* exTag = dynamic_cast<ExTag*>(TagAt(kExLibType));
    // The type index is read through the tag's target. A missing tag or target gives 0, the first
    // type.
    int t = exTag && exTag->Target() ? exTag->Target()->Int() : 0;
    if (t < 0 || t >= types) t = 0;
    st_LIB_OPTIONS* entry = types > 0 ? m_records.m_array[t] : nullptr;
    Tag* dirTag = TagValueAt(kDirIndex);
    Tag* fileTag = TagValueAt(kFileIndex);

    // libraryChanged makes the name lists be filled again. folderChanged makes the file be chosen
    // again even when its index has stayed the same.
    bool libraryChanged = false, folderChanged = false;
    // A different entry object alone is no switch: the kind or the shape type must differ too, or
    // there must be no current entry yet.
    if (entry && (!m_current || (m_current != entry &&
                                 (m_current->kind != entry->kind || m_current->shapeType != entry->shapeType)))) {
        ChangeLibIndex_LOCK(t, true);
        const int dirs = m_dirs.Count(), files = m_files.Count();
        // After a switch the tags take the folder and file the new library holds, because the old
        // indexes belonged to another list. With nothing to select, the tag is only marked dirty.
        if (dirs > 0 && m_current) SetInt(dirTag, Mod(m_current->folder, dirs));
        else if (dirTag) dirTag->Dirty();
        if (files > 0 && m_current) SetInt(fileTag, Mod(m_current->file, files));
        else if (fileTag) fileTag->Dirty();
        libraryChanged = folderChanged = true;
    }

    const int dirs = m_dirs.Count();
    if (dirs > 0 && m_current) {
        const int stored = IntOf(dirTag);
        // Wraps in both directions: with 5 folders, -1 becomes 4 and 7 becomes 2.
        const int d = Mod(stored, dirs);
        if (d != stored) SetInt(dirTag, d);
        if (folderChanged || d != Mod(m_current->folder, dirs)) {
            ChangeDirIndex_LOCK(d);
            libraryChanged = true;
            // The library has the last word on the folder, so the tag follows m_current. The
            // folder change can also alter m_files, which is why the file count is read again
            // below.
            if (IntOf(dirTag) != Mod(m_current->folder, dirs)) SetInt(dirTag, Mod(m_current->folder, dirs));
            if (IntOf(fileTag) > m_files.Count()) SetInt(fileTag, 0);
            folderChanged = true;
        }
        const int files = m_files.Count();
        if (files > 0) {
            int f = IntOf(fileTag);
            // Unlike the folder, an index past the end does not wrap: with 10 files, 12 becomes 0,
            // while -1 becomes 9.
            if (f >= files) f = 0;
            else if (f < 0) f = Mod(f, files);
            if (f != IntOf(fileTag)) SetInt(fileTag, f);
            m_current->file = f;
            if (folderChanged || f != Mod(m_current->file, files)) {
                const int folder = Mod(IntOf(dirTag), m_dirs.Count());
                if (entry && folder < m_dirs.Count() && f < m_files.Count()) {
                    ChangeFileIndex_LOCK(e_LibType(entry->kind), m_dirs[folder]->name, m_files[f]->name);
                    libraryChanged = true;
                }
            }
        }
    }

    Tag* dirNames = TagValueAt(kDirNames);
    Tag* fileNames = TagValueAt(kFileNames);
    const StringContCell* dirList = ListOf(dirNames);
    const StringContCell* fileList = ListOf(fileNames);
    // Compares counts only, so names that change while the counts stay equal reach the panels
    // through libraryChanged. A missing list counts as out of step.
    const bool listsInStep =
        dirList && fileList && dirList->Count() == m_dirs.Count() && fileList->Count() == m_files.Count();
    if (libraryChanged || !listsInStep) {
        FillNames(dirNames, m_dirs);
        FillNames(fileNames, m_files);
    }
    if (m_current && m_files.Count() > 0) IsPresetValid(Mod(m_current->file, m_files.Count()));
    BShapeLibrary::Refresh();
}

void MaxShapeLibrary::PaintThumbnail(HWND window)
{
    MThumbDraw drawer(window);
    // Without a current Shape nothing is drawn, though the drawer has been made for the window by
    // then.
    if (Shape* shape = dynamic_cast<Shape*>(ShapeMP())) shape->drawShapeThumb(drawer, true);
}

int MaxShapeLibrary::PageIndex() const
{
    const int files = m_files.Count();
    // The count is tested first because Mod needs a divisor above zero. Without a current entry or
    // files the page is 0.
    return m_current && files > 0 ? Mod(m_current->file, files) : 0;
}

DynamicString<wchar_t> MaxShapeLibrary::ItemName(int i) const
{
    return i >= 0 && i < m_files.Count() ? WideOfUtf8(m_files[i]->name) : DynamicString<wchar_t>(L"");
}

DynamicString<wchar_t> MaxShapeLibrary::FolderName(int i) const
{
    return i >= 0 && i < m_dirs.Count() ? WideOfUtf8(m_dirs[i]->name) : DynamicString<wchar_t>(L"");
}
