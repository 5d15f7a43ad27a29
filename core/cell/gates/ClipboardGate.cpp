// ClipboardGate: a cell through the main window's clipboard, as plain text or a Base64 one-chunk file.
#include "core/cell/gates/ClipboardGate.h"

#include "core/cell/values/ValueCells.h"
#include "core/foundation/Base64.h"

#include <climits>
#include <cstring>

// Carries one cell to or from the clipboard through two buffers, m_text for the clipboard string
// and m_bytes for the decoded chunk file. Opening for reading fills them at once; opening for
// writing empties them, and what is gathered afterwards reaches the window only in Close. If both
// hold something by then, the text wins. The key is static, so all gates of this class share it.
ClipboardGateKey ClipboardGate::s_key;

unsigned long long ClipboardGateKey::GateShortKey() const { return ClipboardGate::kShortKey; }

ClipboardGate::ClipboardGate() { m_window = MainWindowCell::WndM(); }

ClipboardGate::~ClipboardGate() { Close(); }

void ClipboardGate::IniKey(const GateKey& key) { s_key.Copy(key); }

bool ClipboardGate::Open(e_RW mode)
{
    if (IsOpen()) return false;
    MainWindowCell* window = m_window.Obj();
    if (!window) return false;
    m_mode = mode;
    m_bytes.ReAlloc(0);
    m_text.SetString("");
    m_position = 0;
    if (mode == e_RW_Write) return true;

    window->ReadClipboard(m_text);
    const char* text = m_text.Text();
    const size_t length = std::strlen(text);
    const unsigned long long n = length ? Base64DecodedSize(text, length) : 0;
    if (n > 0 && n <= (unsigned long long)INT_MAX) {
        m_bytes.ReAlloc(int(n));
        // A failed allocation or decode leaves no bytes, yet Open still succeeds, so ReadCell can
        // fall back on the text.
        if ((unsigned long long)m_bytes.Count() != n || !m_text.ExportBase64(m_bytes.ArrayM(), n)) m_bytes.ReAlloc(0);
    }
    return true;
}

bool ClipboardGate::Close()
{
    MainWindowCell* window = m_window.Obj();
    if (IsOpen() && window && m_mode == e_RW_Write) {
        if (!m_text.IsEmpty()) {
            window->WriteClipboard(m_text);
        } else if (m_bytes.Count() > 0) {
            const unsigned long long n = (unsigned long long)m_bytes.Count();
            const unsigned long long chars = Base64EncodedLength(n);
            // Strictly below INT_MAX, because the terminator adds one and the sum must still fit
            // an int.
            if (chars < (unsigned long long)INT_MAX) {
                m_text.ReAllocMem(int(chars) + 1);
                char quad[5] = {};
                for (unsigned long long at = 0; at < n;) {
                    // Advances by the bytes consumed, at most three a turn: 4 bytes take two turns
                    // and give 8 characters.
                    at += Base64_EncodeChunk<char>(quad, m_bytes.ArrayM() + at, n - at);
                    m_text.AddString(quad);
                }
                window->WriteClipboard(m_text);
            }
        }
    }
    m_mode = -1;
    m_bytes.ReAlloc(0);
    return true;
}

bool ClipboardGate::Write(const void* data, unsigned long long n)
{
    if (m_mode != e_RW_Write) return false;
    if (n == 0) return true;
    const int count = m_bytes.Count();
    // Compared by subtraction, so count + n cannot overflow an int below.
    if (n > (unsigned long long)(INT_MAX - count)) return false;
    m_bytes.ReAlloc(count + int(n));
    if (m_bytes.Count() != count + int(n)) return false;
    std::memcpy(m_bytes.ArrayM() + count, data, size_t(n));
    return true;
}

bool ClipboardGate::Read(void* data, unsigned long long n)
{
    if (m_mode != e_RW_Read) return false;
    const unsigned long long size = (unsigned long long)m_bytes.Count();
    // Testing the position first keeps the subtraction from wrapping. With 10 bytes and position
    // 8, a read of 3 is refused whole and the position stays at 8.
    if (m_position > size || n > size - m_position) return false;
    if (n) std::memcpy(data, m_bytes.ArrayM() + m_position, size_t(n));
    m_position += n;
    return true;
}

void ClipboardGate::WriteCell(const Cell& cell)
{
    // Exactly the class StringCell: derived classes carry more than text and go by chunk.
    if (cell.ShortKey() == StringCell::kShortKey) {
        if (const StringCell* text = dynamic_cast<const StringCell*>(&cell)) m_text.AddString(text->Value());
        return;
    }
    ChunkList list;
    if (AppendSingleCellChunk(list, cell, false)) SaveChunks(list);
    Close();
}

bool ClipboardGate::ReadCell(SMaster<Cell>& result)
{
    ChunkList list;
    if (LoadChunks(list) && list.Count() > 0 && list[0]) {
        const Chunk& chunk = *list[0];
        // Pasted text must not make gate cells (they belong to the gate-cell table) or other
        // self-mastering cells, which an owning handle cannot own.
        Cell* cell = IsInherited(chunk.key, HCell::kShortKey) ? nullptr : CreateByKey(chunk.key);
        if (cell && cell->IsThisSM()) {
            delete cell;
            cell = nullptr;
        }
        if (cell) {
            // The handle takes the cell before the import, so a failed import needs no delete
            // here: the StringCell assigned below replaces it.
            result = cell;
            MemBlockReader reader(chunk.data);
            if (cell->Import(reader, kChunkCellVersion, nullptr)) return true;
        }
    }

    // Open refuses a gate that is already open, so one left open by the load is closed first;
    // opening again fetches the clipboard anew.
    if (IsOpen()) Close();
    if (!Open(e_RW_Read)) return false;
    StringCell* text = new StringCell();
    text->ValueM().AddString(m_text);
    result = text;
    return true;
}
