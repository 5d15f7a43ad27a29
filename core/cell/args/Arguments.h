// A command line as a list of argument cells (Arg.h), and the list written back as a command
// line for another process.
//
// With a key the command line travels as enciphered words: the whole text becomes one word
// (CRC-32 prefix, AES-256-CBC, Base64 with "_" for "="), and reading with a key keeps only the
// words that decipher. The key argument is a switch: the cipher always uses the argument key
// setting (Aes::ArgumentKey), the same on the side that writes and the side that reads. This
// is obfuscation of the command line, not protection: the key is in every deliverable.
#pragma once

#include "core/cell/args/Arg.h"

class Arguments : public Container<Arg> {
public:
    // The wide command line as UTF-8; the integer is not read.
    Arguments(int, const wchar_t* commandLine, const char* key);
    // All argc entries, the program path included, joined by spaces; an entry holding a space
    // is put in double quotes so that it stays one word.
    Arguments(int argc, const char** argv, const char* key);
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    // Splits text into words, deciphers them when key is not null, and appends the cells.
    void Ini(const DynamicString<char>& text, const char* key);

    // Appends the text of every cell, one space between two cells; with a key the result is
    // replaced by its enciphered word.
    void Export(DynamicString<char>& out, const char* key) const;

    // The word cipher; in and out may be the same string. Decrypt gives false, with out
    // unchanged, for anything that is not a whole enciphered word under the argument key.
    void Encrypt(DynamicString<char>& out, const DynamicString<char>& in, const char* key) const;
    bool Decrypt(DynamicString<char>& out, const DynamicString<char>& in, const char* key) const;

    // The first cell of class T (or derived from it), or null.
    template <class T>
    const T* Find() const
    {
        for (int i = 0; i < Count(); ++i) {
            const Arg* arg = (*this)[i];
            if (arg != nullptr && Cell::IsInherited(arg->ShortKey(), T::kShortKey)) return static_cast<const T*>(arg);
        }
        return nullptr;
    }
};
