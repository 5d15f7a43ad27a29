// TestSysIO, InstallTestHost, the test globals, TempHome and the test file helpers.
#include "testing/host/TestSysIO.h"
#include "testing/host/TestMain.h"
#include "testing/sanitizer/TestEnv.h"

#include "core/sort/Compiler.h"

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "core/foundation/Language.h"

namespace {

// Stands in for the real host in tests: InstallTestHost registers this factory, and TheTestSysIO
// casts the object behind sys back to TestSysIO so that a test can set it up and inspect it.
// Messages pass through Record into a list, while path and text dialogs take their scripted
// results from one queue through NextAnswer, so answers must be queued in the order the dialogs
// will open. The rest fakes the host's globals, swaps HOME and reads or writes whole files.
SysIO* MakeTestSysIO() { return new (std::nothrow) TestSysIO; }

constinit std::int32_t g_productWord = 0;
constinit std::int32_t g_locale = 1033;

void* TestGlobal(const char* name, int)
{
    // The number itself travels in the pointer, so a locale of 1033 comes back as the pointer
    // value 1033 and must not be dereferenced. A product word of 0 looks the same as an unknown
    // name.
    if (std::strcmp(name, "Product Info") == 0) return reinterpret_cast<void*>(std::intptr_t(g_productWord));
    if (std::strcmp(name, "Locale Info") == 0) return reinterpret_cast<void*>(std::intptr_t(g_locale));
    return nullptr;
}

}  // namespace

TestSysIO::TestSysIO() { Reset(); }

void TestSysIO::Reset()
{
    fullName.SetString("LightWave");
    shortName.SetString("LW");
    softwareVersion = 5.51;
    platfVersion = 2020.0;
    unitScale = 1.0;
    pluginDir.SetString(nullptr);
    hostBuild = HostBuild_LightWave;
    messages.Reset();
    okCancelAnswers.ReAlloc(0);
    dialogAnswers.Reset();
    dialogTitles.Reset();
    ClearMessageLatch();
}

void TestSysIO::Record(MessageKind kind, const char* text, const char* text2)
{
    Message* m = new (std::nothrow) Message{kind, DynamicString<char>(text), DynamicString<char>(text2)};
    if (m) messages.Move(m, 16);
}

void TestSysIO::MessageInfo(const char* text, const char* text2) { Record(Info, text, text2); }

void TestSysIO::MessageWarning(const char* text, const char* text2) { Record(Warning, text, text2); }

void TestSysIO::MessageError(const char* text, const char* text2) { Record(Error, text, text2); }

int TestSysIO::MessageOkCancel(const char* text, const char* text2)
{
    // Recorded before the queue is consulted, so an unscripted question is still seen. With
    // answers 1 and 0 queued, three calls return 1, 0 and then 0 for the empty queue.
    Record(OkCancel, text, text2);
    if (okCancelAnswers.Count() == 0) return 0;
    int a = okCancelAnswers[0];
    okCancelAnswers.DeleteFirst();
    return a;
}

void TestSysIO::AddAnswer(bool ok, const char* text)
{
    Answer* a = new (std::nothrow) Answer;
    if (!a) return;
    a->ok = ok;
    if (ok) a->text.SetString(text);
    dialogAnswers.Move(a, 16);
}

bool TestSysIO::NextAnswer(const char* title, DynamicString<char>& text)
{
    // The title is kept even when no answer is left, so a test can tell which dialogs were asked
    // for.
    DynamicString<char>* t = new (std::nothrow) DynamicString<char>(title);
    if (t) dialogTitles.Move(t, 16);
    if (dialogAnswers.Count() == 0) return false;
    bool ok = dialogAnswers[0]->ok;
    // The flag and the text are taken before Delete removes the entry that holds them. A cancelled
    // answer leaves the caller's text as it was.
    if (ok) text.SetString(dialogAnswers[0]->text);
    dialogAnswers.Delete(0);
    return ok;
}

DynamicString<char> TestSysIO::GetStringDialog(const char* title)
{
    DynamicString<char> text;
    if (!NextAnswer(title, text)) text.SetString(nullptr);
    return text;
}

bool TestSysIO::OpenFileDialog(Path<char>& path, const char* title, e_FileFilter) { return NextAnswer(title, path); }

bool TestSysIO::SaveFileDialog(Path<char>& path, const char* title, e_FileFilter) { return NextAnswer(title, path); }

bool TestSysIO::SelectFolderDialog(Path<char>& path, const char* title) { return NextAnswer(title, path); }

bool TestSysIO::PathToCurrentDLLDir(Path<char>& path)
{
    if (pluginDir.Length() == 0) return false;
    path.SetString(pluginDir);
    return true;
}

TestSysIO& TheTestSysIO()
{
    // The factory above guarantees the type once the host is installed.
    SysIO* io = sys.ObjDefer();
    KALDO_ASSERT(io != nullptr, "the test host is installed before the first use of sys");
    return *static_cast<TestSysIO*>(io);
}

void TestSetGlobals(std::int32_t productWord, std::int32_t locale)
{
    g_productWord = productWord;
    g_locale = locale;
    SetGlobalFunc(&TestGlobal);
}

void TestClearGlobals() { SetGlobalFunc(nullptr); }

TempHome::TempHome()
{
    m_dir = MakeTempFolder("kaldo_home_");
    const char* old = getenv("HOME");
    // Tells an unset HOME from an empty one, since m_oldHome is an empty string in both cases.
    m_hadHome = old != nullptr;
    // Copied at once, because changing the environment may invalidate the pointer getenv returned.
    if (old) m_oldHome = old;
    if (!m_dir.empty()) SetTestEnv("HOME", m_dir.c_str());
}

TempHome::~TempHome()
{
    SetTestEnv("HOME", m_hadHome ? m_oldHome.c_str() : nullptr);
    std::error_code ec;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
}

bool WriteTestFile(const std::string& path, const std::string& content)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    // The close comes first in the condition so that it also happens after a short write; its
    // result counts because buffered data may fail to reach the file only then.
    return std::fclose(f) == 0 && ok;
}

std::string ReadTestFile(const std::string& path)
{
    std::string out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened gives the same empty string as an empty file.
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

void InstallTestHost() { SetSysIOFactory(&MakeTestSysIO); }
