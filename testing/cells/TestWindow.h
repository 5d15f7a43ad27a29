// The test host's main toolkit window: registered under "window.kaldo", with a clipboard that is
// a string in memory.
#pragma once

#include "core/cell/gates/MainWindowCell.h"

class TestWindow : public MainWindowCell {
public:
    // Registers the new window as the main window (the table owns it). Gives the window, or null
    // when the gate-cell table could not take it.
    static TestWindow* MakeMain();

    void WriteClipboard(DynamicString<char>& text) override;
    void ReadClipboard(DynamicString<char>& text) override;

    DynamicString<char> clipboard;
    int writes = 0;
    int reads = 0;

private:
    TestWindow() : MainWindowCell(HddGateKey(kMainWindowPath)) {}
};
