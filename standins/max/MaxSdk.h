// The 3ds Max plug-in interface as the plug-in calls it: class identities, the class descriptor
// interface, the host's heap operators, the core interface with its units and language, the
// notifications, the host string and the library's seven entry points. The classes that cross
// the boundary between the plug-in and the host live in the shared library maxsim (default
// visibility, key functions there), so both sides share one run-time type per class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(_WIN32)
#include <windows.h>
// The old pointer qualifiers' macros would take ordinary names of the core.
#undef near
#undef far
#define MAXSIM_API
#else
#include "standins/win32/Win32.h"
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
};

class Interface;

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

class MAXSIM_API ClassDesc2 : public ClassDesc {
public:
    ~ClassDesc2() override;
};

using TimeValue = int;

class Mtl;
class MtlBaseLib;

// What a node refers to; the plug-in's objects derive from it.
class MAXSIM_API Object : public MaxHeapOperators {
public:
    virtual ~Object();
};

// A node of the scene: its parent (the root node has none) and the object it refers to (not
// owned).
class MAXSIM_API INode {
public:
    virtual ~INode();
    virtual INode* GetParentNode();
    virtual int IsRootNode();
    virtual Object* GetObjectRef();
    // The node's material (not owned), null for none.
    virtual Mtl* GetMtl();
    virtual void SetMtl(Mtl* mtl);
};

// Called once by the scene loader when the file has loaded (the loader's records: ILoad).
class ILoad;
class MAXSIM_API PostLoadCallback : public MaxHeapOperators {
public:
    virtual ~PostLoadCallback();
    virtual void proc(ILoad* iload) = 0;
    virtual int Priority() { return 5; }
};

// The scene walk's visitor: its callback answers TREE_CONTINUE to go on.
inline constexpr int TREE_CONTINUE = 0;
inline constexpr int TREE_ABORT = 2;
class MAXSIM_API ITreeEnumProc {
public:
    virtual ~ITreeEnumProc();
    virtual int callback(INode* node) = 0;
};

// The scene: the walk over every node below the root, in creation order.
class MAXSIM_API IScene {
public:
    virtual ~IScene();
    virtual int EnumTree(ITreeEnumProc* proc);
};

// The host's core interface: its main window (none in the headless host), the scene and time,
// the viewports' redraw.
class MAXSIM_API Interface {
public:
    virtual ~Interface();
    virtual HWND GetMAXHWnd();
    virtual TimeValue GetTime();
    // The host's folder chooser: dir (at least 512 units) receives the folder, empty when
    // cancelled; desc (when given, 512 units) its description.
    virtual void ChooseDirectory(HWND owner, const MCHAR* title, MCHAR* dir, MCHAR* desc = nullptr);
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
};

MAXSIM_API Interface* GetCOREInterface();
MAXSIM_API Interface7* GetCOREInterface7();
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
