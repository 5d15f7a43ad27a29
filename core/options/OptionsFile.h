// The options files in the per-user folder of the host and product version: the record file
// ("options.cfg", the record's bytes) and the tree file (the same name with "g" appended, the
// tree's cell export). Both are untrusted input:
//
//   record file  at least the record's size: its first bytes are taken (the record's own
//                enumeration-slot headers kept, slot values out of range read as unset); shorter:
//                damaged, the record is left as it was (a record with a short-file step takes
//                its leading bytes, or reads a shorter file as missing; one with a partial-file
//                step applies its own rule to the bytes read); missing: header zeroed and
//                defaults. Then a version other than the running product's (or not a number,
//                unless the record's own version rule says otherwise) resets the defaults; the
//                record takes the running version.
//   tree file    empty: ignored; larger than kMaxTreeFile: damaged; the bytes are imported into
//                a scratch tree first and reach the live tree (in place, links stay valid) only
//                when that import succeeds, so a damaged file or one of a newer version leaves
//                the tree as it was, with a log line.
//
// Saving is one save of both files (SafeSave::ReplaceAll): the tree is exported to memory, both
// files are written as "<name>.tmp" and synced to the disk, and only then renamed over the old
// ones, the record first, and the folder synced. A failed write or rename of either leaves both
// old files; only a kill or power cut between the two renames leaves a new record beside the old
// tree.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/foundation/MemBlock.h"
#include "core/foundation/Path.h"
#include "core/foundation/SObject.h"
#include "core/foundation/SysIO.h"

#include <concepts>
#include <cstddef>
#include <new>

namespace options_file {

inline constexpr unsigned long long kMaxTreeFile = 64ull << 20;

// Writes the two files as one save (above); false, with both paths as they were and no temporary
// file left, when a step fails.
bool WriteBothReplacing(const char* firstPath, const unsigned char* first, std::size_t firstSize,
                        const char* secondPath, const unsigned char* second, std::size_t secondSize);
// Reads exactly size bytes from the start of the file into out; opened tells whether the file
// could be opened, got (when given) how many bytes were read.
bool ReadFileStart(const char* path, unsigned char* out, std::size_t size, bool& opened, std::size_t* got = nullptr);

enum class TreeFile { Missing, Empty, TooLarge, Unreadable, Read };
// The whole tree file into block (1024-byte pieces).
TreeFile ReadTreeFile(const char* path, MemBlock& block);
// The tree file's records into scratch first; on success the scratch goes into live in place.
// False, with live unchanged and a log line, when the file is damaged or of a newer version.
bool ImportTreeFile(HCell& live, HCell& scratch, const MemBlock& block);
// The tree's export as one buffer (new[]-allocated, owned by the caller); null when the export
// or the memory fails.
unsigned char* ExportTree(const HCell& tree, std::size_t& size);

bool RecordPath(Path<char>& path, bool create);
bool TreePath(Path<char>& path);

// A record that takes a short record file: at least R::kShortFileBytes read, ReadShortFileBytes
// takes that many leading bytes; fewer read as a missing file. Other records read a short file as
// damaged and stay as they were.
template <class R>
concept ReadsShortRecordFile = requires(R& record, const unsigned char* data)
{
    {
        R::kShortFileBytes
        } -> std::convertible_to<std::size_t>;
    record.ReadShortFileBytes(data);
};

// A record that takes a record file of any shorter length: ReadPartialFileBytes gets the bytes
// read (fewer than R::kFileBytes) and applies its own rule.
template <class R>
concept ReadsPartialRecordFile = requires(R& record, const unsigned char* data, std::size_t got)
{
    record.ReadPartialFileBytes(data, got);
};

// A record with its own version rule: SameVersion(running) tells whether the stored settings
// stay; others keep them only for exactly the running version.
template <class R>
concept ComparesRecordVersion = requires(const R& record, double running)
{
    {
        record.SameVersion(running)
        } -> std::convertible_to<bool>;
};

}  // namespace options_file

// Writes both files; 1 when both were written whole and are in place, else 0. An empty holder
// writes nothing; a failed export, write or rename keeps both old files.
template <class R, class T>
int SaveOptions(SObject<R>& record, SObject<T>& tree)
{
    if (!record || !tree) return 0;
    record->RefreshBeforeSave();
    tree->Refresh();
    Path<char> path;
    if (!options_file::RecordPath(path, true)) return 0;
    unsigned char bytes[R::kFileBytes];
    record->WriteFileBytes(bytes);

    Path<char> treePath;
    if (!options_file::TreePath(treePath)) return 0;
    tree->Refresh();
    std::size_t size = 0;
    unsigned char* buffer = options_file::ExportTree(*tree, size);
    if (!buffer) return 0;
    const bool written =
        options_file::WriteBothReplacing(path.Text(), bytes, R::kFileBytes, treePath.Text(), buffer, size);
    delete[] buffer;
    return written ? 1 : 0;
}

// Fills the record and the tree from the files; true when the record file was read whole or the
// tree file was read whole. An empty holder reads nothing and gives false. The tree object is
// never replaced.
template <class R, class T>
bool LoadOptions(SObject<R>& record, SObject<T>& tree)
{
    if (!record || !tree) return false;
    SysIO* io = sys.ObjDefer();
    if (!io) return false;
    bool result = false;
    Path<char> path;
    bool opened = false;
    if (options_file::RecordPath(path, false)) {
        unsigned char* bytes = new (std::nothrow) unsigned char[R::kFileBytes];
        std::size_t got = 0;
        if (bytes && options_file::ReadFileStart(path.Text(), bytes, R::kFileBytes, opened, &got)) {
            record->ReadFileBytes(bytes);
            result = true;
        } else if constexpr (options_file::ReadsPartialRecordFile<R>) {
            if (opened) record->ReadPartialFileBytes(bytes, got);
        } else if constexpr (options_file::ReadsShortRecordFile<R>) {
            if (opened && got >= R::kShortFileBytes) record->ReadShortFileBytes(bytes);
            else opened = false;
        }
        delete[] bytes;
    }
    if (!opened) {
        record->ResetHeader();
        record->DefaultOptions();
    }
    const double running = io->SoftwareVersion();
    bool same = record->version == running;
    if constexpr (options_file::ComparesRecordVersion<R>) same = record->SameVersion(running);
    if (!same) record->DefaultOptions();
    record->version = running;

    Path<char> treePath;
    if (!options_file::TreePath(treePath)) return result;
    MemBlock block;
    if (options_file::ReadTreeFile(treePath.Text(), block) != options_file::TreeFile::Read) return result;
    T* scratch = new (std::nothrow) T();
    if (scratch) options_file::ImportTreeFile(*tree, *scratch, block);
    delete scratch;
    return true;
}
