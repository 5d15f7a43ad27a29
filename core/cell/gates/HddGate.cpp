// HddGate: the file gate (dialogs for unnamed files, safe saves, the AES-256-CBC password form).
#include "core/cell/gates/HddGate.h"

#include "core/cell/gates/GCell.h"
#include "core/foundation/SysIO.h"

#include <cstring>

HddGate::HddGate() = default;

HddGate::HddGate(const DynamicString<char>& path) : m_key(path) {}

HddGate::HddGate(const DynamicString<char>& path, const DynamicString<char>& password)
    : m_key(path), m_password(password)
{
}

HddGate::~HddGate()
{
    // A save never closed is incomplete: the old file stays.
    if (m_mode == e_RW_Write) Abort();
    else Close();
    std::memset(m_buffer, 0, sizeof(m_buffer));
    std::memset(&m_aes, 0, sizeof(m_aes));
}

// Only a file key changes the path; after a key of another class the gate keeps the path it had.
void HddGate::IniKey(const GateKey& key) { m_key.Copy(key); }

bool HddGate::PasswordKey(const DynamicString<char>& password, unsigned char (&key)[32])
{
    if (password.IsEmpty()) return false;
    const char* text = password.Text();
    const size_t length = std::strlen(text);
    if (length == 0) return false;
    // A password of three bytes "abc" fills the key as "abcabc...", ending with key[31] = text[31
    // % 3] = 'b'. Of a password longer than 32 bytes only the first 32 count.
    for (size_t k = 0; k < 32; ++k) key[k] = (unsigned char)text[k < length ? k : k % length];
    return true;
}

void HddGate::AddDocumentExtension(Path<char>& path)
{
    const char* text = path.Text();
    const size_t length = std::strlen(text);
    // Only the part from the last "/" on is searched, so a dot in a folder name is no extension:
    // "v1.2/plan" becomes "v1.2/plan.kaldo", while "v1.2/plan.txt" stays as it is.
    if (length > 0 && text[length - 1] != '/' && text[length - 1] != '\\') {
        const char* slash = std::strrchr(text, '/');
        if (std::strchr(slash ? slash : text, '.')) return;
    }
    path.AddString(".kaldo");
}

bool HddGate::Open(e_RW mode)
{
    if (IsOpen()) return false;
    // Both buffer marks start at zero: in a save m_count is the number of plain bytes waiting, in
    // a load m_count is the number of deciphered bytes held and m_position how many of them were
    // handed out.
    m_count = 0;
    m_position = 0;
    if (HasPassword()) {
        unsigned char key[32];
        if (!PasswordKey(m_password, key)) return false;
        // The cipher state is made again from the password and the initial vector at each opening,
        // so a gate that was closed can be opened again and starts the file from its first block.
        const bool made = Aes::MakeKey(m_aes, reinterpret_cast<const char*>(key),
                                       reinterpret_cast<const char*>(Aes::InitialVector()), 32, 16);
        std::memset(key, 0, sizeof(key));
        if (!made) return false;
    }

    if (m_key.PathC().IsEmpty()) {
        SysIO* io = sys.ObjDefer();
        // The dialog works on a copy, so a cancelled dialog leaves the key empty and the next Open
        // asks again.
        Path<char> chosen(m_key.PathC());
        const bool ok = io && (mode == e_RW_Write ? io->SaveFileDialog(chosen, "Save Kaldo file", FileFilter_Document)
                                                  : io->OpenFileDialog(chosen, "Open Kaldo file", FileFilter_Document));
        if (!ok || chosen.IsEmpty()) return false;
        AddDocumentExtension(chosen);
        // The key takes the new path before the gate-cell table is told, since FollowGateKey gets
        // only this gate to learn the name from. The name stays even when opening the file fails
        // below.
        m_key.PathM().SetString(chosen);
        // The document is now known by its new name.
        GCell::s_gcelltable.FollowGateKey(*this);
    }

    m_file = mode == e_RW_Write ? m_save.Open(m_key.PathC().Text()) : SysIO::OpenFile(m_key.PathC().Text(), "rb");
    if (!m_file) return false;
    m_mode = mode;
    m_write_failed = false;
    return true;
}

bool HddGate::WriteEnciphered(unsigned long long count)
{
    // The buffer is enciphered in place, so its plain bytes are gone afterwards and a failed write
    // cannot be repeated from it. The count must be a multiple of 16; both callers pass either a
    // full piece or a padded length.
    Aes::EncryptCbc(m_aes, m_buffer, count);
    return std::fwrite(m_buffer, 1, size_t(count), m_file) == size_t(count);
}

bool HddGate::Write(const void* data, unsigned long long n)
{
    if (!IsOpen() || m_mode != e_RW_Write) return false;
    const bool ok = WritePlain(data, n);
    // The failure is remembered until Close, which then does not commit the file even if the
    // caller ignored this result.
    if (!ok) m_write_failed = true;
    return ok;
}

bool HddGate::WritePlain(const void* data, unsigned long long n)
{
    if (n == 0) return true;
    if (!HasPassword()) return std::fwrite(data, 1, size_t(n), m_file) == size_t(n);

    const unsigned char* p = static_cast<const unsigned char*>(data);
    unsigned long long due = n;
    // A piece goes out only when more bytes follow it, so exactly 512 bytes stay waiting for
    // Close. With 500 waiting and 600 new bytes, 12 fill the first piece, 512 make the second, and
    // 76 remain. As 512 is a multiple of 16, only the last piece can need padding.
    while (m_count + due > kPieceSize) {
        const unsigned long long take = kPieceSize - m_count;
        std::memcpy(m_buffer + m_count, p, size_t(take));
        p += take;
        due -= take;
        m_count = 0;
        if (!WriteEnciphered(kPieceSize)) return false;
    }
    std::memcpy(m_buffer + m_count, p, size_t(due));
    m_count += due;
    return true;
}

bool HddGate::Read(void* data, unsigned long long n)
{
    if (!IsOpen() || m_mode != e_RW_Read) return false;
    if (n == 0) return true;
    if (!HasPassword()) return std::fread(data, 1, size_t(n), m_file) == size_t(n);

    unsigned char* p = static_cast<unsigned char*>(data);
    unsigned long long due = n;
    // Whatever is held goes out first, then the buffer is refilled. With 12 bytes held and 100
    // wanted, 12 are copied, the next piece is read, and 88 come from its start. On failure the
    // caller's memory may already hold part of the data.
    while (m_count - m_position < due) {
        const unsigned long long held = m_count - m_position;
        std::memcpy(p, m_buffer + m_position, size_t(held));
        p += held;
        due -= held;
        const size_t got = std::fread(m_buffer, 1, sizeof(m_buffer), m_file);
        m_count = 0;
        m_position = 0;
        // Zero bytes means the file ended too early; a length that is not whole 16-byte blocks
        // cannot be deciphered. The marks were cleared above, so nothing old is handed out later.
        if (got == 0 || got % 16 != 0) return false;
        Aes::DecryptCbc(m_aes, m_buffer, got);
        m_count = got;
    }
    std::memcpy(p, m_buffer + m_position, size_t(due));
    m_position += due;
    return true;
}

bool HddGate::Close()
{
    if (!IsOpen()) return true;
    bool ok = true;
    if (m_mode == e_RW_Write) {
        if (HasPassword() && m_count > 0) {
            // Rounds up to whole blocks: 76 waiting bytes become 80, and a full 512 stays 512, so
            // the filler fits in the buffer.
            const unsigned long long padded = (m_count + 15) / 16 * 16;
            // The filler after the data is zeros; readers never reach it.
            std::memset(m_buffer + m_count, 0, size_t(padded - m_count));
            if (!WriteEnciphered(padded)) ok = false;
        }
        // The new file replaces the old one only when all of it was written.
        ok = m_save.Commit(ok && !m_write_failed);
    } else if (std::fclose(m_file) != 0) {
        ok = false;
    }
    Reset();
    return ok;
}

void HddGate::Abort()
{
    if (!IsOpen()) return;
    // In a save the file belongs to m_save, which ends it itself; fclose is only for a file opened
    // for reading.
    if (m_mode == e_RW_Write) m_save.Abandon();
    else std::fclose(m_file);
    Reset();
}

void HddGate::Reset()
{
    // A null file is what IsOpen tests, so the file must be closed, committed or abandoned before
    // this call. The key, password and cipher state stay.
    m_file = nullptr;
    m_mode = -1;
    m_count = 0;
    m_position = 0;
    m_write_failed = false;
    std::memset(m_buffer, 0, sizeof(m_buffer));
}
