// MaxHost: loading, the queries and the listing.
#include "standins/max/host/MaxHost.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/foundation/SafeSave.h"
#include "standins/max/MaxParamBlock.h"
#include "standins/max/MaxPlugin.h"
#include "standins/max/MaxSim.h"
#include "standins/win32/Win32StandIn.h"

#include <lodepng.h>

namespace {

namespace fs = std::filesystem;

// Appends one code point as UTF-8; Utf8 feeds it the units it has already joined. The branch picks
// the byte count, the lead byte takes the high bits and each further byte six more: 0x20AC falls
// in the three-byte branch and becomes E2 82 AC.
void PutUtf8(std::string& out, unsigned long c)
{
    // A lone surrogate half has no valid UTF-8 form, so it turns into the replacement character.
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
        // Values past the Unicode range are replaced too; 0xFFFD takes the three-byte branch, so
        // the recursion is one level deep.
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
    // A host holds one module at a time; Unload must come before a second Load.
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
    // A null path becomes an empty one, which the copy below refuses with an error.
    const fs::path source(modulePath ? modulePath : "");
    m_copy = (fs::path(folder) / source.filename()).string();
    fs::copy_file(source, m_copy, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + source.string() + ": " + ec.message();
        return false;
    }
    // RTLD_NOW resolves the module's functions here, so a missing one is reported as a load error
    // and not met later in the middle of a call. RTLD_LOCAL keeps its symbols from serving
    // libraries loaded afterwards.
    m_handle = ::dlopen(m_copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        // dlerror clears its message when read, so it is called once and the result kept.
        const char* why = ::dlerror();
        error = why ? why : "dlopen failed";
        return false;
    }
    // The header's calls (Version, NumberClasses, ClassDescAt and the like) go straight through
    // these pointers without a test, so they need a loaded module.
    m_main = reinterpret_cast<DllMainFn>(Symbol("DllMain"));
    m_description = reinterpret_cast<LibDescriptionFn>(Symbol("LibDescription"));
    m_number = reinterpret_cast<LibNumberClassesFn>(Symbol("LibNumberClasses"));
    m_classDesc = reinterpret_cast<LibClassDescFn>(Symbol("LibClassDesc"));
    m_version = reinterpret_cast<LibVersionFn>(Symbol("LibVersion"));
    m_initialize = reinterpret_cast<LibInitializeFn>(Symbol("LibInitialize"));
    m_shutdown = reinterpret_cast<LibShutdownFn>(Symbol("LibShutdown"));
    Dl_info info{};
    // The instance handle is the base address of the image that contains DllMain. The controls
    // search below compares against the same address.
    if (m_main && ::dladdr(reinterpret_cast<void*>(m_main), &info) != 0)
        m_module = reinterpret_cast<HINSTANCE>(info.dli_fbase);
    if (!m_main || !m_description || !m_number || !m_classDesc || !m_version || !m_initialize || !m_shutdown ||
        !m_module) {
        error = "the module lacks an entry point";
        ::dlclose(m_handle);
        // Clearing the handle makes IsLoaded false and lets Load be tried again. DllMain has not
        // run yet, so no detach call is due.
        m_handle = nullptr;
        return false;
    }
    // The host's controls are window classes of the host: they are made known in the module's
    // image, whose windows its rollouts and toolbar are, before the module runs.
    for (int i = 0; i < maxsim::ImageControlsCount() && !m_controls; ++i) {
        const maxsim::ImageControls* c = maxsim::ImageControlsAt(i);
        Dl_info at{};
        // A record belongs to the module when the record's own address lies in the module's image;
        // the host's or another library's record has a different base. The loop ends at the first
        // match.
        if (c && ::dladdr(c, &at) != 0 && at.dli_fbase == reinterpret_cast<void*>(m_module)) m_controls = c;
    }
    if (m_controls) m_controls->install();
    m_main(m_module, DLL_PROCESS_ATTACH, nullptr);
    // These two functions live in the module, so Unload has to clear them before the image goes.
    // LoadFromBytes finds its class descriptors through this directory.
    maxsim::SetClassDirectory(m_number, m_classDesc);
    InstallSceneFiles();
    return true;
}

void MaxHost::Unload()
{
    // Makes a second Unload harmless, including the one from the destructor after an explicit
    // call.
    if (!m_handle) return;
    // The hooks go first, so that nothing can reach the module's classes through them while it
    // shuts down.
    maxsim::SetSceneFiles(nullptr);
    maxsim::SetClassDirectory(nullptr, nullptr);
    // A module its loader keeps mapped (it made a thread-local object with a destructor) runs no
    // unload routine at dlclose: its script functions are dropped here.
    maxsim::ForgetPrimitivesOf(m_module);
    // The detach call mirrors Load in reverse: the controls were installed before the attach and
    // are taken back after the detach, both while the image is still mapped.
    m_main(m_module, DLL_PROCESS_DETACH, nullptr);
    if (m_controls) m_controls->uninstall();
    // The record lies inside the module's image, so the pointer must not outlive dlclose.
    m_controls = nullptr;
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
            // Each half gives ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step of p then skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<unsigned long>(p[1]) - 0xDC00);
            ++p;
        }
        PutUtf8(out, c);
    }
    return out;
}

// Asks the module itself for its classes, so it needs a loaded one.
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
        // Only numbers go through the fixed buffer; the texts are appended as strings, so a long
        // class name is not cut. The class id parts are padded to eight digits and the super-class
        // is not.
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
        // Nine significant digits are enough to read back the same float.
        std::snprintf(line, sizeof line, "v %.9g %.9g %.9g\n", double(p.x), double(p.y), double(p.z));
        out += line;
    }
    const Point3* tv = mesh.mapVerts(1);
    const TVFace* tf = mesh.mapFaces(1);
    // Map faces are looked up with the mesh's face index, so they are used only when both counts
    // agree; otherwise the output has no vt lines and plain f lines.
    const bool uv = tv && tf && mesh.getNumMapFaces(1) == mesh.getNumFaces();
    for (int i = 0; uv && i < mesh.getNumMapVerts(1); ++i) {
        std::snprintf(line, sizeof line, "vt %.9g %.9g\n", double(tv[i].x), double(tv[i].y));
        out += line;
    }
    // Starts at -1 so that a first face with id 0 still gets its usemtl line. Ids 0, 0, 2, 0 give
    // m0, m2 and m0 again, as faces keep their order and are not grouped.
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

namespace {

// An RGB picture with a current colour c, which Set and Line both use. rgb must hold w * h * 3
// bytes before the first Set.
struct Canvas {
    int w, h;
    std::vector<unsigned char> rgb;
    unsigned char c[3];
    void Set(int x, int y)
    {
        // Clipping happens here, pixel by pixel, so lines and markers may run over the edge.
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        // Rows run from the top without padding: pixel (10, 2) of a 640 wide canvas starts at byte
        // (2 * 640 + 10) * 3 = 3870.
        unsigned char* p = &rgb[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3];
        p[0] = c[0], p[1] = c[1], p[2] = c[2];
    }
    // Bresenham between two points (rounded).
    void Line(double ax, double ay, double bx, double by)
    {
        int x0 = int(std::lround(ax)), y0 = int(std::lround(ay));
        const int x1 = int(std::lround(bx)), y1 = int(std::lround(by));
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        // err weighs the steps in x against those in y, with dy kept negative. From (0,0) to
        // (3,1), dx is 3, dy is -1 and err starts at 2; the pixels set are (0,0), (1,0), (2,1) and
        // (3,1).
        int err = dx + dy;
        // The bound ends a line whose end point is extremely far away after 100000 pixels.
        for (int guard = 0; guard < 100000; ++guard) {
            Set(x0, y0);
            // Tested after Set, so both end points are drawn and a line of zero length gives one
            // pixel.
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }
};

}  // namespace

std::vector<unsigned char> MaxHost::Rasterise(GraphicsWindow& gw)
{
    Canvas cv{gw.getWinSizeX(), gw.getWinSizeY(), {}, {0, 0, 0}};
    // An empty result stands for a window without area; WritePng reports it as false.
    if (cv.w <= 0 || cv.h <= 0) return {};
    cv.rgb.assign(std::size_t(cv.w) * std::size_t(cv.h) * 3, 0);
    // Items are painted in the order they were recorded, later ones over earlier ones.
    for (const GraphicsWindow::Item& it : gw.items) {
        for (int k = 0; k < 3; ++k) {
            // Clamped to 0..1 before scaling, as a value outside would wrap in the byte: 1.5 gives
            // 255, and 0.5 gives 127.5, rounded to 128.
            const float v = it.colour[k] < 0 ? 0 : it.colour[k] > 1 ? 1 : it.colour[k];
            cv.c[k] = static_cast<unsigned char>(std::lround(v * 255));
        }
        std::vector<Point3> pts;
        // The window keeps a single transform, so every world item goes through the one in force
        // now, not the one set when it was drawn. Window items pass unchanged.
        for (const Point3& p : it.points) pts.push_back(it.window ? p : gw.transform.PointTransform(p));
        // A polyline recorded with no points ends here; the marker and text cases rely on pts[0].
        if (pts.empty()) continue;
        switch (it.kind) {
            case GraphicsWindow::Item::kPolyline:
                for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                    cv.Line(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
                // With two points the closing line would only retrace the first one.
                if (it.closed && pts.size() > 2) cv.Line(pts.back().x, pts.back().y, pts[0].x, pts[0].y);
                break;
            case GraphicsWindow::Item::kMarker: {
                const int size = it.marker == 21 ? 2 : it.marker == 22 ? 3 : it.marker == 23 ? 4 : 1;
                // The integer division centres odd sizes and lets even ones reach one pixel
                // further right and down: at x = 10, size 2 covers 10 to 11, size 3 covers 9 to 11
                // and size 4 covers 9 to 12.
                const int x = int(std::lround(pts[0].x)) - (size - 1) / 2,
                          y = int(std::lround(pts[0].y)) - (size - 1) / 2;
                for (int j = 0; j < size; ++j)
                    for (int i = 0; i < size; ++i) cv.Set(x + i, y + j);
                break;
            }
            case GraphicsWindow::Item::kText: {
                SIZE size{0, 0};
                gw.getTextExtents(it.text.c_str(), &size);
                // The text's baseline is at its position; its frame spans the extent above it.
                const double x0 = pts[0].x, y1 = pts[0].y, x1 = x0 + size.cx - 1, y0 = y1 - size.cy + 1;
                cv.Line(x0, y0, x1, y0);
                cv.Line(x1, y0, x1, y1);
                cv.Line(x1, y1, x0, y1);
                cv.Line(x0, y1, x0, y0);
                break;
            }
        }
    }
    return cv.rgb;
}

bool MaxHost::WritePng(GraphicsWindow& gw, const std::string& path)
{
    const std::vector<unsigned char> rgb = Rasterise(gw);
    if (rgb.empty()) return false;
    // LodePNG returns 0 for success. It is given the same window size that Rasterise used for the
    // rows.
    return lodepng_encode24_file(path.c_str(), rgb.data(), unsigned(gw.getWinSizeX()), unsigned(gw.getWinSizeY())) == 0;
}

// ---- the scene file ----
namespace {

// These ids are the file format. LoadFromBytes skips ids it does not know, so changing this one
// would make existing files load as empty scenes.
constexpr std::uint16_t kNodeChunk = 0x0100;
constexpr std::uint16_t kClassChunk = 0x0101;
constexpr std::uint16_t kNameChunk = 0x0102;
constexpr std::uint16_t kTmChunk = 0x0103;
constexpr std::uint16_t kObjectChunk = 0x0104;
constexpr std::uint16_t kBlockChunk = 0x0105;

template <class T>
void Put(ISave& s, const T& v)
{
    // Writes the value's bytes as they lie in memory, so T must be plain data. Callers cast to
    // fixed-width types because an unsigned long differs in size between platforms.
    s.Write(&v, sizeof v, nullptr);
}
template <class T>
bool Get(ILoad& l, T& v)
{
    return l.Read(&v, sizeof v, nullptr) == IO_OK;
}

}  // namespace

// A depth-first walk with its own stack in place of recursion.
std::vector<INode*> MaxHost::Nodes()
{
    std::vector<INode*> out;
    std::vector<INode*> stack{GetCOREInterface()->GetRootNode()};
    while (!stack.empty()) {
        INode* n = stack.back();
        stack.pop_back();
        if (!n->IsRootNode()) out.push_back(n);
        // Children are pushed last to first so that the first is popped next: a root with A and B,
        // where A holds C, gives A, C, B.
        for (int i = n->NumberOfChildren() - 1; i >= 0; --i) stack.push_back(n->GetChildNode(i));
    }
    return out;
}

namespace {
// The render items of the last redraw, by node handle.
std::vector<std::pair<ULONG, MaxSDK::Graphics::RenderItemContainer>>& LastRenderItems()
{
    // One list for the whole process, since Redraw and RenderItemsOf are static. Keyed by handle,
    // so a lookup never touches the nodes of the last redraw, which may be gone by then.
    static std::vector<std::pair<ULONG, MaxSDK::Graphics::RenderItemContainer>> items;
    return items;
}
}  // namespace

void MaxHost::Redraw(ViewExp& view)
{
    const TimeValue t = GetCOREInterface()->GetTime();
    const std::vector<INode*> nodes = Nodes();
    for (INode* n : nodes)
        if (Object* obj = n->GetObjectRef()) obj->Display(t, n, &view, 0);
    auto& last = LastRenderItems();
    // Cleared before the Nitrous test, so that after a redraw without it RenderItemsOf returns
    // null and not older items.
    last.clear();
    if (!maxsim::NitrousDisplay()) return;
    MaxSDK::Graphics::UpdateDisplayContext ctx;
    ctx.SetDisplayTime(t);
    // Each object once, however many nodes show it; the nodes of those that got ready.
    std::vector<Object*> prepared, ready;
    for (INode* n : nodes) {
        Object* obj = n->GetObjectRef();
        if (!obj || !(obj->GetObjectDisplayRequirement() & 1) ||
            std::find(prepared.begin(), prepared.end(), obj) != prepared.end())
            continue;
        // Noted before PrepareDisplay is called, so an object that fails is not asked again for
        // its next node. Two nodes sharing one object lead to one PrepareDisplay and two
        // UpdatePerNodeItems calls.
        prepared.push_back(obj);
        if (obj->PrepareDisplay(ctx)) ready.push_back(obj);
    }
    // A second pass, so every object has been prepared before the first node gives its items.
    for (INode* n : nodes) {
        Object* obj = n->GetObjectRef();
        if (!obj || std::find(ready.begin(), ready.end(), obj) == ready.end()) continue;
        MaxSDK::Graphics::UpdateNodeContext nodeCtx(n);
        MaxSDK::Graphics::RenderItemContainer items;
        if (obj->UpdatePerNodeItems(ctx, nodeCtx, items)) last.emplace_back(n->GetHandle(), items);
    }
}

// The pointer leads into the shared list and is valid only until the next Redraw.
const MaxSDK::Graphics::RenderItemContainer* MaxHost::RenderItemsOf(INode* node)
{
    for (const auto& [handle, items] : LastRenderItems())
        if (node && handle == node->GetHandle()) return &items;
    return nullptr;
}

std::string MaxHost::NodeObj(INode* node)
{
    Object* obj = node ? node->GetObjectRef() : nullptr;
    Object* tri = obj ? obj->ConvertToType(0, triObjectClassID) : nullptr;
    auto* t = dynamic_cast<TriObject*>(tri);
    std::string text = t ? MeshObj(t->GetMesh()) : std::string();
    // The conversion may hand back the object itself, which the node still uses; only a separate
    // result is deleted, and only after the text has been taken from its mesh.
    if (tri && tri != obj) delete tri;
    return text;
}

bool MaxHost::SaveToBytes(std::vector<std::uint8_t>& bytes, std::string& error)
{
    ChunkSave save;
    for (INode* node : Nodes()) {
        Object* obj = node->GetObjectRef();
        if (!obj) {
            error = "a node without an object";
            return false;
        }
        // This chunk stays open around all the node's parts. The class chunk must come before the
        // object chunk, and that one before the blocks, because the loader creates the object from
        // the class and fills blocks the object already holds.
        save.BeginChunk(kNodeChunk);
        save.BeginChunk(kClassChunk);
        const Class_ID id = obj->ClassID();
        Put(save, std::uint32_t(id.PartA()));
        Put(save, std::uint32_t(id.PartB()));
        Put(save, std::uint32_t(obj->SuperClassID()));
        save.EndChunk();
        save.BeginChunk(kNameChunk);
        const std::wstring name = node->GetName();
        Put(save, std::uint32_t(name.size()));
        for (wchar_t c : name) Put(save, std::uint16_t(c));
        save.EndChunk();
        save.BeginChunk(kTmChunk);
        const Matrix3 tm = node->GetNodeTM(0);
        for (const Point3& r : tm.row) Put(save, r);
        save.EndChunk();
        save.BeginChunk(kObjectChunk);
        // The result is looked at only after the chunk is closed; a failure skips the blocks and
        // ends the save below.
        IOResult r = obj->Save(&save);
        save.EndChunk();
        // The object's parameter blocks, each by its reference index.
        for (int i = 0; r == IO_OK && i < obj->NumRefs(); ++i) {
            ReferenceTarget* target = obj->GetReference(i);
            if (!target || target->SuperClassID() != PARAMETER_BLOCK2_CLASS_ID) continue;
            save.BeginChunk(kBlockChunk);
            // The index tells the loader which reference the block belongs to, as references that
            // are not parameter blocks are passed over and leave gaps.
            Put(save, std::uint32_t(i));
            r = target->Save(&save);
            save.EndChunk();
        }
        save.EndChunk();
        if (r != IO_OK) {
            error = "an object did not save";
            return false;
        }
    }
    // Assigned only at the end, so a failed save leaves the caller's bytes as they were.
    bytes = save.Bytes();
    return true;
}

bool MaxHost::SaveToFile(const std::string& path, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    // The whole scene is serialised before any file is opened, so an object that fails to save
    // touches nothing on disk.
    if (!SaveToBytes(bytes, error)) return false;
    // Beside the old file first, renamed over it when every write, the sync and the close
    // succeeded: a failed save leaves the old file as it was. (The host writes its files with
    // POSIX calls, not through the plug-in's SysIO.)
    const std::string temp = SafeSave::TempPath(path.c_str()).Text();
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    // An empty scene writes an empty file.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The call stands before && ok, here and at fclose, so that both run even after a failed write
    // and the stream is always closed.
    ok = safe_save::SyncStream(f, &safe_save::DefaultSync) && ok;
    ok = std::fclose(f) == 0 && ok;
    // The rename is tried only when ok still holds; either failure removes the temporary file.
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool MaxHost::LoadFromFile(const std::string& path, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::uint8_t buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    } else {
        error = "cannot read " + path;
        return false;
    }
    return LoadFromBytes(bytes.data(), bytes.size(), error);
}

bool MaxHost::LoadFromBytes(const std::uint8_t* data, std::size_t size, std::string& error)
{
    // The old scene goes before the data is looked at, so a failed load does not bring it back.
    maxsim::ResetScene();
    ChunkLoad load(data, size);
    // The outer loop takes the top-level chunks, the inner one the parts of one node. The node
    // itself is made only after its parts are read, so a failure leaves no half-filled node.
    while (load.OpenChunk() == IO_OK) {
        if (load.CurChunkID() != kNodeChunk) {
            load.CloseChunk();
            continue;
        }
        std::uint32_t a = 0, b = 0, super = 0;
        std::wstring name;
        Matrix3 tm;
        Object* obj = nullptr;
        bool ok = true;
        while (ok && load.OpenChunk() == IO_OK) {
            switch (load.CurChunkID()) {
                case kClassChunk:
                    ok = Get(load, a) && Get(load, b) && Get(load, super);
                    break;
                case kNameChunk: {
                    std::uint32_t count = 0;
                    // The count comes from the file, so it is held against the bytes left before
                    // the loop trusts it: 10 bytes allow at most 5 units. Dividing the length
                    // avoids an overflow that doubling the count could cause.
                    ok = Get(load, count) && count <= load.CurChunkLengthLeft() / 2;
                    for (std::uint32_t i = 0; ok && i < count; ++i) {
                        std::uint16_t u = 0;
                        ok = Get(load, u);
                        name.push_back(wchar_t(u));
                    }
                    break;
                }
                case kTmChunk:
                    for (Point3& r : tm.row) ok = ok && Get(load, r);
                    break;
                case kObjectChunk: {
                    // One object a node.
                    if (obj) {
                        // A second object would overwrite the pointer to the first; the node is
                        // refused and the first object is freed below.
                        ok = false;
                        break;
                    }
                    ClassDesc* desc = nullptr;
                    // Both the class id and the super-class must match. They are still zero if the
                    // class chunk has not been read.
                    for (int i = 0; i < maxsim::ClassDirectoryCount() && !desc; ++i)
                        if (ClassDesc* d = maxsim::ClassDirectoryAt(i);
                            d && d->ClassID() == Class_ID(a, b) && d->SuperClassID() == super)
                            desc = d;
                    // The static casts check nothing at run time; they rely on the descriptor
                    // making an object of the super-class it was matched by.
                    obj = desc ? static_cast<Object*>(static_cast<Animatable*>(desc->Create(TRUE))) : nullptr;
                    // obj is set before its Load runs, so an object that fails to load still
                    // reaches the clean-up below.
                    ok = obj && obj->Load(&load) == IO_OK;
                    break;
                }
                case kBlockChunk: {
                    // Into the block the new object holds at that index; a block it does not hold
                    // (or one before the object) is dropped.
                    std::uint32_t index = 0;
                    ok = Get(load, index);
                    ReferenceTarget* target =
                        ok && obj && index < std::uint32_t(obj->NumRefs()) ? obj->GetReference(int(index)) : nullptr;
                    // When there is no fitting block ok stays true, and CloseChunk below passes
                    // over the unread data.
                    if (target && target->SuperClassID() == PARAMETER_BLOCK2_CLASS_ID)
                        ok = target->Load(&load) == IO_OK;
                    break;
                }
                default:
                    break;
            }
            load.CloseChunk();
        }
        load.CloseChunk();
        // A node without an object chunk fails as well, even if all its other parts were read.
        if (!ok || !obj) {
            if (obj) {
                // References are dropped first, while the object is still whole; DeleteThis then
                // leaves the freeing to the object's own class.
                obj->DeleteAllRefsFromMe();
                obj->DeleteThis();
            }
            error = "a node that does not load";
            return false;
        }
        INode* node = GetCOREInterface()->CreateObjectNode(obj);
        node->SetName(name.c_str());
        node->SetNodeTM(0, tm);
    }
    // Runs once after all nodes exist, so a callback can rely on the whole scene; a failed load
    // returns earlier and runs none.
    load.RunPostLoad();
    return true;
}

namespace {

// A Windows path of the sandbox as its POSIX path; false when it maps to none.
bool SandboxPath(const MCHAR* windowsPath, std::string& out)
{
    const std::string utf8 = MaxHost::Utf8(windowsPath);
    char mapped[4096];
    if (!win32_standin::MapPath(utf8.c_str(), mapped, int(sizeof mapped))) return false;
    out = mapped;
    return true;
}

bool LoadSceneFile(const MCHAR* path)
{
    std::string posix, error;
    // The error text ends here: the core interface gets only true or false, and an unmappable path
    // counts as a failure.
    return SandboxPath(path, posix) && MaxHost::LoadFromFile(posix, error);
}

bool SaveSceneFile(const MCHAR* path)
{
    std::string posix, error;
    return SandboxPath(path, posix) && MaxHost::SaveToFile(posix, error);
}

// Of static lifetime, because SetSceneFiles is given its address and the core interface uses it
// after InstallSceneFiles has returned.
const maxsim::SceneFiles kSceneFiles{&LoadSceneFile, &SaveSceneFile};

}  // namespace

void MaxHost::InstallSceneFiles() { maxsim::SetSceneFiles(&kSceneFiles); }
