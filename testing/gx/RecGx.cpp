// The recording Gx backend (RecGxBackend and its resources) and the recording window RecWndGx.
#include "testing/gx/RecGx.h"

#include <cstring>

// ---- meshes and textures --------------------------------------------------------------------

void RecMeshGx::SetTriangles(const s_GxVert_PosNormCol* v, int n)
{
    lit.assign(v, v + (n > 0 ? n : 0));
    // Indices from an earlier indexed call would point into the vertices just replaced.
    index.clear();
}
// Each vertex format has its own array, and setting one leaves the others filled. A count of zero
// or below empties the array.
void RecMeshGx::SetTriangles(const s_GxVert_PosColUV* v, int n) { textured.assign(v, v + (n > 0 ? n : 0)); }
void RecMeshGx::SetTriangles(const s_GxVert_PosCol* v, int n) { flat.assign(v, v + (n > 0 ? n : 0)); }
void RecMeshGx::SetTriangles(const s_GxVert_PosNormCol* v, int n, int* idx, int nIndex)
{
    lit.assign(v, v + (n > 0 ? n : 0));
    index.assign(idx, idx + (nIndex > 0 ? nIndex : 0));
}
void RecMeshGx::SetEdges(const s_GxVert_PosCol* v, int n) { edges.assign(v, v + (n > 0 ? n : 0)); }
void RecMeshGx::ResetTriangles()
{
    lit.clear();
    textured.clear();
    flat.clear();
    index.clear();
}
void RecMeshGx::ResetEdges() { edges.clear(); }
bool RecMeshGx::HasTriangles() const { return !lit.empty() || !textured.empty() || !flat.empty(); }
bool RecMeshGx::HasEdges() const { return !edges.empty(); }

bool RecTextureGx::Create32bitARGB(unsigned w, unsigned h, const unsigned* p)
{
    width = w;
    height = h;
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32-bit unsigned.
    pixels.assign(p, p + size_t(w) * size_t(h));
    return true;
}
bool RecTextureGx::CreateFromFile(const char* path)
{
    // Only the requested path is kept, a null one as empty text; size and pixels stay as they
    // were.
    file = path ? path : "";
    return false;
}
void RecTextureGx::Destroy()
{
    pixels.clear();
    width = height = 0;
}

bool RecRenderTargetGx::Init(int w, int h, bool d)
{
    width = w;
    height = h;
    depth = d;
    m_target_id = 1;
    return true;
}
bool RecRenderTargetGx::Resize(int w, int h)
{
    // A refused resize keeps the old size.
    if (!IsInitialized() || w <= 0 || h <= 0) return false;
    width = w;
    height = h;
    return true;
}

// ---- draw list ------------------------------------------------------------------------------

void RecDrawGx::AddToList(MeshGx* mesh, int step)
{
    // The world parameter is a non-const reference, so it needs a named matrix; the entry stores
    // its own copy.
    Mat4<float> identity;
    identity.SetIdentity();
    AddToList(mesh, identity, step);
}

void RecDrawGx::AddToList(MeshGx* mesh, Mat4<float>& world, int)
{
    if (!mesh || (!mesh->HasTriangles() && !mesh->HasEdges())) return;
    // World matrix, scissor and depth flag are captured now, so later state changes leave this
    // entry alone. The mesh is held by pointer, so later edits to it do show.
    Entry e{mesh, world, false, {}, depthTest};
    if (const FltBox2* top = TopScissor()) {
        e.hasScissor = true;
        e.scissor.min = top->min;
        e.scissor.max = top->max;
        e.scissor.set = top->set;
    }
    list.push_back(e);
}

void RecDrawGx::SetTarget(SSlave<RenderTargetGx> target)
{
    RenderTargetGx* t = target.Obj();
    // An empty handle falls back to the default target; if that is empty too, null is recorded and
    // stands for the window.
    if (!t) t = m_default_target.Obj();
    current = t;
    if (t) t->UseAsTarget();
    targets.push_back(t);
}

void RecDrawGx::ClearTarget(bool colour, bool depth, bool stencil)
{
    // The target's own Clear takes no flags, so which buffers were asked for is seen only in the
    // record below.
    if (current) const_cast<RenderTargetGx*>(current)->Clear();
    clears.push_back(Clear{current, colour, depth, stencil});
}

void RecDrawGx::DrawToScreen(const ViewportGx& vp, const CameraGx* camera)
{
    vp.Use();
    // The entries are copied, so a later ResetList does not empty this record. The list itself is
    // not reset here and carries over into the next draw.
    screens.push_back(Screen{vp.m_pos, vp.m_size, camera, m_draw_passes, camera != nullptr, list});
}

bool RecDrawGx::ReadPixels(int, int, int w, int h, void* out, e_ColorChannelsOrder order)
{
    // Both accepted orders take three bytes a pixel, so out must hold w * h * 3 bytes: 24 for 4 x
    // 2.
    if (!out || w <= 0 || h <= 0 || (order != ColorChannels_RGB && order != ColorChannels_BGR)) return false;
    std::memset(out, 0, size_t(w) * size_t(h) * 3);
    return true;
}

// ---- window ---------------------------------------------------------------------------------

bool RecWndGx::Create(const Vec2<int>& p, const Vec2<int>& s, bool, const char* text)
{
    ++creates;
    pos = p;
    size = s;
    title.SetString(text ? text : "");
    synth.SetClientHeight(s.y);
    return true;
}

void RecWndGx::SetSize(int w, int h)
{
    if (!followSize) return;
    size = Vec2<int>(w, h);
    synth.SetClientHeight(h);
    // Called last, so a handler that asks for the size already gets the new one.
    SizeChanged();
}

void RecWndGx::SetPosition(int x, int y) { pos = Vec2<int>(x, y); }

void RecWndGx::SetBox(const BBox2D<int, false>& box)
{
    // Recorded before the followSize test, so a request that is not followed still counts.
    lastSetBox = box;
    ++setBoxes;
    if (!followSize) return;
    pos = box.min;
    // A box from (10, 20) to (110, 70) gives a 100 x 50 size; GetBox does the reverse.
    size = Vec2<int>(box.max.x - box.min.x, box.max.y - box.min.y);
    synth.SetClientHeight(size.y);
    SizeChanged();
}

void RecWndGx::SetCursorText(const DynamicString<char>& text, const FontGx&)
{
    cursor = "text";
    cursorText = text.Text();
}

void RecWndGx::GetSize(int& w, int& h) const
{
    w = size.x;
    h = size.y;
}

void RecWndGx::GetPos(int& x, int& y) const
{
    x = pos.x;
    y = pos.y;
}

void RecWndGx::GetBox(BBox2D<int, false>& box) const
{
    box.min = pos;
    box.max = Vec2<int>(pos.x + size.x, pos.y + size.y);
    box.set = true;
}

void RecWndGx::Play(const Raw* script, int n)
{
    // The size field is public and may have been set directly, so the synthesiser's height is
    // brought up to date first.
    synth.SetClientHeight(size.y);
    for (int i = 0; i < n; ++i) {
        const Raw& r = script[i];
        WndEvent e;
        bool made = false;
        if (r.kind == Raw::Press) made = synth.Press(r.button, r.x, r.y, r.time, s_WndModifiers{}, e);
        else if (r.kind == Raw::Release) made = synth.Release(r.button, r.x, r.y, s_WndModifiers{}, r.onWindow, e);
        else made = synth.Move(r.x, r.y, e);
        // Input that yields no event is neither noted nor queued.
        if (!made) continue;
        played.push_back(e.m_kind);
        // The queue gets a heap copy, because e ends with this pass of the loop.
        MoveEvent(new WndEvent(e), 8);
    }
}

std::vector<int> RecWndGx::QueuedKinds()
{
    std::vector<int> kinds;
    // The lock spans the count and the reads, and the events stay queued.
    LockEvents();
    for (int i = 0; i < EventsCount(); ++i) kinds.push_back(EventM(i)->m_kind);
    UnlockEvents();
    return kinds;
}

// ---- backend table --------------------------------------------------------------------------

namespace {
// Returning the base pointer R* gives each instance the exact function type its table slot needs;
// a function returning T* would not convert.
template <class R, class T>
R* MakeRec()
{
    return new T();
}
WndGx* MakeWindow(const GateKey* key) { return key ? new RecWndGx(*key) : new RecWndGx(); }
bool Init()
{
    ++RecGxBackend::s_inits;
    return true;
}
void Done() { ++RecGxBackend::s_dones; }
}  // namespace

// These totals are static and are not reset when a RecGxBackend ends, so compare differences.
int RecGxBackend::s_inits = 0;
int RecGxBackend::s_dones = 0;

// Filled by position, so the order must match the fields of s_GxBackend.
const s_GxBackend RecGxBackend::kTable = {&MakeRec<DrawGx, RecDrawGx>,
                                          &MakeRec<MeshGx, RecMeshGx>,
                                          &MakeRec<TextureGx, RecTextureGx>,
                                          &MakeRec<RenderTargetGx, RecRenderTargetGx>,
                                          &MakeRec<CameraGx, RecCameraGx>,
                                          &MakeRec<ViewportGx, RecViewportGx>,
                                          &MakeWindow,
                                          &Init,
                                          &Done};

RecGxBackend::RecGxBackend() : m_previous(SetGxBackend(&kTable)) {}

// Puts back what the constructor replaced, so nested installs must end in reverse order.
RecGxBackend::~RecGxBackend() { SetGxBackend(m_previous); }
