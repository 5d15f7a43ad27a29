// The main toolkit window as the cell model sees it: a gate cell that reaches the system
// clipboard. Not a registered class; the toolkit's window cell and the test host's window derive
// from it, so the clipboard gate needs nothing of the toolkit.
#pragma once

#include "core/cell/gates/GCell.h"

class MainWindowCell : public GCell {
public:
    // Registers the window under key, as every gate cell made from a key.
    explicit MainWindowCell(const GateKey& key) : GCell(key) {}

    // The main window: the gate cell registered under the file key "window.kaldo", or null when
    // there is none (or it is no window).
    static MainWindowCell* WndM();

    // Puts text on the system clipboard; nothing without a backend.
    virtual void WriteClipboard(DynamicString<char>& text);
    // Sets text to the clipboard's text, empty when there is none.
    virtual void ReadClipboard(DynamicString<char>& text);

    static constexpr const char* kMainWindowPath = "window.kaldo";

protected:
    MainWindowCell() = default;
};
