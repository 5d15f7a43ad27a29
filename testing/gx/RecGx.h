// The recording Gx backend of the headless tests: every resource keeps what it is given, the draw
// list records its entries (mesh, world matrix, captured scissor, depth flag), the targets set,
// the clears and each DrawToScreen (viewport, camera, passes), meshes copy their vertices and
// textures their pixels. RecGxBackend installs it for a test's scope.
//
// RecWndGx is a WndGx (it keeps the class key) with a settable client size and position, a
// string clipboard, counted SwapBuffers, and Play, which turns a script of raw input into events
// through WndEventSynth, as a platform backend does.
#pragma once

#include "core/foundation/DynamicArray.h"
#include "core/gx/CameraGx.h"
#include "core/gx/DrawGx.h"
#include "core/gx/GxBackend.h"
#include "core/gx/MeshGx.h"
#include "core/gx/RenderTargetGx.h"
#include "core/gx/TextureGx.h"
#include "core/gx/ViewportGx.h"
#include "core/gx/WndEventSynth.h"
#include "core/gx/WndGx.h"

#include <string>
#include <vector>

class RecMeshGx : public MeshGx {
public:
    void SetTriangles(const s_GxVert_PosNormCol* v, int n) override;
    void SetTriangles(const s_GxVert_PosColUV* v, int n) override;
    void SetTriangles(const s_GxVert_PosCol* v, int n) override;
    void SetTriangles(const s_GxVert_PosNormCol* v, int n, int* index, int nIndex) override;
    void SetEdges(const s_GxVert_PosCol* v, int n) override;
    void ResetTriangles() override;
    void ResetEdges() override;
    bool HasTriangles() const override;
    bool HasEdges() const override;

    std::vector<s_GxVert_PosNormCol> lit;
    std::vector<s_GxVert_PosColUV> textured;
    std::vector<s_GxVert_PosCol> flat;
    std::vector<int> index;
    std::vector<s_GxVert_PosCol> edges;
};

class RecTextureGx : public TextureGx {
public:
    bool Create32bitARGB(unsigned w, unsigned h, const unsigned* pixels) override;
    bool CreateFromFile(const char* path) override;
    void Destroy() override;
    unsigned Width() const override { return width; }
    unsigned Height() const override { return height; }

    unsigned width = 0, height = 0;
    std::vector<unsigned> pixels;
    std::string file;
};

class RecRenderTargetGx : public RenderTargetGx {
public:
    bool Init(int w, int h, bool depth) override;
    void Clear() override { ++clears; }
    void UseAsColorTexture(int unit) override { lastUnit = unit; }
    void UseAsTarget() override { ++uses; }
    bool Resize(int w, int h) override;
    TextureGx* GetTexture() const override { return const_cast<RecTextureGx*>(&texture); }
    TextureGx* GetTextureM() override { return &texture; }

    int width = 0, height = 0, clears = 0, uses = 0, lastUnit = -1;
    bool depth = false;
    RecTextureGx texture;
};

class RecViewportGx : public ViewportGx {
public:
    void Use() const override { ++uses; }
    mutable int uses = 0;
};

// Follows the camera conventions of CameraGx.
class RecCameraGx : public LookAtCameraGx {};

class RecDrawGx : public DrawGx {
public:
    struct Entry {
        MeshGx* mesh;
        Mat4<float> world;
        bool hasScissor;
        BBox2D<float, false> scissor;
        bool depth;
    };
    struct Screen {
        Vec2<int> pos, size;
        const CameraGx* camera;
        int passes;
        bool depth;  // depth testing of this draw: on with a camera
        std::vector<Entry> entries;
    };
    // One clear of the window (target null) or a render target.
    struct Clear {
        const RenderTargetGx* target;
        bool colour, depth, stencil;
    };

    void AddToList(MeshGx* mesh, int step) override;
    void AddToList(MeshGx* mesh, Mat4<float>& world, int step) override;
    void ResetList() override { list.clear(); }
    void EnableDepthTest(bool on) override { depthTest = on; }
    void SetTarget(SSlave<RenderTargetGx> target) override;
    void ClearTarget(bool colour, bool depth, bool stencil) override;
    void DrawToScreen(const ViewportGx& vp, const CameraGx* camera) override;
    // Zeros, three bytes a pixel, under the base contract's refusals.
    bool ReadPixels(int x, int y, int w, int h, void* out, e_ColorChannelsOrder order) override;

    bool depthTest = false;
    std::vector<Entry> list;
    std::vector<const RenderTargetGx*> targets;  // each SetTarget's resolved target (null: window)
    const RenderTargetGx* current = nullptr;
    std::vector<Clear> clears;
    std::vector<Screen> screens;
};

class RecWndGx : public WndGx {
public:
    // A window registered under key, or an unregistered one.
    explicit RecWndGx(const GateKey& key) : WndGx(key) {}
    RecWndGx() = default;

    bool Create(const Vec2<int>& pos, const Vec2<int>& size, bool resizable, const char* title) override;
    void Destroy() override { ++destroys; }
    void SwapBuffers() override { ++swaps; }
    void SetSize(int w, int h) override;
    void SetPosition(int x, int y) override;
    void SetBox(const BBox2D<int, false>& box) override;
    void MoveToSafePosition() override {}
    void SetTitle(const char* text) override { title.SetString(text); }
    void SetCursorArrow() override { cursor = "arrow"; }
    void SetCursorSizingHorizontal() override { cursor = "sizing-h"; }
    void SetCursorSizingVertical() override { cursor = "sizing-v"; }
    void SetCursorText(const DynamicString<char>& text, const FontGx& font) override;
    void MakeCurrent() override { ++currents; }
    void ReleaseCurrent() override {}
    void ProcessSystemEvents() override { ++pumps; }
    bool HasLiveInput() const override { return true; }
    void WriteClipboard(DynamicString<char>& text) override { clipboard.SetString(text); }
    void ReadClipboard(DynamicString<char>& text) override { text.SetString(clipboard); }
    bool GetNeedClose() const override { return needClose; }
    void SetNeedClose(bool close) override { needClose = close; }
    void GetSize(int& w, int& h) const override;
    void GetPos(int& x, int& y) const override;
    void GetBox(BBox2D<int, false>& box) const override;
    DynamicString<char> GetTitle() const override { return title; }

    // One raw input of a script: a button press or release, or a cursor move (platform
    // position, y downward), at time seconds.
    struct Raw {
        enum Kind { Press, Release, Move } kind;
        int button;
        double x, y;
        double time;
        bool onWindow = false;
    };
    // Feeds the script through the window's synthesiser into the queue; the kinds made are also
    // kept in played.
    void Play(const Raw* script, int n);
    // The kinds now queued, oldest first.
    std::vector<int> QueuedKinds();

    WndEventSynth synth;
    std::vector<int> played;
    Vec2<int> pos{0, 0};
    Vec2<int> size{0, 0};
    // When false, SetBox and SetSize are recorded but the client size does not follow (a platform
    // that has not reported the new size yet).
    bool followSize = true;
    BBox2D<int, false> lastSetBox{};
    int setBoxes = 0;
    DynamicString<char> title;
    DynamicString<char> clipboard;
    std::string cursor;
    std::string cursorText;
    bool needClose = false;
    int swaps = 0, currents = 0, pumps = 0, creates = 0, destroys = 0;
};

// Installs the recording backend for its lifetime (the previous one afterwards).
class RecGxBackend {
public:
    RecGxBackend();
    ~RecGxBackend();
    RecGxBackend(const RecGxBackend&) = delete;
    RecGxBackend& operator=(const RecGxBackend&) = delete;

    static const s_GxBackend kTable;
    // Calls of the backend's start-up and shut-down.
    static int s_inits;
    static int s_dones;

private:
    const s_GxBackend* m_previous;
};
