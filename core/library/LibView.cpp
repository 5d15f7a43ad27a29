// LibView: refresh through the global Lib, selection by position, and the folder and file
// operations on disk, each on plain names below the library root only.
#include "core/library/LibView.h"

#include <cstring>

#include "core/cell/values/ContCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/library/BShapeLibrary.h"
#include "core/library/Lib.h"
#include "core/library/OldLibFile.h"
#include "core/objects/LibOpt.h"

// Drives one library selection, a LibOpt reached through the "Pointer" tag. Choosing by name or
// position writes a name into the option and marks it dirty; Refresh then has the Lib rescan and
// turn names into links and indices. The disk operations check names and links first, touch the
// disk next, and only on success change the option, leaving the rescan to a later refresh.
// AddLibView holds one option per library and points "Pointer" at the one that "LibI" selects.
const s_TagDecl LibView::kTags[] = {
    ValueTag<IntCell, 0>("OptI"),
    ValueTag<IntCell, -1>("SubType"),
    ValueTag<IntCell, -1>("SubType2"),
    ExternalTag("Pointer"),
};

namespace {
int IntAt(const HCell& h, int position)
{
    const Tag* tag = h.TagValueAt(position);
    const IntCell* c = tag ? dynamic_cast<const IntCell*>(tag->Value()) : nullptr;
    // A missing tag or a cell of another class reads as -1, which for the two sub-types means no
    // variant filter.
    return c ? c->Int() : -1;
}

void DirtyTag(LibOpt& opt, int position)
{
    if (Tag* tag = opt.TagValueAt(position)) tag->Dirty();
}

// The item of the list whose position and name the option holds: an item of the last scan.
template <class Item>
bool IsScanned(const SSlave<Item>& link, const char* name)
{
    const Item* item = link.Obj();
    // Guards the disk operations against a text that changed since the scan: with the link on
    // folder A and the text already "B", DelDir refuses. An empty name never matches, so the type
    // folder itself cannot be meant.
    return item && name[0] && std::strcmp(item->m_name.Text(), name) == 0;
}
}  // namespace

LibView::LibView()
{
    // Picks up the global library as it stands at construction; when there is none, the link is
    // left as it is.
    if (Lib* lib = g_lib.Obj()) m_lib = lib;
}

void LibView::SetPointer(Tag& tag)
{
    ExTag* ex = dynamic_cast<ExTag*>(TagAt(kPointer));
    if (!ex) return;
    if (ex->Target()) ex->ReleaseTag();
    ex->SetTag(tag);
}

LibOpt* LibView::OptP() const
{
    const ExTag* ex = dynamic_cast<const ExTag*>(TagAt(kPointer));
    const Tag* target = ex ? ex->Target() : nullptr;
    return target ? dynamic_cast<LibOpt*>(target->Value()) : nullptr;
}

Lib* LibView::LibP() const { return m_lib.Obj(); }

int LibView::SubType() const { return IntAt(*this, kSubType); }
int LibView::SubType2() const { return IntAt(*this, kSubType2); }

void LibView::Refresh()
{
    if (!IsDirty()) return;
    const ExTag* ex = dynamic_cast<const ExTag*>(TagAt(kPointer));
    Tag* target = ex ? ex->Target() : nullptr;
    // The disk is scanned only when the option's tag is dirty; a change to the view alone passes
    // straight to the base refresh.
    if (target && target->IsDirty()) {
        target->Refresh();
        if (Lib* lib = LibP()) {
            lib->RefreshLibView(*this, true, true);
        } else if (LibOpt* opt = OptP()) {
            // Without a library no list backs the positions, so both are marked as unselected.
            opt->m_dirIndex = -1;
            opt->m_fileIndex = -1;
        }
    }
    HCell::Refresh();
}

namespace {
// Names the option's folder or file by its position in list; the current position or one outside
// the list does nothing.
template <class Item>
void ChangeByIndex(LibOpt& opt, const Container<Item>* list, int index, int current, int position)
{
    if (index == current || !list || index < 0 || index >= list->Count()) return;
    // The name is stored rather than the index, because a rescan can shift positions and finds the
    // item again by name. Links and indices stay old until that refresh.
    SetLibOptText(opt, position, (*list)[index]->m_name.Text());
    DirtyTag(opt, position);
    opt.Dirty();
}
}  // namespace

namespace {
// Whether list holds an item called name.
template <class Item>
bool Listed(const Container<Item>* list, const char* name)
{
    if (!list) return false;
    for (int i = 0; i < list->Count(); ++i)
        if (std::strcmp((*list)[i]->m_name.Text(), name) == 0) return true;
    return false;
}
}  // namespace

void LibView::ChangeByName(int position, const char* name)
{
    LibOpt* opt = OptP();
    if (!opt) return;
    if (!name) name = "";
    // An empty name skips the check and clears the choice; the refresh below then falls back to
    // the first folder or file.
    if (name[0]) {
        const LibDir* type = opt->m_typeDir.Obj();
        const LibDir* dir = opt->m_dir.Obj();
        const bool listed = position == LibOpt::kDir ? Listed(type ? &type->m_dirs : nullptr, name)
                                                     : Listed(dir ? &dir->m_files : nullptr, name);
        // Only a plain name from the last scan gets through. A name that exists on disk but was
        // not scanned yet is ignored.
        if (!st_FileIdentifier::IsPlainName(name) || !listed) return;
    }
    DirtyTag(*opt, position);
    SetLibOptText(*opt, position, name);
    opt->Dirty();
    // Refresh returns at once on a view that is not dirty, so the view is marked as well as the
    // option.
    Dirty();
    Refresh();
}

void LibView::ChangeDir(const char* name) { ChangeByName(LibOpt::kDir, name); }
void LibView::ChangeFile(const char* name) { ChangeByName(LibOpt::kFile, name); }

void LibView::ChangeDirI(int index)
{
    LibOpt* opt = OptP();
    // Without an option or a linked type folder the list is null, which ChangeByIndex ignores.
    const LibDir* type = opt ? opt->m_typeDir.Obj() : nullptr;
    if (opt) ChangeByIndex(*opt, type ? &type->m_dirs : nullptr, index, opt->m_dirIndex, LibOpt::kDir);
}

void LibView::ChangeFileI(int index)
{
    LibOpt* opt = OptP();
    const LibDir* dir = opt ? opt->m_dir.Obj() : nullptr;
    if (opt) ChangeByIndex(*opt, dir ? &dir->m_files : nullptr, index, opt->m_fileIndex, LibOpt::kFile);
}

// Builds root / type folder / dir / file; a null dir or file is left out, so a null file gives the
// folder's path. The names are joined unchecked: callers test them first.
bool LibView::PathOf(Path<char>& out, const char* dir, const char* file) const
{
    const Lib* lib = LibP();
    const LibOpt* opt = OptP();
    if (!lib || !opt || lib->m_root.Length() == 0) return false;
    const int type = LibOptType(*opt);
    if (type < 0 || type >= kLibTypeCount) return false;
    out.SetString(lib->m_root.Text());
    out.JoinPath(libDesc[type].folder);
    if (dir) out.JoinPath(dir);
    if (file) out.JoinPath(file);
    return true;
}

bool LibView::NewDir(const char* name)
{
    LibOpt* opt = OptP();
    Path<char> path;
    if (!opt || !BShapeLibrary::TakeTypedName(name, true) || !opt->m_typeDir.Obj() || !PathOf(path, name, nullptr))
        return false;
    // An existing entry (a link included) or a path leaving the root is refused, as the library's.
    const Lib* lib = LibP();
    if (!lib || !BShapeLibrary::MakeFolder(lib->m_root.Text(), path.Text())) return false;
    // Written directly instead of through ChangeDir, which would refuse the name: the new folder
    // is not in the scanned list until the next refresh.
    SetLibOptText(*opt, LibOpt::kDir, name);
    DirtyTag(*opt, LibOpt::kDir);
    return true;
}

bool LibView::DelDir()
{
    LibOpt* opt = OptP();
    if (!opt) return false;
    const char* dir = LibOptText(*opt, LibOpt::kDir);
    Path<char> path;
    if (!IsScanned(opt->m_dir, dir) || !PathOf(path, dir, nullptr)) return false;
    if (!SysIO::DelDir(path.Text())) return false;
    const LibDir* type = opt->m_typeDir.Obj();
    // The neighbour before the deleted folder takes over: deleting index 2 selects the name at
    // index 1. Deleting index 0 gives -1, so the text is emptied and the next refresh takes the
    // first folder. The list still holds the deleted folder here, so the positions are valid.
    const int before = opt->m_dirIndex - 1;
    if (type && before >= 0 && before < type->m_dirs.Count())
        SetLibOptText(*opt, LibOpt::kDir, type->m_dirs[before]->m_name.Text());
    else SetLibOptText(*opt, LibOpt::kDir, "");
    DirtyTag(*opt, LibOpt::kDir);
    return true;
}

bool LibView::SaveFile(OldLibFile& file)
{
    LibOpt* opt = OptP();
    SysIO* io = sys.ObjDefer();
    if (!opt || !io) return false;
    const char* dir = LibOptText(*opt, LibOpt::kDir);
    Path<char> check;
    if (!IsScanned(opt->m_dir, dir) || !PathOf(check, dir, nullptr)) return false;
    // The dialog starts with the current file name; an empty answer ends the save before anything
    // is written.
    DynamicString<char> answer = io->GetStringDialog(LibOptText(*opt, LibOpt::kFile));
    if (answer.Count() == 0 || answer.IsEmpty() || !BShapeLibrary::TakeTypedName(answer.Text(), false)) return false;
    const char* text = answer.Text();
    const char* dot = std::strrchr(text, '.');
    DynamicString<char> name;
    // Only the part after the last dot is replaced: "arch.v2.old" becomes "arch.v2" plus the
    // file's own extension. A name without a dot is kept whole.
    name.SetString(text, dot ? int(dot - text) : answer.Length());
    name.AddString(file.Ext());
    // Checked a second time because the name with its new extension is no longer the text the user
    // typed.
    if (!BShapeLibrary::TakeTypedName(name.Text(), false)) return false;
    Path<char> path;
    if (!PathOf(path, dir, name.Text())) return false;
    if (SysIO::IsFile(path.Text()) &&
        !io->MessageOkCancel(LWMakeString("File already exists!"), LWMakeString("Do you want to overwrite?")))
        return false;
    // The option is renamed only after a successful write; a failed save leaves the selection on
    // the old file.
    if (!file.SaveFile(path.Text())) return false;
    SetLibOptText(*opt, LibOpt::kFile, name.Text());
    DirtyTag(*opt, LibOpt::kFile);
    return true;
}

bool LibView::DelFile()
{
    LibOpt* opt = OptP();
    if (!opt || !opt->IsFile()) return false;
    const char* dir = LibOptText(*opt, LibOpt::kDir);
    const char* file = LibOptText(*opt, LibOpt::kFile);
    Path<char> path;
    if (!IsScanned(opt->m_dir, dir) || !IsScanned(opt->m_file, file) || !PathOf(path, dir, file)) return false;
    if (!SysIO::DelFile(path.Text())) return false;
    // The File text still holds the deleted name. The next rescan does not find it and selects the
    // first file instead, or clears the text when the folder is empty.
    DirtyTag(*opt, LibOpt::kDir);
    return true;
}

// Returns only what is cached already and never reads the disk; ShapeDeferMP is the call that
// loads.
OldLibFile* LibView::ShapeP() const
{
    const LibOpt* opt = OptP();
    LibFile* f = opt ? opt->m_file.Obj() : nullptr;
    return f ? f->ShapeP() : nullptr;
}

ShinglesPreset* LibView::PresetP() const
{
    const LibOpt* opt = OptP();
    LibFile* f = opt ? opt->m_file.Obj() : nullptr;
    return f ? f->PresetP() : nullptr;
}

namespace {
// The linked file is read under its own folder's and file's names: the option's texts may not
// name it yet (a view that took its first folder and file by index), and a file's read is kept.
const char* LinkedDirName(const LibOpt& opt)
{
    const LibDir* dir = opt.m_dir.Obj();
    // Files right in the type's folder have no folder name of their own.
    if (dir && dir == opt.m_typeDir.Obj()) return "";
    return dir ? dir->m_name.Text() : LibOptText(opt, LibOpt::kDir);
}
}  // namespace

Shape* LibView::ShapeDeferMP()
{
    const LibOpt* opt = OptP();
    LibFile* f = opt ? opt->m_file.Obj() : nullptr;
    Lib* lib = LibP();
    if (!f || !lib) return nullptr;
    // The object is loaded and cached whatever its class; one that is not a Shape just gives null
    // here.
    return dynamic_cast<Shape*>(f->ShapeDeferMP(lib->m_root.Text(), LinkedDirName(*opt), f->m_name.Text()));
}

ShinglesPreset* LibView::PresetDeferMP()
{
    const LibOpt* opt = OptP();
    LibFile* f = opt ? opt->m_file.Obj() : nullptr;
    Lib* lib = LibP();
    if (!f || !lib) return nullptr;
    return f->PresetDeferMP(lib->PresetPathText(), LinkedDirName(*opt), f->m_name.Text());
}

// ---- AddLibView ----

namespace {
// The type is a template argument because the tag table takes a function without parameters: each
// library type gets its own maker.
template <int Type>
Cell* MakeLibOpt()
{
    return NewNoted<LibOpt>(Type, DynamicString<char>(), DynamicString<char>());
}

constexpr s_TagDecl LibOptTag(const char* name, Cell* (*make)()) { return s_TagDecl{name, make, nullptr, false}; }

const char* const kWinDoorVariants[] = {"Front Wall", "Front-Back Wall"};
// AddLibView::Refresh gives the lengths, 11 here and 2 above, as plain numbers; adding or removing
// a name means changing them too.
const char* const kShingleVariants[] = {"Shingle", "Left",      "Right",      "Top",         "Top Start", "Top End",
                                        "Slope",   "Slope End", "Barge Left", "Barge Right", "Connector"};
}  // namespace

// The order fixes the tag positions. The six options must stay adjacent and in this sequence,
// since OptTag counts from "WinOpt" and kTypes lists the types in the same order.
const s_TagDecl AddLibView::kTags[] = {
    ValueTag<StringContCell>("ShapeTypeList"),
    ValueTag<IntCell, 0>("ShapeTypeI"),
    ValueTag<ec_AddLibType, 0>("LibI"),
    LibOptTag("WinOpt", &MakeLibOpt<LIB_WINDOW>),
    LibOptTag("DoorOpt", &MakeLibOpt<LIB_DOOR>),
    LibOptTag("FenOpt", &MakeLibOpt<LIB_FENCE>),
    LibOptTag("ColOpt", &MakeLibOpt<LIB_COLUMN>),
    LibOptTag("ShinOpt", &MakeLibOpt<LIB_SHINGLE>),
    LibOptTag("ElemOpt", &MakeLibOpt<LIB_ELEMENT>),
};

AddLibView::AddLibView()
{
    if (Tag* win = TagValueAt(kWinOpt)) SetPointer(*win);
    // The pointer matches "LibI" 0 already: only a later choice re-points it.
    if (Tag* libI = TagValueAt(kLibI)) libI->Refresh();
}

// "LibI" 4 gives the fifth option, "ShinOpt"; a value outside the range gives null, and Refresh
// then keeps the old pointer.
Tag* AddLibView::OptTag(int lib) const { return lib >= 0 && lib < kLibCount ? TagValueAt(kWinOpt + lib) : nullptr; }

int AddLibView::StatTagFind(const char* name)
{
    if (!name) return -1;
    // Own tags are searched before the base's, so a name present in both tables resolves to the
    // own one.
    for (int i = kOwnTags - 1; i >= 0; --i)
        if (std::strcmp(kTags[i].name, name) == 0) return kBaseTags + i;
    for (int i = LibView::kOwnTags - 1; i >= 0; --i)
        if (std::strcmp(LibView::kTags[i].name, name) == 0) return i;
    return -1;
}

int AddLibView::LibI() const
{
    const Tag* t = TagValueAt(kLibI);
    return t ? t->Int() : -1;
}
int AddLibView::ShapeTypeI() const { return IntAt(*this, kShapeTypeI); }

void AddLibView::DefaultTags()
{
    static constexpr int kTypes[kLibCount] = {LIB_WINDOW, LIB_DOOR, LIB_FENCE, LIB_COLUMN, LIB_SHINGLE, LIB_ELEMENT};
    for (int lib = kLibCount - 1; lib >= 0; --lib) {
        Tag* tag = OptTag(lib);
        LibOpt* opt = tag ? dynamic_cast<LibOpt*>(tag->Value()) : nullptr;
        if (!opt) continue;
        // The library type is written back before the option's own defaults are applied.
        if (Tag* type = opt->TagValueAt(LibOpt::kLType))
            if (int* v = type->IntM()) *v = kTypes[lib];
        opt->DefaultTags();
    }
    if (Tag* t = TagValueAt(kLibI))
        if (int* v = t->IntM()) *v = 0;
    if (Tag* t = TagValueAt(kShapeTypeI))
        if (int* v = t->IntM()) *v = 0;
    if (Tag* t = TagValueAt(kShapeTypeList))
        if (StringContCell* list = dynamic_cast<StringContCell*>(t->Value())) list->m_cont.Reset();
    LibView::DefaultTags();
}

void AddLibView::Refresh()
{
    if (!IsDirty()) return;
    Tag* libI = TagValueAt(kLibI);
    // Handled before the base refresh, so that the scan there already works on the newly chosen
    // option.
    if (libI && libI->IsDirty()) {
        libI->Refresh();
        const int lib = LibI();
        if (Tag* opt = OptTag(lib)) {
            SetPointer(*opt);
            // The base refresh rescans only when the pointed tag is dirty; without this a switch
            // would show the option's old lists.
            opt->Dirty();
        }
        if (Tag* t = TagValueAt(kShapeTypeI)) {
            t->Dirty();
            // The variant names are about to be replaced, so an index into the old list would no
            // longer fit.
            if (int* v = t->IntM()) *v = 0;
        }
        if (Tag* t = TagValueAt(kShapeTypeList)) {
            t->Dirty();
            if (StringContCell* list = dynamic_cast<StringContCell*>(t->Value())) {
                list->m_cont.Reset();
                const char* const* names = nullptr;
                int n = 0;
                // Windows (0) and doors (1) share the wall variants and shingles (4) have their
                // own; the other libraries leave the list empty.
                if (lib == 0 || lib == 1) {
                    names = kWinDoorVariants;
                    n = 2;
                } else if (lib == 4) {
                    names = kShingleVariants;
                    n = 11;
                }
                for (int i = 0; i < n; ++i)
                    if (DynamicString<char>* text = new (std::nothrow) DynamicString<char>(LWMakeStringOld(names[i])))
                        list->m_cont.Move(text, n);
            }
        }
    }
    LibView::Refresh();
}
