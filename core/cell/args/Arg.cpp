// Arg: the command-line option cells, made from words and written back as option text.
#include "core/cell/args/Arg.h"

#include "core/sort/Compiler.h"

#include "core/foundation/SysIO.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Replaces out with the whole formatted text: a cut pipe name or platform text would reach the
// other process wrong, so nothing is cut.
KALDO_PRINTF_FORMAT(2, 3) void PrintWhole(DynamicString<char>& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int n = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (n >= 0) {
        char* buffer = new (std::nothrow) char[size_t(n) + 1];
        if (buffer != nullptr) {
            std::vsnprintf(buffer, size_t(n) + 1, format, args);
            out.SetString(buffer, n);
            delete[] buffer;
        }
    }
    va_end(args);
}

bool EqualsIgnoringCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + ('a' - 'A'));
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + ('a' - 'A'));
        if (x != y) return false;
        if (x == 0) return true;
    }
}

}  // namespace

// ---- making the cells ---------------------------------------------------------------------------

void Arg::CreateArguments(Container<Arg>& args, ArgWords& words)
{
    const int passes = words.Count();
    for (int pass = 0; pass < passes && words.Count() > 0; ++pass) {
        const int before = words.Count();
        CreateArgument<AdminServiceArg>(args, words);
        CreateArgument<CellListArg>(args, words);
        CreateArgument<DebugArg>(args, words);
        CreateArgument<DropArg>(args, words);
        CreateArgument<KaldoVerArg>(args, words);
        CreateArgument<PlatfArg>(args, words);
        CreateArgument<WindowPosArg>(args, words);
        CreateArgument<ConfigPathArg>(args, words);
        CreateArgument<ScenePathArg>(args, words);
        if (words.Count() == before) TakeWords(words, 1);  // unknown word
    }
    words.Reset();
}

void Arg::TakeWords(ArgWords& words, int n)
{
    if (n > words.Count()) n = words.Count();
    if (n > 0) DeleteContInterval(words.m_array, words.m_count, 0, n - 1);
}

bool Arg::IsOption(const ArgWords& words, const char* option, int n)
{
    if (words.Count() < 1 + n || words[0] == nullptr) return false;
    for (int i = 1; i <= n; ++i)
        if (words[i] == nullptr) return false;
    return std::strcmp(words[0]->Text(), option) == 0;
}

DynamicString<char> Arg::Decoded(const DynamicString<char>& word)
{
    DynamicString<char> text(word);
    text.DecodeCmdLine();  // leaves a malformed word unchanged
    return text;
}

DynamicString<char> Arg::Encoded(const DynamicString<char>& text)
{
    DynamicString<char> word(text);
    word.EncodeCmdLine();
    return word;
}

// ---- the options --------------------------------------------------------------------------------

Arg* AdminServiceArg::Create(ArgWords& words)
{
    if (!IsOption(words, "-admin_service", 2)) return nullptr;
    AdminServiceArg* arg = new AdminServiceArg(Decoded(*words[1]), words[2]->GetUInt());
    TakeWords(words, 3);
    return arg;
}

void AdminServiceArg::Export(DynamicString<char>& out) const
{
    PrintWhole(out, "-admin_service %s %u", Encoded(m_pipe_name).Text(), unsigned(m_process_id));
}

Arg* CellListArg::Create(ArgWords& words)
{
    if (!IsOption(words, "-cell_list", 0)) return nullptr;
    TakeWords(words, 1);
    return new CellListArg();
}

void CellListArg::Export(DynamicString<char>& out) const { out.SetString("-cell_list"); }

Arg* DebugArg::Create(ArgWords& words)
{
    if (!IsOption(words, "-debug", 0)) return nullptr;
    TakeWords(words, 1);
    return new DebugArg();
}

void DebugArg::Export(DynamicString<char>& out) const { out.SetString("-debug"); }

Arg* DropArg::Create(ArgWords& words)
{
    if (!IsOption(words, "-drop", 0)) return nullptr;
    TakeWords(words, 1);
    return new DropArg();
}

void DropArg::Export(DynamicString<char>& out) const { out.SetString("-drop"); }

KaldoVerArg::KaldoVerArg(const DynamicString<char>& version) : m_version(version)
{
    for (int i = 0; i < m_version.Length(); ++i)
        if (m_version[i] == ' ') m_version[i] = '_';
}

Arg* KaldoVerArg::Create(ArgWords& words)
{
    if (!IsOption(words, "-kaldo_ver", 1)) return nullptr;
    KaldoVerArg* arg = new KaldoVerArg(Decoded(*words[1]));
    TakeWords(words, 2);
    return arg;
}

void KaldoVerArg::Export(DynamicString<char>& out) const
{
    PrintWhole(out, "-kaldo_ver %s", Encoded(m_version).Text());
}

PlatfArg::PlatfArg(const DynamicString<char>& a, const DynamicString<char>& b, const DynamicString<char>& c)
{
    m_platf[0] = a;
    m_platf[1] = b;
    m_platf[2] = c;
}

Arg* PlatfArg::Create(ArgWords& words)
{
    if (!IsOption(words, "-platf", 3)) return nullptr;
    PlatfArg* arg = new PlatfArg(Decoded(*words[1]), Decoded(*words[2]), Decoded(*words[3]));
    TakeWords(words, 4);
    return arg;
}

void PlatfArg::Export(DynamicString<char>& out) const
{
    PrintWhole(out, "-platf %s %s %s", Encoded(m_platf[0]).Text(), Encoded(m_platf[1]).Text(),
               Encoded(m_platf[2]).Text());
}

Arg* WindowPosArg::Create(ArgWords& words)
{
    if (!IsOption(words, "-window_pos", 2)) return nullptr;
    WindowPosArg* arg = new WindowPosArg(words[1]->GetInt(), words[2]->GetInt());
    TakeWords(words, 3);
    return arg;
}

void WindowPosArg::Export(DynamicString<char>& out) const { PrintWhole(out, "-window_pos %i %i", int(m_x), int(m_y)); }

// ---- paths --------------------------------------------------------------------------------------

bool PathArg::IsPathWord(const ArgWords& words, const char* extension)
{
    if (words.Count() < 1 || words[0] == nullptr) return false;
    const DynamicString<char>& word = *words[0];
    if (!SysIO::IsFile(word.Text())) return false;
    const int n = word.Length();
    if (n == 0) return false;
    const char last = word[n - 1];
    if (last == '/' || last == '\\') return false;
    int dot = -1;
    for (int i = 0; i < n; ++i) {
        if (word[i] == '.') dot = i;
        else if (word[i] == '/') dot = -1;  // a dot of a folder name is no extension
    }
    if (dot < 0) return false;
    return EqualsIgnoringCase(word.Text() + dot + 1, extension);
}

void PathArg::Export(DynamicString<char>& out) const
{
    if (std::strchr(m_path.Text(), ' ') != nullptr) {
        out.SetString("\"");
        out.AddString(m_path, "\"");
    } else {
        out.SetString(m_path);
    }
}

Arg* ConfigPathArg::Create(ArgWords& words) { return PathArg::Create<ConfigPathArg>(words, "kaldo_cfg"); }

Arg* ScenePathArg::Create(ArgWords& words) { return PathArg::Create<ScenePathArg>(words, "kaldo"); }

// ---- registration -------------------------------------------------------------------------------
