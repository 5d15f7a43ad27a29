// The stand-in host's plug-in interface: the entry points a plug-in exports, the plug-in base
// classes the host calls back, the six registrations and the custom-GUI library record, and the
// host's Python library. Our own: names as the plug-in uses them, layouts ours.
#pragma once

#include "standins/c4d/C4dApi.h"

class BaseDocument;
class BaseThread;
class BaseObject;
class BaseList2D;
class BaseDraw;
class HyperFile;
class AliasTrans;
class CDialog;
struct Vector;

// The stand-in's list node is its BaseList2D.
using GeListNode = BaseList2D;
// What the host hands a cache request, a description request and a drawing; opaque here.
class HierarchyHelp;
class Description;
class DescID;
class BaseDrawHelp;

// The draw passes and results of ObjectData::Draw.
inline constexpr Int32 DRAWPASS_OBJECT = 0, DRAWPASS_BOX = 1, DRAWPASS_HANDLES = 2, DRAWPASS_HIGHLIGHTS = 3;
inline constexpr Int32 DRAWRESULT_ERROR = 0, DRAWRESULT_OK = 1, DRAWRESULT_SKIP = 2;

// The entry points the host finds by name in the plug-in (C linkage).
extern "C" {
using PluginStartFn = Bool (*)();
using PluginMessageFn = Bool (*)(Int32 id, void* data);
using PluginEndFn = void (*)();
}
inline constexpr const char* kPluginStartName = "PluginStart";
inline constexpr const char* kPluginMessageName = "PluginMessage";
inline constexpr const char* kPluginEndName = "PluginEnd";

// The root of every plug-in object handed to the host; the host destroys it through this.
class C4D_API BaseData {
public:
    virtual ~BaseData();
};

// The node data of a host object (object plug-ins).
class C4D_API NodeData : public BaseData {
public:
    ~NodeData() override;
};

// Makes the node data of every new host object of an object plug-in.
using DataAllocator = NodeData*();

// The host calls Init after the allocator and Free before it destroys the node data; Read and
// Write with the document file; CopyTo when it copies the host object; GetVirtualObjects from its
// cache rebuild (C4dHost::BuildCache). The bases answer as noted.
class C4D_API ObjectData : public NodeData {
public:
    ~ObjectData() override;
    virtual Bool Init(GeListNode* node);                              // true
    virtual void Free(GeListNode* node);                              // nothing
    virtual Bool Read(GeListNode* node, HyperFile* hf, Int32 level);  // true
    virtual Bool Write(GeListNode* node, HyperFile* hf);              // true
    virtual Bool CopyTo(NodeData* dest, GeListNode* snode, GeListNode* dnode, Int32 flags,
                        AliasTrans* trn);                                                    // true
    virtual Bool Message(GeListNode* node, Int32 type, void* data);                          // true
    virtual Bool GetDDescription(GeListNode* node, Description* description, Int32& flags);  // true
    virtual Bool GetDEnabling(GeListNode* node, const DescID& id, const GeData& value, Int32 flags,
                              const BaseContainer* itemdesc);                                     // true
    virtual void GetDimension(BaseObject* op, Vector* mp, Vector* rad);                           // zeros
    virtual Int32 Draw(BaseObject* op, Int32 pass, BaseDraw* bd, BaseDrawHelp* bh);               // DRAWRESULT_SKIP
    virtual Int32 DetectHandle(BaseObject* op, BaseDraw* bd, Int32 x, Int32 y, Int32 qualifier);  // -1
    virtual Bool MoveHandle(BaseObject* op, BaseObject* undo, const Vector& mouse, Int32 hitId, Int32 qualifier,
                            BaseDraw* bd);                                     // false
    virtual BaseObject* GetVirtualObjects(BaseObject* op, HierarchyHelp* hh);  // null
};

class EditorWindow;
class SubDialog;

// A tool plug-in. The host calls InitTool when a document's tool becomes this one and FreeTool
// when it stops being it (BaseDocument::SetAction); the input, drawing, cursor and message calls
// come from the host's editor (C4dTool.h has their ids). The bases answer as noted.
class C4D_API ToolData : public BaseData {
public:
    ~ToolData() override;
    virtual Bool InitTool(BaseDocument* doc, BaseContainer& data, BaseThread* thread);  // true
    virtual void FreeTool(BaseDocument* doc, BaseContainer& data);                      // nothing
    virtual Bool MouseInput(BaseDocument* doc, BaseContainer& data, BaseDraw* bd, EditorWindow* win,
                            const BaseContainer& msg);  // false
    virtual Bool KeyboardInput(BaseDocument* doc, BaseContainer& data, BaseDraw* bd, EditorWindow* win,
                               const BaseContainer& msg);  // false
    // The tool-draw flags (TOOLDRAW_*).
    virtual Int32 Draw(BaseDocument* doc, BaseContainer& data, BaseDraw* bd, BaseDrawHelp* bh, BaseThread* bt,
                       Int32 flags);  // TOOLDRAW_NONE
    virtual Bool GetCursorInfo(BaseDocument* doc, BaseContainer& data, BaseDraw* bd, Float x, Float y,
                               BaseContainer& bc);  // true
    virtual Int32 GetState(BaseDocument* doc);      // 0x40000000 (enabled)
    // The tool's part of the attribute manager (the host owns and deletes it); null for none.
    virtual SubDialog* AllocSubDialog(BaseContainer* bc);  // null
    // Counted in the current host's toolBaseMessages; true.
    virtual Bool Message(BaseDocument* doc, BaseContainer& data, Int32 type, void* t_data);
};

class C4D_API CommandData : public BaseData {
public:
    ~CommandData() override;
    // The base runs nothing (false).
    virtual Bool Execute(BaseDocument* doc);
    // The command's state word; the base: 0x40000000 (enabled).
    virtual Int32 GetState(BaseDocument* doc);
};

class C4D_API MessageData : public BaseData {
public:
    ~MessageData() override;
    // A core message of the host; the base ignores it (true).
    virtual Bool CoreMessage(Int32 id, const BaseContainer& bc);
};

// A registered plug-in as FindPlugin answers it (the host keeps it until Unload).
class C4D_API BasePlugin {
public:
    BasePlugin(Int32 id, Int32 type) : m_id(id), m_type(type) {}
    Int32 GetID() const { return m_id; }
    Int32 GetPluginType() const { return m_type; }
    // A tool plug-in gets the message through its ToolData::Message on the active document with
    // its settings container; recorded in the current host's pluginMessages; its answer (false
    // once the tool is gone).
    Bool Message(Int32 type, void* data = nullptr);

private:
    Int32 m_id, m_type;
};
inline constexpr Int32 PLUGINTYPE_TOOL = 9;
// The registered plug-in of id and type (tools only here); null for none.
C4D_API BasePlugin* FindPlugin(Int32 id, Int32 type);

// The data of a custom data type.
class C4D_API CustomDataType {
public:
    virtual ~CustomDataType();
};

class C4D_API CustomDataTypeClass : public BaseData {
public:
    ~CustomDataTypeClass() override;
    virtual Int32 GetId() = 0;
    virtual CustomDataType* AllocData() = 0;
    virtual void FreeData(CustomDataType* data) = 0;
    virtual Bool CopyData(const CustomDataType* src, CustomDataType* dst, AliasTrans* trans) = 0;
    virtual Int32 Compare(const CustomDataType* a, const CustomDataType* b) = 0;
    virtual Bool WriteData(const CustomDataType* data, HyperFile* hf) = 0;
    virtual Bool ReadData(CustomDataType* data, HyperFile* hf, Int32 level) = 0;
    virtual const char* GetResourceSym() = 0;
    virtual void GetDefaultProperties(BaseContainer& data);
};

class C4D_API CustomGuiData : public BaseData {
public:
    ~CustomGuiData() override;
    virtual Int32 GetId() = 0;
    virtual CDialog* Alloc(const BaseContainer& settings) = 0;
    virtual void Free(CDialog* dialog, void* userData) = 0;
    virtual const char* GetResourceSym() = 0;
    // The GUI's properties table; null for none.
    virtual const void* GetProperties() = 0;
    // Points table at the supported data type ids and gives their count.
    virtual Int32 GetResourceDataType(Int32*& table) = 0;
};

// The host library record of a custom GUI: 65 pointer-sized slots (520 bytes); the host's
// standard functions fill slots kFirstFunctionSlot to kFirstFunctionSlot + kFunctionSlots - 1.
struct CustomGuiLib {
    void* slots[65];
    static constexpr int kFirstFunctionSlot = 1;
    static constexpr int kFunctionSlots = 4;
};
static_assert(sizeof(CustomGuiLib) == 520);

// The host's standard custom-GUI functions into the record's function slots.
C4D_API void FillBaseCustomGui(CustomGuiLib& lib);

// Registrations: the host takes ownership of the object whatever it answers; true when
// registered. Names and help texts are copied.
C4D_API Bool RegisterMessagePlugin(Int32 id, const String& name, Int32 info, MessageData* dat);
C4D_API Bool RegisterCommandPlugin(Int32 id, const String& name, Int32 info, BaseBitmap* icon, const String& help,
                                   CommandData* dat);
C4D_API Bool RegisterToolPlugin(Int32 id, const String& name, Int32 info, BaseBitmap* icon, const String& help,
                                ToolData* dat);
C4D_API Bool RegisterObjectPlugin(Int32 id, const String& name, Int32 info, DataAllocator* allocator,
                                  const String& description, BaseBitmap* icon, Int32 diskLevel);
// The data type's id is its class's GetId().
C4D_API Bool RegisterCustomDataTypePlugin(const String& name, Int32 info, CustomDataTypeClass* dat, Int32 diskLevel);
// Copies size bytes of the record (at most 520).
C4D_API Bool InstallLibrary(Int32 id, const CustomGuiLib* lib, Int32 version, Int32 size);
// The GUI's id is its factory's GetId().
C4D_API Bool RegisterCustomGuiPlugin(const String& name, Int32 info, CustomGuiData* dat);

// ---- the host's Python library (the interpreter lives in the host; the plug-in sees handles) ----
// An object of the host's Python, opaque to the plug-in.
struct PythonObject;
// A module function: the module, the tuple of positional arguments and the dictionary of keyword
// arguments (null: none); a new object, or null with the interpreter's error set.
using PythonFunction = PythonObject* (*)(PythonObject* self, PythonObject* args, PythonObject* keywords);
// The one flag value the host takes: positional and keyword arguments.
inline constexpr Int32 PYFN_FLAGS_KEYWORDS = 2;

class C4D_API PythonMethodData {
public:
    void Init(const String& name, PythonFunction function, Int32 flags, const String& doc);
    const String& Name() const { return m_name; }
    PythonFunction Function() const { return m_function; }
    Int32 Flags() const { return m_flags; }
    const String& Doc() const { return m_doc; }

private:
    String m_name;
    PythonFunction m_function = nullptr;
    Int32 m_flags = 0;
    String m_doc;
};

// The host's growable array of method records.
class C4D_API PythonMethodArray {
public:
    // count fresh records (the old ones go); false when short of memory.
    Bool Resize(Int32 count);
    Int32 GetCount() const { return Int32(m_items.size()); }
    PythonMethodData& operator[](Int32 i) { return m_items[std::size_t(i)]; }
    PythonMethodData* GetFirst() { return m_items.empty() ? nullptr : m_items.data(); }
    // Destroys every record.
    void Flush() { m_items.clear(); }

private:
    std::vector<PythonMethodData> m_items;
};

class C4D_API PythonLibrary {
public:
    // A module of the methods up to the terminator (a record with an empty name and no function);
    // a module of the same name is replaced. The host copies the records. False when the host
    // refuses it (a flag value other than PYFN_FLAGS_KEYWORDS among them too).
    Bool InitModule(const String& name, PythonMethodData* methods, const String& doc);
    // The keyword-aware parser: the format's codes in order, "$" one host string (a String*
    // follows for each, in order; at most 4); keywordList names the parameters (null-terminated).
    // False with the interpreter's own error set (TypeError for a missing, extra or unknown
    // argument or a value that is no str); the strings are set only on success.
    Bool ParseTupleAndKeywords(PythonObject* args, PythonObject* keywords, const char* format,
                               const char* const* keywordList, ...);
    // New references to None, an integer and a string (null when no interpreter runs).
    PythonObject* ReturnPyNone();
    PythonObject* ReturnPyInt(Int64 value);
    PythonObject* ReturnPyString(const String& text);
};

// The host's script runner: one script text run in fresh globals.
class C4D_API PythonScriptRunner {
public:
    static PythonScriptRunner* Alloc();
    static void Free(PythonScriptRunner*& runner);
    // Fresh globals with __name__ = name; false when no interpreter runs.
    Bool Init(const String& name);
    // The whole text as one script (file input); false when it raised (the host records the
    // error) or the runner is not initialised.
    Bool Run(const String& text);
    ~PythonScriptRunner();

private:
    PythonScriptRunner() = default;
    PythonObject* m_globals = nullptr;
    std::string m_name;
};
