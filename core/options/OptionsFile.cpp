// The options files: paths, replacing writes, the tree file's reading and its checked import, the export.
#include "core/options/OptionsFile.h"

#include "core/foundation/SysIO.h"

#include "core/cell/stream/CellStream.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/SafeSave.h"
#include "core/foundation/SysIO.h"

#include <cstdio>
#include <cstring>

namespace options_file {

bool RecordPath(Path<char>& path, bool create)
{
    SysIO* io = sys.ObjDefer();
    return io && io->PathToOptionsCfg(path, create);
}

bool TreePath(Path<char>& path)
{
    if (!RecordPath(path, false)) return false;
    path.AddString("g");
    return true;
}

namespace {

// Opens the save of path and writes data; a stale temporary file from an interrupted save is
// removed first, so nothing is written through whatever sits at that name.
bool WriteSave(SafeSave& save, const char* path, const unsigned char* data, std::size_t size)
{
    if (!path) return false;
    SysIO::RemoveFile(SafeSave::TempPath(path).Text());
    std::FILE* f = save.Open(path);
    if (!f) return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    return save.Finish(written);
}

}  // namespace

bool WriteBothReplacing(const char* firstPath, const unsigned char* first, std::size_t firstSize,
                        const char* secondPath, const unsigned char* second, std::size_t secondSize)
{
    SafeSave a, b;
    if (!WriteSave(a, firstPath, first, firstSize) || !WriteSave(b, secondPath, second, secondSize)) return false;
    SafeSave* const both[2] = {&a, &b};
    return SafeSave::ReplaceAll(both, 2);
}

bool ReadFileStart(const char* path, unsigned char* out, std::size_t size, bool& opened, std::size_t* got)
{
    opened = false;
    if (got) *got = 0;
    std::FILE* f = path ? SysIO::OpenFile(path, "rb") : nullptr;
    if (!f) return false;
    opened = true;
    const std::size_t n = std::fread(out, 1, size, f);
    std::fclose(f);
    if (got) *got = n;
    return n == size;
}

TreeFile ReadTreeFile(const char* path, MemBlock& block)
{
    std::FILE* f = path ? SysIO::OpenFile(path, "rb") : nullptr;
    if (!f) return TreeFile::Missing;
    std::uint64_t size = 0;
    TreeFile result = TreeFile::Read;
    if (SysIO::FileSize(path, size) != FileStatus_Ok) {
        result = TreeFile::Unreadable;
    } else if (size == 0) {
        result = TreeFile::Empty;
    } else if (size > kMaxTreeFile) {
        LogHCell(nullptr, "Error", "Opt", kCellProductVersion, nullptr, nullptr,
                 "Options file of %llu bytes refused, options kept!", (unsigned long long)size);
        result = TreeFile::TooLarge;
    } else {
        unsigned char piece[1024];
        MemBlockWriter writer(block);
        std::uint64_t left = size;
        while (left > 0 && result == TreeFile::Read) {
            const std::size_t n = left < sizeof piece ? std::size_t(left) : sizeof piece;
            if (std::fread(piece, 1, n, f) != n || !writer.AddRaw(piece, n)) result = TreeFile::Unreadable;
            left -= n;
        }
    }
    std::fclose(f);
    return result;
}

namespace {

enum class Shape { Damaged, Newer, Current, Older };

// Walks the top-level records without importing anything: each record lies within the file and
// the records end where the file ends; no record is newer than the running product. A file of
// the current version must hold exactly the tree's tags, in order.
Shape TreeFileShape(const HCell& tree, const MemBlock& block)
{
    MemBlockReader reader(block);
    int32_t count = 0;
    if (!reader.ReadNext(count) || count < 0) return Shape::Damaged;
    bool allCurrent = true, matching = count == tree.CalcTagsCount();
    DynamicString<char> name, text;
    for (int32_t i = 0; i < count; ++i) {
        unsigned long long key = 0, size = 0;
        if (!Tag::ImportTagHeader(reader, name, key, size) || size > reader.RemainingBytes()) return Shape::Damaged;
        const unsigned long long end = reader.Position() + size;
        if (!text.Import(reader) || reader.Position() > end) return Shape::Damaged;
        const double version = CellTagVersion(text);
        if (!(version <= kCellProductVersion)) {
            LogHCell(nullptr, "Error", tree.FullKey(), kCellProductVersion, nullptr, nullptr,
                     "Cannot import newer version: %.4f!", version);
            return Shape::Newer;
        }
        const Tag* tag = tree.TagValueAt(i);
        const unsigned long long tagKey = tag && tag->Value() ? tag->Value()->ShortKey() : 0;
        if (version != kCellProductVersion) allCurrent = false;
        // A tag without a value (its class not registered) cannot take a record strictly.
        if (!tag || tagKey == 0 || tagKey != key || !(tag->Name() == name)) matching = false;
        reader.Seek(end);
    }
    if (reader.RemainingBytes() != 0) return Shape::Damaged;
    if (!allCurrent) return Shape::Older;
    if (matching) return Shape::Current;
    // Records of the current version that the tree cannot pair by position are damage, unless
    // the tree itself lacks a value where the file holds one: then the records go by name.
    for (int i = 0; i < tree.TagCount(); ++i) {
        const Tag* tag = tree.TagValueAt(i);
        if (tag && !tag->Value()) return Shape::Older;
    }
    return Shape::Damaged;
}

}  // namespace

bool ImportTreeFile(HCell& live, HCell& scratch, const MemBlock& block)
{
    const Shape shape = TreeFileShape(scratch, block);
    bool ok = false;
    if (shape == Shape::Current || shape == Shape::Older) {
        // By name and class, item by item: an item whose own data fails keeps what it read.
        MemBlockReader reader(block);
        ok = scratch.Import(reader, 0.0, nullptr);
    }
    if (!ok) {
        if (shape != Shape::Newer)
            LogHCell(nullptr, "Error", live.FullKey(), kCellProductVersion, nullptr, nullptr,
                     "Damaged options file, options kept!");
        return false;
    }
    MemBlock copy;
    MemBlockWriter writer(copy);
    if (!scratch.Export(writer, false)) return false;
    MemBlockReader reader(copy);
    return live.Import(reader, 0.0, nullptr);
}

unsigned char* ExportTree(const HCell& tree, std::size_t& size)
{
    MemBlock block;
    MemBlockWriter writer(block);
    if (!tree.Export(writer, false)) return nullptr;
    size = std::size_t(block.ContentSize());
    unsigned char* buffer = new (std::nothrow) unsigned char[size > 0 ? size : 1];
    if (!buffer) return nullptr;
    MemBlockReader reader(block);
    if (!reader.ReadNextRaw(buffer, size)) {
        delete[] buffer;
        return nullptr;
    }
    return buffer;
}

}  // namespace options_file
