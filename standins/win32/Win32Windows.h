// Between the stand-in's two halves: what the key state and Reset (Win32StandIn.cpp) ask of the
// window records (Win32Windows.cpp).
#pragma once

namespace win32_standin {

// Whether a GLFW window with a live record reports the virtual key down (the three mouse
// buttons, shift, control and alt, generic or sided); false for every other key.
bool WindowsKeyDown(int key);
// Clears the set cursor, the sent messages and the resources; the records stay.
void ResetWindowState();
// Clears the shell calls, the message boxes, the scripted dialog and their answers
// (Win32Shell.cpp).
void ResetShellState();
// CoTaskMemFree of a scripted display name (counted); false for other memory.
bool FreeDialogName(void* memory);

}  // namespace win32_standin
