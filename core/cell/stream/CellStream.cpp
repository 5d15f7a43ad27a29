// CellStream: tag and cell records written and read (HCell::Export, HCell::Import), older data by
// name and legacy tags, LogHCell.
#include "core/cell/stream/CellStream.h"

#include "core/cell/model/CellLocation.h"
#include "core/foundation/Log.h"
#include "core/foundation/NumberText.h"

#include <cfloat>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>

namespace {

// A tag's value read from the stream; a value that does not read (a refused one included) is put
// back as it was, so that what stays in the cell exports and reads again.
bool ImportOrKeep(Tag& tag, MemBlockReader& reader, CellLinkList* links)
{
    Cell* value = tag.Value();
    std::unique_ptr<Cell> kept(value ? Cell::CreateByKey(value->ShortKey()) : nullptr);
    if (kept) kept->Copy(*value);
    if (tag.ImportTagData(reader, links)) return true;
    if (kept && tag.Value() == value) value->Copy(*kept);
    return false;
}
constexpr const char* kNoTagClass = "FEATURE DISABLED IN RELEASE!";

const DynamicString<char>& VersionText()
{
    static const DynamicString<char> text = [] {
        char buf[32];
        FormatFixed(buf, sizeof buf, kCellProductVersion, 6);  // "%f", in any locale
        return DynamicString<char>(buf);
    }();
    return text;
}

const char* ValueClassName(const Tag& tag) { return tag.Value() ? tag.Value()->FullKey() : ""; }

// The value class a tag's record carries: 0 for a tag without a value (its class cannot be made
// in this build), whose record then holds no value bytes.
unsigned long long ValueKey(const Tag& tag) { return tag.Value() ? tag.Value()->ShortKey() : 0; }

// Nesting depth of the imports running on this thread.
// Set once a nested record went too deep: every enclosing import then fails too, also where a
// failed value would otherwise only skip its record.
thread_local int t_import_depth = 0;
thread_local bool t_too_deep = false;

struct DepthGuard {
    DepthGuard()
    {
        if (t_import_depth++ == 0) t_too_deep = false;
    }
    ~DepthGuard() { --t_import_depth; }
    bool TooDeep() const
    {
        if (t_import_depth > kCellMaxNesting) t_too_deep = true;
        return t_too_deep;
    }
};

// The end of a record whose header was just read; false when it lies beyond the stream.
bool RecordEnd(const MemBlockReader& reader, unsigned long long dataSize, unsigned long long& end)
{
    if (dataSize > reader.RemainingBytes()) return false;
    end = reader.Position() + dataSize;
    return true;
}
}  // namespace

void LogHCell(const char* logPath, const char* kind, const char* cellClass, double version, const char* tagClass,
              const char* tagName, const char* format, ...)
{
    if (tagName && *tagName)
        LogPrintf<false>(logPath, "%-7s: %-12s %.4f,%-10s,%-12s : ", kind, cellClass, version, tagClass ? tagClass : "",
                         tagName);
    else LogPrintf<false>(logPath, "%-7s: %-12s %.4f                 : ", kind, cellClass, version);
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n >= 0) {
        std::unique_ptr<char[]> text(new (std::nothrow) char[size_t(n) + 1]);
        if (text) {
            std::vsnprintf(text.get(), size_t(n) + 1, format, args);
            LogPrintf<true>(logPath, "%s", text.get());
        }
    }
    va_end(args);
}

double CellTagVersion(const DynamicString<char>& text)
{
    if (text.IsEmpty() || text[0] == '0') return kCellUnversionedVersion;
    return text.GetDouble();
}

// ---------------------------------------------------------------------------------------------
// Writing

bool Tag::ExportTagData(MemBlockWriter& writer, bool withLinks) const
{
    const unsigned long long start = writer.Position();
    if (!writer.Add((unsigned long long)0)) return false;
    if (!VersionText().Export(writer)) return false;
    const Cell* value = m_value.Obj();
    if (value && !value->Export(writer, false)) return false;
    const Synapser* links = Links();
    // Links to cells that are gone are not written, so a tag left with only those writes none,
    // as it does once they have been dropped.
    const bool withList = withLinks && !IsOpt() && links && links->LiveCount() > 0;
    if (!writer.Add(uint8_t(withList ? 1 : 0))) return false;
    if (withList && !links->ExportSynapser(writer, GateKeyOfTree(*m_owner))) return false;
    return writer.Set((unsigned long long)(writer.Position() - start - 8), start);
}

bool HCell::Export(MemBlockWriter& writer, bool withLinks) const
{
    if (!writer.Add(int32_t(CalcTagsCount()))) return false;
    for (int i = 0; i < m_tags.Count(); ++i) {
        const Tag* tag = TagValueAt(i);
        if (!tag) continue;
        if (!tag->Name().Export(writer) || !writer.Add(ValueKey(*tag))) return false;
        if (!tag->ExportTagData(writer, withLinks)) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reading

bool Tag::ImportTagHeader(MemBlockReader& reader, DynamicString<char>& name, unsigned long long& valueKey,
                          unsigned long long& dataSize)
{
    return name.Import(reader) && reader.ReadNext(valueKey) && reader.ReadNext(dataSize);
}

bool Tag::ImportTagData(MemBlockReader& reader, CellLinkList* links)
{
    DynamicString<char> text;
    if (!text.Import(reader)) return false;
    Cell* value = m_value.Obj();
    // Without a value the record was paired by value class 0 and holds no value bytes.
    if (value && !value->Import(reader, CellTagVersion(text), nullptr)) return false;
    uint8_t flag = 0;
    if (!reader.ReadNext(flag)) return false;
    Dirty();
    if (flag == 0) return true;
    return LinksM().ImportSynapser(reader, links);
}

bool HCell::Import(MemBlockReader& reader, double version, CellLinkList* links)
{
    DepthGuard depth;
    if (depth.TooDeep()) return false;
    if (m_tags.Count() == 0) AllocTags();
    const char* cls = FullKey();
    auto error = [&](const char* tagClass, const char* tagName, const char* text) {
        LogHCell(nullptr, "Error", cls, kCellProductVersion, tagClass, tagName, "%s", text);
    };
    if (!(version <= kCellProductVersion)) {
        LogHCell(nullptr, "Error", cls, kCellProductVersion, nullptr, nullptr, "Cannot import newer version: %.4f!",
                 version);
        return false;
    }
    int32_t count = 0;
    if (!reader.ReadNext(count) || count < 0) {
        error(nullptr, nullptr, "Invalid tags count!");
        return false;
    }

    DynamicString<char> name;
    unsigned long long key = 0, size = 0, end = 0;

    if (version == kCellProductVersion) {
        if (count != CalcTagsCount()) {
            error(nullptr, nullptr, "Imported tags count doesn't match with HCell!");
            return false;
        }
        for (int i = 0; i < m_tags.Count(); ++i) {
            Tag* tag = TagValueAt(i);
            if (!tag) continue;
            const unsigned long long tagKey = ValueKey(*tag);
            if (!Tag::ImportTagHeader(reader, name, key, size) || !RecordEnd(reader, size, end)) {
                error(ValueClassName(*tag), tag->Name().Text(), "Header import failed!");
                return false;
            }
            if (key == tagKey && name == tag->Name()) {
                // A value that reads past its record would misplace every later record.
                if (!tag->ImportTagData(reader, links) || reader.Position() > end) {
                    error(ValueClassName(*tag), tag->Name().Text(), "Tag import failed!");
                    return false;
                }
            } else {
                LogHCell(nullptr, "Warning", cls, kCellProductVersion, ValueClassName(*tag), tag->Name().Text(),
                         "Tag skipped, expected key is %llx but imported key is %llx and name '%s'!", tagKey, key,
                         name.Text());
            }
            reader.Seek(end);
        }
        Dirty();
        return true;
    }

    for (int32_t r = 0; r < count; ++r) {
        if (!Tag::ImportTagHeader(reader, name, key, size) || !RecordEnd(reader, size, end)) {
            error(nullptr, nullptr, "Import of tag header failed!");
            return false;
        }
        const int legacy = LegacyTagFindByVerNameKey(version, name.Text(), key, DBL_MAX);
        if (legacy < 0) {
            Tag* match = nullptr;
            for (int i = 0; i < m_tags.Count() && !match; ++i) {
                Tag* tag = TagValueAt(i);
                if (tag && ValueKey(*tag) == key && tag->Name() == name) match = tag;
            }
            if (!match) {
                LogHCell(nullptr, "Warning", cls, kCellProductVersion, kNoTagClass, name.Text(),
                         "No matching tag or legacy tag in new version, tag was skipped!");
            } else if (ImportOrKeep(*match, reader, links) && reader.Position() > end) {
                return false;
            }
            if (depth.TooDeep()) return false;
            reader.Seek(end);
            continue;
        }

        SObject<LegacyTag> holder;
        AllocLegacyTag(legacy, holder);
        LegacyTag* old = holder.Obj();
        if (!old) {
            reader.Seek(end);
            continue;
        }
        // No pending list: nothing may keep a handle inside the legacy tag once it is gone.
        const bool read = old->ImportTagData(reader, nullptr);
        if (read && reader.Position() > end) return false;
        if (depth.TooDeep()) return false;
        reader.Seek(end);

        SSlave<HCell> target;
        Index index(-1);
        if (!EvalTagPath(target, index, old->Path(), old->PathVersion()) || index.m_value < 0 || !target.Obj()) {
            LogHCell(nullptr, "Error", cls, kCellProductVersion, kNoTagClass, name.Text(),
                     "Legacy tag '%s' version %.4f points to invalid path!", old->Name().Text(), old->Version());
            return false;
        }
        Tag* found = target.Obj()->TagValueAt(index.m_value);
        if (!found) {
            LogHCell(nullptr, "Error", cls, kCellProductVersion, kNoTagClass, name.Text(),
                     "Legacy tag '%s' version %.4f must point to Tag or LegacyTag!", old->Name().Text(),
                     old->Version());
            continue;
        }
        // A legacy value that did not read (refused) is not carried over.
        if (Cell* value = found->Value(); read && value && old->Value()) value->Processing(*old->Value());
    }
    Dirty();
    return true;
}
