// LibOpt: the declared tags of a library reference, its cache and its IsFile test; the list import.
#include "core/objects/LibOpt.h"

#include "core/cell/values/ValueCells.h"

// PathAt, SetText and the type lookups address these entries by kLType, kDir and kFile, so the
// order here must match that enum.
const s_TagDecl LibOpt::kTags[] = {
    ValueTag<ec_LibType>("LType"),
    ValueTag<PathCell>("Dir"),
    ValueTag<PathCell>("File"),
};

namespace {
const PathCell* PathAt(const HCell& h, int position)
{
    const Tag* tag = h.TagValueAt(position);
    return tag ? dynamic_cast<const PathCell*>(tag->Value()) : nullptr;
}

bool HasText(const HCell& h, int position)
{
    const PathCell* c = PathAt(h, position);
    return c && !c->Value().IsEmpty();
}

void SetText(HCell& h, int position, const DynamicString<char>& text)
{
    const Tag* tag = h.TagValueAt(position);
    if (PathCell* c = tag ? dynamic_cast<PathCell*>(tag->Value()) : nullptr) c->ValueM().SetString(text);
}
}  // namespace

LibOpt::LibOpt(int type, const DynamicString<char>& dir, const DynamicString<char>& file)
{
    // Values go in through the tags; an argument whose tag is missing or holds another class is
    // dropped without an error.
    if (const Tag* tag = TagValueAt(kLType))
        if (EnumICell* c = dynamic_cast<EnumICell*>(tag->Value())) c->IntM() = type;
    SetText(*this, kDir, dir);
    SetText(*this, kFile, file);
}

// The base starts from its defaults and Copy then brings over both tags and cache. Inside a
// constructor the call resolves to LibOpt's own Copy.
LibOpt::LibOpt(const LibOpt& other) : OptionCell<LibOpt>() { Copy(other); }

void LibOpt::Copy(const Cell& source)
{
    if (&source == this) return;
    HCell::Copy(source);
    // Only another LibOpt has a cache to give; after copying from any other cell, the indices and
    // handles here stay as they were.
    if (const LibOpt* o = dynamic_cast<const LibOpt*>(&source)) {
        m_dirIndex = o->m_dirIndex;
        m_fileIndex = o->m_fileIndex;
        m_typeDir = o->m_typeDir;
        m_dir = o->m_dir;
        m_file = o->m_file;
    }
}

LibOpt* LibOpt::Clone() const
{
    LibOpt* copy = new (std::nothrow) LibOpt();
    if (copy) copy->Copy(*this);
    return copy;
}

bool LibOpt::IsFile() const
{
    const Tag* tag = TagValueAt(kLType);
    const EnumICell* type = tag ? dynamic_cast<const EnumICell*>(tag->Value()) : nullptr;
    // Type -1 counts as no type. A reference with type 2 and a folder but an empty file text gives
    // false.
    return type && type->Int() != -1 && HasText(*this, kDir) && HasText(*this, kFile);
}

const char* LibOpt::FileName() const
{
    const PathCell* c = PathAt(*this, kFile);
    const char* text = c ? c->Value().Text() : nullptr;
    return text ? text : "";
}

bool LibOptContCell::Import(MemBlockReader& reader, double, CellLinkList*)
{
    Container<LibOpt> read;
    if (!ContImport<Container<LibOpt>, LibOpt>(read, reader)) return false;
    // Swapping only after a full read keeps m_cont intact on failure; the former entries leave
    // with the local list on return.
    m_cont.Swap(read);
    return true;
}
