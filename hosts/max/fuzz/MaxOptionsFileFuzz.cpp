// Fuzz target: the options record file of this build as a damaged or hostile disk would hold it,
// through the record's load: the version is always 5.51, lib_path is always terminated inside its
// field, the stretch modes are valid, a save after the load writes exactly 1920 bytes, and loading
// that file gives the same record again.
//
// Input: the record file's bytes (a tree file is never there).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/foundation/SysIO.h"
#include "core/options/Opt.h"
#include "core/options/OptionsRecord.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxOptions.h"
#include "standins/win32/Win32StandIn.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

std::string s_record, s_tree;

void SetUpOnce()
{
    static bool done = false;
    if (done) return;
    done = true;
    const std::string root = (std::filesystem::temp_directory_path() / "kaldo_max_options_fuzz").string();
    win32_standin::SetSandbox(root.c_str());
    MaxLoad();
    Path<char> path;
    Check(sys.ObjDefer()->PathToOptionsCfg(path, true));
    char posix[4096];
    Check(win32_standin::MapPath(path.Text(), posix, sizeof posix));
    s_record = posix;
    s_tree = s_record + "g";
}

std::string Bytes(const st_MOption& r)
{
    std::string out(st_MOption::kFileBytes, '\0');
    r.WriteFileBytes(reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

std::string Load()
{
    g_opt.ResetObj();
    options_record::Free();
    options_record::Make();
    g_opt.SetObj(new Opt());
    options_record::Load();
    const st_MOption* r = max_options.Obj();
    Check(r && r->version == 5.51);
    Check(r->lib_path[st_MOption::kLibPathUnits - 1] == 0);
    for (const st_UV_OPTIONS* uv : {&r->wall_uv, &r->uv888, &r->uv968, &r->uv1728, &r->uv1848})
        Check(uv->StretchMode.Value() >= -1 && uv->StretchMode.Value() <= 5);
    return Bytes(*r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetUpOnce();
    std::remove(s_tree.c_str());
    std::ofstream(s_record, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const std::string first = Load();
    Check(options_record::Save() == 1);
    std::ifstream in(s_record, std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    Check(saved.str().size() == st_MOption::kFileBytes);
    Check(saved.str() == first);
    Check(Load() == first);
    g_opt.ResetObj();
    options_record::Free();
    return 0;
}
