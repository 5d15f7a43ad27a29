// MaxHost: loading, the queries and the listing.
#include "standins/max/host/MaxHost.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "standins/win32/Win32StandIn.h"

namespace {

namespace fs = std::filesystem;

void PutUtf8(std::string& out, unsigned long c)
{
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        PutUtf8(out, 0xFFFD);
    }
}

}  // namespace

MaxHost::~MaxHost() { Unload(); }

bool MaxHost::SetSandbox(const std::string& root, std::string& error)
{
    std::error_code ec;
    fs::create_directories(root, ec);
    const fs::path absolute = fs::absolute(root, ec);
    if (ec || !win32_standin::SetSandbox(absolute.c_str())) {
        error = "cannot make the sandbox " + root;
        return false;
    }
    m_sandbox = absolute.string();
    // The stand-in's copy inside the module takes the same sandbox.
    ::setenv("KALDO_WIN32_SANDBOX", m_sandbox.c_str(), 1);
    return true;
}

bool MaxHost::Load(const char* modulePath, std::string& error)
{
    if (m_handle) {
        error = "a module is loaded already";
        return false;
    }
    if (m_sandbox.empty()) {
        error = "no sandbox";
        return false;
    }
    char folder[4096];
    if (!win32_standin::MapPath(PluginFolder(), folder, sizeof folder)) {
        error = "the plug-in folder does not map into the sandbox";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path source(modulePath ? modulePath : "");
    m_copy = (fs::path(folder) / source.filename()).string();
    fs::copy_file(source, m_copy, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + source.string() + ": " + ec.message();
        return false;
    }
    m_handle = ::dlopen(m_copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = ::dlerror();
        error = why ? why : "dlopen failed";
        return false;
    }
    m_main = reinterpret_cast<DllMainFn>(Symbol("DllMain"));
    m_description = reinterpret_cast<LibDescriptionFn>(Symbol("LibDescription"));
    m_number = reinterpret_cast<LibNumberClassesFn>(Symbol("LibNumberClasses"));
    m_classDesc = reinterpret_cast<LibClassDescFn>(Symbol("LibClassDesc"));
    m_version = reinterpret_cast<LibVersionFn>(Symbol("LibVersion"));
    m_initialize = reinterpret_cast<LibInitializeFn>(Symbol("LibInitialize"));
    m_shutdown = reinterpret_cast<LibShutdownFn>(Symbol("LibShutdown"));
    Dl_info info{};
    if (m_main && ::dladdr(reinterpret_cast<void*>(m_main), &info) != 0)
        m_module = reinterpret_cast<HINSTANCE>(info.dli_fbase);
    if (!m_main || !m_description || !m_number || !m_classDesc || !m_version || !m_initialize || !m_shutdown ||
        !m_module) {
        error = "the module lacks an entry point";
        ::dlclose(m_handle);
        m_handle = nullptr;
        return false;
    }
    m_main(m_module, DLL_PROCESS_ATTACH, nullptr);
    return true;
}

void MaxHost::Unload()
{
    if (!m_handle) return;
    m_main(m_module, DLL_PROCESS_DETACH, nullptr);
    ::dlclose(m_handle);
    m_handle = nullptr;
    m_module = nullptr;
}

void* MaxHost::Symbol(const char* name) const { return m_handle ? ::dlsym(m_handle, name) : nullptr; }

std::string MaxHost::Utf8(const MCHAR* text)
{
    std::string out;
    if (!text) return out;
    for (const MCHAR* p = text; *p; ++p) {
        unsigned long c = static_cast<unsigned long>(*p);
        // 16-bit wide texts carry pairs.
        if (sizeof(MCHAR) == 2 && c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<unsigned long>(p[1]) - 0xDC00);
            ++p;
        }
        PutUtf8(out, c);
    }
    return out;
}

std::string MaxHost::Listing() const
{
    std::string out;
    const int n = NumberClasses();
    char line[128];
    for (int i = 0; i < n; ++i) {
        ClassDesc* d = ClassDescAt(i);
        if (!d) {
            std::snprintf(line, sizeof line, "%d\t-\n", i);
            out += line;
            continue;
        }
        const Class_ID id = d->ClassID();
        std::snprintf(line, sizeof line, "%d\t0x%08lX,0x%08lX\t0x%lX\t", i, id.PartA(), id.PartB(), d->SuperClassID());
        out += line;
        out += Utf8(d->ClassName()) + "\t" + Utf8(d->InternalName()) + "\t" + Utf8(d->Category()) + "\t" +
               (d->IsPublic() ? "1" : "0") + "\n";
    }
    return out;
}

std::string MaxHost::MeshObj(const Mesh& mesh)
{
    std::string out;
    char line[160];
    for (int i = 0; i < mesh.getNumVerts(); ++i) {
        const Point3& p = mesh.getVert(i);
        std::snprintf(line, sizeof line, "v %.9g %.9g %.9g\n", double(p.x), double(p.y), double(p.z));
        out += line;
    }
    const Point3* tv = mesh.mapVerts(1);
    const TVFace* tf = mesh.mapFaces(1);
    const bool uv = tv && tf && mesh.getNumMapFaces(1) == mesh.getNumFaces();
    for (int i = 0; uv && i < mesh.getNumMapVerts(1); ++i) {
        std::snprintf(line, sizeof line, "vt %.9g %.9g\n", double(tv[i].x), double(tv[i].y));
        out += line;
    }
    int current = -1;
    for (int i = 0; i < mesh.getNumFaces(); ++i) {
        const Face& f = mesh.face(i);
        if (int(f.getMatID()) != current) {
            current = f.getMatID();
            std::snprintf(line, sizeof line, "usemtl m%d\n", current);
            out += line;
        }
        if (uv)
            std::snprintf(line, sizeof line, "f %lu/%lu %lu/%lu %lu/%lu\n", f.v[0] + 1, tf[i].t[0] + 1, f.v[1] + 1,
                          tf[i].t[1] + 1, f.v[2] + 1, tf[i].t[2] + 1);
        else std::snprintf(line, sizeof line, "f %lu %lu %lu\n", f.v[0] + 1, f.v[1] + 1, f.v[2] + 1);
        out += line;
    }
    return out;
}
