// The command cells of this build's commands: resetting the options after a question, and the
// forum and support pages (build settings KALDO_C4D_FORUM_URL, KALDO_C4D_SUPPORT_URL; empty
// opens nothing).
#pragma once

#include <new>

#include "core/cell/requests/Cmd.h"

// Opens address in the user's browser (Web::OpenWebPage); an empty address opens nothing.
void OpenBuildPage(const char* address);

class ResetOptCmd : public Cmd {
    KALDO_CELL_KEYS(ResetOptCmd, Cmd)
public:
    bool IsEnabled() const override { return true; }
    bool IsActive() const override { return false; }
    // Asks "Reset KALDO options to default?" (through GetUTF8, no caption); when the user
    // accepts, the options tree takes its defaults.
    void Execute(Scene& scene) override;
    static Cell* Create() { return NewNoted<ResetOptCmd>(); }
};

class WebForumCmd : public Cmd {
    KALDO_CELL_KEYS(WebForumCmd, Cmd)
public:
    bool IsEnabled() const override { return true; }
    bool IsActive() const override { return false; }
    void Execute(Scene& scene) override;
    static const char* Address();
    static Cell* Create() { return NewNoted<WebForumCmd>(); }
};

class WebSupportCmd : public Cmd {
    KALDO_CELL_KEYS(WebSupportCmd, Cmd)
public:
    bool IsEnabled() const override { return true; }
    bool IsActive() const override { return false; }
    void Execute(Scene& scene) override;
    static const char* Address();
    static Cell* Create() { return NewNoted<WebSupportCmd>(); }
};
