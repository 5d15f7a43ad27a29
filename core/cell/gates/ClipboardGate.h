// The clipboard gate: a cell travels through the system clipboard of the main toolkit window,
// a plain StringCell as its text, any other cell as the Base64 text (one line, standard
// alphabet, "=" padding) of a one-chunk chunk file.
#pragma once

#include "core/cell/gates/GCell.h"
#include "core/cell/gates/MainWindowCell.h"

class ClipboardGateKey : public GateKey {
    KALDO_CELL_KEYS(ClipboardGateKey, GateKey)
public:
    unsigned long long GateShortKey() const override;
    static Cell* Create() { return new ClipboardGateKey(); }
};

class ClipboardGate : public VirtualGate {
    KALDO_CELL_KEYS(ClipboardGate, VirtualGate)
public:
    // Takes the main toolkit window as it is when the gate is made.
    ClipboardGate();
    // A pending write reaches the clipboard.
    ~ClipboardGate() override;

    static ClipboardGateKey s_key;

    void IniKey(const GateKey& key) override;
    // False when already open or there is no window. Reading fetches the clipboard text and
    // decodes it when it is well-formed Base64.
    bool Open(e_RW mode) override;
    bool Close() override;
    bool Write(const void* data, unsigned long long count) override;
    bool Read(void* data, unsigned long long count) override;
    bool IsOpen() const override { return m_mode != -1; }
    const GateKey& Key() const override { return s_key; }

    // Puts cell on the clipboard: the text of a cell of exactly the class StringCell goes to the
    // gate's text for the caller's Close; any other cell is saved as a one-chunk file at once.
    void WriteCell(const Cell& cell);
    // A new cell from the clipboard: the cell of a one-chunk file, or else a StringCell holding
    // the clipboard text unchanged (the gate is then left open for reading). Gate cells and
    // other hierarchical cells are never made from clipboard text.
    bool ReadCell(SMaster<Cell>& result);

    // The clipboard text of the last Open or Close.
    const DynamicString<char>& Text() const { return m_text; }

    static HCell* Create() { return new ClipboardGate(); }

private:
    SSlave<MainWindowCell> m_window;
    int32_t m_mode = -1;
    DynamicArray<unsigned char> m_bytes;
    DynamicString<char> m_text;
    unsigned long long m_position = 0;
};
