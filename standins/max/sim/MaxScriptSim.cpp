// maxsim: the MAXScript values, the global functions by name, the run-time errors and the script
// runner, which knows the material scan and the Python file form and records every script.
#include "standins/max/MaxMtl.h"
#include "standins/max/MaxScript.h"
#include "standins/max/MaxSim.h"

#include <dlfcn.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

// Holds the registered primitives, which it doesn't own, beside the values in heap, which it does:
// the destructor deletes what no reset has deleted before.
struct ScriptState {
    std::vector<Primitive*> primitives;
    std::vector<WStr> scripts;
    std::vector<WStr> pythonFiles;
    bool scanFails = false;
    bool pythonAnswer = true;
    std::vector<Value*> heap;
    ~ScriptState()
    {
        for (Value* v : heap) delete v;
    }
};

// Built on first use, so a Primitive constructed during static initialisation can register
// whatever the order of the source files.
ScriptState& S()
{
    static ScriptState state;
    return state;
}

// Compared as a whole, so each tab and line break counts; a text that differs in one character is
// recorded as an ordinary script.
const wchar_t kScan[] =
    L"for aMtlType in material.classes do (\t\t\t\t\t\t\t\t\t\t\t\n"
    L"\tfor aMtl in (getClassInstances aMtlType processAllAnimatables:true) do (\t\n"
    L"\t\tKALDOAddMaterial aMtl\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
    L"))\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n";

const wchar_t kPython[] = L"python.ExecuteFile \"";

// The path of a MAXScript string literal that is the rest of the text; false unless it is one.
bool ReadLiteral(const wchar_t* p, std::wstring& out)
{
    for (; *p; ++p) {
        if (*p == L'\\') {
            // Just two escapes are accepted; a backslash at the end of the text sees the
            // terminator here and fails too.
            if (p[1] != L'\\' && p[1] != L'"') return false;
            out += *++p;
        } else if (*p == L'"') {
            // The closing quote must be the last character, so a literal followed by more script
            // is refused.
            return p[1] == 0;
        } else {
            out += *p;
        }
    }
    return false;
}

}  // namespace

Value ok_value;

Value::~Value() = default;
const MCHAR* Value::to_string() { return L"OK"; }
Mtl* Value::to_mtl() { return nullptr; }

Integer::~Integer() = default;
const MCHAR* Integer::to_string()
{
    // The member keeps the digits after the temporary wide string is gone; the next call replaces
    // the text behind an earlier pointer.
    m_text = std::to_wstring(value).c_str();
    return m_text.data();
}
String::~String() = default;
const MCHAR* String::to_string() { return m_text.data(); }
MAXMaterial::~MAXMaterial() = default;
const MCHAR* MAXMaterial::to_string()
{
    m_text = mat ? mat->GetName().data() : L"undefined";
    return m_text.data();
}
Mtl* MAXMaterial::to_mtl() { return mat; }

MAXScriptException::~MAXScriptException() = default;
MAXScriptRuntimeErrorException::~MAXScriptRuntimeErrorException() = default;
ArgCountError::ArgCountError(const MCHAR* function, int wanted, int given)
    : m_function(function), m_wanted(wanted), m_given(given)
{
}
ArgCountError::~ArgCountError() = default;

Primitive::Primitive(const MCHAR* name, PrimitiveFn fn, short) : m_name(name), m_fn(fn)
{
    S().primitives.push_back(this);
}
Primitive::~Primitive()
{
    // Searches by address, not name, so a primitive with the same name stays. Finding nothing is
    // fine: ForgetPrimitivesOf may have removed the entry already.
    auto& p = S().primitives;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i] == this) {
            p.erase(p.begin() + long(i));
            break;
        }
}

// Recognises two scripts by their text: the material scan, run here as calls to a primitive, and
// the Python command, whose path is recorded. Other text is recorded and answers FALSE.
BOOL ExecuteMAXScriptScript(const MCHAR* script, BOOL, FPValue*)
{
    if (!script) return FALSE;
    if (std::wcscmp(script, kScan) == 0) {
        try {
            for (Mtl* m : maxsim::MaterialInstances()) {
                // The value lives on the stack for one call, so a primitive must not keep the
                // pointer.
                MAXMaterial value(m);
                Value* args[] = {&value};
                // Null means that no such primitive is registered or that it returned null; both
                // end the scan. Without materials the primitive isn't looked up.
                if (!maxsim::CallPrimitive(L"KALDOAddMaterial", args, 1)) return FALSE;
            }
        } catch (const MAXScriptException&) {
            return FALSE;
        }
        // Read after the loop, so a scan set to fail has still passed each material to the
        // primitive.
        return S().scanFails ? FALSE : TRUE;
    }
    const std::size_t n = std::wcslen(kPython);
    std::wstring path;
    // The prefix includes the opening quote, so reading starts at the path: C:\\a.py" gives
    // C:\a.py.
    if (std::wcsncmp(script, kPython, n) == 0 && ReadLiteral(script + n, path)) {
        S().pythonFiles.push_back(WStr(path.c_str()));
        return S().pythonAnswer ? TRUE : FALSE;
    }
    S().scripts.push_back(WStr(script));
    return FALSE;
}

Value* HeapValue(Value* value)
{
    // Takes ownership, so a value must be handed over once and not deleted by the caller.
    if (value) S().heap.push_back(value);
    return value;
}

Value*& ThreadResultSlot()
{
    thread_local Value* slot = nullptr;
    return slot;
}

namespace maxsim {

Value* CallPrimitive(const MCHAR* name, Value** args, int count)
{
    // The first registered match wins, and its answer is returned even when null.
    for (Primitive* p : S().primitives)
        if (name && std::wcscmp(p->Name(), name) == 0) return p->Function()(args, count);
    return nullptr;
}
int PrimitiveCount() { return int(S().primitives.size()); }
void ForgetPrimitivesOf(const void* image)
{
    auto& p = S().primitives;
    // Runs backwards, so an erase shifts just the entries already checked; with three entries i is
    // 2, 1, 0.
    for (std::size_t i = p.size(); i-- > 0;) {
        Dl_info at{};
        // The address of the function, not of the Primitive object, decides which loaded image an
        // entry belongs to.
        if (::dladdr(reinterpret_cast<void*>(p[i]->Function()), &at) != 0 && at.dli_fbase == image)
            p.erase(p.begin() + long(i));
    }
}
const std::vector<WStr>& RecordedScripts() { return S().scripts; }
const std::vector<WStr>& PythonFiles() { return S().pythonFiles; }
void SetScanFails(bool fails) { S().scanFails = fails; }
void SetPythonAnswer(bool ran) { S().pythonAnswer = ran; }

void ResetScript()
{
    // The primitives stay registered, as they enter the list only from their constructors.
    S().scripts.clear();
    S().pythonFiles.clear();
    S().scanFails = false;
    S().pythonAnswer = true;
    for (Value* v : S().heap) delete v;
    S().heap.clear();
    // The slot may point to a value deleted above. Just the calling thread's slot is cleared.
    ThreadResultSlot() = nullptr;
}

}  // namespace maxsim
