// The state behind the stand-in's dialogs (Win32Dialogs.h): the scripted answers and what the
// calls got. win32_standin::Reset clears it.
#pragma once

#include <string>
#include <vector>

#include "standins/win32/Win32.h"

namespace win32_standin {

// The command the next dialogs receive after WM_INITDIALOG (IDCANCEL by default); -1 makes the
// dialog fail to be created.
void ScriptDialog(int command);
struct DialogRecord {
    int runs = 0;
    int templateId = 0;  // the last template's integer name
    bool parentNull = true;
    std::string caption;  // what SetWindowTextW set last (UTF-8)
    int destroyed = 0;    // WM_DESTROY messages sent
};
const DialogRecord& Dialogs();

// What the next Open and Save As dialogs answer: confirm with the name (UTF-8), or cancel (the
// default).
void ScriptFileChooser(bool confirm, const char* name);
struct FileChooserRecord {
    bool save;
    bool ownerNull;
    std::vector<std::string> filter;  // the filter list's texts, in order
    DWORD filterIndex;
    DWORD maxFile;
    std::string initialFile;  // lpstrFile on entry
    bool titleNull;
    bool initialDirNull;
    DWORD flags;
};
const std::vector<FileChooserRecord>& FileChoosers();

void ResetDialogs();

}  // namespace win32_standin
