// The support commands: resetting the options after a question, and the maker's forum and
// support pages, whose addresses are the build's (empty by default: nothing opens).
#pragma once

#include <new>

#include "core/cell/requests/Cmd.h"

// Opens address in the user's browser (Web::OpenWebPage); an empty or null address opens nothing.
void OpenBuildPage(const char* address);

class ResetOptCmd : public Cmd {
    KALDO_CELL_KEYS(ResetOptCmd, Cmd)
public:
    bool IsEnabled() const override { return true; }
    bool IsActive() const override { return false; }
    // Asks "Reset KALDO options to default?" (its label through LabelString, no caption); when
    // the user accepts, the options tree takes its defaults. The selection is not touched.
    void Execute(Scene& scene) override;
    static Cell* Create() { return NewNoted<ResetOptCmd>(); }
};

// The address hooks: the build's start installs its page and gives the previous back at its end.
// The text is not copied; null means none.
class WebForumCmd : public Cmd {
    KALDO_CELL_KEYS(WebForumCmd, Cmd)
public:
    bool IsEnabled() const override { return true; }
    bool IsActive() const override { return false; }
    void Execute(Scene& scene) override;
    static const char* Address();
    static const char* SetAddress(const char* address);
    static Cell* Create() { return NewNoted<WebForumCmd>(); }

private:
    static const char* s_address;
};

class WebSupportCmd : public Cmd {
    KALDO_CELL_KEYS(WebSupportCmd, Cmd)
public:
    bool IsEnabled() const override { return true; }
    bool IsActive() const override { return false; }
    void Execute(Scene& scene) override;
    static const char* Address();
    static const char* SetAddress(const char* address);
    static Cell* Create() { return NewNoted<WebSupportCmd>(); }

private:
    static const char* s_address;
};
