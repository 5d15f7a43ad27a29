// Command lines from outside: the words parsed into argument cells, plain or as enciphered words,
// and the word cipher's Decrypt on its own. The cells written back as a command line parse again
// (not always to the same cells: a path with a space or an empty word does not survive, by
// design); a deciphered word enciphers and deciphers again to itself.
//
// Input: one byte (bit 0: with the key), then the command line.
#include "core/cell/args/Arguments.h"
#include "core/cell/fuzz/FuzzCells.h"
#include "core/cell/model/CellLocation.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzResetGateTable();
    if (size < 1 || size > 65536) return 0;
    const char* key = (data[0] & 1) ? "key" : nullptr;
    const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    const DynamicString<char> text(line.c_str());

    Arguments args(0, static_cast<const char**>(nullptr), nullptr);
    args.Ini(text, key);
    DynamicString<char> written;
    args.Export(written, key);
    Arguments again(0, static_cast<const char**>(nullptr), nullptr);
    again.Ini(written, key);

    DynamicString<char> plain;
    if (args.Decrypt(plain, text, "key")) {
        DynamicString<char> word, back;
        args.Encrypt(word, plain, "key");
        FuzzCheck(args.Decrypt(back, word, "key"));
        FuzzCheck(std::strcmp(back.Text(), plain.Text()) == 0);
    }
    return 0;
}
