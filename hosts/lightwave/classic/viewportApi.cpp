// The classic tools' shared Modeler queries, the library forms' callbacks and buttons, the
// helper-region pick and the active-surface override.
#include "hosts/lightwave/classic/viewportApi.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/library/BShapeLibrary.h"
#include "core/library/ParamObj.h"
#include "core/library/ParamPreset.h"
#include "core/mesh/geometry_common.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwServices.h"

namespace {
const char* HostSurfaceName()
{
    const auto* sq = static_cast<const LwStateQueryFuncs*>(globalm(kLwStateQueryName, 0));
    return sq && sq->surface ? sq->surface() : nullptr;
}
// The override and the host's surface text when it was set.
struct SurfaceOverride {
    bool set = false;
    std::string name;
    bool hostNull = true;
    std::string host;
};
SurfaceOverride s_surface;
}  // namespace

const char* get_active_surface_name()
{
    const char* host = HostSurfaceName();
    if (s_surface.set) {
        const bool same = host ? (!s_surface.hostNull && s_surface.host == host) : s_surface.hostNull;
        if (same) return s_surface.name.c_str();
        s_surface = SurfaceOverride();
    }
    return host;
}

void setSketchSurfacesColor()
{
    const auto* sf = static_cast<const LwSurfaceFuncs*>(globalm(kLwSurfaceFuncsName, 0));
    if (sf == nullptr || sf->byName == nullptr || sf->getFlt == nullptr) return;
    const double* shared = sf->getFlt(nullptr, "BaseColor");
    for (int k = 0; k < kSketchColorCount; ++k) {
        if (sketchCOLORname[k] == nullptr) continue;
        void* surface = sf->byName(sketchCOLORname[k], nullptr);
        if (surface == nullptr) continue;
        double* colour = sf->getFlt(surface, "BaseColor");
        if (colour == nullptr || colour == shared) continue;
        for (int c = 0; c < 3; ++c) colour[c] = sketchCOLOR_RGB[k][c];
    }
}

// ---- the active-surface override ---------------------------------------------------------

namespace {
constexpr std::size_t kSurfaceNameMax = 1023;

// The length of text cut to at most max bytes, ending on a whole UTF-8 character.
std::size_t Utf8Cut(const char* text, std::size_t max)
{
    std::size_t n = strnlen(text, max + 1);
    if (n <= max) return n;
    n = max;
    // Back over continuation bytes to the lead byte of the character the cut splits.
    std::size_t lead = n;
    while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
    return lead;
}
}  // namespace

void set_active_surface_name(const char* name)
{
    s_surface = SurfaceOverride();
    if (!name || !*name) return;
    s_surface.name.assign(name, Utf8Cut(name, kSurfaceNameMax));
    if (s_surface.name.empty()) return;
    const char* host = HostSurfaceName();
    s_surface.hostNull = host == nullptr;
    if (host) s_surface.host = host;
    s_surface.set = true;
}

// ---- the library forms' helpers ------------------------------------------------------------

st_GLV glv = {nullptr, nullptr, nullptr, nullptr, nullptr};

void glvRelease(const void* owner)
{
    if (!owner) return;
    if (glv.xpanf == owner) glv.xpanf = nullptr;
    if (static_cast<const void*>(glv.lib) == owner) glv.lib = nullptr;
    if (static_cast<const void*>(glv.lib2) == owner) glv.lib2 = nullptr;
    if (static_cast<const void*>(glv.presetLib) == owner) glv.presetLib = nullptr;
    if (static_cast<const void*>(glv.paramObj) == owner) glv.paramObj = nullptr;
}

namespace {
void ViewRefresh(LwXPanel* panel)
{
    if (glv.xpanf && glv.xpanf->viewRefresh) glv.xpanf->viewRefresh(panel);
}

// The control's value: the index when 0 <= index < count, else no value.
void SetIndexControl(LwXPanel* panel, std::uint32_t cid, int index, int count)
{
    if (!glv.xpanf || !glv.xpanf->formSet) return;
    glv.xpanf->formSet(panel, cid, index >= 0 && index < count ? &index : nullptr);
}

void DrawThumb(CShapeLibrary* lib, LwXPanel* panel, void* region, int width, int height)
{
    if (!glv.xpanf) return;
    LwXPDrawFuncs* draw = glv.xpanf->drawf;
    if (lib) {
        lib->drawLib(draw, static_cast<void**>(region), width, height);
    } else if (draw && draw->drawRGBBox) {
        draw->drawRGBBox(draw->data, region, 130, 130, 130, 0, 0, width, height);
    }
    ViewRefresh(panel);
}

void ZoomThumb(CShapeLibrary* lib, LwXPanel* panel, std::uint32_t cid, int x, int y)
{
    if (!lib || !glv.xpanf) return;
    lib->mouseEvent(x, y);
    ViewRefresh(panel);
    if (glv.xpanf->formSet) {
        const int one = 1;
        glv.xpanf->formSet(panel, cid, &one);
    }
    // A panel opened and closed at once: the host redraws its views.
    const auto* pf = static_cast<const LwPanelFuncs*>(globalm(kLwPanelServicesName, 0));
    if (!pf || !pf->create || !pf->destroy) return;
    LwPanel* p = pf->create("", nullptr);
    if (!p) return;
    if (pf->open) pf->open(p, 0);
    if (pf->close) pf->close(p);
    pf->destroy(p);
}

int DirCount(const BShapeLibrary* lib) { return lib ? lib->m_dirs.Count() : 0; }
const char* DirName(const BShapeLibrary* lib, int i)
{
    if (!lib || i < 0 || i >= lib->m_dirs.Count() || !lib->m_dirs[i]) return nullptr;
    return lib->m_dirs[i]->name;
}
int PresetCount(const BShapeLibrary* lib) { return lib ? lib->PresetCount() : 0; }
const char* PresetName(const BShapeLibrary* lib, int i)
{
    if (!lib || i < 0 || i >= lib->PresetCount() || i >= lib->m_files.Count() || !lib->m_files[i]) return nullptr;
    return lib->m_files[i]->name;
}
// The current preset index of the library (out of range answers no value where it is shown).
int CurrentPreset(const BShapeLibrary* lib) { return lib && lib->m_current ? lib->m_current->file : -1; }
int CurrentFolder(const BShapeLibrary* lib) { return lib && lib->m_current ? lib->m_current->folder : -1; }

void PresetControls(LwXPanel* panel, bool folder)
{
    BShapeLibrary* lib = glv.presetLib;
    SetIndexControl(panel, kGlvPresetControl, CurrentPreset(lib), PresetCount(lib));
    if (folder) SetIndexControl(panel, kGlvFolderControl, CurrentFolder(lib), DirCount(lib));
    ViewRefresh(panel);
}

void ToolListControl(LwXPanel* panel)
{
    if (glv.xpanf && glv.xpanf->formSet)
        glv.xpanf->formSet(panel, kGlvToolListControl, glv.paramObj ? glv.paramObj->GetListIndexP() : nullptr);
    ViewRefresh(panel);
}

// The first library's current preset handed to the tool object (add or replace).
void ToolListFile(LwXPanel* panel, bool replace)
{
    CShapeLibrary* lib = glv.lib;
    _ParamObj* obj = glv.paramObj;
    if (lib && obj) {
        const int i = CurrentPreset(lib);
        if (i >= 0 && i < lib->m_files.Count() && i < lib->PresetCount() && lib->m_files[i]) {
            WFILE file = *lib->m_files[i];
            const e_LibType type = e_LibType(lib->CurLibType());
            if (replace) obj->ReplaceListFile(file, type);
            else obj->AddListFile(file, type);
        }
    }
    ToolListControl(panel);
}
}  // namespace

void DrawFunc_libthumb_F(LwXPanel* panel, std::uint32_t, void* region, int width, int height)
{
    DrawThumb(glv.lib, panel, region, width, height);
}
void DrawFunc_libthumb_F2(LwXPanel* panel, std::uint32_t, void* region, int width, int height)
{
    DrawThumb(glv.lib2, panel, region, width, height);
}
void ZoomFunc_libthumb_F(LwXPanel* panel, std::uint32_t cid, int x, int y, int*, int)
{
    ZoomThumb(glv.lib, panel, cid, x, y);
}
void ZoomFunc_libthumb_F2(LwXPanel* panel, std::uint32_t cid, int x, int y, int*, int)
{
    ZoomThumb(glv.lib2, panel, cid, x, y);
}

int PopCnt_dir_F(void*) { return DirCount(glv.lib); }
const char* PopFnc_dir_F(void*, int i) { return DirName(glv.lib, i); }
int PopCnt_preset_F(void*) { return PresetCount(glv.lib); }
const char* PopFnc_preset_F(void*, int i) { return PresetName(glv.lib, i); }
int PopCnt_dir_F2(void*) { return DirCount(glv.lib2); }
const char* PopFnc_dir_F2(void*, int i) { return DirName(glv.lib2, i); }
int PopCnt_preset_F2(void*) { return PresetCount(glv.lib2); }
const char* PopFnc_preset_F2(void*, int i) { return PresetName(glv.lib2, i); }
int PopCnt_dir_P(void*) { return DirCount(glv.presetLib); }
const char* PopFnc_dir_P(void*, int i) { return DirName(glv.presetLib, i); }
int PopCnt_preset_P(void*) { return PresetCount(glv.presetLib); }
const char* PopFnc_preset_P(void*, int i) { return PresetName(glv.presetLib, i); }

int PopCnt_ToolList(void*)
{
    const ParamPreset* preset = glv.paramObj ? glv.paramObj->m_preset : nullptr;
    return preset ? preset->m_toolList.Count() : 0;
}
const char* PopFnc_ToolList(void*, int i)
{
    const ParamPreset* preset = glv.paramObj ? glv.paramObj->m_preset : nullptr;
    if (!preset || i < 0 || i >= preset->m_toolList.Count() || !preset->m_toolList[i]) return nullptr;
    const PFile* entry = preset->m_toolList[i];
    return entry->name.IsEmpty() ? nullptr : entry->name.Text();
}

void Btn_savePreset_P(LwXPanel* panel, std::uint32_t)
{
    BShapeLibrary* lib = glv.presetLib;
    _ParamObj* obj = glv.paramObj;
    if (lib && obj && obj->m_preset && lib->m_elements) {
        OldLibFile* file = FactoryLibFile(*lib->m_elements, e_LibType(lib->CurLibType()));
        if (ParamPreset* preset = dynamic_cast<ParamPreset*>(file)) {
            preset->Copy(obj->m_preset);
            const int i = CurrentPreset(lib);
            const char* name = i >= 0 && i < lib->m_files.Count() && lib->m_files[i] ? lib->m_files[i]->name : nullptr;
            // On success the library owns the file; a refused one is still ours.
            if (!lib->movePreset_LOCK(name, file)) delete file;
        } else {
            delete file;
        }
    }
    PresetControls(panel, false);
}

void Btn_delPreset_P(LwXPanel* panel, std::uint32_t)
{
    if (glv.presetLib) glv.presetLib->delPreset_LOCK();
    PresetControls(panel, false);
}

void Btn_newlib_P(LwXPanel* panel, std::uint32_t)
{
    if (glv.presetLib) glv.presetLib->AddLibDir_LOCK();
    PresetControls(panel, true);
}

void Btn_dellib_P(LwXPanel* panel, std::uint32_t)
{
    if (glv.presetLib) glv.presetLib->DelLibDir_LOCK();
    PresetControls(panel, true);
}

void Btn_ToolList_Add(LwXPanel* panel, std::uint32_t) { ToolListFile(panel, false); }

void Btn_ToolList_AddFence(LwXPanel* panel, std::uint32_t)
{
    if (glv.lib) glv.lib->ChangeLibIndex_LOCK(0, true);
    ToolListFile(panel, false);
}

void Btn_ToolList_AddColumn(LwXPanel* panel, std::uint32_t)
{
    if (glv.lib) glv.lib->ChangeLibIndex_LOCK(1, true);
    ToolListFile(panel, false);
}

void Btn_ToolList_Replace(LwXPanel* panel, std::uint32_t) { ToolListFile(panel, true); }

void Btn_ToolList_Remove(LwXPanel* panel, std::uint32_t)
{
    if (glv.paramObj) glv.paramObj->RemoveListFile();
    ToolListControl(panel);
}

// ---- the helper-region pick ----------------------------------------------------------------

int intersectEdgePoly2DLite(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>* poly, int n)
{
    if (n < 1 || !poly) return 0;
    constexpr double kParallel = 1e-10, kStart = 1e-4, kEnd = 0.9999;
    const double dx = b.x - a.x, dy = b.y - a.y;
    int count = 0;
    bool prevEnded = false;     // the edge before counted a crossing at its end
    bool firstAtStart = false;  // edge 0 counted a crossing at vertex 0
    const double minX = a.x < b.x ? a.x : b.x, maxX = a.x < b.x ? b.x : a.x;
    const double minY = a.y < b.y ? a.y : b.y, maxY = a.y < b.y ? b.y : a.y;
    for (int i = 0; i < n; ++i) {
        const Vec2<double>& p = poly[i];
        const Vec2<double>& q = poly[i + 1 < n ? i + 1 : 0];
        const bool ended = prevEnded;
        prevEnded = false;
        // An edge wholly to one side of the segment's bounds cannot meet it.
        if ((p.x < minX && q.x < minX) || (p.x > maxX && q.x > maxX) || (p.y < minY && q.y < minY) ||
            (p.y > maxY && q.y > maxY))
            continue;
        const double ex = q.x - p.x, ey = q.y - p.y;
        const double den = ex * dy - ey * dx;  // cross(e, d)
        if (std::fabs(den) < kParallel) continue;
        const double wx = p.x - a.x, wy = p.y - a.y;
        // a + s d = p + u e
        const double s = (wx * ey - wy * ex) / -den;
        const double u = (wx * dy - wy * dx) / -den;
        if (!(s >= 0.0 && s <= 1.0 && u >= 0.0 && u <= 1.0)) continue;
        if (u < kStart) {
            if (ended) continue;
            if (i == 0) firstAtStart = true;
        } else if (u > kEnd) {
            // Vertex 0 was counted already by edge 0.
            if (i == n - 1 && firstAtStart) continue;
            prevEnded = true;
        }
        ++count;
    }
    return count;
}

namespace {
using V2 = Vec2<double>;
using V3 = Vec3<double>;

// The projected outline of one region, reused from call to call.
thread_local std::vector<V2> t_outline;

bool Finite(const V3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

V3 Centroid(const st_HREGION& r)
{
    V3 sum(0, 0, 0);
    for (int k = 0; k < r.count; ++k) sum = sum + r.pnts[k];
    return sum * (1.0 / r.count);
}

V3 FromHost(const double v[3]) { return V3(v[0], v[1], v[2]); }

// The region under the cursor c: each usable region's outline projected by project (a point, the
// image before it or null), then the crossing test from c towards (m + |m|, c.y + |m| / pi), m the
// outline's largest x. A region with a non-finite point or image, a cursor equal to an outline
// point, or one outside the outline's bounds (where only a touched vertex could make the count
// odd) is outside. Among the regions the cursor is in, the one of the smallest key wins; the
// earlier on a tie.
template <class Project, class Key>
int PickRegion(st_HREGION* regions, int n, const V2& c, Project project, Key key)
{
    std::vector<V2>& outline = t_outline;
    int best = -1;
    double bestKey = 0.0;
    for (int r = 0; r < n; ++r) {
        const st_HREGION& reg = regions[r];
        if (!reg.pnts || reg.count < 3) continue;
        if (outline.size() < std::size_t(reg.count)) outline.resize(std::size_t(reg.count));
        // The bounds first (a NaN image takes no part; the check below refuses it).
        double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
        for (int k = 0; k < reg.count; ++k) {
            V2& q = outline[std::size_t(k)];
            project(reg.pnts[k], k > 0 ? &outline[std::size_t(k - 1)] : nullptr, q);
            minX = q.x < minX ? q.x : minX;
            maxX = q.x > maxX ? q.x : maxX;
            minY = q.y < minY ? q.y : minY;
            maxY = q.y > maxY ? q.y : maxY;
        }
        if (!(c.x >= minX && c.x <= maxX && c.y >= minY && c.y <= maxY)) continue;
        bool usable = true;
        for (int k = 0; k < reg.count && usable; ++k) {
            const V2& q = outline[std::size_t(k)];
            usable = Finite(reg.pnts[k]) && std::isfinite(q.x) && std::isfinite(q.y) && !(q.x == c.x && q.y == c.y);
        }
        if (!usable) continue;
        const double am = std::fabs(maxX);
        const V2 end(maxX + am, c.y + am / M_PI);
        if ((intersectEdgePoly2DLite(c, end, outline.data(), reg.count) & 1) == 0) continue;
        const double k = key(reg);
        if (best < 0 || k < bestKey) {
            best = r;
            bestKey = k;
        }
    }
    return best;
}

// The view's two coordinates fixed at compile time: the hot loop reads them straight.
template <int IX, int IY>
int PickOrthoIn(st_HREGION* regions, int n, const LwToolEvent& ev, int a)
{
    const V2 c(ev.rawPos[IX], ev.rawPos[IY]);
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return -1;
    // The depth along the view axis: the larger wins when the axis vector is positive along it.
    const double sign = ev.viewAxis[a] > 0.0 ? -1.0 : 1.0;
    const auto key = [a, sign](const st_HREGION& reg) { return sign * Centroid(reg)[a]; };
    const auto project = [](const V3& p, const V2*, V2& q) { q = V2(p[IX], p[IY]); };
    return PickRegion(regions, n, c, project, key);
}

int PickOrtho(st_HREGION* regions, int n, const LwToolEvent& ev)
{
    switch (ev.axis) {
        case 0:
            return PickOrthoIn<xaxis[0], yaxis[0]>(regions, n, ev, 0);
        case 1:
            return PickOrthoIn<xaxis[1], yaxis[1]>(regions, n, ev, 1);
        default:
            return PickOrthoIn<xaxis[2], yaxis[2]>(regions, n, ev, 2);
    }
}

V3 Unit(const V3& v)
{
    const double l = v.Length();
    return l > 0.0 && std::isfinite(l) ? v * (1.0 / l) : V3(0, 0, 0);
}

// The eye of the scene event's viewport; false without one.
bool SceneEye(V3& eye)
{
    LwScene* scene = lw_scene.Obj();
    const Viewport* vp = scene ? scene->m_lwEvent.viewport.Obj() : nullptr;
    if (!vp) return false;
    eye = vp->m_eye.origin;
    return Finite(eye);
}

int PickPerspective(st_HREGION* regions, int n, const LwToolEvent& ev)
{
    V3 eye;
    if (!SceneEye(eye)) return -1;
    const V3 cursor = FromHost(ev.rawPos), normal = FromHost(ev.viewPlane);
    const V3 ux = Unit(FromHost(ev.pixelX)), uy = Unit(FromHost(ev.pixelY));
    if (!Finite(cursor) || !Finite(normal)) return -1;
    const double planeDist = (cursor - eye).Dot(normal);
    // A point whose line runs along the plane stays where the previous one landed (the first
    // one at the cursor).
    const auto project = [&eye, &cursor, &normal, &ux, &uy, planeDist](const V3& p, const V2* prev, V2& q) {
        const V3 d = p - eye;
        const double along = d.Dot(normal);
        if (along == 0.0) {
            q = prev ? *prev : V2(0.0, 0.0);
            return;
        }
        const V3 rel = eye + d * (planeDist / along) - cursor;
        q = V2(rel.Dot(ux), rel.Dot(uy));
    };
    const auto key = [&eye](const st_HREGION& reg) { return (Centroid(reg) - eye).Length(); };
    return PickRegion(regions, n, V2(0.0, 0.0), project, key);
}
}  // namespace

int isSnapHREGION(st_HREGION* regions, int n, LwToolEvent* ev)
{
    if (n < 1 || !regions || !ev) return -1;
    if (ev->axis >= 0 && ev->axis <= 2) return PickOrtho(regions, n, *ev);
    return PickPerspective(regions, n, *ev);
}

// ---- the frame's surface, texture-map and layer queries ----
namespace {
// The current object's surface functions and name (null without the services).
const LwSurfaceFuncs* SurfaceFuncs(const char*& object)
{
    const auto* sq = static_cast<const LwStateQueryFuncs*>(globalm(kLwStateQueryName, 0));
    const auto* sf = static_cast<const LwSurfaceFuncs*>(globalm(kLwSurfaceFuncsName, 0));
    object = sq && sq->object ? sq->object() : nullptr;
    return sf && sf->first && sf->next && sf->name ? sf : nullptr;
}
// Surfaces met before giving up on a host whose list does not end.
constexpr int kMaxSurfaces = 1 << 20;
int g_surfIndex = 0;
}  // namespace

int get_surfcount(void*)
{
    const char* object = nullptr;
    const LwSurfaceFuncs* sf = SurfaceFuncs(object);
    int n = 0;
    for (void* s = sf ? sf->first(object) : nullptr; s && n < kMaxSurfaces; s = sf->next(s)) ++n;
    return n > 0 ? n : 1;
}

const char* get_surfname(void*, int index)
{
    const char* object = nullptr;
    const LwSurfaceFuncs* sf = SurfaceFuncs(object);
    int k = 0;
    for (void* s = sf && index >= 0 ? sf->first(object) : nullptr; s && k < kMaxSurfaces; s = sf->next(s), ++k)
        if (k == index) {
            const char* name = sf->name(s);
            return name ? name : "Default";
        }
    return "Default";
}

int* get_surfindex(const char* name)
{
    g_surfIndex = 0;
    const char* object = nullptr;
    const LwSurfaceFuncs* sf = SurfaceFuncs(object);
    int k = 0;
    for (void* s = sf && name ? sf->first(object) : nullptr; s && k < kMaxSurfaces; s = sf->next(s), ++k) {
        const char* n = sf->name(s);
        if (n && std::strncmp(n, name, 1024) == 0) {
            g_surfIndex = k;
            break;
        }
    }
    return &g_surfIndex;
}

const char* get_active_UVmap_name()
{
    const auto* sq = static_cast<const LwStateQueryFuncs*>(globalm(kLwStateQueryName, 0));
    return sq && sq->vmap ? sq->vmap(kLwVMapQueryTexture) : nullptr;
}

bool isPrimaryLyrOnlySelcted()
{
    const auto* sq = static_cast<const LwStateQueryFuncs*>(globalm(kLwStateQueryName, 0));
    const char* list = sq && sq->layerList ? sq->layerList(kLwLayerListForeground, nullptr) : nullptr;
    return list && list[0] && !std::strchr(list, ' ');
}
