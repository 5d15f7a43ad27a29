// MaxHost: the headless 3ds Max. It copies a plug-in module into the plug-in folder of a Win32
// sandbox, loads the copy as 3ds Max loads a plug-in (process attach, the four queries,
// initialisation, shut-down, process detach, unload) and gives the canonical listing of its
// classes. Wide texts of the plug-in are shown as UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "standins/max/MaxMesh.h"
#include "standins/max/MaxSdk.h"
#include "standins/max/MaxSim.h"
#include "standins/max/MaxView.h"

#include <vector>

class MaxHost {
public:
    MaxHost() = default;
    ~MaxHost();
    MaxHost(const MaxHost&) = delete;
    MaxHost& operator=(const MaxHost&) = delete;

    // The sandbox root (made when missing) that holds the drives; the plug-in folder is
    // "C:\Program Files\Autodesk\3ds Max 2018\plugins". False when it cannot be made.
    bool SetSandbox(const std::string& root, std::string& error);
    static const char* PluginFolder() { return "C:\\Program Files\\Autodesk\\3ds Max 2018\\plugins"; }

    // Copies the module into the plug-in folder, dlopen (RTLD_NOW | RTLD_LOCAL), the seven entry
    // points looked up, the host's custom controls installed in its image, DllMain with process
    // attach. False with a text in error.
    bool Load(const char* modulePath, std::string& error);
    // The module's script functions dropped, DllMain with process detach, the controls taken back,
    // dlclose.
    void Unload();
    bool IsLoaded() const { return m_handle != nullptr; }
    HINSTANCE Module() const { return m_module; }
    // The module's copy in the sandbox (POSIX path).
    const std::string& CopyPath() const { return m_copy; }
    void* Symbol(const char* name) const;
    // The loaded module's own custom controls (its image's record, installed at Load before its
    // process attach); null when it registered none.
    const maxsim::ImageControls* Controls() const { return m_controls; }

    ULONG Version() const { return m_version(); }
    const MCHAR* Description() const { return m_description(); }
    int NumberClasses() const { return m_number(); }
    ClassDesc* ClassDescAt(int index) const { return m_classDesc(index); }
    int Initialize() const { return m_initialize(); }
    int Shutdown() const { return m_shutdown(); }
    BOOL Main(DWORD reason) const { return m_main(m_module, reason, nullptr); }

    // The scene as a file of our chunk container: per node below the root (parent before its
    // children) a chunk 0x0100 holding 0x0101 its object's class (Class_ID a, b and super-class,
    // u32 each), 0x0102 its name (u32 count, UTF-16 units), 0x0103 its transform at time 0 (12
    // floats), 0x0104 the object's own chunks (its Save) and per reference that is a parameter
    // block a chunk 0x0105 (u32 reference index, then the block's Save). Nodes without an object,
    // or whose object or block fails to save, are refused with the text in error. The file is
    // written beside the old one and renamed over it only when every write succeeded.
    static bool SaveToFile(const std::string& path, std::string& error);
    static bool SaveToBytes(std::vector<std::uint8_t>& bytes, std::string& error);
    // The scene reset, then each node's object made by the descriptor of its class (the class
    // directory's; loading), loaded, its blocks loaded into the blocks it holds at the stored
    // reference indices (others dropped), put into a new node with its name and transform; the
    // post-load callbacks after the last. False (what was read stays) for a file that does not
    // parse, an unknown class or a load that fails.
    static bool LoadFromFile(const std::string& path, std::string& error);
    static bool LoadFromBytes(const std::uint8_t* data, std::size_t size, std::string& error);
    // The core interface's LoadFromFile and SaveToFile through these two, the Windows path mapped
    // into the sandbox (Load installs them and the module's class directory).
    static void InstallSceneFiles();
    // Every node below the root, in walk order.
    static std::vector<INode*> Nodes();
    // The views redrawn as the host redraws them: every node's object displays itself in view
    // (its Display); with the Nitrous display, then each object that asks for it makes its display
    // ready once (PrepareDisplay) and each node of the objects that got ready gives its render
    // items into a container of its own (UpdatePerNodeItems), kept until the next redraw.
    static void Redraw(ViewExp& view);
    // The node's render items of the last redraw; null when it gave none.
    static const MaxSDK::Graphics::RenderItemContainer* RenderItemsOf(INode* node);
    // The mesh of a node's object (its conversion to a triangle mesh) as OBJ; empty when none.
    static std::string NodeObj(INode* node);

    // One line per class index: index, Class_ID, super-class, class name, internal name,
    // category and public (1 or 0), tab-separated; a command entry is "index\t-".
    std::string Listing() const;
    static std::string Utf8(const MCHAR* text);
    // A node's mesh as OBJ text: "v" per vertex, "vt" per map vertex of channel 1 (when on), a
    // "usemtl m<id>" where the material id changes, "f" per triangle (1-based, with the map face's
    // indices when channel 1 is on).
    static std::string MeshObj(const Mesh& mesh);
    // A recording as RGB rows (width x height, 3 bytes a pixel, black ground): polylines and markers
    // in window coordinates (world ones at the recorded transform's x and y), a marker as a square
    // of its dot size, a text as the frame of its extent, each in its colour.
    static std::vector<unsigned char> Rasterise(GraphicsWindow& gw);
    // Rasterise written as PNG (LodePNG); false when it cannot be written.
    static bool WritePng(GraphicsWindow& gw, const std::string& path);

private:
    std::string m_sandbox;
    std::string m_copy;
    void* m_handle = nullptr;
    HINSTANCE m_module = nullptr;
    const maxsim::ImageControls* m_controls = nullptr;
    DllMainFn m_main = nullptr;
    LibDescriptionFn m_description = nullptr;
    LibNumberClassesFn m_number = nullptr;
    LibClassDescFn m_classDesc = nullptr;
    LibVersionFn m_version = nullptr;
    LibInitializeFn m_initialize = nullptr;
    LibShutdownFn m_shutdown = nullptr;
};
