// Documents from outside files through the file gate, with and without a password. Without one
// the document is opened by its key (load, rebuild, links); with one the file is deciphered and
// loaded, and the tree rebuilt under the document's gate cell.
//
// Input: one byte (bit 0: with the password), then the file's bytes.
//
// The mutator changes the chunk file inside its chunks with its checksums written again
// (ChunkMutator.h), deciphering and enciphering again around it when the file has a password;
// now and then it turns a plain file into an enciphered one or back.
#include "core/cell/fuzz/ChunkMutator.h"
#include "core/cell/fuzz/FuzzCells.h"
#include "core/cell/gates/HddGate.h"
#include "core/cell/stream/ChunkFile.h"
#include "core/foundation/Aes.h"
#include "testing/cells/DocumentCells.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kPassword = "fuzz password";

// The file gate's cipher with the fuzz password, over whole 16-byte blocks.
bool Cipher(std::vector<std::uint8_t>& bytes, bool encipher)
{
    if (bytes.size() % 16 != 0) return false;
    unsigned char key[32];
    s_AesState state{};
    if (!HddGate::PasswordKey(DynamicString<char>(kPassword), key) ||
        !Aes::MakeKey(state, reinterpret_cast<const char*>(key), reinterpret_cast<const char*>(Aes::InitialVector()),
                      32, 16))
        return false;
    if (encipher) Aes::EncryptCbc(state, bytes.data(), bytes.size());
    else Aes::DecryptCbc(state, bytes.data(), bytes.size());
    return true;
}

const std::string& DocumentPath()
{
    static const std::string path = FuzzHomeFile("document.kaldo");
    return path;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    if (size < 1 || maxSize < 2) return FuzzMutateBytes(data, size, maxSize);
    const bool enciphered = data[0] & 1;
    // The plain file: as it is, or deciphered.
    std::vector<std::uint8_t> plain(data + 1, data + size);
    if (enciphered && !Cipher(plain, false)) return FuzzMutateBytes(data, size, maxSize);
    const bool turn = seed % 32 == 0;
    const bool encipher = enciphered != turn;
    // Enciphering pads to whole blocks: keep room for that.
    const std::size_t limit = encipher ? (maxSize - 1) / 16 * 16 : maxSize - 1;
    if (plain.size() > limit) return FuzzMutateBytes(data, size, maxSize);
    if (!turn) {
        plain.resize(limit);
        plain.resize(MutateChunkFile(plain.data(), size - 1, limit, seed, &FuzzMutateBytes));
    }
    if (encipher) {
        plain.resize((plain.size() + 15) / 16 * 16, 0);
        if (plain.size() > limit || !Cipher(plain, true)) return FuzzMutateBytes(data, size, maxSize);
    }
    data[0] = std::uint8_t(encipher ? data[0] | 1 : data[0] & ~1);
    if (!plain.empty()) std::memcpy(data + 1, plain.data(), plain.size());
    return plain.size() + 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool documentCells = (RegisterDocumentCellClasses(), true);
    (void)documentCells;
    FuzzResetGateTable();
    if (size < 1) return 0;
    const std::string& path = DocumentPath();
    FuzzWriteFile(path, data + 1, size - 1);
    const HddGateKey key(path.c_str());
    if (data[0] & 1) {
        HddGate gate(DynamicString<char>(path.c_str()), DynamicString<char>(kPassword));
        ChunkList list;
        const bool loaded = gate.LoadChunks(list);
        FuzzCheck(!gate.IsOpen());
        if (loaded) {
            if (GCellTable::Entry* entry = FuzzRegister(key)) GCell::Create(entry->second, list);
        }
    } else {
        GCell* cell = GCell::OpenByKey(key);
        if (cell) FuzzCheck(GCell::s_gcelltable.FindCell(key) == cell);
    }
    FuzzResetGateTable();
    std::remove(path.c_str());
    return 0;
}
