/*
 * Looks up the main window by its file key; the base clipboard stays empty.
 */
#include "core/cell/gates/WndGx.h"

WndGx* WndGx::WndM() { return dynamic_cast<WndGx*>(s_gcelltable.FindCell(HddGateKey(kMainWindowPath))); }

void WndGx::WriteClipboard(DynamicString<char>&) {}

void WndGx::ReadClipboard(DynamicString<char>& text) { text.SetString(""); }
