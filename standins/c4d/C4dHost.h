// C4dHost: the headless Cinema 4D. It loads a plug-in, finds its three entry points, starts it,
// sends it messages and ends it; it keeps every registration in call order, the files opened,
// the console lines, the string resources asked for and the Python modules made, and frees the
// plug-in objects it owns after the end. One host is current at a time: the host's functions
// (registrations, resources, console, dialogs, units) answer for it. Its user interface plays
// scripted answers and records every text, selection and dialog layout it was shown.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "standins/c4d/C4dDialogs.h"
#include "standins/c4d/C4dDocument.h"
#include "standins/c4d/C4dPlugin.h"

class C4D_API C4dHost {
public:
    enum Kind : int { kMessage = 0, kCommand, kTool, kObject, kDataType, kLibrary, kGui };
    static const char* KindName(Kind kind);

    struct Registration {
        Kind kind;
        int id;
        std::string name;
        int info;
        std::string icon;  // the bitmap's file name; "" for none
        std::string help;
        std::string description;
        int diskLevel;
        BaseData* object;                  // owned by the host until End; null afterwards or for an object plug-in
        DataAllocator* allocator;          // object plug-ins
        int version;                       // library
        std::vector<unsigned char> bytes;  // library: the record as installed
    };
    struct PythonMethod {
        std::string name, doc;
        PythonFunction function;
        int flags;
    };
    struct PythonModule {
        std::string name, doc;
        std::vector<PythonMethod> methods;
    };

    C4dHost();
    ~C4dHost();
    C4dHost(const C4dHost&) = delete;
    C4dHost& operator=(const C4dHost&) = delete;

    // ---- the plug-in ----
    // HOME for what follows (the plug-in's options and log live there); null unsets it. Not restored.
    static void SetHome(const char* home);
    // dlopen (RTLD_NOW | RTLD_LOCAL), then the three entry points by dlsym; the plug-in folder
    // becomes the module's folder. False with a text in error when any of it fails.
    bool Load(const char* path, std::string& error);
    // Ends a started plug-in's objects, clears the registry and the modules, closes the module.
    void Unload();
    bool IsLoaded() const { return m_handle != nullptr; }
    void* Symbol(const char* name) const;
    // PluginStart's answer (false without a module).
    bool Start();
    // PluginMessage's answer.
    bool Message(int id, void* data = nullptr);
    // PluginEnd, then the plug-in objects the host owns are destroyed (last registered first).
    void End();

    // ---- what the plug-in registered ----
    const std::vector<Registration>& Registry() const { return m_registry; }
    // The first registration of kind and id, or null.
    const Registration* Find(Kind kind, int id) const;
    // One line per registration: index, kind, id, name, info (hex), icon, help, description,
    // disk level, version and size, tab-separated, LF at the end.
    std::string Listing() const;
    // A new host object of an object plug-in through its allocator (freed with FreeNode); null
    // when none is registered under id.
    NodeData* AllocNode(int id);
    void FreeNode(NodeData* node);

    // ---- the host side ----
    void MakeCurrent();
    static C4dHost* Current();
    Registration* AddRegistration(Registration r, bool fail);
    void Own(BaseData* object);
    std::string LoadString(int id);
    static bool ResourceInit();

    // Failure switches of the three preview registrations, and of the Python module.
    bool failDataType = false, failLibrary = false, failGui = false, failPythonModule = false;
    // Host allocations and the modelling commit refused (tests); failObjectAlloc: every
    // BaseObject::Alloc but of a polygon object.
    bool failPolygonAlloc = false, failCommit = false, failObjectAlloc = false;
    bool resourceInitAnswer = true;
    // The plug-in folder GeGetPluginPath answers (Load sets it; tests may change it).
    std::string pluginPath;
    // A test's string resources, over those of the plug-in folder's file.
    std::map<int, std::string> strings;
    // The string resources file in the plug-in folder.
    static constexpr const char* kStringsFile = "c4d_strings.str";
    // Reads resources in the file's form (id, tab, text, LF per line); for tests and fuzzing.
    static std::map<int, std::string> ParseStrings(const char* data, std::size_t size);
    // The file's resources are taken from text instead of the file.
    void SetStringFileText(const std::string& text);

    // Records.
    std::vector<int> loadStringCalls;
    std::vector<std::string> loadedFiles;
    std::vector<std::string> printed;
    int resourceInits = 0;
    std::vector<PythonModule> modules;
    // The module's method of that name called (self and arguments null); null when missing.
    PythonObject* CallPython(const char* module, const char* method);

    // ---- Python (C4dPython.cpp) ----
    // Starts the interpreter once per process (malloc as its allocator, isolated from the
    // environment and the user's site); true when it runs. EndPython ends it for good.
    static bool StartPython();
    static void EndPython();
    static bool PythonRunning();
    // One Run of a script runner while this host was current: its name and text, whether it ran,
    // the error it raised ("TypeError: ..."), and str() of every global not named "__...".
    struct ScriptRun {
        std::string name, text;
        bool ok;
        std::string error;
        std::map<std::string, std::string> globals;
    };
    std::vector<ScriptRun> scriptRuns;
    // The text through a runner named "c4dhost" (recorded in scriptRuns); whether it ran.
    bool RunPython(const std::string& text);
    // Takes the module of that name out of the interpreter's modules (its functions' library is
    // going); nothing when none.
    static void ForgetPythonModule(const char* name);
    static long LiveAllocations();

    // ---- the user interface ----
    // The texts of the message and question boxes, in call order.
    std::vector<std::string> messages, questions;
    // The next question boxes' answers (1, 0, -1 closed); none left: closed.
    std::deque<int> questionAnswers;
    struct FileSelection {
        int type, mode;
        std::string title, forceSuffix;
    };
    std::vector<FileSelection> fileSelections;
    // The next file selections' answers: the chosen name, or nullopt for a cancel; none left:
    // cancelled.
    std::deque<std::optional<String>> fileAnswers;
    // A modal dialog's script: set a gadget's text, press a button, or close the dialog.
    struct DialogStep {
        enum Kind : int { kSetText = 0, kPress, kClose } kind;
        int id;
        String text;
    };
    // Each Open plays the next script; none left: the dialog is closed at once. A script that
    // ends with the dialog open closes it.
    std::deque<std::vector<DialogStep>> dialogScripts;
    struct DialogRun {
        std::string title;
        int x, y, w, h;
        bool resizable;
        std::vector<GeModalDialog::Gadget> layout;
        std::vector<int> commands;  // the ids Command was called with, in order
        bool closed;                // closed by the dialog's AskClose, not forced
    };
    std::vector<DialogRun> dialogs;
    // Gadget ids whose GetInt32 and GetFloat fail (a field the user left unreadable).
    std::vector<int> failGadgetReads;
    // AddCustomGui makes no gadget (a host without the custom GUI).
    bool refuseCustomGui = false;
    // What a new unit-scale record holds (UnitScaleData::Alloc).
    double unitScale = 1.0;
    int unitDocument = DOCUMENT_UNIT_M;
    int unitScaleAllocs = 0;
    static long LiveUnitScaleRecords();
    // GetC4DVersion's answer.
    int version = 18057;

    // ---- documents ----
    // The listed documents (owned) and the active one; ActiveDocument makes a first document
    // when none is listed.
    std::vector<BaseDocument*> documents;
    BaseDocument* activeDocument = nullptr;
    BaseDocument* ActiveDocument();
    // Takes doc from the list (another becomes active); not freed.
    void UnlistDocument(BaseDocument* doc);
    // Frees every listed document.
    void FreeDocuments();
    // SendModelingCommand calls (command, the object's host-side id) and StopAllThreads calls.
    std::vector<std::pair<int, long long>> modelingCommands;
    int stopAllThreadsCalls = 0;
    // EventAdd and GeUpdateUI calls.
    int eventAdds = 0, uiUpdates = 0;

    // ---- tools ----
    // The registered tool of id (null for none, or after End).
    ToolData* ToolOf(int id) const;
    // Each tool's settings container, by id.
    std::map<int, BaseContainer> toolData;
    // The plug-ins FindPlugin handed out, and the messages sent through them (id, type).
    std::map<std::pair<int, int>, BasePlugin> plugins;
    std::vector<std::pair<int, int>> pluginMessages;
    // A core message (id, container) to every registered message plug-in, in registration order;
    // recorded in coreMessages. True when every plug-in answered true.
    bool SendCoreMessage(int id, const BaseContainer& bc);
    std::vector<int> coreMessages;
    // The web pages opened through RecordWebPage (tests install it as the core's launcher).
    std::vector<std::string> webPages;
    static bool RecordWebPage(const char* url);
    // DrawViews calls (their flags) and the base ToolData::Message calls.
    std::vector<int> drawViews;
    int toolBaseMessages = 0;
    // ActiveObjectManager_SetObject calls.
    struct ManagerShow {
        int mode;
        long long object;  // host-side id, 0 for none
        int flags;
    };
    std::vector<ManagerShow> managerShows;

    // ---- the attribute manager ----
    // The user sets parameter id of an object plug-in's op: message 16, the value stored under id in op's container,
    // 19, then 31, each to op's node data; false when op has none (nothing stored).
    Bool SetParameterByUser(BaseObject* op, Int32 id, const GeData& value);
    // The user presses the button id of op: message 18; false when op has no object node data.
    Bool PressButtonByUser(BaseObject* op, Int32 id);
    // The description messages sent (type, the node data's answer), in order.
    std::vector<std::pair<int, bool>> descriptionMessages;

    // ---- caches ----
    // The host's rebuild of op's cache: its object node data's GetVirtualObjects with a request of
    // op's document; the answer becomes the kept cache (the kept cache answered stays), the data
    // and stale marks are cleared. The cache; null for an object without object node data.
    BaseObject* BuildCache(BaseObject* op);
    int cacheRequests = 0;

private:
    void FreeOwned();

    void* m_handle = nullptr;
    PluginStartFn m_start = nullptr;
    PluginMessageFn m_message = nullptr;
    PluginEndFn m_end = nullptr;
    std::vector<Registration> m_registry;
    std::vector<BaseData*> m_owned;
    std::map<int, std::string> m_fileStrings;
    bool m_fileStringsRead = false;
};
