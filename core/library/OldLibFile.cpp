// The library type table, file identities and their paths, the library file base and its factory.
#include "core/library/OldLibFile.h"

#include <cstring>
#include <new>

#include "core/foundation/Log.h"
#include "core/gx/viewport/Viewport.h"
#include "core/library/ParamPreset.h"
#include "core/library/Shape2D.h"
#include "core/library/Shape3D.h"

// Maps library types to files on disk and to the classes that hold them. The row index is the
// library type, so the order of the rows is fixed; a row's kind picks the class in FactoryLibFile,
// and its folder goes into the path. A load passes through BeginLoad, which stores the identity
// and has RenderAbsPath check the folder and name before joining them below the root.
const LibDescRow libDesc[kLibTypeCount] = {
    {0, "/ShapeLib1D", ".s1d"},        {1, "/ShapeLib2D", ".s2d"},      {2, "/ShapeLib3D", ".s3d"},
    {2, "/ShapeLibWindow", ".s3d"},    {2, "/ShapeLibDoor", ".s3d"},    {2, "/ShapeLibFence", ".s3d"},
    {2, "/ShapeLibColumn", ".s3d"},    {2, "/ShapeLibShingle", ".s3d"}, {2, "/ShapeLibElement", ".s3d"},
    {2, "/ShapeLibFurniture", ".s3d"}, {3, "/ShingleRoof", ".psr"},
};

const LibDescRow* LibDescOf(int type) { return type >= 0 && type < kLibTypeCount ? &libDesc[type] : nullptr; }

namespace {

// Appends piece with the separator rule: one "/" between a non-empty path and a non-empty piece.
void JoinPiece(DynamicString<char>& path, const DynamicString<char>& piece)
{
    if (piece.IsEmpty()) return;
    const char* p = piece.Text();
    if (!path.IsEmpty()) {
        // "a" and "b" get a slash between them; with "a/" and "/b" the path loses its own slash
        // first, so both give "a/b".
        const bool pathEnds = path.Text()[path.Length() - 1] == '/';
        const bool pieceBegins = p[0] == '/';
        if (!pathEnds && !pieceBegins) path.AddString("/");
        else if (pathEnds && pieceBegins) path.SetString(path.Text(), path.Length() - 1);
    }
    path.AddString(p);
}

}  // namespace

// Empty text passes, as do inner and leading slashes, since a folder may be several levels deep.
bool st_FileIdentifier::IsPlainPiece(const DynamicString<char>& piece)
{
    const char* s = piece.Text();
    const int n = piece.Length();
    // The path is joined from C strings, so text after a NUL would be checked here but lost there.
    if (int(std::strlen(s)) != n) return false;  // a NUL inside
    if (std::strchr(s, '\\')) return false;
    if (n >= 2 && s[1] == ':' && ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z'))) return false;
    for (int i = 0; i < n;) {
        int j = i;
        while (j < n && s[j] != '/') ++j;
        // Only a whole component of two points is refused: "a/../b" fails, "a..b" passes.
        if (j - i == 2 && s[i] == '.' && s[i + 1] == '.') return false;
        i = j + 1;
    }
    return true;
}

bool st_FileIdentifier::IsPlainName(const char* name)
{
    if (!name || !name[0]) return false;
    const std::size_t n = std::strlen(name);
    if (n >= 261) return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    // Stricter than IsPlainPiece: any character before the colon counts, so "1:" is refused too.
    if (n >= 2 && name[1] == ':') return false;
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned, so bytes from 0x80 up, as in UTF-8 names, are not taken for control
        // characters.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool st_FileIdentifier::RenderAbsPath(Path<char>& out, const char* root) const
{
    // Emptied first, so a false return never leaves an old path behind.
    out.SetString("");
    const LibDescRow* row = LibDescOf(type);
    if (!row || !IsPlainPiece(folder) || !IsPlainPiece(name)) return false;
    DynamicString<char> path(root ? root : "");
    // Joined without JoinPiece: the table's folders bring their own leading slash. A null root
    // counts as empty, which makes the path start at "/ShapeLib2D", for example.
    path.AddString(row->folder);
    JoinPiece(path, folder);
    JoinPiece(path, name);
    out.SetString(path.Text());
    return true;
}

OldLibFile::OldLibFile(Elements* elements, e_LibType type) : m_elements(elements) { m_id.type = type; }

bool OldLibFile::IsEqualPresetPath(const ShpInst& inst) const
{
    // The root is not compared, so equal files below different roots match.
    return inst.type == m_id.type && inst.folder == m_id.folder && inst.name == m_id.name;
}

bool OldLibFile::BeginLoad(Path<char>& path, const char* root, const char* folder, const char* name)
{
    // The identity is stored before the path is checked, so a refused load still replaces the
    // previous root, folder and name. The type stays as constructed.
    m_root.SetString(root ? root : "");
    m_id.folder.SetString(folder ? folder : "");
    m_id.name.SetString(name ? name : "");
    if (m_id.RenderAbsPath(path, m_root.Text())) return true;
    LogPrintf<true>(nullptr, "Library file not loaded: folder \"%s\" or name \"%s\" leaves the library.",
                    m_id.folder.Text(), m_id.name.Text());
    return false;
}

Vec3<double> Shape::FileNamePos(const Viewport& viewport)
{
    // In doubles: the difference of two pixel rows cannot overflow there.
    const double top = viewport.m_pixBox.min.y, bottom = viewport.m_pixBox.max.y;
    // Rows 100 to 700 give 100 - 700 - 16 = -616.
    return Vec3<double>(0, top - bottom - 16, 0);
}

OldLibFile* FactoryLibFile(Elements& elements, e_LibType type)
{
    const LibDescRow* row = LibDescOf(type);
    if (!row) return nullptr;
    // Types 2 to 9 share kind 2 and so one class; the type is passed on to keep them apart.
    switch (row->kind) {
        case 0:
            return new (std::nothrow) Shape1D(elements, type);
        case 1:
            return new (std::nothrow) Shape2D(elements, type);
        case 2:
            return new (std::nothrow) Shape3D(elements, type);
        case 3:
            return new (std::nothrow) ShinglesPreset();
        default:
            return nullptr;
    }
}
