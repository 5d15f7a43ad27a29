// Arguments: a command line split into argument cells, written back, and the enciphered word form.
#include "core/cell/args/Arguments.h"

#include "core/foundation/Aes.h"
#include "core/foundation/Base64.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr int kBlock = 16;
constexpr int kCrcDigits = 8;

// The CRC-32 of the text and its one terminating zero (also for the empty text).
uint32_t TextCrc(const DynamicString<char>& text)
{
    if (text.Count() > 0) return text.CalcCrc32();
    return DynamicString<char>("").CalcCrc32();
}

bool Cipher(unsigned char* data, int n, bool encipher)
{
    s_AesState state;
    if (!Aes::MakeKey(state, reinterpret_cast<const char*>(Aes::ArgumentKey()),
                      reinterpret_cast<const char*>(Aes::InitialVector()), Aes::kArgumentKeyLength, kBlock))
        return false;
    if (encipher) Aes::EncryptCbc(state, data, static_cast<unsigned long long>(n));
    else Aes::DecryptCbc(state, data, static_cast<unsigned long long>(n));
    return true;
}

}  // namespace

Arguments::Arguments(int, const wchar_t* commandLine, const char* key)
{
    DynamicString<char> text;
    if (commandLine != nullptr) text = DynamicString<char>(commandLine);
    Ini(text, key);
}

Arguments::Arguments(int argc, const char** argv, const char* key)
{
    DynamicString<char> text;
    for (int i = 0; i < argc && argv != nullptr; ++i) {
        const char* entry = argv[i] != nullptr ? argv[i] : "";
        if (!text.IsEmpty()) text.AddString(" ");
        // The entries are already split; quotes keep one holding a space a single word.
        if (std::strchr(entry, ' ') != nullptr) text.AddString("\"", entry, "\"");
        else text.AddString(entry);
    }
    Ini(text, key);
}

void Arguments::Ini(const DynamicString<char>& text, const char* key)
{
    ArgWords words;
    text.SeparateArguments(words);
    if (key != nullptr) {
        // Only words that decipher survive; each gives the words of its plain text in its place.
        int i = 0;
        while (i < words.Count()) {
            DynamicString<char> plain;
            if (words[i] != nullptr && Decrypt(plain, *words[i], key)) {
                ArgWords inner;
                plain.SeparateArguments(inner);
                const int n = inner.Count();
                words.Delete(i);
                IncludeCont(words, inner, i);
                i += n;
            } else {
                words.Delete(i);
            }
        }
    }
    Arg::CreateArguments(*this, words);
}

void Arguments::Export(DynamicString<char>& out, const char* key) const
{
    DynamicString<char> text;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) out.AddString(" ");
        const Arg* arg = (*this)[i];
        text.SetString("");
        if (arg != nullptr) arg->Export(text);
        out.AddString(text);
    }
    if (key != nullptr) Encrypt(out, out, key);
}

void Arguments::Encrypt(DynamicString<char>& out, const DynamicString<char>& in, const char* /*key*/) const
{
    DynamicString<char> text(in);
    text.DeleteWhiteSpace(true, true);
    char prefix[kCrcDigits + 1];
    std::snprintf(prefix, sizeof prefix, "%08x", unsigned(TextCrc(text)));
    DynamicString<char> plain(prefix);
    plain.AddString(text);
    const int n = (plain.Length() + kBlock - 1) / kBlock * kBlock;
    plain.PadString(' ', n);
    if (plain.Length() != n) return;  // out of memory

    unsigned char* data = new (std::nothrow) unsigned char[size_t(n)];
    if (data == nullptr) return;
    std::memcpy(data, plain.Text(), size_t(n));
    if (Cipher(data, n, true)) {
        DynamicString<char> word;
        word.ImportBase64(data, static_cast<unsigned long long>(n));
        for (int i = 0; i < word.Length(); ++i)
            if (word[i] == '=') word[i] = '_';  // "=" would not survive every command line
        out = static_cast<DynamicString<char>&&>(word);
    }
    delete[] data;
}

bool Arguments::Decrypt(DynamicString<char>& out, const DynamicString<char>& in, const char* /*key*/) const
{
    DynamicString<char> word(in);
    for (int i = 0; i < word.Length(); ++i) {
        if (word[i] == '=') return false;  // written as "_"; one form only, so no change passes
        if (word[i] == '_') word[i] = '=';
    }
    const unsigned long long size = Base64DecodedSize(word.Text(), size_t(word.Length()));
    if (size == 0 || size % kBlock != 0 || size > 0x7FFFFFF0ull) return false;
    const int n = int(size);

    unsigned char* data = new (std::nothrow) unsigned char[size_t(n) + 1];
    if (data == nullptr) return false;
    bool ok = Base64Decode(word.Text(), size_t(word.Length()), data, size);
    if (ok) {
        // Only the canonical form: the unused bits of the last character must be zero, so a word
        // changed in any character is refused.
        DynamicString<char> canonical;
        canonical.ImportBase64(data, size);
        ok = canonical == word;
    }
    ok = ok && Cipher(data, n, false);
    if (ok && std::memchr(data, 0, size_t(n)) != nullptr) ok = false;
    DynamicString<char> plain;
    if (ok) {
        data[n] = 0;
        plain.SetString(reinterpret_cast<const char*>(data), n);
    }
    delete[] data;
    if (!ok) return false;

    plain.DeleteWhiteSpace(false, true);
    uint32_t crc = 0;
    const int head = plain.Length() < kCrcDigits ? plain.Length() : kCrcDigits;
    for (int i = 0; i < head; ++i) {
        const int v = HexDigitValue(plain[i]);
        if (v < 0) break;  // the number ends at the first non-digit
        crc = crc * 16u + uint32_t(v);
    }
    DynamicString<char> text;
    text.SetString(plain.Text() + head, plain.Length() - head);
    if (TextCrc(text) != crc) return false;
    out = static_cast<DynamicString<char>&&>(text);
    return true;
}
