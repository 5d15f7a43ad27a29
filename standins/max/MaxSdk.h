// The 3ds Max plug-in interface as the plug-in calls it: class identities, the class descriptor
// interface, the host's heap operators, the core interface with its units and language, the
// notifications, the host string and the library's seven entry points. The classes that cross
// the boundary between the plug-in and the host live in the shared library maxsim (default
// visibility, key functions there), so both sides share one run-time type per class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "standins/max/MaxGraphics.h"
#include "standins/max/MaxMesh.h"

#if defined(_WIN32)
#include <windows.h>
// The old pointer qualifiers' macros would take ordinary names of the core.
#undef near
#undef far
#define MAXSIM_API
#else
#include "standins/win32/Win32.h"
#include "standins/win32/Win32Dialogs.h"
#include "standins/win32/Win32Gdi.h"
#define MAXSIM_API __attribute__((visibility("default")))
#endif

using MCHAR = wchar_t;
using ULONG = unsigned long;
using SClass_ID = ULONG;

inline constexpr SClass_ID GEOMOBJECT_CLASS_ID = 0x10;
inline constexpr SClass_ID HELPER_CLASS_ID = 0x50;
inline constexpr SClass_ID UTILITY_CLASS_ID = 0x1020;

// The SDK's version word of a library built for 3ds Max 2018 (release 20000, API 50, revision 0).
inline constexpr ULONG MAX_RELEASE = 20000;
inline constexpr ULONG MAX_API_NUM = 50;
inline constexpr ULONG MAX_SDK_REV = 0;
inline constexpr ULONG VERSION_3DSMAX = (MAX_RELEASE << 16) + (MAX_API_NUM << 8) + MAX_SDK_REV;

// Units of GetMasterScale.
inline constexpr int UNITS_INCHES = 0;
inline constexpr int UNITS_FEET = 1;
inline constexpr int UNITS_MILES = 2;
inline constexpr int UNITS_MILLIMETERS = 3;
inline constexpr int UNITS_CENTIMETERS = 4;
inline constexpr int UNITS_METERS = 5;
inline constexpr int UNITS_KILOMETERS = 6;

class Class_ID {
public:
    constexpr Class_ID() = default;
    constexpr Class_ID(ULONG a, ULONG b) : m_a(a), m_b(b) {}
    constexpr ULONG PartA() const { return m_a; }
    constexpr ULONG PartB() const { return m_b; }
    constexpr bool operator==(const Class_ID& o) const { return m_a == o.m_a && m_b == o.m_b; }
    constexpr bool operator!=(const Class_ID& o) const { return !(*this == o); }

private:
    ULONG m_a = 0xFFFFFFFFul;
    ULONG m_b = 0xFFFFFFFFul;
};

// Objects made for the host and deleted by it use the host's heap.
class MAXSIM_API MaxHeapOperators {
public:
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;
    // Allocations and frees so far (for tests of ownership).
    static long Allocations();
    static long Frees();
    // While set, every allocation fails (the plain form throws, the nothrow form answers null).
    static void SetFailing(bool fails);
};

class Interface;
class IRollupWindow;
class CommandMode;
class CreateMouseCallBack;
class IParamBlock2;

// The class descriptor: what the host asks of each plug-in class. The slots a descriptor
// overrides are pure; the rest answer as the host's defaults.
class MAXSIM_API ClassDesc : public MaxHeapOperators {
public:
    virtual ~ClassDesc();
    virtual int IsPublic() = 0;
    virtual void* Create(BOOL loading = FALSE) = 0;
    virtual BOOL OkToCreate(Interface* ip);
    virtual const MCHAR* ClassName() = 0;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    virtual const MCHAR* Category() = 0;
    virtual const MCHAR* InternalName();
    virtual HINSTANCE HInstance();
};

class ParamBlockDesc2;
class ReferenceMaker;
class Animatable;
class IObjParam;

// A descriptor with parameter-block descriptions: each description made with the descriptor
// attaches itself (what the host's automatic blocks are made from) and detaches when it goes.
class MAXSIM_API ClassDesc2 : public ClassDesc {
public:
    ~ClassDesc2() override;
    int NumParamBlockDescs() const { return int(m_pbdescs.size()); }
    ParamBlockDesc2* GetParamBlockDesc(int i) const
    {
        return i >= 0 && i < NumParamBlockDescs() ? m_pbdescs[std::size_t(i)] : nullptr;
    }
    void AddParamBlockDesc(ParamBlockDesc2* desc) { m_pbdescs.push_back(desc); }
    void RemoveParamBlockDesc(ParamBlockDesc2* desc)
    {
        for (std::size_t i = 0; i < m_pbdescs.size(); ++i)
            if (m_pbdescs[i] == desc) {
                m_pbdescs.erase(m_pbdescs.begin() + std::ptrdiff_t(i));
                return;
            }
    }

    // A block for each description with P_AUTO_CONSTRUCT, given to owner as the reference its
    // description names (the argument after the flags).
    void MakeAutoParamBlocks(ReferenceMaker* owner);
    // The host builds and removes the rollouts of the descriptions (the object's parameters).
    virtual void BeginEditParams(IObjParam* ip, ReferenceMaker* obj, ULONG flags, Animatable* prev);
    virtual void EndEditParams(IObjParam* ip, ReferenceMaker* obj, ULONG flags, Animatable* next);
    // The rollout pages open now.
    int OpenPages() const { return int(m_pages.size()); }
    // The open page i: the descriptions' rollouts in order (null past the end).
    HWND OpenPage(int i) const { return i >= 0 && i < OpenPages() ? m_pages[std::size_t(i)] : nullptr; }

private:
    std::vector<ParamBlockDesc2*> m_pbdescs;
    std::vector<HWND> m_pages;
};

using TimeValue = int;

class Mtl;
class MtlBase;
class MtlBaseLib;
class SingleWeakRefMaker;
class INode;
class ViewExp;

// Super-classes of the scene's objects.
inline constexpr SClass_ID GEN_DERIVOB_CLASS_ID = 0x2;
// The triangle mesh and the editable mesh.
inline constexpr Class_ID triObjectClassID(9, 0);
inline constexpr Class_ID EDITTRIOBJ_CLASS_ID(0xE44F10B3ul, 0);

// The validity of a channel.
struct Interval {
    TimeValue start = 0, end = 0;
};
inline constexpr Interval FOREVER{-0x7FFFFFFF, 0x7FFFFFFF};

// Results of the scene stream, of reference calls; reference messages and parts.
using IOResult = int;
inline constexpr IOResult IO_OK = 0;
inline constexpr IOResult IO_END = 1;
inline constexpr IOResult IO_ERROR = 2;
using RefResult = int;
inline constexpr RefResult REF_FAIL = 0;
inline constexpr RefResult REF_SUCCEED = 1;
using RefMessage = unsigned int;
// A part word; the node-handle message carries the address of a 32-bit handle in it.
using PartID = std::uintptr_t;
inline constexpr RefMessage REFMSG_CHANGE = 0x50;
inline constexpr RefMessage REFMSG_MOD_DISPLAY_ON = 0xF2;
inline constexpr RefMessage REFMSG_MOD_DISPLAY_OFF = 0xF3;
inline constexpr RefMessage REFMSG_GET_NODE_HANDLE = 0x220;
inline constexpr PartID PART_ALL = 0x800037FF;
inline constexpr SClass_ID NOTIFY_ALL = 0xFFFFFFFF;
using BlockID = short;

class IObjParam;
class ISave;
class ILoad;
class RemapDir;
class WStr;

// The root of everything the host animates: identity, sub-animations, parameter blocks and the
// parameter editing the host opens and closes. The defaults answer "none".
class MAXSIM_API Animatable : public MaxHeapOperators {
public:
    Animatable() = default;
    Animatable(const Animatable&) = delete;
    Animatable& operator=(const Animatable&) = delete;
    virtual ~Animatable();
    // Deletes this (the host's way to let an object go).
    virtual void DeleteThis();
    virtual void GetClassName(WStr& s);
    virtual Class_ID ClassID();
    virtual SClass_ID SuperClassID();
    virtual int NumSubs();
    virtual Animatable* SubAnim(int i);
    virtual WStr SubAnimName(int i);
    virtual int NumParamBlocks();
    virtual IParamBlock2* GetParamBlock(int i);
    virtual IParamBlock2* GetParamBlockByID(BlockID id);
    virtual void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev);
    virtual void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next);
};

class ReferenceTarget;

// What holds references: references 0 .. NumRefs() - 1, set by the host through SetReference.
// A target taken through ReplaceReference and left by its last maker is deleted (when delOld);
// a maker going lets go of what it took.
class MAXSIM_API ReferenceMaker : public Animatable {
public:
    ~ReferenceMaker() override;
    virtual int NumRefs();
    virtual ReferenceTarget* GetReference(int i);
    virtual void SetReference(int i, ReferenceTarget* target);
    virtual RefResult NotifyRefChanged(const Interval& changeInt, ReferenceTarget* target, PartID& part,
                                       RefMessage message, BOOL propagate);
    // The object's own chunks in the scene stream.
    virtual IOResult Save(ISave* isave);
    virtual IOResult Load(ILoad* iload);
    RefResult ReplaceReference(int which, ReferenceTarget* target, BOOL delOld = TRUE);
    // Every reference set to none.
    void DeleteAllRefsFromMe();

private:
    friend class ReferenceTarget;
    void Drop(ReferenceTarget* target, bool del);
    std::vector<ReferenceTarget*> m_taken;  // one entry per reference taken
};

// What may be referenced: its dependents (the makers referencing it) get its notices; weak
// holders are told when it goes.
class MAXSIM_API ReferenceTarget : public ReferenceMaker {
public:
    ReferenceTarget() = default;
    ~ReferenceTarget() override;
    // Calls NotifyRefChanged of every dependent (a copy of the list) with this as the target.
    RefResult NotifyDependents(const Interval& changeInt, PartID part, RefMessage message,
                               SClass_ID sclass = NOTIFY_ALL, BOOL propagate = TRUE);
    // A copy made through remap; none by default.
    virtual ReferenceTarget* Clone(RemapDir& remap);
    // The host's part of a clone (counted: BaseClones).
    virtual void BaseClone(ReferenceTarget* from, ReferenceTarget* to, RemapDir& remap);
    void AddDependent(ReferenceMaker* maker);
    void RemoveDependent(ReferenceMaker* maker);
    int DependentCount() const { return int(m_dependents.size()); }

private:
    friend class SingleWeakRefMaker;
    friend class ReferenceMaker;
    SingleWeakRefMaker* m_firstHolder = nullptr;  // the holders referencing this, linked
    std::vector<ReferenceMaker*> m_dependents;
};

// The host's map of clones during one clone operation: each target cloned once.
class MAXSIM_API RemapDir {
public:
    virtual ~RemapDir();
    // The clone of from made in this operation (made now on first ask); null for none.
    virtual ReferenceTarget* CloneRef(ReferenceTarget* from);

private:
    std::vector<std::pair<ReferenceTarget*, ReferenceTarget*>> m_done;
};

struct IPoint2;
struct SnapInfo;
class RenderView;  // the renderer's view (the host's View)
class Object;
// The object a node's pipeline gives at a time.
struct ObjectState {
    Object* obj = nullptr;
};

// What the viewports show: drawing, hit testing, snapping and boxes; the defaults show nothing.
class MAXSIM_API BaseObject : public ReferenceTarget {
public:
    ~BaseObject() override;
    // Hit test of the object in node: 1 when hit.
    virtual int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt);
    virtual int Display(TimeValue t, INode* node, ViewExp* vpt, int flags);
    virtual void Snap(TimeValue t, INode* node, SnapInfo* snap, IPoint2* p, ViewExp* vpt);
    virtual void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box);
    virtual const MCHAR* GetObjectName();
    // 0: only the legacy Display; 1: the Nitrous display too, while the host has it.
    virtual unsigned long GetObjectDisplayRequirement() const;
    // The Nitrous display: made ready once per update, then each node's render items into the
    // host's container; true when done. The defaults show nothing (false).
    virtual bool PrepareDisplay(const MaxSDK::Graphics::UpdateDisplayContext& ctx);
    virtual bool UpdatePerNodeItems(const MaxSDK::Graphics::UpdateDisplayContext& ctx,
                                    MaxSDK::Graphics::UpdateNodeContext& nodeCtx,
                                    MaxSDK::Graphics::IRenderItemContainer& container);
    // The call-back that creates the object with the mouse; null by default.
    virtual CreateMouseCallBack* GetCreateMouseCallBack();

    // The object's own render items.
    MaxSDK::Graphics::RenderItemContainer renderItems;
};

// What a node refers to; the plug-in's objects derive from it.
class MAXSIM_API Object : public BaseObject {
public:
    ~Object() override;
    // The nearest hit of the ray on the object: 1 with its distance and normal.
    virtual int IntersectRay(TimeValue t, Ray& ray, float& at, Point3& normal);
    // The object's state at t (this object).
    virtual ObjectState Eval(TimeValue t);
    virtual void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = FALSE);
    virtual BOOL HasUVW();
    virtual void SetGenUVW(BOOL on);
    virtual void InitNodeName(WStr& s);
    virtual Interval ObjectValidity(TimeValue t);
    // Whether ConvertToType can make an object of the class.
    virtual int CanConvertToType(Class_ID type);
    // An object of the class: this one when it is of it, else a new one owned by the caller (a
    // temporary), null when it cannot.
    virtual Object* ConvertToType(TimeValue t, Class_ID type);
    // The box of the object in world coordinates for the node at time t.
    virtual void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* view, Box3& box);
};

// A modifier stack (super-class 2) over the object it modifies.
class MAXSIM_API IDerivedObject : public Object {
public:
    explicit IDerivedObject(Object* modified = nullptr) : m_obj(modified) {}
    ~IDerivedObject() override;
    SClass_ID SuperClassID() override;
    virtual Object* GetObjRef();
    int CanConvertToType(Class_ID type) override;
    Object* ConvertToType(TimeValue t, Class_ID type) override;

private:
    Object* m_obj;
};

inline constexpr int TOPO_CHAN_NUM = 0;
inline constexpr int GEOM_CHAN_NUM = 1;

// The triangle-mesh object (class (9, 0)); the editable mesh is the same with its own class.
class MAXSIM_API TriObject : public Object {
public:
    explicit TriObject(Class_ID id = triObjectClassID) : m_id(id) {}
    ~TriObject() override;
    Class_ID ClassID() override;
    SClass_ID SuperClassID() override;
    int CanConvertToType(Class_ID type) override;
    Object* ConvertToType(TimeValue t, Class_ID type) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* view, Box3& box) override;
    Mesh& GetMesh() { return mesh; }
    virtual void SetChannelValidity(int channel, Interval valid);
    Interval ChannelValidity(int channel) const { return channel == GEOM_CHAN_NUM ? m_geom : m_topo; }
    // The change notices after the mesh was replaced, counted.
    virtual void TopologyChanged();
    virtual void GeometryChanged();
    int TopologyChanges() const { return m_topoChanges; }
    int GeometryChanges() const { return m_geomChanges; }

    Mesh mesh;

private:
    Class_ID m_id;
    Interval m_topo, m_geom;
    int m_topoChanges = 0, m_geomChanges = 0;
};
// A new triangle-mesh object (owned by whoever takes it into a node).
MAXSIM_API TriObject* CreateNewTriObject();

// The stand-in's own identities of the objects a geometry object converts to.
inline constexpr Class_ID patchObjectClassID(0x1030, 0);
inline constexpr Class_ID defObjectClassID(0xAF4E0000ul, 0);
inline constexpr Class_ID mapObjectClassID(0xAF4E0001ul, 0);
inline constexpr Class_ID EPOLYOBJ_CLASS_ID(0x1BF8338Dul, 0x192F6098ul);

// A geometry object (super-class 0x10): what renders gives a mesh.
class MAXSIM_API GeomObject : public Object {
public:
    ~GeomObject() override;
    SClass_ID SuperClassID() override;
    // The mesh to render; needDelete true when the caller deletes it. Null by default.
    virtual Mesh* GetRenderMesh(TimeValue t, INode* node, RenderView& view, BOOL& needDelete);
};

// A helper object (super-class 0x50): drawn, never rendered.
class MAXSIM_API HelperObject : public Object {
public:
    ~HelperObject() override;
    SClass_ID SuperClassID() override;
};

// The host's dummy helper (class dummyClassID): a box it draws while its display is on.
inline constexpr Class_ID dummyClassID(0x876234, 0);
class MAXSIM_API DummyObject : public HelperObject {
public:
    ~DummyObject() override;
    Class_ID ClassID() override;
    // The host draws the dummy's box (recorded: DisplayEnabled).
    virtual void EnableDisplay();
    virtual void DisableDisplay();
    bool DisplayEnabled() const { return m_display; }
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = FALSE) override;
    virtual BOOL IsRenderable();
    // A point on the object and its normal for the host's alignment; FALSE when it has none.
    virtual BOOL NormalAlignVector(TimeValue t, Point3& pt, Point3& norm);
    virtual Class_ID PreferredCollapseType();

private:
    bool m_display = false;
};

// The patch mesh of a patch object: the vertices and triangles it was set from.
class PatchMesh {
public:
    PatchMesh& operator=(const Mesh& m)
    {
        verts.clear();
        for (int i = 0; i < m.getNumVerts(); ++i) verts.push_back(m.getVert(i));
        numPatches = m.getNumFaces();
        return *this;
    }
    int getNumVerts() const { return int(verts.size()); }
    int getNumPatches() const { return numPatches; }
    std::vector<Point3> verts;
    int numPatches = 0;
};

// The patch object (class patchObjectClassID).
class MAXSIM_API PatchObject : public GeomObject {
public:
    ~PatchObject() override;
    Class_ID ClassID() override;
    virtual void SetChannelValidity(int channel, Interval valid);
    Interval ChannelValidity(int channel) const { return channel == GEOM_CHAN_NUM ? m_geom : m_topo; }
    PatchMesh patch;

private:
    Interval m_topo, m_geom;
};

// A node of the scene: its parent (the root node has none), children in order, name, transform
// keys, the object it refers to (not owned), material, hidden and selected flags, and handle.
class MAXSIM_API INode : public ReferenceTarget {
public:
    ~INode() override;
    virtual INode* GetParentNode();
    virtual int IsRootNode();
    virtual Object* GetObjectRef();
    virtual void SetObjectRef(Object* object);
    // The node's material (not owned), null for none.
    virtual Mtl* GetMtl();
    virtual void SetMtl(Mtl* mtl);
    virtual const MCHAR* GetName();
    virtual void SetName(const MCHAR* name);
    // The world transform at t: the key at the latest time not after t (the first key before
    // every key; the identity without one). SetNodeTM sets the key at t.
    virtual Matrix3 GetNodeTM(TimeValue t);
    virtual void SetNodeTM(TimeValue t, Matrix3& tm);
    virtual int NumberOfChildren();
    virtual INode* GetChildNode(int i);
    // Makes child the last child of this node; the world transform stays.
    virtual void AttachChild(INode* child, int keepPos = 1);
    // To the root, the world transform staying.
    virtual void Detach(TimeValue t, int keepPos = 1);
    virtual int IsHidden(unsigned long hflags = 0, BOOL forRenderer = FALSE);
    virtual void Hide(BOOL onOff);
    virtual int Selected();
    virtual ULONG GetHandle();
    // The object at the top of the stack (the object reference) evaluated at t.
    virtual ObjectState EvalWorldState(TimeValue t, BOOL evalHidden = TRUE);
};
using INodeTab = std::vector<INode*>;

// The scene walk's visitor: its callback answers TREE_CONTINUE to go on.
inline constexpr int TREE_CONTINUE = 0;
inline constexpr int TREE_ABORT = 2;
class MAXSIM_API ITreeEnumProc {
public:
    virtual ~ITreeEnumProc();
    virtual int callback(INode* node) = 0;
};

// Called once by the scene loader when the file has loaded (the loader's records: ILoad).
class ILoad;
class MAXSIM_API PostLoadCallback : public MaxHeapOperators {
public:
    virtual ~PostLoadCallback();
    virtual void proc(ILoad* iload) = 0;
    virtual int Priority() { return 5; }
};

// The scene: the walk over the nodes below the root, each parent before its children, children
// in order. includeXRefs: nodes of referenced scenes too (the stand-in has none); nested: below
// the root's children too.
class MAXSIM_API IScene {
public:
    virtual ~IScene();
    virtual int EnumTree(ITreeEnumProc* proc, bool includeXRefs = false, bool nested = true);
};

// Function-publishing interfaces: the utility panel's is (0x7476DC, 0x4364DC).
class Interface_ID {
public:
    constexpr Interface_ID(ULONG a, ULONG b) : m_a(a), m_b(b) {}
    constexpr bool operator==(const Interface_ID& o) const { return m_a == o.m_a && m_b == o.m_b; }

private:
    ULONG m_a, m_b;
};
inline constexpr Interface_ID UTILITYPANEL_INTERFACE(0x7476DC, 0x4364DC);
// A mesh's Nitrous display (IMeshDisplay2, Mesh::GetInterface).
inline constexpr Interface_ID MESH_DISPLAY2_INTERFACE(0x177B2945, 0x776A1F62);
class MAXSIM_API FPInterface {
public:
    virtual ~FPInterface();
};
class MAXSIM_API IUtilityPanel : public FPInterface {
public:
    ~IUtilityPanel() override;
    // Recorded (maxsim::OpenedUtility); true.
    virtual bool OpenUtility(ClassDesc* desc);
    virtual void CloseUtility();
};

enum CloneType { NODE_COPY = 0, NODE_INSTANCE = 1, NODE_REFERENCE = 2, NODE_NONE = 3 };

// The host's core interface: its main window (none in the headless host), the scene and time,
// the node selection, node creation, deletion and cloning, the command modes, the viewports'
// redraw.
inline constexpr int ROLLUP_CAT_STANDARD = 4000;
inline constexpr DWORD REDRAW_NORMAL = 8;

class QMainWindow;

class MAXSIM_API Interface {
public:
    virtual ~Interface();
    virtual HWND GetMAXHWnd();
    // The host's Qt main window (it keeps the tool bars added to it; one for the process).
    QMainWindow* GetQmaxMainWindow();
    // How long a fly-off button waits before it opens, in ms (maxsim::SetFlyOffTime).
    DWORD GetFlyOffTime();
    virtual TimeValue GetTime();
    virtual void SetTime(TimeValue t, BOOL redraw = TRUE);
    // The host's folder chooser: dir (at least 512 units) receives the folder, empty when
    // cancelled; desc (when given, 512 units) its description.
    virtual void ChooseDirectory(HWND owner, const MCHAR* title, MCHAR* dir, MCHAR* desc = nullptr);
    virtual INode* GetRootNode();
    // The selected nodes in selection order.
    virtual int GetSelNodeCount();
    virtual INode* GetSelNode(int i);
    virtual void SelectNode(INode* node, int clearSel = 1);
    virtual void ClearNodeSelection(BOOL redraw = TRUE);
    // A new node below the root referring to object.
    virtual INode* CreateObjectNode(Object* object);
    // The node and its children go (broadcasting the pre-delete notice first).
    virtual void DeleteNode(INode* node, BOOL redraw = TRUE, BOOL overrideSlaves = FALSE);
    virtual INode* GetINodeByHandle(ULONG handle);
    // Copies of the nodes (their objects copied too for NODE_COPY), moved by offset, under the
    // same parents; the new nodes in resultTarget. False when nothing was cloned.
    virtual bool CloneNodes(INodeTab& nodes, Point3& offset, bool expandHierarchies = true,
                            CloneType cloneType = NODE_COPY, INodeTab* resultSource = nullptr,
                            INodeTab* resultTarget = nullptr);
    // Whether the material may be used in the scene.
    virtual BOOL OkMtlForScene(MtlBase* m);
    // Ends the current command mode (its ExitMode runs); counted.
    virtual void PopCommandMode();
    // The current command mode: a new one ends the one before (its ExitMode) and enters
    // (EnterMode); DeleteMode of the current one ends it. Both counted per interface.
    virtual void SetCommandMode(CommandMode* mode);
    virtual void DeleteMode(CommandMode* mode);
    CommandMode* Mode() const { return m_mode; }
    int ModeSets() const { return m_modeSets; }
    int ModeDeletes() const { return m_modeDeletes; }
    // The host's reset: no mode, nothing counted (no ExitMode).
    void ForgetModes() { m_mode = nullptr, m_modeSets = m_modeDeletes = 0; }
    // The system cursor of an id (the id itself as a handle).
    virtual HCURSOR GetSysCursor(int id);
    // Loads a scene file (refresh: redraw after), saves the scene into one; TRUE when done
    // (through the host's scene files, maxsim::SetSceneFiles; FALSE without them). FileReset
    // empties the scene (noPrompt: no question asked; recorded).
    virtual BOOL LoadFromFile(const MCHAR* name, BOOL refresh = TRUE);
    virtual BOOL SaveToFile(const MCHAR* name, BOOL clearNeedSaveFlag = TRUE, BOOL useNewFile = TRUE);
    virtual void FileReset(BOOL noPrompt = FALSE);
    // The command panel's rollup window (null while the host shows none).
    virtual IRollupWindow* GetCommandPanelRollup();
    // A rollup page of the command panel: a dialog of the template whose procedure gets
    // WM_INITDIALOG with param before the call returns; null when the host shows no pages.
    virtual HWND AddRollupPage(HINSTANCE instance, int dlgTemplate, DLGPROC proc, const MCHAR* title, LPARAM param = 0,
                               DWORD flags = 0, int category = ROLLUP_CAT_STANDARD);
    virtual void DeleteRollupPage(HWND page);
    // Redraws the viewports (recorded: maxsim::ViewRedraws).
    virtual void RedrawViews(TimeValue t, DWORD vpFlags = REDRAW_NORMAL, ReferenceTarget* change = nullptr);

private:
    CommandMode* m_mode = nullptr;
    int m_modeSets = 0, m_modeDeletes = 0;
};
inline constexpr unsigned REDRAW_INTERACTIVE = 2;
class MAXSIM_API Interface7 : public Interface {
public:
    ~Interface7() override;
    virtual IScene* GetScene();
    // Redraws every viewport at once.
    virtual void RedrawViewsNow(TimeValue t, unsigned flags = REDRAW_INTERACTIVE);
    // The scene's material library.
    virtual MtlBaseLib* GetSceneMtls();
    // The view of a viewport window (maxsim::SetViewExp); a default view for any other window.
    virtual ViewExp& GetViewExp(HWND hwnd);
    // The creation of an object of the descriptor's class begins (recorded: maxsim::CreationStarts).
    void StartCreatingObject(ClassDesc* desc);
};

// A new object of the class from the host's descriptors (maxsim::SetClassDirectory), made as the
// user would make it; null when no descriptor has that class.
MAXSIM_API void* CreateInstance(SClass_ID superID, Class_ID classID);

MAXSIM_API Interface* GetCOREInterface();
MAXSIM_API Interface7* GetCOREInterface7();
// The function-publishing interface of the id; null for an unknown one.
MAXSIM_API FPInterface* GetCOREInterface(Interface_ID id);
// One system unit in the given unit (UNITS_METERS: meters per unit).
MAXSIM_API double GetMasterScale(int type);
// The folder name of the running language pack ("en-US").
MAXSIM_API const MCHAR* GetLanguagePackDirName();

// Notifications: a handler gets its parameter and the broadcast's record.
struct NotifyInfo {
    int intcode;
    void* callParam;
};
using NOTIFYPROC = void (*)(void* param, NotifyInfo* info);
inline constexpr int NOTIFY_SCENE_PRE_DELETED_NODE = 0x44;
inline constexpr int NOTIFY_SCENE_UNDO = 0x61;
inline constexpr int NOTIFY_SCENE_REDO = 0x62;
// 1 when registered; a second registration of the same triple is kept once.
MAXSIM_API int RegisterNotification(NOTIFYPROC proc, void* param, int code);
// 1 when the triple was registered.
MAXSIM_API int UnRegisterNotification(NOTIFYPROC proc, void* param, int code);
// Calls every handler of the code in registration order.
MAXSIM_API void BroadcastNotification(int code, void* callParam = nullptr);

// The host's wide string.
class MAXSIM_API WStr {
public:
    WStr();
    WStr(const MCHAR* text);
    WStr(const WStr& other);
    WStr& operator=(const WStr& other);
    WStr& operator=(const MCHAR* text);
    WStr& operator+=(const MCHAR* text);
    ~WStr();
    const MCHAR* data() const { return m_text ? m_text : L""; }
    int Length() const { return m_length; }

private:
    void Assign(const MCHAR* text, int length);
    MCHAR* m_text = nullptr;
    int m_length = 0;
};

// The host's custom edit control (window class "CustEdit") as the plug-in reads it.
class MAXSIM_API ICustEdit {
public:
    virtual ~ICustEdit();
    // The text, cut to bufferSize - 1 units and terminated.
    virtual void GetText(MCHAR* buffer, int bufferSize);
    virtual void SetText(const MCHAR* text);
    virtual void SetText(int value);
    virtual void SetText(float value, int precision = 3);
    // The text as a whole number (0 and *valid FALSE when it is none).
    virtual int GetInt(BOOL* valid = nullptr);
    virtual void Enable(BOOL enable = TRUE);
    // Binds the edit box to a parameter of the block (its sub-animation number).
    virtual void SetParamBlock(IParamBlock2* block, int subNum);
};
// The interface of a "CustEdit" window (null for none); each is given back with ReleaseICustEdit.
MAXSIM_API ICustEdit* GetICustEdit(HWND window);
MAXSIM_API void ReleaseICustEdit(ICustEdit* edit);
// Centres a window over its parent.
MAXSIM_API BOOL CenterWindow(HWND window, HWND parent);

// The library's entry points, looked up by name (C linkage).
extern "C" {
using DllMainFn = BOOL (*)(HINSTANCE module, DWORD reason, LPVOID reserved);
using LibDescriptionFn = const MCHAR* (*)();
using LibNumberClassesFn = int (*)();
using LibClassDescFn = ClassDesc* (*)(int index);
using LibVersionFn = ULONG (*)();
using LibInitializeFn = int (*)();
using LibShutdownFn = int (*)();
}
