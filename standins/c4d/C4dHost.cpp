// C4dHost: loading, the entry points, the registry and its listing, the host's functions
// (registrations, bitmaps, resources, files, console, Python), the plug-in base classes.
#include "standins/c4d/C4dHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {
C4dHost* g_current = nullptr;
std::atomic<long> g_live{0};

// The host's standard custom-GUI functions (they do nothing here).
void GuiStandardFunction() {}
}  // namespace

// ---- the plug-in base classes ----
BaseData::~BaseData() = default;
NodeData::~NodeData() = default;
ObjectData::~ObjectData() = default;
Bool ObjectData::Init(GeListNode*) { return true; }
void ObjectData::Free(GeListNode*) {}
Bool ObjectData::Read(GeListNode*, HyperFile*, Int32) { return true; }
Bool ObjectData::Write(GeListNode*, HyperFile*) { return true; }
Bool ObjectData::CopyTo(NodeData*, GeListNode*, GeListNode*, Int32, AliasTrans*) { return true; }
Bool ObjectData::Message(GeListNode*, Int32, void*) { return true; }
Bool ObjectData::GetDDescription(GeListNode*, Description*, Int32&) { return true; }
Bool ObjectData::GetDEnabling(GeListNode*, const DescID&, const GeData&, Int32, const BaseContainer*) { return true; }
void ObjectData::GetDimension(BaseObject*, Vector* mp, Vector* rad)
{
    if (mp) *mp = Vector();
    if (rad) *rad = Vector();
}
Int32 ObjectData::Draw(BaseObject*, Int32, BaseDraw*, BaseDrawHelp*) { return DRAWRESULT_SKIP; }
Int32 ObjectData::DetectHandle(BaseObject*, BaseDraw*, Int32, Int32, Int32) { return -1; }
Bool ObjectData::MoveHandle(BaseObject*, BaseObject*, const Vector&, Int32, Int32, BaseDraw*) { return false; }
BaseObject* ObjectData::GetVirtualObjects(BaseObject*, HierarchyHelp*) { return nullptr; }
CommandData::~CommandData() = default;
Bool CommandData::Execute(BaseDocument*) { return false; }
Int32 CommandData::GetState(BaseDocument*) { return 0x40000000; }
MessageData::~MessageData() = default;
Bool MessageData::CoreMessage(Int32, const BaseContainer&) { return true; }
CustomDataType::~CustomDataType() = default;
CustomDataTypeClass::~CustomDataTypeClass() = default;
void CustomDataTypeClass::GetDefaultProperties(BaseContainer&) {}
CustomGuiData::~CustomGuiData() = default;

// ---- the allocator pair ----
void* C4dHostAlloc(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (p) ++g_live;
    return p;
}

void C4dHostFree(void* p)
{
    if (!p) return;
    --g_live;
    std::free(p);
}

long C4dHost::LiveAllocations() { return g_live.load(); }

// ---- the host ----
C4dHost::C4dHost() { MakeCurrent(); }

C4dHost::~C4dHost()
{
    Unload();
    if (g_current == this) g_current = nullptr;
}

void C4dHost::MakeCurrent() { g_current = this; }
C4dHost* C4dHost::Current() { return g_current; }

const char* C4dHost::KindName(Kind kind)
{
    static const char* const names[] = {"message", "command", "tool", "object", "datatype", "library", "gui"};
    return kind >= kMessage && kind <= kGui ? names[kind] : "?";
}

void C4dHost::SetHome(const char* home)
{
    if (home) setenv("HOME", home, 1);
    else unsetenv("HOME");
}

bool C4dHost::Load(const char* path, std::string& error)
{
    Unload();
    MakeCurrent();
    m_handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* e = dlerror();
        error = e ? e : "dlopen failed";
        return false;
    }
    m_start = reinterpret_cast<PluginStartFn>(dlsym(m_handle, kPluginStartName));
    m_message = reinterpret_cast<PluginMessageFn>(dlsym(m_handle, kPluginMessageName));
    m_end = reinterpret_cast<PluginEndFn>(dlsym(m_handle, kPluginEndName));
    if (!m_start || !m_message || !m_end) {
        error = "the module lacks PluginStart, PluginMessage or PluginEnd";
        Unload();
        return false;
    }
    const std::string p(path);
    const std::size_t slash = p.rfind('/');
    pluginPath = slash == std::string::npos ? std::string(".") : p.substr(0, slash);
    m_fileStringsRead = false;
    m_fileStrings.clear();
    return true;
}

void C4dHost::Unload()
{
    FreeOwned();
    m_registry.clear();
    // The modules' functions go with the module.
    for (const PythonModule& m : modules) ForgetPythonModule(m.name.c_str());
    modules.clear();
    if (m_handle) dlclose(m_handle);
    m_handle = nullptr;
    m_start = nullptr;
    m_message = nullptr;
    m_end = nullptr;
}

void* C4dHost::Symbol(const char* name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }

bool C4dHost::Start()
{
    MakeCurrent();
    return m_start ? m_start() : false;
}

bool C4dHost::Message(int id, void* data)
{
    MakeCurrent();
    return m_message ? m_message(id, data) : false;
}

void C4dHost::End()
{
    MakeCurrent();
    if (m_end) m_end();
    FreeOwned();
}

BaseDocument* C4dHost::ActiveDocument()
{
    if (!activeDocument && !documents.empty()) activeDocument = documents.front();
    if (!activeDocument)
        if (BaseDocument* doc = BaseDocument::Alloc()) {
            documents.push_back(doc);
            activeDocument = doc;
        }
    return activeDocument;
}

void C4dHost::UnlistDocument(BaseDocument* doc)
{
    documents.erase(std::remove(documents.begin(), documents.end(), doc), documents.end());
    if (activeDocument == doc) activeDocument = documents.empty() ? nullptr : documents.front();
}

void C4dHost::FreeDocuments()
{
    while (!documents.empty()) {
        BaseDocument* doc = documents.back();
        documents.pop_back();
        delete doc;
    }
    activeDocument = nullptr;
}

void C4dHost::FreeOwned()
{
    // Documents hold the plug-in's node data: they go before the plug-in's objects.
    FreeDocuments();
    for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it) DeleteHostObj(*it);
    m_owned.clear();
    for (Registration& r : m_registry) r.object = nullptr;
}

void C4dHost::Own(BaseData* object)
{
    if (object) m_owned.push_back(object);
}

C4dHost::Registration* C4dHost::AddRegistration(Registration r, bool fail)
{
    Own(r.object);
    if (fail) return nullptr;
    m_registry.push_back(std::move(r));
    return &m_registry.back();
}

const C4dHost::Registration* C4dHost::Find(Kind kind, int id) const
{
    for (const Registration& r : m_registry)
        if (r.kind == kind && r.id == id) return &r;
    return nullptr;
}

std::string C4dHost::Listing() const
{
    std::string out;
    char head[64];
    for (std::size_t i = 0; i < m_registry.size(); ++i) {
        const Registration& r = m_registry[i];
        std::snprintf(head, sizeof head, "%zu\t%s\t%d\t", i, KindName(r.kind), r.id);
        out += head;
        out += r.name;
        std::snprintf(head, sizeof head, "\t0x%08x\t", unsigned(r.info));
        out += head;
        out += r.icon + "\t" + r.help + "\t" + r.description;
        std::snprintf(head, sizeof head, "\t%d\t%d\t%zu\n", r.diskLevel, r.version, r.bytes.size());
        out += head;
    }
    return out;
}

NodeData* C4dHost::AllocNode(int id)
{
    const Registration* r = Find(kObject, id);
    return r && r->allocator ? r->allocator() : nullptr;
}

void C4dHost::FreeNode(NodeData* node) { DeleteHostObj(node); }

std::map<int, std::string> C4dHost::ParseStrings(const char* data, std::size_t size)
{
    std::map<int, std::string> out;
    std::size_t i = 0;
    while (i < size) {
        std::size_t end = i;
        while (end < size && data[end] != '\n') ++end;
        // One line [i, end): decimal digits, a tab, the text (a CR before the LF dropped).
        std::size_t k = i;
        long long id = 0;
        while (k < end && k - i < 10 && data[k] >= '0' && data[k] <= '9') id = id * 10 + (data[k++] - '0');
        if (k > i && k < end && data[k] == '\t' && id <= 0x7FFFFFFF) {
            std::size_t textEnd = end;
            if (textEnd > k + 1 && data[textEnd - 1] == '\r') --textEnd;
            out.emplace(int(id), std::string(data + k + 1, textEnd - (k + 1)));
        }
        i = end + 1;
    }
    return out;
}

void C4dHost::SetStringFileText(const std::string& text)
{
    m_fileStrings = ParseStrings(text.data(), text.size());
    m_fileStringsRead = true;
}

std::string C4dHost::LoadString(int id)
{
    loadStringCalls.push_back(id);
    auto it = strings.find(id);
    if (it != strings.end()) return it->second;
    if (!m_fileStringsRead) {
        m_fileStringsRead = true;
        std::ifstream in(pluginPath + "/" + kStringsFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        m_fileStrings = ParseStrings(s.data(), s.size());
    }
    it = m_fileStrings.find(id);
    return it == m_fileStrings.end() ? std::string() : it->second;
}

bool C4dHost::ResourceInit()
{
    C4dHost* h = Current();
    if (!h) return false;
    ++h->resourceInits;
    return h->resourceInitAnswer;
}

PythonObject* C4dHost::CallPython(const char* module, const char* method)
{
    for (const PythonModule& m : modules)
        if (m.name == module)
            for (const PythonMethod& f : m.methods)
                if (f.name == method && f.function) return f.function(nullptr, nullptr, nullptr);
    return nullptr;
}

// ---- the host's functions ----
AutoBitmap::AutoBitmap(const String& name, Float pixelRatio) : m_bitmap(NewHostObj<BaseBitmap>())
{
    if (m_bitmap) {
        m_bitmap->name = name;
        m_bitmap->pixelRatio = pixelRatio;
    }
}

AutoBitmap::~AutoBitmap() { DeleteHostObj(m_bitmap); }

Bool GeResource::Init()
{
    m_ready = C4dHost::ResourceInit();
    return m_ready;
}

Filename GeGetPluginPath()
{
    C4dHost* h = C4dHost::Current();
    return Filename(String(h ? h->pluginPath.c_str() : ""));
}

Bool LoadFile(const Filename& name)
{
    C4dHost* h = C4dHost::Current();
    const std::string path = name.GetString().ToUtf8();
    if (h) h->loadedFiles.push_back(path);
    std::ifstream in(path, std::ios::binary);
    return h && in.good();
}

void GePrint(const String& text)
{
    if (C4dHost* h = C4dHost::Current()) h->printed.push_back(text.ToUtf8());
}

String GeLoadString(Int32 id)
{
    C4dHost* h = C4dHost::Current();
    return h ? String(h->LoadString(id).c_str()) : String();
}

void FillBaseCustomGui(CustomGuiLib& lib)
{
    for (int i = 0; i < CustomGuiLib::kFunctionSlots; ++i)
        lib.slots[CustomGuiLib::kFirstFunctionSlot + i] = reinterpret_cast<void*>(&GuiStandardFunction);
}

namespace {
std::string IconName(BaseBitmap* icon) { return icon ? icon->name.ToUtf8() : std::string(); }

// Registers r with the current host (which takes the object); without one the object is freed.
Bool Register(C4dHost::Registration r, bool fail)
{
    C4dHost* h = C4dHost::Current();
    if (!h) {
        DeleteHostObj(r.object);
        return false;
    }
    return h->AddRegistration(std::move(r), fail) != nullptr;
}

C4dHost::Registration Make(C4dHost::Kind kind, Int32 id, const String& name, Int32 info, BaseData* object)
{
    return C4dHost::Registration{kind, id, name.ToUtf8(), info, {}, {}, {}, 0, object, nullptr, 0, {}};
}
}  // namespace

Bool RegisterMessagePlugin(Int32 id, const String& name, Int32 info, MessageData* dat)
{
    return Register(Make(C4dHost::kMessage, id, name, info, dat), false);
}

Bool RegisterCommandPlugin(Int32 id, const String& name, Int32 info, BaseBitmap* icon, const String& help,
                           CommandData* dat)
{
    C4dHost::Registration r = Make(C4dHost::kCommand, id, name, info, dat);
    r.icon = IconName(icon);
    r.help = help.ToUtf8();
    return Register(std::move(r), false);
}

Bool RegisterToolPlugin(Int32 id, const String& name, Int32 info, BaseBitmap* icon, const String& help, ToolData* dat)
{
    C4dHost::Registration r = Make(C4dHost::kTool, id, name, info, dat);
    r.icon = IconName(icon);
    r.help = help.ToUtf8();
    return Register(std::move(r), false);
}

Bool RegisterObjectPlugin(Int32 id, const String& name, Int32 info, DataAllocator* allocator, const String& description,
                          BaseBitmap* icon, Int32 diskLevel)
{
    C4dHost::Registration r = Make(C4dHost::kObject, id, name, info, nullptr);
    r.allocator = allocator;
    r.description = description.ToUtf8();
    r.icon = IconName(icon);
    r.diskLevel = diskLevel;
    return Register(std::move(r), false);
}

Bool RegisterCustomDataTypePlugin(const String& name, Int32 info, CustomDataTypeClass* dat, Int32 diskLevel)
{
    C4dHost* h = C4dHost::Current();
    C4dHost::Registration r = Make(C4dHost::kDataType, dat ? dat->GetId() : 0, name, info, dat);
    r.diskLevel = diskLevel;
    return Register(std::move(r), h && h->failDataType);
}

Bool InstallLibrary(Int32 id, const CustomGuiLib* lib, Int32 version, Int32 size)
{
    C4dHost* h = C4dHost::Current();
    if (!lib || size < 0 || size > Int32(sizeof(CustomGuiLib))) return false;
    C4dHost::Registration r = Make(C4dHost::kLibrary, id, String(), 0, nullptr);
    r.version = version;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(lib);
    r.bytes.assign(bytes, bytes + size);
    return Register(std::move(r), h && h->failLibrary);
}

Bool RegisterCustomGuiPlugin(const String& name, Int32 info, CustomGuiData* dat)
{
    C4dHost* h = C4dHost::Current();
    return Register(Make(C4dHost::kGui, dat ? dat->GetId() : 0, name, info, dat), h && h->failGui);
}
