// Lib, LibDir, LibFile: the cached folder tree, rescans synchronised by name, and the selection
// of folders and files by name with fallback and variant filter.
#include "core/library/Lib.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/Elements.h"
#include "core/library/LibView.h"
#include "core/library/ParamPreset.h"
#include "core/library/Shape3D.h"
#include "core/objects/LibOpt.h"
#include "core/sort/Sort.h"

// Mirrors a library on disk as a cached tree of type folder, folder and file, and resolves the
// names kept in a LibOpt against it. RefreshLibView scans the disk, sorts the scans, merges them
// into the tree so that surviving items keep their loaded shapes, and writes links and indices
// back into the option. FindShapeDefer asks the cached tree first and rescans only when that
// yields no shape. Merging and Validate both need the lists in strictly ascending strcmp order.
// Shapes and presets are made on first request and stay with their LibFile.
constinit SObject<Lib> g_lib;

const s_TagDecl Lib::kTags[] = {
    ExternalTag("PresetPath"),
};

namespace {
LibElementsFactory s_elementsFactory = nullptr;

const char* NameOf(const WDIR& w) { return w.name; }
const char* NameOf(const WFILE& w) { return w.name; }

template <class Scanned>
void SortScan(Container<Scanned>& scan)
{
    // The last argument is an index, not a count; the test keeps an empty scan from passing -1.
    if (scan.Count() > 1) SortCont<Scanned>(scan.ArrayM(), 0, scan.Count() - 1);
}

// Compares position by position, so both lists must be sorted the same way. RefreshLibView skips
// the merge when this holds.
template <class Item, class Scanned>
bool SameNames(const Container<Item>& items, const Container<Scanned>& scan)
{
    if (items.Count() != scan.Count()) return false;
    for (int i = 0; i < items.Count(); ++i)
        if (std::strcmp(items[i]->m_name.Text(), NameOf(*scan[i])) != 0) return false;
    return true;
}

// Equal neighbours fail as well as descending ones, so a duplicate name makes the list invalid.
template <class Item>
bool StrictlyAscending(const Container<Item>& items)
{
    for (int i = 0; i < items.Count(); ++i) {
        if (!items[i]) return false;
        if (i > 0 && std::strcmp(items[i - 1]->m_name.Text(), items[i]->m_name.Text()) >= 0) return false;
    }
    return true;
}

bool DirValid(const LibDir& dir, int depth)
{
    // Depth 0 is a type folder and depth 1 a folder inside it; a folder nested any deeper makes
    // the tree invalid.
    if (depth > 1 || !StrictlyAscending(dir.m_dirs) || !StrictlyAscending(dir.m_files)) return false;
    for (int i = 0; i < dir.m_dirs.Count(); ++i)
        if (!DirValid(*dir.m_dirs[i], depth + 1)) return false;
    return true;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// Lets FetchListing work out the address of a variant from an OldLibFile pointer without a cast to
// Shape3D, which might not be the object's class.
constexpr std::uintptr_t kShape3DVariantAt = offsetof(Shape3D, m_variant);
#pragma GCC diagnostic pop

// A shape's variant when it loaded; -1 otherwise.
int LoadedVariant(const OldLibFile* file)
{
    const Shape3D* s = dynamic_cast<const Shape3D*>(file);
    return s && s->m_loaded ? s->m_variant : -1;
}
}  // namespace

LibElementsFactory SetLibElementsFactory(LibElementsFactory factory)
{
    // The factory installed before is handed back, so a caller can restore it later.
    return std::exchange(s_elementsFactory, factory);
}

Elements* MakeLibElements() { return s_elementsFactory ? s_elementsFactory() : nullptr; }

int LibOptType(const LibOpt& opt)
{
    const Tag* tag = opt.TagValueAt(LibOpt::kLType);
    const EnumICell* c = tag ? dynamic_cast<const EnumICell*>(tag->Value()) : nullptr;
    // A missing tag or a cell of another class gives -1, which TypeDir turns into no type folder.
    return c ? c->Int() : -1;
}

const char* LibOptText(const LibOpt& opt, int position)
{
    const Tag* tag = opt.TagValueAt(position);
    const PathCell* c = tag ? dynamic_cast<const PathCell*>(tag->Value()) : nullptr;
    return c ? c->Value().Text() : "";
}

void SetLibOptText(LibOpt& opt, int position, const char* text)
{
    const Tag* tag = opt.TagValueAt(position);
    if (PathCell* c = tag ? dynamic_cast<PathCell*>(tag->Value()) : nullptr) c->ValueM().SetString(text ? text : "");
}

// ---- LibItem ------------------------------------------------------------------------------

template <class Item, class Scanned>
void LibItem::SyncItems(Container<Item>& items, const Container<Scanned>& scanned, int type)
{
    // One merge pass over two sorted lists. Items A, C against a scan of B, C: A sorts before B
    // and is deleted, C sorts after B so B is inserted at 0, then C matches C and keeps its cache.
    // Items left beyond the scan's length are dropped at the end.
    for (int j = 0; j < scanned.Count();) {
        const char* name = NameOf(*scanned[j]);
        if (j >= items.Count()) {
            Item* item = new (std::nothrow) Item(type, Path<char>(name, false));
            if (!item || !items.Move(item, 16)) return;
            ++j;
            continue;
        }
        const int order = std::strcmp(items[j]->m_name.Text(), name);
        if (order == 0) {
            ++j;
        } else if (order < 0) {
            items.Delete(j);  // gone from disk; look at j again
        } else {
            Item* item = new (std::nothrow) Item(type, Path<char>(name, false));
            if (!item) return;
            items.Include(item, j, 16);
            if (items[j] != item) return;  // the list could not grow
            ++j;
        }
    }
    while (items.Count() > scanned.Count()) items.DeleteLast();
}

// The template's body is in this source file, so other files can link only the two pairs
// instantiated here.
template void LibItem::SyncItems<LibDir, WDIR>(Container<LibDir>&, const Container<WDIR>&, int);
template void LibItem::SyncItems<LibFile, WFILE>(Container<LibFile>&, const Container<WFILE>&, int);

// ---- LibFile ------------------------------------------------------------------------------

LibFile::~LibFile()
{
    // The shape was made on m_elements, so the element set is released last.
    m_preset.ResetObj();
    m_shape.ResetObj();
    m_elements.ResetObj();
}

OldLibFile* LibFile::ShapeDeferMP(const char* root, const char* folder, const char* file)
{
    if (!m_elements && s_elementsFactory) m_elements.SetObj(s_elementsFactory());
    Elements* elements = m_elements.Obj();
    if (!elements) return nullptr;
    if (m_shape) return m_shape.Obj();
    elements->Reset(true);
    OldLibFile* shape = FactoryLibFile(*elements, NormalizeLibType(m_type));
    if (!shape) return nullptr;
    // Stored before the load, whose result is not looked at: a file that fails to load keeps this
    // object and is not read again on the next call. LoadedVariant tells the two apart by
    // m_loaded.
    m_shape.SetObj(shape);
    shape->LoadFile(root, folder, file);
    return shape;
}

ShinglesPreset* LibFile::PresetDeferMP(const char* root, const char* folder, const char* file)
{
    // Once a preset is cached the three path arguments no longer matter; the first call decides
    // what is read.
    if (m_preset) return m_preset.Obj();
    ShinglesPreset* preset = new (std::nothrow) ShinglesPreset();
    if (!preset) return nullptr;
    m_preset.SetObj(preset);
    preset->LoadFile(root, folder, file);
    return preset;
}

// ---- LibDir -------------------------------------------------------------------------------

int LibDir::RefreshShapes(const char* root, const LibOpt& opt)
{
    for (int i = 0; i < m_files.Count(); ++i) {
        LibFile* f = m_files[i];
        // The folder comes from the option's Dir text, not from this item's own name, so the
        // option must already name this folder. RefreshLibView sees to that before calling.
        if (!f->ShapeP()) f->ShapeDeferMP(root, LibOptText(opt, LibOpt::kDir), f->m_name.Text());
    }
    return m_files.Count();
}

namespace {
// The item named name: linked with its index; else index -1 and, with release, the link released.
template <class Item>
bool FindByName(const Container<Item>& items, const char* name, SSlave<Item>& link, int& index, bool release)
{
    for (int i = 0; i < items.Count(); ++i) {
        if (std::strcmp(items[i]->m_name.Text(), name) != 0) continue;
        link = items[i];
        index = i;
        return true;
    }
    index = -1;
    if (release) link = SSlave<Item>();
    return false;
}
}  // namespace

bool LibDir::FindDir(LibOpt& opt) const
{
    // On a miss the folder link stays as it was; RefreshLibView, which released it beforehand,
    // then links the first folder.
    return FindByName(m_dirs, LibOptText(opt, LibOpt::kDir), opt.m_dir, opt.m_dirIndex, false);
}

bool LibDir::FindFile(LibOpt& opt) const
{
    return FindByName(m_files, LibOptText(opt, LibOpt::kFile), opt.m_file, opt.m_fileIndex, true);
}

bool LibDir::Lists(const LibFile& file, int variant, int variant2)
{
    if (variant == -1 && variant2 == -1) return true;
    const int v = LoadedVariant(file.m_shape.Obj());
    // The first test matters when just one variant is asked for: with variant 2 and variant2 -1, a
    // shape that did not load has v = -1 and would otherwise match variant2.
    return v != -1 && (v == variant || v == variant2);
}

void LibDir::FetchListing(const Container<LibFile>& files, int i)
{
    // Each level fetched a few files before the next level reads it: the file, then its shape's
    // head and the line of a 3D shape's variant (plain addresses: the shape may be of another kind).
    LibFile* const* f = files.ArrayC();
    const int n = files.Count();
    // For a walk in steps of one: at i = 8 this requests file 24's m_shape, while the block below
    // follows that of file 16, requested at i = 0.
    if (i + 16 < n) __builtin_prefetch(&f[i + 16]->m_shape);
    if (i + 8 < n)
        if (const OldLibFile* s = f[i + 8]->m_shape.Obj()) {
            const auto at = reinterpret_cast<std::uintptr_t>(s);
            __builtin_prefetch(s);
            __builtin_prefetch(reinterpret_cast<const void*>(at + kShape3DVariantAt));
        }
}

bool LibDir::FindFileFix(LibOpt& opt, int variant, int variant2) const
{
    const char* wanted = LibOptText(opt, LibOpt::kFile);
    // Remembers the first candidate during the same pass. With files a, b, c of which only b and c
    // fit the variant, a wanted "a" selects b: index 1, counted in the whole list, and the File
    // text becomes "b".
    int first = -1;
    for (int i = 0; i < m_files.Count(); ++i) {
        LibFile* f = m_files.ArrayC()[i];
        if (!Lists(*f, variant, variant2)) continue;
        if (first < 0) first = i;
        if (std::strcmp(f->m_name.Text(), wanted) != 0) continue;
        opt.m_file = f;
        opt.m_fileIndex = i;
        return true;
    }
    if (first >= 0) {
        opt.m_file = m_files[first];
        opt.m_fileIndex = first;
        SetLibOptText(opt, LibOpt::kFile, m_files[first]->m_name.Text());
        return true;
    }
    opt.m_fileIndex = -1;
    opt.m_file = SSlave<LibFile>();
    return false;
}

// ---- Lib ----------------------------------------------------------------------------------

Lib::Lib(Tag& presetPath)
{
    SetPresetPath(presetPath);
    Alloc();
}

void Lib::SetPresetPath(Tag& tag)
{
    ExTag* ex = dynamic_cast<ExTag*>(TagAt(kPresetPath));
    if (!ex) return;
    // The old target is let go before the external tag is linked to the new one.
    if (ex->Target()) ex->ReleaseTag();
    ex->SetTag(tag);
}

const char* Lib::PresetPathText() const
{
    const ExTag* ex = dynamic_cast<const ExTag*>(TagAt(kPresetPath));
    const Tag* target = ex ? ex->Target() : nullptr;
    const StringCell* s = target ? dynamic_cast<const StringCell*>(target->Value()) : nullptr;
    return s ? s->Text() : "";
}

void Lib::Alloc()
{
    const char* path = PresetPathText();
    if (!path[0]) return;
    m_root.SetString(path);
    for (int j = 0; j < kLibTypeCount; ++j) {
        // Items are appended in type order, so that m_types[j] is the folder of type j; TypeDir
        // indexes by type and Validate checks it.
        LibDir* dir = new (std::nothrow) LibDir(j, Path<char>(libDesc[j].folder, false));
        if (!dir || !m_types.Move(dir, kLibTypeCount)) break;
        Path<char> folder(m_root);
        folder.JoinPath(libDesc[j].folder);
        SysIO::MakeDir(folder.Text());
    }
    // All or nothing: after a failed allocation the list is emptied, so TypeDir returns null and
    // the next Refresh tries again.
    if (m_types.Count() != kLibTypeCount) m_types.Reset();
}

// Turns false when the preset-path text changes after Alloc, which is how Refresh notices that the
// tree belongs to another root.
bool Lib::IsPath() const { return m_root.Length() > 0 && std::strcmp(m_root.Text(), PresetPathText()) == 0; }

void Lib::Refresh()
{
    if (!IsPath() || m_types.Count() == 0) {
        // Cleared before Alloc because Alloc returns at once for an empty path; the old root and
        // tree would otherwise survive.
        m_root.SetString("");
        m_types.Reset();
        Alloc();
    }
    HCell::Refresh();
}

LibDir* Lib::TypeDir(const LibOpt& opt) const
{
    const int type = LibOptType(opt);
    if (type < 0 || type >= kLibTypeCount || m_types.Count() != kLibTypeCount) return nullptr;
    return m_types.ArrayC()[type];
}

void Lib::RefreshLibView(LibView& view, bool findFolder, bool findFile)
{
    if (LibOpt* opt = view.OptP()) RefreshLibView(*opt, view.SubType(), view.SubType2(), findFolder, findFile);
}

void Lib::RefreshLibView(LibOpt& opt, int variant, int variant2, bool findFolder, bool findFile)
{
    // The old selection is dropped first, so that each early return below leaves no stale link or
    // index.
    opt.m_dirIndex = -1;
    opt.m_fileIndex = -1;
    opt.m_typeDir = SSlave<LibDir>();
    opt.m_dir = SSlave<LibDir>();
    opt.m_file = SSlave<LibFile>();
    LibDir* type = TypeDir(opt);
    if (!type) return;
    opt.m_typeDir = type;

    Path<char> typePath(m_root);
    typePath.JoinPath(type->m_name.Text());
    Container<WDIR> dirs;
    SysIO::ScanDirectories(dirs, typePath.Text(), "*", false);
    SortScan(dirs);
    // An unchanged folder list is left alone; otherwise folders that still exist keep their file
    // lists and cached shapes.
    if (!SameNames(type->m_dirs, dirs)) LibItem::SyncItems(type->m_dirs, dirs, type->m_type);

    if (!findFolder || type->m_dirs.Count() == 0) {
        SetLibOptText(opt, LibOpt::kDir, "");
        SetLibOptText(opt, LibOpt::kFile, "");
        KALDO_ASSERT(Validate(), "library tree out of order");
        return;
    }
    // The option's folder is gone or was never named: the first one takes its place and its name
    // is written back. Either way m_dir is linked from here on.
    if (!type->FindDir(opt)) {
        opt.m_dir = type->m_dirs[0];
        opt.m_dirIndex = 0;
        SetLibOptText(opt, LibOpt::kDir, type->m_dirs[0]->m_name.Text());
    }
    LibDir* dir = opt.m_dir.Obj();

    Path<char> dirPath(typePath);
    dirPath.JoinPath(dir->m_name.Text());
    DynamicString<char> mask("*");
    mask.AddString(libDesc[type->m_type].ext);
    Container<WFILE> files;
    SysIO::ScanFiles(files, dirPath.Text(), mask.Text(), false);
    SortScan(files);
    if (!SameNames(dir->m_files, files)) LibItem::SyncItems(dir->m_files, files, type->m_type);

    // Lists judges a file by its loaded shape and loads nothing itself, so a variant filter needs
    // the shapes read before FindFileFix. Without a filter no shape is loaded here.
    if (variant != -1 || variant2 != -1) dir->RefreshShapes(m_root.Text(), opt);
    if (!findFile || !dir->FindFileFix(opt, variant, variant2)) SetLibOptText(opt, LibOpt::kFile, "");
    KALDO_ASSERT(Validate(), "library tree out of order");
}

// Looks only at the lists of the last scan and never touches the disk; a miss may just mean that
// the folder was not scanned yet. The variants are ignored.
bool Lib::FindFileItem(LibOpt& opt, int, int)
{
    LibDir* type = TypeDir(opt);
    if (!type) return false;
    opt.m_typeDir = type;
    if (!type->FindDir(opt)) return false;
    LibDir* dir = opt.m_dir.Obj();
    return dir && dir->FindFile(opt);
}

bool Lib::FindShapeDefer(LibOpt& opt, int variant, int variant2)
{
    const char* dir = LibOptText(opt, LibOpt::kDir);
    const char* file = LibOptText(opt, LibOpt::kFile);
    if (FindFileItem(opt, variant, variant2))
        if (LibFile* f = opt.m_file.Obj(); f && f->ShapeDeferMP(m_root.Text(), dir, file)) return true;
    RefreshLibView(opt, variant, variant2, true, true);
    // The texts are read again below because the rescan may have replaced a vanished name by the
    // first folder or file.
    LibFile* f = opt.m_file.Obj();
    return f && f->ShapeDeferMP(m_root.Text(), LibOptText(opt, LibOpt::kDir), LibOptText(opt, LibOpt::kFile));
}

bool Lib::Validate() const
{
    if (m_types.Count() != 0 && m_types.Count() != kLibTypeCount) return false;
    for (int j = 0; j < m_types.Count(); ++j) {
        const LibDir* t = m_types[j];
        if (!t || t->m_type != j || std::strcmp(t->m_name.Text(), libDesc[j].folder) != 0) return false;
        if (!DirValid(*t, 0)) return false;
    }
    return true;
}
