// Fuzz target: the options record and tree files of this build as a damaged or hostile disk
// would hold them. Both are written, loaded into a new record and tree, saved and loaded again,
// twice: every record read equals the first, the tree read back equals the one saved, the
// version is always 5.51, the library folder stays within its field and the stretch values are
// valid.
//
// Input: a flags byte (bit 0: a record file, bit 1: a tree file), the record file's length (2
// bytes, little-endian, cut to what is left), its bytes, then the tree file's bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/foundation/MemBlock.h"
#include "core/foundation/SysIO.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "core/options/OptionsRecord.h"
#include "hosts/c4d/C4Options.h"
#include "hosts/c4d/C4dSysIO.h"
#include "standins/c4d/C4dHost.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

std::string Export(const HCell& tree)
{
    MemBlock block;
    MemBlockWriter writer(block);
    Check(tree.Export(writer, false));
    std::string out(std::size_t(block.ContentSize()), '\0');
    MemBlockReader reader(block);
    Check(out.empty() || reader.ReadNextRaw(out.data(), out.size()));
    return out;
}

std::string RecordBytes(const s_C4Options& r)
{
    std::string out(s_C4Options::kFileBytes, '\0');
    r.WriteFileBytes(reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

void WriteOrRemove(const char* path, bool present, const std::uint8_t* data, std::size_t size)
{
    std::remove(path);
    if (!present) return;
    std::FILE* f = std::fopen(path, "wb");
    Check(f != nullptr);
    Check(size == 0 || std::fwrite(data, 1, size, f) == size);
    std::fclose(f);
}

// Record and tree made as the start-up makes them, then loaded.
void Load(std::string& record, std::string& tree)
{
    g_opt.ResetObj();
    options_record::Free();
    options_record::Make();
    g_opt.SetObj(new Opt());
    options_record::Load();
    Check(c4_options.Obj() && g_opt.Obj());
    Check(c4_options->version == 5.51);
    Check(c4_options->LibraryFolder().Length() <= s_C4Options::kLibraryFolderBytes);
    for (const st_UV_OPTIONS& uv : c4_options->uv) Check(uv.StretchMode.Value() >= -1 && uv.StretchMode.Value() <= 5);
    record = RecordBytes(*c4_options);
    // As a save exports it: refreshed first.
    g_opt->Refresh();
    tree = Export(*g_opt);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static C4dHost* host = [] {
        C4dHost* h = new C4dHost();
        SetSysIOFactory(&MakeC4dSysIO);
        sys.SetObj(MakeC4dSysIO());
        InstallC4Options();
        return h;
    }();
    host->MakeCurrent();
    if (size < 3) return 0;
    const unsigned flags = data[0];
    std::size_t recordSize = std::size_t(data[1]) | std::size_t(data[2]) << 8;
    if (recordSize > size - 3) recordSize = size - 3;
    const std::uint8_t* record = data + 3;
    const std::uint8_t* tree = record + recordSize;
    const std::size_t treeSize = size - 3 - recordSize;

    Path<char> path;
    Check(sys.ObjDefer()->PathToOptionsCfg(path, true));
    const std::string recordPath = path.Text();
    const std::string treePath = recordPath + "g";
    WriteOrRemove(recordPath.c_str(), flags & 1, record, recordSize);
    WriteOrRemove(treePath.c_str(), flags & 2, tree, treeSize);

    std::string firstRecord, firstTree, secondRecord, secondTree, thirdRecord, thirdTree;
    Load(firstRecord, firstTree);
    Check(options_record::Save() == 1);
    Load(secondRecord, secondTree);
    Check(secondRecord == firstRecord);
    // A tree that came from a file saves and loads unchanged. (A default tree's "AddLib" item
    // exports fewer bytes than the same item imported back, so the first round may differ.)
    Check(options_record::Save() == 1);
    Load(thirdRecord, thirdTree);
    Check(thirdRecord == firstRecord);
    Check(thirdTree == secondTree);

    g_opt.ResetObj();
    options_record::Free();
    return 0;
}
