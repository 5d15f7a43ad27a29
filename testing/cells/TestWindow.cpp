// TestWindow: the test host's main window with a string clipboard.
#include "testing/cells/TestWindow.h"

TestWindow* TestWindow::MakeMain()
{
    TestWindow* window = new TestWindow();
    if (!window->IsRegistered()) {
        delete window;
        return nullptr;
    }
    return window;
}

void TestWindow::WriteClipboard(DynamicString<char>& text)
{
    clipboard.SetString(text);
    ++writes;
}

void TestWindow::ReadClipboard(DynamicString<char>& text)
{
    text.SetString(clipboard);
    ++reads;
}
