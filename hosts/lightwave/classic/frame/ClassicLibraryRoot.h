// The library root of the classic library tools: a module-wide copy of the options' library
// folder at a fixed address, always terminated, which the tools' libraries keep a pointer to.
#pragma once

// The copy ("" before the first refresh); the address never changes.
const char* ClassicLibraryRoot();
// The copy taken again from OPTIONS::LibraryFolder() (empty without options); called after each
// activation's LoadOptions. The copy.
const char* RefreshClassicLibraryRoot();
