// The toolkit window as the cell model sees it: a gate cell that reaches the system clipboard.
// The widget toolkit builds its windows on this class; each window backend implements the two
// clipboard operations.
#pragma once

#include "core/cell/gates/GCell.h"

class WndGx : public GCell {
    CELL_KEYS(WndGx, GCell)
public:
    // Registers the window under key, as every gate cell made from a key.
    explicit WndGx(const GateKey& key) : GCell(key) {}

    // The main toolkit window: the gate cell registered under the file key "window.kaldo",
    // or null when there is none (or it is no window).
    static WndGx* WndM();

    // Puts text on the system clipboard; nothing without a backend.
    virtual void WriteClipboard(DynamicString<char>& text);
    // Sets text to the clipboard's text, empty when there is none.
    virtual void ReadClipboard(DynamicString<char>& text);

    // Windows are made by the toolkit's window factory, never from a class key here.
    static HCell* Create() { return nullptr; }

    static constexpr const char* kMainWindowPath = "window.kaldo";

protected:
    WndGx() = default;
};
