// MainWindowCell: the main window found by its key, and the clipboard without a backend.
#include "core/cell/gates/MainWindowCell.h"

#include "core/cell/gates/HddGate.h"

MainWindowCell* MainWindowCell::WndM()
{
    return dynamic_cast<MainWindowCell*>(s_gcelltable.FindCell(HddGateKey(kMainWindowPath)));
}

void MainWindowCell::WriteClipboard(DynamicString<char>&) {}

void MainWindowCell::ReadClipboard(DynamicString<char>& text) { text.SetString(""); }
