// Library folder trees from outside: the input becomes a small tree below a scratch root (folder
// and file names of any bytes the file system holds, long names, nesting, file bytes), which the
// library model and the browser cells scan, select and load; the dialogs answer with a name from
// the input. Afterwards both front ends hold consistent lists and nothing outside the root changed.
//
// Input: one byte for the library type (modulo 11), then records of an operation byte, a name
// length byte, the name and, for files, a 16-bit little-endian length and the bytes. Operation
// bits 0-1: 0 a folder in the type folder, 1 a folder in the last folder, 2 a file in the last
// folder, 3 a file in the type folder; bit 2 appends the type's extension; bit 3 makes a folder
// a link to a folder outside the root (which stays empty) and a file a named pipe.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "core/cell/fuzz/FuzzCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/library/BShapeLibrary.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/Shape3D.h"
#include "core/objects/LibOpt.h"
#include "core/options/Options.h"
#include "testing/library/LibraryFixtures.h"

namespace {

std::set<std::string> Listing(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d)) names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool Byte(unsigned& out)
    {
        if (at >= size) return false;
        out = data[at++];
        return true;
    }
    std::string Bytes(std::size_t n)
    {
        if (n > size - at) n = size - at;
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
};

Elements* MakeElements() { return new TestLibElements(); }

// Writes the tree; gives the last name read (the dialogs' answer) and collects every name.
std::string BuildTree(Reader& in, const std::string& typeFolder, const char* ext, const std::string& away,
                      std::set<std::string>& names)
{
    std::string current = typeFolder;
    std::string answer;
    unsigned op = 0, length = 0;
    for (int records = 0; records < 64 && in.Byte(op) && in.Byte(length); ++records) {
        std::string name = in.Bytes(length);
        for (char& c : name)
            if (c == '/' || c == 0) c = '_';
        if (op & 4) name += ext;
        answer = name;
        std::string bytes;
        if (op & 2) {
            unsigned lo = 0, hi = 0;
            in.Byte(lo);
            in.Byte(hi);
            bytes = in.Bytes(lo | (hi << 8));
        }
        if (name.empty() || name == "." || name == "..") continue;
        names.insert(name);
        switch (op & 3) {
            case 0:
            case 1: {
                // A link is never the folder later files go into, not even when a folder of its
                // name follows: the input writes nothing outside.
                const std::string at = ((op & 3) == 0 ? typeFolder : current) + "/" + name;
                if (op & 8) {
                    ::symlink(away.c_str(), at.c_str());
                } else {
                    ::mkdir(at.c_str(), 0700);
                    struct stat st;
                    if (::lstat(at.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) current = at;
                }
                break;
            }
            default: {
                const std::string path = ((op & 3) == 2 ? current : typeFolder) + "/" + name;
                if (op & 8) {
                    ::mkfifo(path.c_str(), 0600);
                } else if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
                    std::fwrite(bytes.data(), 1, bytes.size(), f);
                    std::fclose(f);
                }
            }
        }
    }
    return answer;
}

void ModelPass(const std::string& root, int type, const std::string& answer)
{
    TestLibElements elements;
    BShapeLibrary lib;
    st_LIB_OPTIONS record;
    record.kind = type;
    lib.m_records.Add(&record);
    lib.IniElemRootPathNotify(&elements, root.c_str(), SSlave<Cell>());
    lib.ChangeLibIndex_LOCK(0, true);
    for (int d = 0; d < lib.m_dirs.Count() && d < 8; ++d) {
        lib.ChangeDirIndex_LOCK(d);
        for (int j = 0; j < lib.m_files.Count() && j < 8; ++j) lib.IsPresetValid(j);
        lib.ShapeMP();
        FuzzCheck(lib.Validate());
    }
    if (lib.m_dirs.Count() > 0 && lib.m_files.Count() > 0)
        lib.ChangeFileIndex_LOCK(e_LibType(type), lib.m_dirs[0]->name, lib.m_files[0]->name);
    lib.m_filter.Add(2);
    lib.ChangeLibIndex_LOCK(0, true);
    FuzzCheck(lib.Validate());

    TestSysIO& io = TheTestSysIO();
    io.AddAnswer(true, answer.c_str());
    lib.AddLibDir_LOCK();
    io.AddAnswer(true, answer.c_str());
    if (OldLibFile* file = FactoryLibFile(elements, e_LibType(type)))
        if (!lib.movePreset_LOCK(answer.c_str(), file)) delete file;
    FuzzCheck(lib.Validate());
    FuzzCheck(lib.LockM().TryLock() == 1);
    lib.LockM().Unlock();
}

void BrowserPass(const std::string& root, int type, const std::string& answer)
{
    HCell settings;
    StringCell* text = new StringCell();
    text->ValueM().SetString(root.c_str());
    Tag* path = settings.AddValueTag("PresetPath", text);
    g_lib.SetObj(new Lib(*path));
    {
        HCell owner;
        Tag* optTag = owner.AddValueTag("LOpt", new LibOpt(type, "", ""));
        AddLibView view;
        view.SetPointer(*optTag);
        LibOpt& opt = *view.OptP();
        Lib& lib = *g_lib.Obj();
        for (int pass = 0; pass < 3; ++pass) {
            lib.RefreshLibView(opt, pass == 1 ? 2 : -1, pass == 2 ? 0 : -1, true, true);
            FuzzCheck(lib.Validate());
            view.ShapeDeferMP();
            lib.FindShapeDefer(opt, -1, -1);
            view.ChangeDirI(pass);
            view.ChangeFileI(pass);
        }
        TheTestSysIO().AddAnswer(true, answer.c_str());
        TestLibElements elements;
        Shape3D shape(elements, LIB_3D);
        view.SaveFile(shape);
        view.NewDir(answer.c_str());
        view.Refresh();
        view.DelFile();
        view.DelDir();
        FuzzCheck(lib.Validate());
    }
    g_lib.ResetObj();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1 << 16)) return 0;
    static const LibElementsFactory installed = SetLibElementsFactory(&MakeElements);
    (void)installed;
    const std::string home = FuzzScratchPath("");
    const std::string root = home + "tree";
    // The library's own delete leaves what it cannot scan (names past its path limit): the tree
    // of one input must not carry into the next.
    std::error_code gone;
    std::filesystem::remove_all(root, gone);
    FuzzCheck(!std::filesystem::exists(std::filesystem::symlink_status(root, gone)));
    const std::string sentinel = home + "outside.txt";
    WriteTestFile(sentinel, "kept");
    const std::string away = home + "away";
    ::mkdir(away.c_str(), 0700);
    ::mkdir(root.c_str(), 0700);
    const std::set<std::string> homeBefore = Listing(home), topBefore = Listing("/");
    std::set<std::string> names;

    Reader in{data, size};
    unsigned first = 0;
    in.Byte(first);
    const int type = int(first % kLibTypeCount);
    const std::string typeFolder = root + libDesc[type].folder;
    ::mkdir(typeFolder.c_str(), 0700);
    const std::string answer = BuildTree(in, typeFolder, libDesc[type].ext, away, names);

    TheTestSysIO().Reset();
    ModelPass(root, type, answer);
    BrowserPass(root, type, answer);
    TheTestSysIO().Reset();

    FuzzCheck(ReadTestFile(sentinel) == "kept");
    FuzzCheck(Listing(away) == (std::set<std::string>{".", ".."}));
    FuzzCheck(Listing(home) == homeBefore);
    // Other processes may change the top folder meanwhile: only the input's names must not appear there.
    struct stat st;
    for (const std::string& name : names)
        if (!topBefore.count(name)) FuzzCheck(::lstat(("/" + name).c_str(), &st) != 0);
    SysIO::DelDirRecursive(root.c_str(), nullptr);
    return 0;
}
