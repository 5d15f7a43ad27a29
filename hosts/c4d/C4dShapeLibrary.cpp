// The Cinema 4D build's library refresh.
#include "hosts/c4d/C4dShapeLibrary.h"

#include <new>

#include "core/library/LibraryTags.h"
#include "core/library/OldLibFile.h"
#include "core/options/Options.h"

namespace {

using namespace LibraryTags;

// Carries the index tags' values down from library to folder to file, and the resulting names back
// into the list tags. The order matters, because a change at one level can replace the lists the
// next level indexes. libChanged forces the lower levels to reload, while anyChanged only asks for
// new name lists.
void MarkDirty(Tag* tag)
{
    if (tag) tag->Dirty();
}

}  // namespace

BShapeLibrary* C4dShapeLibrary::Make() { return new (std::nothrow) C4dShapeLibrary(); }

void C4dShapeLibrary::Refresh()
{
    {
        // The inner block releases this lock before the base class's Refresh is called.
        Lock guard(LockM());
        const ExTag* ex = dynamic_cast<const ExTag*>(TagAt(kExLibType));
        const int number = ex && ex->Target() ? ex->Target()->Int() : 0;
        const int records = m_records.m_count;
        // A negative number counts as 0 and a large one wraps: 7 with 5 records picks record 2.
        // Without records wanted stays null and the library is kept.
        const st_LIB_OPTIONS* wanted = records > 0 ? m_records.m_array[Mod(number < 0 ? 0 : number, records)] : nullptr;
        Tag* dirTag = TagValueAt(kDirIndex);
        Tag* fileTag = TagValueAt(kFileIndex);

        bool libChanged = false, anyChanged = false;
        if (wanted && (!m_current || m_current->kind != wanted->kind || m_current->primitive != wanted->primitive)) {
            // The record's stored indexes, before the change rescans them.
            const int storedFolder = wanted->folder, storedFile = wanted->file;
            ChangeLibIndex_LOCK(number, true);
            MarkDirty(dirTag);
            if (m_dirs.Count() > 0 && m_current) SetInt(dirTag, Mod(storedFolder, m_dirs.Count()));
            MarkDirty(fileTag);
            if (m_files.Count() > 0 && m_current) {
                m_current->file = Mod(storedFile, m_files.Count());
                SetInt(fileTag, m_current->file);
            }
            libChanged = anyChanged = true;
        }

        if (m_current && m_dirs.Count() > 0 && m_files.Count() > 0) {
            const int dirs = m_dirs.Count();
            int d = IntOf(dirTag);
            if (d < 0 || d >= dirs) {
                d = Mod(d, dirs);
                SetInt(dirTag, d);
            }
            // After a library change the folder is loaded even when its index is the same, since
            // index 2 now means another library's folder.
            if (libChanged || d != Mod(m_current->folder, dirs)) {
                ChangeDirIndex_LOCK(d);
                MarkDirty(fileTag);
                anyChanged = true;
            }
            // Counted again, because changing the folder can change the file list, even to an
            // empty one.
            const int files = m_files.Count();
            if (files > 0) {
                int f = IntOf(fileTag);
                if (f >= files || f < 0) {
                    // The two ends differ: with 5 files, 7 becomes 0 but -1 becomes 4.
                    f = f >= files ? 0 : Mod(f, files);
                    SetInt(fileTag, f);
                }
                m_current->file = Mod(m_current->file, files);
                if (libChanged || f != m_current->file) {
                    const int folder = Mod(IntOf(dirTag), m_dirs.Count());
                    ChangeFileIndex_LOCK(e_LibType(m_current->kind), m_dirs[folder]->name, m_files[f]->name);
                    anyChanged = true;
                }
            }
        }

        Tag* dirNames = TagValueAt(kDirNames);
        Tag* fileNames = TagValueAt(kFileNames);
        const StringContCell* dl = ListOf(dirNames);
        const StringContCell* fl = ListOf(fileNames);
        // Missing lists, or lists of another length, are refilled even when no index has changed.
        const bool inStep = dl && fl && dl->Count() == m_dirs.Count() && fl->Count() == m_files.Count();
        if (anyChanged || !inStep) {
            FillNames(dirNames, m_dirs);
            FillNames(fileNames, m_files);
        }
    }
    BShapeLibrary::Refresh();
}
