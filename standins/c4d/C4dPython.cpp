// The host's Python library over embedded CPython: modules from method records, the keyword-aware
// parser ("$" as CPython's "U", strings through UTF-8), results, and the script runner.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstdarg>
#include <cstring>
#include <memory>

#include "standins/c4d/C4dHost.h"

namespace {

// Embeds CPython behind the host's opaque handles: PythonObject pointers are PyObject pointers
// cast back and forth. StartPython has to run before scripts or argument parsing can work, and
// EndPython is final for the process. InitModule turns method records into a module that scripts
// can import and also files it with the current host. A script runner goes through Alloc, Init,
// Run and Free, and each executed script leaves a record of its outcome and globals in the current
// host's scriptRuns.
PyObject* Py(PythonObject* o) { return reinterpret_cast<PyObject*>(o); }
PythonObject* Host(PyObject* o) { return reinterpret_cast<PythonObject*>(o); }

// A module's definition with its own copies of the names: CPython keeps pointers to them for the
// module's life, so every definition stays until the interpreter ends.
struct ModuleDef {
    std::string name, doc;
    std::vector<std::string> names, docs;
    std::vector<PyMethodDef> methods;
    PyModuleDef def{};
};
// The unique_ptr keeps each definition at a fixed address while the vector grows, which matters
// because CPython holds a pointer to def.
std::vector<std::unique_ptr<ModuleDef>>& Defs()
{
    static std::vector<std::unique_ptr<ModuleDef>> defs;
    return defs;
}

// Set once the interpreter has been finalized; StartPython then refuses to start another.
bool g_ended = false;

// "TypeError: text" of the pending error, which is cleared.
std::string TakeError()
{
    PyObject *type = nullptr, *value = nullptr, *trace = nullptr;
    // Fetching hands over three references, released below. Normalizing makes value a real
    // exception instance, so its str gives the message.
    PyErr_Fetch(&type, &value, &trace);
    PyErr_NormalizeException(&type, &value, &trace);
    std::string out = type ? reinterpret_cast<PyTypeObject*>(type)->tp_name : "error";
    if (PyObject* text = value ? PyObject_Str(value) : nullptr) {
        if (const char* utf8 = PyUnicode_AsUTF8(text)) out += std::string(": ") + utf8;
        Py_DECREF(text);
    }
    // Getting the text can itself raise; then only the type name is returned and that second error
    // is dropped.
    PyErr_Clear();
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(trace);
    return out;
}

// The UTF-8 form of a str, lone surrogates as "?".
bool Utf8Of(PyObject* text, std::string& out)
{
    PyObject* bytes = PyUnicode_AsEncodedString(text, "utf-8", "replace");
    // The Python error stays set here, for the caller to pass on or clear.
    if (!bytes) return false;
    out.assign(PyBytes_AS_STRING(bytes), std::size_t(PyBytes_GET_SIZE(bytes)));
    Py_DECREF(bytes);
    return true;
}

}  // namespace

// ---- the interpreter ----
bool C4dHost::StartPython()
{
    if (Py_IsInitialized()) return true;
    if (g_ended) return false;
    PyPreConfig pre;
    PyPreConfig_InitIsolatedConfig(&pre);
    pre.allocator = PYMEM_ALLOCATOR_MALLOC;  // what the leak checker can follow
    // Pre-initialization has to come before the config calls, since those already allocate memory.
    if (PyStatus_Exception(Py_PreInitialize(&pre))) return false;
    PyConfig config;
    PyConfig_InitIsolatedConfig(&config);
    // The process keeps its own signal handling, and the site module is not imported at startup.
    config.install_signal_handlers = 0;
    config.site_import = 0;
    const PyStatus status = Py_InitializeFromConfig(&config);
    // The config owns memory whether or not the start succeeded, so it is cleared before the
    // status is tested.
    PyConfig_Clear(&config);
    return !PyStatus_Exception(status);
}

void C4dHost::EndPython()
{
    if (!Py_IsInitialized()) return;
    Py_FinalizeEx();
    // Definitions go only after finalization, because modules still point into them while they are
    // torn down.
    Defs().clear();
    g_ended = true;
}

bool C4dHost::PythonRunning() { return Py_IsInitialized() != 0; }

void C4dHost::ForgetPythonModule(const char* name)
{
    if (!Py_IsInitialized() || !name) return;
    PyObject* modules = PyImport_GetModuleDict();
    // The lookup comes first because deleting an absent key raises KeyError. Only the import entry
    // goes; the definition stays in Defs.
    if (PyDict_GetItemString(modules, name)) PyDict_DelItemString(modules, name);
    PyErr_Clear();
}

bool C4dHost::RunPython(const std::string& text)
{
    // Run files its record with the current host, so this host has to be the current one.
    MakeCurrent();
    PythonScriptRunner* runner = PythonScriptRunner::Alloc();
    const bool ok = runner && runner->Init(String("c4dhost")) && runner->Run(String(text.c_str()));
    PythonScriptRunner::Free(runner);
    return ok;
}

// ---- modules ----
void PythonMethodData::Init(const String& name, PythonFunction function, Int32 flags, const String& doc)
{
    m_name = name;
    m_function = function;
    m_flags = flags;
    m_doc = doc;
}

Bool PythonMethodArray::Resize(Int32 count)
{
    if (count < 0) return false;
    m_items.assign(std::size_t(count), PythonMethodData());
    return true;
}

Bool PythonLibrary::InitModule(const String& name, PythonMethodData* methods, const String& doc)
{
    C4dHost* h = C4dHost::Current();
    if (!h || !methods || h->failPythonModule) return false;
    C4dHost::PythonModule m{name.ToUtf8(), doc.ToUtf8(), {}};
    // There is no count, so the array must end with a record that has neither name nor function:
    // two methods need three records. A record lacking just one of them does not end the loop.
    for (PythonMethodData* d = methods; !(d->Name().IsEmpty() && !d->Function()); ++d) {
        // One wrong flag refuses the whole module before anything is registered.
        if (d->Flags() != PYFN_FLAGS_KEYWORDS) return false;
        m.methods.push_back(C4dHost::PythonMethod{d->Name().ToUtf8(), d->Doc().ToUtf8(), d->Function(), d->Flags()});
    }
    // Without an interpreter the module is only recorded with the host, and the call still
    // succeeds.
    if (Py_IsInitialized()) {
        auto def = std::make_unique<ModuleDef>();
        def->name = m.name;
        def->doc = m.doc;
        // All strings are copied before any c_str() is taken below, since a growing vector may
        // move short strings and leave earlier pointers dangling.
        for (const C4dHost::PythonMethod& f : m.methods) {
            def->names.push_back(f.name);
            def->docs.push_back(f.doc);
        }
        // With METH_KEYWORDS CPython passes self, the tuple and the dictionary, which matches
        // PythonFunction's three parameters.
        for (std::size_t i = 0; i < m.methods.size(); ++i)
            def->methods.push_back(
                PyMethodDef{def->names[i].c_str(),
                            reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(m.methods[i].function)),
                            METH_VARARGS | METH_KEYWORDS, def->docs[i].c_str()});
        // CPython finds the end of the method table by this null entry.
        def->methods.push_back(PyMethodDef{nullptr, nullptr, 0, nullptr});
        def->def = PyModuleDef{PyModuleDef_HEAD_INIT,
                               def->name.c_str(),
                               def->doc.c_str(),
                               -1,
                               def->methods.data(),
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr};
        PyObject* module = PyModule_Create(&def->def);
        if (!module) {
            PyErr_Clear();
            return false;
        }
        // The module dictionary takes its own reference, so ours is released on success and
        // failure alike. An entry of the same name is replaced, and later imports find the new
        // module.
        const int set = PyDict_SetItemString(PyImport_GetModuleDict(), def->name.c_str(), module);
        Py_DECREF(module);
        if (set != 0) {
            PyErr_Clear();
            return false;
        }
        // Kept only after success; on the failure paths above, the definition is freed on return.
        Defs().push_back(std::move(def));
    }
    for (C4dHost::PythonModule& old : h->modules)
        if (old.name == m.name) {
            old = std::move(m);
            return true;
        }
    h->modules.push_back(std::move(m));
    return true;
}

// ---- arguments and results ----
Bool PythonLibrary::ParseTupleAndKeywords(PythonObject* args, PythonObject* keywords, const char* format,
                                          const char* const* keywordList, ...)
{
    if (!Py_IsInitialized() || !format || !keywordList) return false;
    std::string codes;
    String* outs[4] = {};
    int count = 0;
    va_list list;
    va_start(list, keywordList);
    for (const char* c = format; *c; ++c) {
        // Both arrays hold four entries, so a fifth "$" is refused like any other character. "$$"
        // becomes "UU" and takes two String pointers.
        if (*c != '$' || count == 4) {
            va_end(list);
            PyErr_SetString(PyExc_SystemError, "bad format for the host's parser");
            return false;
        }
        codes += 'U';  // "$" would mean keyword-only arguments to CPython
        outs[count++] = va_arg(list, String*);
    }
    va_end(list);
    PyObject* tuple = args ? Py(args) : nullptr;
    PyObject* empty = nullptr;
    // CPython's parser insists on a tuple, so null arguments become an empty one.
    if (!tuple) tuple = empty = PyTuple_New(0);
    if (!tuple) return false;
    PyObject* got[4] = {};
    // Four slots are passed whatever the count; the parser fills only as many as there are codes.
    // The "U" code gives borrowed references, so got is not released.
    const int parsed = PyArg_ParseTupleAndKeywords(tuple, Py(keywords), codes.c_str(), const_cast<char**>(keywordList),
                                                   &got[0], &got[1], &got[2], &got[3]);
    Py_XDECREF(empty);
    if (!parsed) return false;
    std::string utf8[4];
    // Every string is converted before the first is stored, so a failure on the second leaves the
    // caller's first one untouched.
    for (int i = 0; i < count; ++i)
        if (!Utf8Of(got[i], utf8[i])) return false;
    for (int i = 0; i < count; ++i)
        if (outs[i]) *outs[i] = String(utf8[i].c_str(), Int32(utf8[i].size()), STRINGENCODING_UTF8);
    return true;
}

PythonObject* PythonLibrary::ReturnPyNone()
{
    if (!Py_IsInitialized()) return nullptr;
    // None is a shared object, and the caller receives a reference it may release like any other
    // result.
    Py_INCREF(Py_None);
    return Host(Py_None);
}

PythonObject* PythonLibrary::ReturnPyInt(Int64 value)
{
    return Py_IsInitialized() ? Host(PyLong_FromLongLong(value)) : nullptr;
}

PythonObject* PythonLibrary::ReturnPyString(const String& text)
{
    if (!Py_IsInitialized()) return nullptr;
    const std::string utf8 = text.ToUtf8();
    return Host(PyUnicode_FromStringAndSize(utf8.data(), Py_ssize_t(utf8.size())));
}

// ---- the script runner ----
PythonScriptRunner* PythonScriptRunner::Alloc() { return new (std::nothrow) PythonScriptRunner(); }

void PythonScriptRunner::Free(PythonScriptRunner*& runner)
{
    delete runner;
    runner = nullptr;
}

PythonScriptRunner::~PythonScriptRunner()
{
    // A runner may outlive the interpreter; its dictionary must not be touched then.
    if (m_globals && Py_IsInitialized()) Py_DECREF(Py(m_globals));
}

Bool PythonScriptRunner::Init(const String& name)
{
    if (!Py_IsInitialized()) return false;
    PyObject* globals = PyDict_New();
    if (!globals) return false;
    PyObject* text = PyUnicode_FromString(name.ToUtf8().c_str());
    // The dictionary adds its own references: text is released below, and the borrowed builtins
    // need no release.
    const bool ok = text && PyDict_SetItemString(globals, "__name__", text) == 0 &&
                    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins()) == 0;
    Py_XDECREF(text);
    if (!ok) {
        PyErr_Clear();
        Py_DECREF(globals);
        return false;
    }
    // The old globals go only once the new ones are complete, so a failed Init leaves the runner
    // as it was.
    if (m_globals) Py_DECREF(Py(m_globals));
    m_globals = Host(globals);
    m_name = name.ToUtf8();
    return true;
}

Bool PythonScriptRunner::Run(const String& text)
{
    if (!m_globals || !Py_IsInitialized()) return false;
    C4dHost::ScriptRun run{m_name, text.ToUtf8(), false, "", {}};
    // One dictionary serves as globals and locals, so top-level names are visible inside the
    // script's functions. A second Run without Init sees what the first left.
    PyObject* result = PyRun_String(run.text.c_str(), Py_file_input, Py(m_globals), Py(m_globals));
    run.ok = result != nullptr;
    if (result) {
        Py_DECREF(result);
    } else {
        // The error has to be taken before the calls below, which must not run with an exception
        // pending.
        run.error = TakeError();
    }
    // What the script left in its globals, for the host's record.
    PyObject *key = nullptr, *value = nullptr;
    for (Py_ssize_t pos = 0; PyDict_Next(Py(m_globals), &pos, &key, &value);) {
        const char* k = PyUnicode_Check(key) ? PyUnicode_AsUTF8(key) : nullptr;
        // Names such as __name__ and __builtins__ are left out, as are keys that are not strings;
        // x = 3 is recorded as "x" with the text "3".
        if (!k || std::strncmp(k, "__", 2) == 0) continue;
        PyObject* shown = PyObject_Str(value);
        std::string v;
        if (shown && Utf8Of(shown, v)) run.globals[k] = v;
        Py_XDECREF(shown);
        // A value whose str() raises is skipped, and its error must not reach the next round.
        PyErr_Clear();
    }
    // Whatever the script printed reaches the output before the host's next line.
    if (PyObject* out = PySys_GetObject("stdout"))
        if (PyObject* r = PyObject_CallMethod(out, "flush", nullptr)) Py_DECREF(r);
    // A failed flush does not change the script's result.
    PyErr_Clear();
    if (C4dHost* h = C4dHost::Current()) h->scriptRuns.push_back(std::move(run));
    // The result object is already released; the pointer is only compared with null.
    return result != nullptr;
}
