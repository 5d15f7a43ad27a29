// The file gate: carries a chunk file to and from a file on disk. Its key is the file path, so
// every file is one gate and one gate cell in the gate-cell table.
//
// With a password the file holds the AES-256-CBC encipherment of the bytes, padded to whole
// 16-byte blocks, with no header, no initial vector and no length. This only obfuscates: the
// key is the password repeated, the initial vector is fixed, and nothing authenticates the
// content (a wrong password shows only as a damaged chunk file).
#pragma once

#include "core/cell/gates/GateKey.h"
#include "core/cell/gates/VirtualGate.h"
#include "core/foundation/Aes.h"
#include "core/foundation/SafeSave.h"

#include <cstdio>

class HddGate : public VirtualGate {
    KALDO_CELL_KEYS(HddGate, VirtualGate)
public:
    static constexpr unsigned long long kPieceSize = 512;

    // A default key (the next default document name), no password.
    HddGate();
    explicit HddGate(const DynamicString<char>& path);
    HddGate(const DynamicString<char>& path, const DynamicString<char>& password);
    ~HddGate() override;

    void IniKey(const GateKey& key) override;
    // Asks for a file through the file dialogs when the key's path is empty; the chosen path
    // (with ".kaldo" added when it has no extension) stays with the gate and its table entry.
    bool Open(e_RW mode) override;
    // A save goes to "<path>.tmp" and replaces the file only when every write and the close
    // succeeded; false when buffered or pending output could not be written, the old file then
    // kept as it was. The gate is closed afterwards either way.
    bool Close() override;
    // Closes a failed save without replacing the file.
    void Abort() override;
    bool Write(const void* data, unsigned long long count) override;
    bool Read(void* data, unsigned long long count) override;
    bool IsOpen() const override { return m_file != nullptr; }
    const GateKey& Key() const override { return m_key; }

    const HddGateKey& HddKey() const { return m_key; }

    // The 32-byte cipher key of a password: its bytes from the start, repeated when it is
    // shorter than 32. False for an empty password.
    static bool PasswordKey(const DynamicString<char>& password, unsigned char (&key)[32]);
    // Appends ".kaldo" unless the path has an extension (a "." after its last "/", or a "." and
    // no "/" at all) or is a folder path (empty, or ending in "/" or a backslash).
    static void AddDocumentExtension(Path<char>& path);

    static HCell* Create() { return new HddGate(); }

private:
    bool WriteEnciphered(unsigned long long count);
    bool WritePlain(const void* data, unsigned long long count);
    void Reset();
    bool HasPassword() const { return !m_password.IsEmpty(); }

    HddGateKey m_key;
    int32_t m_mode = -1;
    FILE* m_file = nullptr;
    SafeSave m_save;
    bool m_write_failed = false;
    DynamicString<char> m_password;
    s_AesState m_aes{};
    unsigned char m_buffer[kPieceSize]{};
    unsigned long long m_count = 0;
    unsigned long long m_position = 0;
};
