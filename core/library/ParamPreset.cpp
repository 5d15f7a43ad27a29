// Presets: tool lists of library files, their list operations, and the ".psr" shingles preset.
#include "core/library/ParamPreset.h"

#include <cstring>
#include <new>

#include "core/foundation/BFile.h"
#include "core/foundation/Log.h"
#include "core/library/Shape3D.h"

namespace {

// Stores a tool list of library files with its selected entry, and the shingles preset built on
// it. Entries come from a file through ReadFile and LoadToolList, from another preset through
// CopyToolList, or from a picked file through MakeEntry. The file layout is held by two pairs that
// must change together: SaveToolList with LoadToolList, and SaveFile with ReadFile.
// AllocShapeFromList turns an entry into a shape that the caller owns.
constexpr int kItem = 2;
// Longest folder and name texts LoadToolList accepts; a folder of 260 characters makes the load
// fail.
constexpr int kMaxFolder = 259;
constexpr int kMaxName = 255;

}  // namespace

// The selection goes back to -1 together with the entries, so it does not point into an emptied
// list.
void ParamPreset::ResetToolList()
{
    m_toolList.Reset();
    SetListIndex(-1);
}

// Brings the list to the other's length, then overwrites the entries in place: copying 3 entries
// over 5 deletes the last two and rewrites the first three. Entry objects that remain keep their
// addresses.
void ParamPreset::CopyToolList(ParamPreset& other)
{
    if (&other == this) return;
    while (m_toolList.Count() > other.m_toolList.Count()) m_toolList.DeleteLast();
    while (m_toolList.Count() < other.m_toolList.Count()) {
        PFile* e = new (std::nothrow) PFile();
        if (!e || !m_toolList.Move(e, 16)) break;
    }
    // Bounded by both counts because the growing loop stops early when an entry cannot be
    // allocated or stored.
    for (int k = 0; k < m_toolList.Count() && k < other.m_toolList.Count(); ++k) {
        PFile* d = m_toolList[k];
        const PFile* s = other.m_toolList[k];
        if (!d || !s) continue;
        d->folder = s->folder;
        d->name = s->name;
        d->type = s->type;
    }
    SetListIndex(other.ListIndex());
    m_loaded = true;
}

// Version 1 holds only folder and name per entry. Version 2 adds a type and a number to each entry
// and the selected index after the last one, so a version 1 list leaves the selection as it was.
bool ParamPreset::LoadToolList(BFile& f, int version)
{
    int n;
    if (!f.ReadCount(n, 2 * kItem)) return false;
    for (int k = 0; k < n; ++k) {
        DynamicString<char> folder, name;
        if (!f.ReadSTR(folder) || !f.ReadSTR(name) || folder.Length() > kMaxFolder || name.Length() > kMaxName)
            return false;
        if (version >= 2) {
            int type;
            double unused;
            // Both values are read only to move past them; the entry below does not use them.
            if (!f.ReadInt(type) || !f.ReadDBLuni(unused)) {
                Reset();
                return false;
            }
        }
        PFile* e = new (std::nothrow) PFile(folder.Text(), name.Text(), LIB_SHINGLE);
        if (!e || !m_toolList.Move(e, 16)) {
            Reset();
            return false;
        }
    }
    if (version >= 2) {
        int index;
        if (!f.ReadInt(index)) {
            Reset();
            return false;
        }
        // Stored as read, without comparing it with the list length. Code that indexes the list
        // checks the range itself, and _ParamObj::GetListIndexP repairs it.
        SetListIndex(index);
    }
    return true;
}

// Writes the version 2 layout. A null entry is written with empty texts and LIB_NONE, so the
// number of records still equals the count in front of them.
void ParamPreset::SaveToolList(BFile& f) const
{
    f.WriteInt(m_toolList.Count());
    for (int k = 0; k < m_toolList.Count(); ++k) {
        const PFile* e = m_toolList[k];
        f.WriteSTR(e ? e->folder.Text() : "");
        f.WriteSTR(e ? e->name.Text() : "");
        f.WriteInt(e ? e->type : LIB_NONE);
        // Fills the slot that LoadToolList reads and drops; without it each following field would
        // be read from the wrong place.
        f.WriteDBLuni(0);
    }
    f.WriteInt(ListIndex());
}

Shape* ParamPreset::AllocShapeFromList(int index, const char* root, Elements* elements) const
{
    if (!elements || index < 0 || index >= m_toolList.Count() || !m_toolList[index]) return nullptr;
    const PFile& e = *m_toolList[index];
    Shape3D* s = new (std::nothrow) Shape3D(*elements, e.type);
    // The result of the load is not returned here, so callers look at m_loaded, as
    // _ParamObj::AddListShape does.
    if (s) s->LoadFile(root, e.folder.Text(), e.name.Text());
    return s;
}

void ParamPreset::DecomposePath(Container<DynamicString<char>>& out, const char* path)
{
    Path<char>(path ? path : "").DecomposePath(out);
}

bool ParamPreset::MakeEntry(PFile*& out, const WFILE& file, e_LibType type) const
{
    out = nullptr;
    // One byte longer than the source, so the text ends in a zero even when the path fills its
    // whole array.
    char full[sizeof(file.fullPath) + 1];
    std::memcpy(full, file.fullPath, sizeof(file.fullPath));
    full[sizeof(file.fullPath)] = 0;
    Container<DynamicString<char>> parts;
    DecomposePath(parts, full);
    const int n = parts.Count();
    // With the components lib, tiles and a.x, the folder is tiles and the name a.x; what stands
    // before them is not kept.
    if (n < 3 || !parts[n - 2] || !parts[n - 1]) return false;
    out = new (std::nothrow) PFile(parts[n - 2]->Text(), parts[n - 1]->Text(), type);
    return out != nullptr;
}

bool ParamPreset::_AddListFile_unsafe(const WFILE& file, e_LibType type, bool unique)
{
    PFile* e;
    if (!MakeEntry(e, file, type)) return false;
    if (unique)
        for (int k = 0; k < m_toolList.Count(); ++k)
            if (m_toolList[k] && *m_toolList[k] == *e) {
                delete e;
                return false;
            }
    // The list owns the entry from here on.
    if (!m_toolList.Move(e, 16)) return false;
    SetListIndex(m_toolList.Count() - 1);
    return true;
}

// With unique set, the selected entry is compared too, so replacing it with the file it already
// names returns false and changes nothing. Otherwise only its fields are overwritten, and its
// position and the selection stay.
bool ParamPreset::_ReplaceListFile_unsafe(const WFILE& file, e_LibType type, bool unique)
{
    const int i = ListIndex();
    if (i < 0 || i >= m_toolList.Count() || !m_toolList[i]) return false;
    PFile* e;
    if (!MakeEntry(e, file, type)) return false;
    bool clash = false;
    if (unique)
        for (int k = 0; k < m_toolList.Count(); ++k)
            if (m_toolList[k] && *m_toolList[k] == *e) clash = true;
    if (!clash) {
        m_toolList[i]->folder = e->folder;
        m_toolList[i]->name = e->name;
        m_toolList[i]->type = e->type;
    }
    delete e;
    return !clash;
}

ShinglesPreset::ShinglesPreset()
{
    m_id.type = LIB_PRESET;
    Reset();
}

void ShinglesPreset::Reset()
{
    ResetToolList();
    m_flags = 0;
    for (double& v : m_values) v = 0;
}

// A null pointer, a preset of another class or the preset itself leaves this one untouched.
void ShinglesPreset::Copy(ParamPreset* other)
{
    ShinglesPreset* o = dynamic_cast<ShinglesPreset*>(other);
    if (!o || o == this) return;
    CopyToolList(*o);
    m_flags = o->m_flags;
    for (int k = 0; k < kValueCount; ++k) m_values[k] = o->m_values[k];
}

bool ShinglesPreset::LoadFile(const char* root, const char* folder, const char* name)
{
    Path<char> path;
    if (!BeginLoad(path, root, folder, name)) return false;
    BFile f;
    if (!f.Load(path.Text())) return false;
    if (ReadFile(f)) return true;
    LogPrintf<true>(nullptr, "Preset not loaded: \"%s\" is not a readable preset file.", path.Text());
    return false;
}

// Reads the version label, the tool list, the flags and the fourteen values in enum order.
// Reordering the enum would change the meaning of existing files.
bool ShinglesPreset::ReadFile(BFile& f)
{
    int version;
    if (!f.ReadLabel("version") || !f.ReadInt(version)) return false;
    // Only versions 1 and 2 exist: any other is refused, never taken for an empty preset.
    if (version != 1 && version != 2) return false;
    if (!LoadToolList(f, version)) return false;
    // Version 1 has no flags field, so its values follow the list directly.
    bool ok = version < 2 || f.ReadInt(m_flags);
    for (int k = 0; ok && k < kValueCount; ++k)
        ok = k == DriftX ? f.ReadDouble(m_values[k]) : f.ReadDBLuni(m_values[k]);
    if (!ok) {
        Reset();
        return false;
    }
    m_loaded = true;
    return true;
}

bool ShinglesPreset::SaveFile(const char* path)
{
    BFile f;
    if (!f.Create(path)) return false;
    // The layout written is the one ReadFile expects for version 2; DriftX alone goes through
    // WriteDouble, because it is not a length.
    f.WriteRaw("version 2\n");
    SaveToolList(f);
    f.WriteInt(m_flags);
    for (int k = 0; k < kValueCount; ++k) {
        if (k == DriftX) f.WriteDouble(m_values[k]);
        else f.WriteDBLuni(m_values[k]);
    }
    return f.Commit();
}
