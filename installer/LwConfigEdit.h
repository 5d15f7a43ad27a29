// The edits of LightWave's menu and extension configuration files as text functions over their
// bytes (UTF-8): what the LightWave batch reads, changes and writes back.
//
// A line start is the offset just after the nearest byte 0 to 31 before a position (bytes from
// 128 up belong to the line, so a UTF-8 sequence is never cut); "the text at P begins with X"
// means X is at P. A search from past the end finds nothing.
#pragma once

#include <cstddef>

#include "core/foundation/DynamicString.h"

// The line start of pos in the first n bytes of text; 0 when no control byte lies before it.
size_t LwLineStart(const char* text, size_t pos);

// Removes the product's command lines ("MENU_KALDO5_", with the groups "MenuEntry 1 " ...
// "MenuEntry 0 ." they leave empty) and its menu branches (the lines and groups holding "Kal5",
// a line that starts another "MenuEntry " kept). One pass, linear in the text.
void LwRemoveMenuProduct(DynamicString<char>& menu);

// How many times "MenuEntry 65537" occurs.
int LwCountMenuAnchors(const DynamicString<char>& menu);

// Where the branches go in a menu with one anchor: after the anchor's line break and every byte
// 0 to 31 that follows (the next non-empty line); the end of the text when no line break follows.
size_t LwMenuInsertPoint(const DynamicString<char>& menu);

// A branch file made a menu block: its first "65536" made "1", every "BranchEntry" "MenuEntry",
// every quote, space, "_", CR, LF made quote, space, CR, LF, and "MenuEntry 0 . " CR LF appended.
void LwMenuBranchBlock(DynamicString<char>& branch);

// Inserts block at offset at unless the menu holds it already; true when inserted.
bool LwInsertMenuBlock(DynamicString<char>& menu, size_t at, const DynamicString<char>& block);

// The configuration check of a menu without an anchor, before Modeler is started: 0 when the
// menu has exactly one anchor, 4 when it has two or more or is not LightWave's own ending
// ("MenuEntry 131072 1 GraphEditor", then "MenuEntry 131072 1 _" as the last "MenuEntry"); 2 with
// "MenuEntry 1 \"a\"" LF "MenuEntry 0 ." LF inserted after the line of the last.
int LwCheckMenuText(DynamicString<char>& menu);

// Removes the product's extension blocks: each "{" ... "}" holding "kaldo_lw.p", with the line
// breaks after it and one "}" that directly follows them.
void LwRemoveExtensionProduct(DynamicString<char>& extensions);

// Fills an extension template: "%PATH%" with the plug-in folder (UTF-8), one backslash after it,
// every backslash doubled; "%KALDO%", "%KALDO_CUR%", "%KALDO_DIM%" with the plug-in files;
// "%KALDO_VERSION%" with the product's version "5.51".
void LwFillExtensionTemplate(DynamicString<char>& text, const char* pluginFolder);
