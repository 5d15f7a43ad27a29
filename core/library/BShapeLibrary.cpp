// BShapeLibrary: records, folder and file scans, lazy loading, folder and file creation and
// deletion, the variant filter and the scene's library interface.
#include "core/library/BShapeLibrary.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "core/cell/values/ContCell.h"
#include "core/cell/values/IntCell.h"
#include "core/edit/PrimObj.h"
#include "core/foundation/Language.h"
#include "core/foundation/Log.h"
#include "core/foundation/SysIO.h"
#include "core/library/OldLibFile.h"
#include "core/library/Shape2D.h"
#include "core/library/Shape3D.h"
#include "core/options/Options.h"

// The code reaches these entries by position, through constants such as kFileNames, kDirNames and
// kExLibType, so a change of order here has to go together with those constants.
const s_TagDecl BShapeLibrary::kTags[] = {
    ValueTag<IntCell, 0>("DirIndex"),     ValueTag<IntCell, 0>("FileIndex"), ValueTag<StringContCell>("FileNames"),
    ValueTag<StringContCell>("DirNames"), ExternalTag("ExLibType"),
};

namespace {
// While this is null, Create() makes a plain BShapeLibrary; a factory set here takes over
// completely.
BShapeLibrary::Factory s_factory = nullptr;

// Compared with text lengths that leave out the closing zero.
constexpr int kPathMax = 260;
constexpr int kNameMax = 256;

void ShowError(const char* text, const char* text2)
{
    if (SysIO* io = sys.ObjDefer()) io->MessageError(LWMakeString(text), text2 ? LWMakeString(text2) : nullptr);
}

// Without a SysIO the answer is no, so AddFile never overwrites a file when nobody could be asked.
bool AskOkCancel(const char* title, const char* text)
{
    SysIO* io = sys.ObjDefer();
    return io && io->MessageOkCancel(LWMakeString(title), LWMakeString(text)) != 0;
}

// The answer of the string dialog; false when cancelled.
bool AskString(const char* initial, DynamicString<char>& answer)
{
    SysIO* io = sys.ObjDefer();
    if (!io) return false;
    answer = io->GetStringDialog(initial ? initial : "");
    return answer.Count() > 0;
}

// The text is cut to bytes - 1 characters so that the closing zero fits: 300 characters into a
// field of 256 bytes keep 255. A negative length gives an empty text; bytes must be at least 1.
void CopyField(char* field, int bytes, const char* text, int length)
{
    if (length > bytes - 1) length = bytes - 1;
    if (length < 0) length = 0;
    std::memcpy(field, text, std::size_t(length));
    field[length] = 0;
}

// A file object's variant (a 3D shape's, when it loaded); -1 otherwise.
int VariantOf(const OldLibFile* file)
{
    // The cast of a null pointer is null, so an empty slot answers -1 just like a file that is no
    // 3D shape.
    const Shape3D* s = dynamic_cast<const Shape3D*>(file);
    return s && s->m_loaded ? s->m_variant : -1;
}

// The offered name: the text without the extension after its last "/".
DynamicString<char> OfferedName(const char* name)
{
    DynamicString<char> offered(name ? name : "");
    const char* t = offered.Text();
    const char* slash = std::strrchr(t, '/');
    // The search starts at the last slash so that a dot in a folder name is not taken for an
    // extension: "a.b/box" stays whole, while "set/box.s3d" becomes "set/box".
    const char* dot = std::strrchr(slash ? slash : t, '.');
    if (dot) offered.SetString(t, int(dot - t));
    return offered;
}

// Wraps negative values too: -1 of 5 gives 4, 7 of 5 gives 2. A count of zero would divide by
// zero, so the callers return on an empty file list first.
int Modulo(int value, int count) { return ((value % count) + count) % count; }

// Checks the lists when a method ends, whichever return it takes. It is declared after the Lock
// and therefore destroyed before it, so the check still runs under the lock.
class ScopedCheck {
public:
    explicit ScopedCheck(const BShapeLibrary& lib) : m_lib(lib) {}
    ~ScopedCheck() { KALDO_ASSERT(m_lib.Validate(), "library lists out of step"); }

private:
    const BShapeLibrary& m_lib;
};
}  // namespace

// Answers the previous factory, which lets a caller put it back afterwards.
BShapeLibrary::Factory BShapeLibrary::SetFactory(Factory factory) { return std::exchange(s_factory, factory); }

HCell* BShapeLibrary::Create()
{
    if (s_factory) return s_factory();
    return NewNoted<BShapeLibrary>();
}

BShapeLibrary::~BShapeLibrary()
{
    // The loaded objects were built over the element set; they are released here under the lock,
    // before any member is destroyed.
    Lock guard(m_lock);
    m_notify = SSlave<Cell>();
    m_loaded.Reset();
}

// Leaves no library current. Until ChangeLibIndex_LOCK picks a record, the scans return at once
// and the queries answer empty values.
void BShapeLibrary::IniElemRootPathNotify(Elements* elements, const char* root, const SSlave<Cell>& notify)
{
    Lock guard(m_lock);
    m_notify = notify;
    m_elements = elements;
    m_root = root;
    m_current = nullptr;
}

// Guards each use of kind as an index into libDesc. A record that fails this test has no folder or
// files and at most one built-in shape, made by RefreshPrimitive_LOCK.
bool BShapeLibrary::HasType() const { return m_current && m_current->kind >= 0 && m_current->kind < kLibTypeCount; }

// Without a type the result is the root alone. An empty root gives an empty path and still answers
// true, so a caller that builds on the path has to test its length too.
bool BShapeLibrary::TypeFolder(Path<char>& out) const
{
    const char* root = Root();
    out.SetString(root, int(std::strlen(root)) > kPathMax ? kPathMax : int(std::strlen(root)));
    if (out.Length() > 0 && HasType()) out.AddString(libDesc[m_current->kind].folder);
    return out.Length() <= kPathMax;
}

// m_loaded[j] is the object of m_files[j], so the two lists have to be emptied together.
void BShapeLibrary::ClearLists()
{
    m_dirs.Reset();
    m_files.Reset();
    m_loaded.Reset();
}

// The caller owns the new object: IsPresetValid hands it to m_loaded, while LoadShapeSubtype and
// CalcShapeValid delete it.
OldLibFile* BShapeLibrary::NewFileObject() const
{
    if (!HasType() || !m_elements) return nullptr;
    return FactoryLibFile(*m_elements, e_LibType(m_current->kind));
}

// A negative index picks the first record and one past the end wraps: with 6 records, 8 picks
// record 2. With refresh false the lists stay empty and the caller has to scan.
void BShapeLibrary::ChangeLibIndex_LOCK(int index, bool refresh)
{
    const int n = m_records.m_count;
    if (n <= 0) return;
    // The refresh methods called below take m_lock again, so it has to be a lock that its own
    // thread can take repeatedly.
    Lock guard(m_lock);
    ScopedCheck check(*this);
    ClearLists();
    m_current = m_records.m_array[(index < 0 ? 0 : index) % n];
    if (!refresh || !m_current) return;
    if (HasType()) {
        // Folders come first, because the file scan reads the path of the current folder from
        // m_dirs.
        RefreshLibDir_LOCK();
        RefreshLibDirFile_LOCK();
    } else if (m_current->primitive >= 0) {
        RefreshPrimitive_LOCK();
    }
}

void BShapeLibrary::RefreshLibDir_LOCK()
{
    Lock guard(m_lock);
    if (!HasType()) return;
    Path<char> folder;
    // Root and sub-folder must fit; a cut path would name another folder.
    const bool fits = std::strlen(Root()) + std::strlen(libDesc[m_current->kind].folder) <= std::size_t(kPathMax);
    if (!fits || !TypeFolder(folder) || !SysIO::MakeDir(folder.Text())) {
        ShowError("Shape Library fails to initialize!", "Please set the preset path in KALDO Options panel.");
        return;
    }
    // Reached only once the folder is known to be usable; after a failure above, m_dirs keeps what
    // it held.
    m_dirs.Reset();
    SysIO::ScanDirectories(m_dirs, folder.Text(), "*", true);
}

// Rebuilds the file list of the current folder and drops its loaded objects, so pointers got from
// ShapeM before this call are no longer valid. Without folders both lists end up empty. The
// record's file index is left alone; ShapeM wraps it when it is used.
void BShapeLibrary::RefreshLibDirFile_LOCK()
{
    Lock guard(m_lock);
    if (!HasType()) return;
    m_files.Reset();
    m_loaded.Reset();
    if (m_dirs.Count() > 0) {
        // The record may remember a folder that is gone: index 4 with 3 folders falls back to 0.
        if (m_current->folder < 0 || m_current->folder >= m_dirs.Count()) m_current->folder = 0;
        const char* folder = m_dirs[m_current->folder]->fullPath;
        for (const char* mask : {"*.s1d", "*.s2d", "*.s3d", "*.psr"}) SysIO::ScanFiles(m_files, folder, mask, true);
        // Only plain files are shapes: opening a pipe or a device would wait or never end.
        for (int f = m_files.Count() - 1; f >= 0; --f)
            if (m_files[f] && !SysIO::IsRegularFile(m_files[f]->fullPath)) m_files.Delete(f);
        // One null slot per file keeps the lists in step without reading a file; IsPresetValid
        // fills a slot on first use.
        m_loaded.AllocNull(m_files.Count());
        if (m_loaded.Count() != m_files.Count()) m_files.Reset();  // memory short: no files
    }
    // With a filter set this loads the listed files to learn their variants, so the scan is then
    // no longer cheap.
    ApplySubTypeFilter();
}

// Builds the single shape of a record without a type. It is appended, so m_loaded must be empty
// beforehand, as ChangeLibIndex_LOCK leaves it; m_files stays empty, as Validate demands for such
// a record.
void BShapeLibrary::RefreshPrimitive_LOCK()
{
    Lock guard(m_lock);
    if (!m_current || !m_elements) return;
    SysIO* io = sys.ObjDefer();
    const int kind = m_current->primitive;
    if (kind == 1) {
        Shape2D* shape = new (std::nothrow) Shape2D(*m_elements, LIB_2D);
        if (!shape) return;
        Curs::Pos pts;
        // A square from 0.1 to 0.9 metres; the fifth point repeats the first to close the outline.
        for (const Vec3<double>& p : {Vec3<double>(0.1, 0.1, 0), Vec3<double>(0.9, 0.1, 0), Vec3<double>(0.9, 0.9, 0),
                                      Vec3<double>(0.1, 0.9, 0), Vec3<double>(0.1, 0.1, 0)}) {
            Vec3<double> q = p;
            if (io) io->MetersToPlatf(q);
            pts.Add(q, 5);
        }
        shape->m_curs.AddPolyLine(pts, false, -1, 1);
        // Set by hand because no LoadFile runs for a built shape.
        shape->m_loaded = true;
        m_loaded.Move(shape, 1);
    } else if (kind == 2 || kind == 3) {
        _PrimObj box(*m_elements);
        st_UV_OPTIONS uv;
        double side = 1.0;
        if (io) io->MetersToPlatf(side);
        box.AllocBox(0, kind == 2 ? 0 : 1, side, side, side, -1, nullptr, uv);
        // Half the side along x and y, nothing along z. Side and shift both go through
        // MetersToPlatf so that they are in the same unit.
        Vec3<double> move(0.5, 0.5, 0);
        if (io) io->MetersToPlatf(move);
        box.m_polys.Move(move);
        Shape3D* shape = new (std::nothrow) Shape3D(*m_elements, LIB_3D);
        if (!shape) return;
        shape->m_mesh.AddPolysNurbsUV(box.m_polys, true, false, false);
        shape->m_loaded = true;
        m_loaded.Move(shape, 1);
    }
}

void BShapeLibrary::ChangeDirIndex_LOCK(int index)
{
    Lock guard(m_lock);
    ScopedCheck check(*this);
    // Unlike a library index, a folder index out of range is ignored, not wrapped.
    if (index < 0 || !m_current || index >= m_dirs.Count()) return;
    // The choice is kept in the record, so a library finds its folder again after the user has
    // switched to another and back.
    m_current->folder = index;
    RefreshLibDirFile_LOCK();
}

// Searches the folders of the current library by rescanning them one after another and comparing
// full paths. A hit leaves its folder and file current with the lists to match. A file that the
// variant filter drops is not found.
bool BShapeLibrary::ChangeFileIndex_LOCK(const char* path)
{
    Lock guard(m_lock);
    ScopedCheck check(*this);
    if (!m_current || !path) return false;
    const DynamicString<char> wanted(path);  // path may live in the file list
    const int oldFolder = m_current->folder;
    const int oldFile = m_current->file;
    for (int d = 0; d < m_dirs.Count(); ++d) {
        m_current->folder = d;
        RefreshLibDirFile_LOCK();
        for (int f = 0; f < m_files.Count(); ++f) {
            if (std::strcmp(m_files[f]->fullPath, wanted.Text()) != 0) continue;
            m_current->file = f;
            return true;
        }
    }
    // The lists now hold the last folder searched, so restoring the indices alone would pair them
    // with the wrong files; hence the rescan.
    m_current->folder = oldFolder;
    m_current->file = oldFile;
    RefreshLibDirFile_LOCK();
    return false;
}

// Tries the records of the given type in order and answers the index of the one holding the file,
// or -1. Folder and file are compared by name, not by path. After -1 the last record tried stays
// current.
int BShapeLibrary::ChangeFileIndex_LOCK(e_LibType type, const char* folder, const char* file)
{
    Lock guard(m_lock);
    ScopedCheck check(*this);
    // Copies: the texts may live in the lists that the search rescans.
    const DynamicString<char> dirText(folder ? folder : ""), fileText(file ? file : "");
    const char* wantDir = dirText.Text();
    const char* wantFile = fileText.Text();
    for (int r = 0; r < m_records.m_count; ++r) {
        st_LIB_OPTIONS* record = m_records.m_array[r];
        if (!record || record->kind != int(type)) continue;
        // No refresh here: it would scan the files of the remembered folder for nothing. Only the
        // folders are read, and ChangeDirIndex_LOCK then scans the one whose name matches.
        ChangeLibIndex_LOCK(r, false);
        RefreshLibDir_LOCK();
        for (int d = 0; d < m_dirs.Count(); ++d) {
            if (std::strcmp(m_dirs[d]->name, wantDir) != 0) continue;
            ChangeDirIndex_LOCK(d);
            for (int f = 0; f < m_files.Count(); ++f) {
                if (std::strcmp(m_files[f]->name, wantFile) != 0) continue;
                m_current->file = f;
                return r;
            }
        }
    }
    return -1;
}

namespace {
// Whether path, its links resolved, lies strictly inside the resolved root.
bool ResolvesInside(const char* root, const char* path)
{
    DynamicString<char> base, full;
    if (!root || !*root || !SysIO::ResolvedPath(root, base) || !SysIO::ResolvedPath(path, full)) return false;
    // Closing slashes are dropped so that the character after the prefix can be tested, but a root
    // of "/" keeps its own.
    int n = base.Length();
    while (n > 1 && base[n - 1] == '/') --n;
    const char* f = full.Text();
    if (full.Length() <= n || std::strncmp(f, base.Text(), std::size_t(n)) != 0) return false;
    // The prefix alone is not enough: for root "/lib", "/lib2/a" matches four characters but goes
    // on with "2" and is refused, while "/lib/a" passes. With root "/" the slash is part of the
    // prefix, so the first character is tested instead.
    return f[n] == '/' || (n == 1 && f[0] == '/');
}

// Always answers false, so that a caller can log, report and fail in one return.
bool RefuseFolder(const char* path, const char* text, const char* text2)
{
    LogTimePrintf(nullptr, "Library folder not made: '%s': %s", path, text);
    ShowError(text, text2);
    return false;
}
}  // namespace

// A null or empty name is refused without a message; other unsuitable names are reported.
bool BShapeLibrary::TakeTypedName(const char* name, bool folder)
{
    if (st_FileIdentifier::IsPlainName(name)) return true;
    if (name && name[0])
        ShowError(folder ? "Invalid folder name!" : "Invalid file name!",
                  "Use a name without folders or special characters.");
    return false;
}

bool BShapeLibrary::AddDir(Container<WDIR>& folders, const char* root, const char* parent, const char* name)
{
    if (!TakeTypedName(name, true)) return false;
    // The 1 is the slash. A parent of 250 characters and a name of 10 make 261 and are refused,
    // since a cut path would name another folder.
    const std::size_t length = std::strlen(parent ? parent : "") + 1 + std::strlen(name);
    if (length > std::size_t(kPathMax)) return false;
    WDIR* record = new (std::nothrow) WDIR;
    if (!record) return false;
    std::snprintf(record->fullPath, sizeof record->fullPath, "%s/%s", parent ? parent : "", name);
    CopyField(record->name, int(sizeof record->name), name, int(std::strlen(name)));
    // Frees the record if the folder cannot be made; release() below passes it to the list.
    std::unique_ptr<WDIR> owned(record);
    if (!MakeFolder(root, record->fullPath)) return false;
    return folders.Move(owned.release(), 16);
}

bool BShapeLibrary::MakeFolder(const char* root, const char* path)
{
    // An entry of that name already there (a folder, a file, a link to either) is not taken as the
    // new folder: a link would carry the library's writes wherever it points.
    if (SysIO::IsDir(path) || SysIO::IsFile(path))
        return RefuseFolder(path, "Folder already exists!", "Choose another name.");
    if (!ResolvesInside(root, path))
        return RefuseFolder(path, "Invalid folder!", "The folder would lie outside the library.");
    if (!SysIO::MakeDir(path)) return false;
    // A dangling link of that name makes no folder; what was made must still resolve inside.
    if (!SysIO::IsDir(path) || !ResolvesInside(root, path))
        return RefuseFolder(path, "Invalid folder!", "The folder would lie outside the library.");
    return true;
}

bool BShapeLibrary::AddLibDir_LOCK()
{
    Lock guard(m_lock);
    ScopedCheck check(*this);
    if (!HasType()) return false;
    Path<char> parent;
    // An empty parent would put the new folder directly under "/".
    if (!TypeFolder(parent) || parent.Length() == 0) return false;
    DynamicString<char> name;
    if (!AskString("", name)) return false;
    if (!AddDir(m_dirs, Root(), parent.Text(), name.Text())) return false;
    // AddDir appends, so the new folder is the last one.
    m_current->folder = m_dirs.Count() - 1;
    RefreshLibDirFile_LOCK();
    return true;
}

bool BShapeLibrary::DelLibDir_LOCK()
{
    Lock guard(m_lock);
    ScopedCheck check(*this);
    if (!m_current) return false;
    if (m_current->folder < 0 || m_current->folder >= m_dirs.Count()) return false;
    if (!SysIO::DelDir(m_dirs[m_current->folder]->fullPath)) {
        ShowError("Current library in not empty!", nullptr);
        return false;
    }
    m_dirs.Delete(m_current->folder);
    // The last remaining folder becomes current: deleting one of 3 leaves index 1. With none left
    // the index is -1, and the refresh below just empties the file lists.
    m_current->folder = m_dirs.Count() - 1;
    RefreshLibDirFile_LOCK();
    return true;
}

// An empty filter keeps everything. Otherwise a file stays if its variant is in the filter; one
// that did not load counts as -1. After a deletion j stays put, because the next file has moved
// into its place: with filter 2, variants 2, 5, 2 leave the first and third file.
void BShapeLibrary::ApplySubTypeFilter()
{
    if (m_filter.m_count == 0) return;
    for (int j = 0; j < m_files.Count();) {
        if (!IsPresetValid(j)) {
            ++j;
            continue;
        }
        const int variant = VariantOf(m_loaded[j]);
        bool keep = false;
        for (int k = 0; k < m_filter.m_count; ++k) keep = keep || m_filter.m_array[k] == variant;
        if (keep) {
            ++j;
            continue;
        }
        m_files.Delete(j);
        m_loaded.Delete(j);
    }
}

// True means that slot j holds an object, not that its file could be read; the object itself knows
// that. A file that failed is therefore not read again until the next scan.
bool BShapeLibrary::IsPresetValid(int j)
{
    if (!HasType() || m_dirs.Count() == 0 || j < 0 || m_files.Count() == 0 || j >= m_loaded.Count()) return false;
    if (m_loaded[j]) return true;
    OldLibFile* file = NewFileObject();
    if (!file) return false;
    // Stored before loading, so the list owns the object whatever LoadFile does.
    m_loaded.ArrayM()[j] = file;
    const int folder = m_current->folder >= 0 && m_current->folder < m_dirs.Count() ? m_current->folder : 0;
    file->LoadFile(Root(), m_dirs[folder]->name, m_files[j]->name);
    return true;
}

OldLibFile* BShapeLibrary::ShapeM(int& position)
{
    position = -1;
    if (!m_current || m_files.Count() == 0) return nullptr;
    // SetCurPreset and the record may hold any number; with 4 files, -1 becomes 3. The wrapped
    // index is written back. The object returned still belongs to m_loaded.
    m_current->file = Modulo(m_current->file, m_files.Count());
    position = m_current->file;
    IsPresetValid(position);
    return position < m_loaded.Count() ? m_loaded[position] : nullptr;
}

OldLibFile* BShapeLibrary::ShapeMP()
{
    int position = -1;
    return ShapeM(position);
}

OldLibFile* BShapeLibrary::GetPresetMP()
{
    if (!m_current || m_files.Count() == 0) return nullptr;
    m_current->file = Modulo(m_current->file, m_files.Count());
    return IsPresetValid(m_current->file) ? m_loaded[m_current->file] : nullptr;
}

bool BShapeLibrary::delPreset_LOCK()
{
    Lock guard(m_lock);
    ScopedCheck check(*this);
    if (!m_current) return false;
    const int j = m_current->file;
    // An index out of range is reset and nothing is deleted; wrapping it as ShapeM does could
    // remove a file that the user did not pick.
    if (m_files.Count() == 0 || j < 0 || j >= m_files.Count()) {
        m_current->file = 0;
        return false;
    }
    // The disk comes first: if the file cannot be removed, both lists stay as they are.
    if (!SysIO::RemoveFile(m_files[j]->fullPath)) return false;
    m_files.Delete(j);
    m_loaded.Delete(j);
    if (m_current->file > 0) --m_current->file;
    return true;
}

// Appends a record for the new file; the caller finds it at the end of files. position is the
// index of a replaced record as it was before the deletion, or -1 when none was replaced. Nothing
// is written to disk here.
bool BShapeLibrary::AddFile(Container<WFILE>& files, int& position, const char* folder, const char* name,
                            const char* ext)
{
    position = -1;
    if (!name) {
        ShowError("File name missing!", nullptr);
        return false;
    }
    int length = int(std::strlen(name));
    if (length <= 1) {
        ShowError("File name too short!", nullptr);
        return false;
    }
    if (!TakeTypedName(name, false)) return false;
    const int folderLength = int(std::strlen(folder ? folder : ""));
    const int extLength = int(std::strlen(ext ? ext : ""));
    if (folderLength + 1 + length + extLength > kPathMax) {
        // Shortened so that folder, "/", name and extension fit; too little left is refused.
        const int room = kPathMax - folderLength - 1 - extLength;
        // A folder of 240 characters and an extension of 4 leave 260 - 240 - 1 - 4 = 15, so a name
        // of 30 is cut to 15.
        if (room < 2) {
            ShowError("File name too short!", nullptr);
            return false;
        }
        ShowError("Name was too long!", "It has been reduced.");
        if (length > room) length = room;
    }
    if (length > kNameMax) length = kNameMax;
    WFILE* record = new (std::nothrow) WFILE;
    if (!record) return false;
    CopyField(record->name, int(sizeof record->name), name, length);
    // The limit is the space left in the field without the closing zero, so a long name may lose
    // part of its extension but the text stays terminated.
    if (ext) std::strncat(record->name, ext, sizeof record->name - 1 - std::strlen(record->name));
    std::snprintf(record->fullPath, sizeof record->fullPath, "%s/%s", folder ? folder : "", record->name);
    int same = -1;
    for (int i = 0; i < files.Count() && same < 0; ++i)
        if (std::strcmp(files[i]->name, record->name) == 0) same = i;
    // The disk is asked as well, because a file dropped by the variant filter is missing from the
    // list.
    if (same >= 0 || SysIO::IsFile(record->fullPath)) {
        if (!AskOkCancel("Save Preset.", "Overwrite existing file?")) {
            delete record;
            return false;
        }
        if (same >= 0) {
            files.Delete(same);
            position = same;
        }
    }
    return files.Move(record, 16);
}

// Asks for a name, writes the shape and makes it the current file. On false the object still
// belongs to the caller; on true it has been taken over.
bool BShapeLibrary::movePreset_LOCK(const char* name, OldLibFile* file)
{
    Lock guard(m_lock);
    ScopedCheck check(*this);
    if (!m_current || !file) return false;
    if (m_dirs.Count() == 0 || m_current->folder < 0 || m_current->folder >= m_dirs.Count()) {
        m_current->folder = 0;
        ShowError("Library is empty!", "Create a new lib folder.");
        return false;
    }
    const DynamicString<char> offered = OfferedName(name);
    DynamicString<char> answer;
    if (!AskString(offered.Text(), answer)) return false;
    // The record is made on a copy of the list: a failed write leaves both lists as they were.
    Container<WFILE> files(m_files);
    if (files.Count() != m_files.Count()) return false;
    int position = -1;
    const char* ext = HasType() ? libDesc[m_current->kind].ext : nullptr;
    if (!AddFile(files, position, m_dirs[m_current->folder]->fullPath, answer.Text(), ext)) return false;
    if (!file->SaveFile(files[files.Count() - 1]->fullPath)) return false;
    if (!m_loaded.Move(file, 16)) return true;  // written; the object is gone with the failed append
    m_files.Swap(files);
    // The same steps as AddFile made on the copy, in the other order. Replacing index 2 of 5,
    // m_loaded grows to 6 and shrinks to 5, and the new object ends at index 4 beside its record.
    if (position >= 0) m_loaded.Delete(position);
    m_current->file = m_files.Count() - 1;
    return true;
}

// Reads the file into a temporary object, so the lists and the current choice do not change. The
// type is that of the current record; -1 stands for no object, a failed load or a shape without a
// variant.
int BShapeLibrary::LoadShapeSubtype(int, const char* folder, const char* file)
{
    OldLibFile* object = NewFileObject();
    if (!object) return -1;
    const int variant = object->LoadFile(Root(), folder, file) ? VariantOf(object) : -1;
    delete object;
    return variant;
}

// With an empty filter no variant matches and the answer is false.
bool BShapeLibrary::CalcShapeValid(int, const char* folder, const char* file)
{
    OldLibFile* object = NewFileObject();
    if (!object) return false;
    bool valid = false;
    if (object->LoadFile(Root(), folder, file)) {
        const int variant = VariantOf(object);
        for (int k = 0; k < m_filter.m_count; ++k) valid = valid || m_filter.m_array[k] == variant;
    }
    delete object;
    return valid;
}

void BShapeLibrary::Refresh() { HCell::Refresh(); }

void BShapeLibrary::RefreshFromTags()
{
    ExTag* tag = dynamic_cast<ExTag*>(TagAt(kExLibType));
    Tag* target = tag ? tag->Target() : nullptr;
    // The connected tag holds a library index. Without a connection or a value the current library
    // stays.
    if (target && target->Value()) ChangeLibIndex_LOCK(target->Int(), true);
}

void BShapeLibrary::DefaultTags()
{
    DeclaredHCell<BShapeLibrary>::DefaultTags();
    for (int position : {int(kFileNames), int(kDirNames)}) {
        Tag* tag = TagValueAt(position);
        if (StringContCell* list = tag ? dynamic_cast<StringContCell*>(tag->Value()) : nullptr) {
            // The name lists start empty; the tag is marked because its contents were changed
            // directly, not through the tag.
            list->m_cont.Reset();
            tag->Dirty();
        }
    }
}

// A record without a type counts its one built shape, since it has no files.
int BShapeLibrary::PresetCount() const
{
    if (!m_current) return 0;
    if (!HasType()) return m_loaded.Count() > 0 && m_loaded[0] ? 1 : 0;
    return m_files.Count();
}

// The stored index as it is; it may lie outside the list until ShapeM has wrapped it.
int BShapeLibrary::CurPreset() const { return m_current ? (HasType() ? m_current->file : 0) : 0; }

void BShapeLibrary::SetCurPreset(int index)
{
    if (m_current && HasType()) m_current->file = index;
}

bool BShapeLibrary::IsPresetValid(int index) const
{
    if (m_current && !HasType()) return index == 0 && m_loaded.Count() > 0 && m_loaded[0];
    // Loading on first use is a cache fill.
    return const_cast<BShapeLibrary*>(this)->IsPresetValid(index);
}

OldLibFile* BShapeLibrary::CurFile() const
{
    if (!m_current) return nullptr;
    if (!HasType()) return m_loaded.Count() > 0 ? m_loaded.ArrayC()[0] : nullptr;
    int position = -1;
    // The cast is needed because ShapeM may load the file and write the wrapped index back.
    return const_cast<BShapeLibrary*>(this)->ShapeM(position);
}

Shape3D* BShapeLibrary::ShapeM() const { return dynamic_cast<Shape3D*>(CurFile()); }

// The slot may hold an object whose file failed to load, so the object itself is asked too. On
// false, size is left untouched.
bool BShapeLibrary::CurShapeSize(Vec3<double>& size) const
{
    const OldLibFile* file = CurFile();
    if (!file || !file->IsPresetValid()) return false;
    if (const Shape3D* shape = dynamic_cast<const Shape3D*>(file)) {
        size = shape->m_size;
        return true;
    }
    if (const CurveShape* shape = dynamic_cast<const CurveShape*>(file)) {
        size = shape->m_size;
        return true;
    }
    return false;
}

int BShapeLibrary::CurLibType() const { return HasType() ? m_current->kind : -1; }

int BShapeLibrary::CurShapeKind() const
{
    const Shape* shape = dynamic_cast<const Shape*>(CurFile());
    return shape ? shape->getShapeID() : -1;
}

const Curs* BShapeLibrary::CurShapeCurs() const
{
    const Shape* shape = dynamic_cast<const Shape*>(CurFile());
    return shape ? shape->CursM() : nullptr;
}

const Polys* BShapeLibrary::CurShapeMesh() const
{
    const Shape3D* shape = ShapeM();
    return shape ? &shape->m_mesh : nullptr;
}

// The rules that ScopedCheck asserts: files and objects match in number, or a record without a
// type has no files and at most one object; the current record is one of m_records; and each path
// ends within its field, so string functions cannot run past it.
bool BShapeLibrary::Validate() const
{
    if (m_current && !HasType()) {
        if (m_files.Count() != 0 || m_loaded.Count() > 1) return false;
    } else if (m_loaded.Count() != m_files.Count()) {
        return false;
    }
    if (m_current) {
        bool registered = false;
        for (int r = 0; r < m_records.m_count; ++r) registered = registered || m_records.m_array[r] == m_current;
        if (!registered) return false;
    }
    for (int i = 0; i < m_dirs.Count(); ++i)
        if (!m_dirs[i] || std::memchr(m_dirs[i]->fullPath, 0, sizeof m_dirs[i]->fullPath) == nullptr) return false;
    for (int i = 0; i < m_files.Count(); ++i)
        if (!m_files[i] || std::memchr(m_files[i]->fullPath, 0, sizeof m_files[i]->fullPath) == nullptr) return false;
    return true;
}
