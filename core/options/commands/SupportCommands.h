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

// A command that opens one of the maker's pages, at the address its build installed.
template <class Self>
class WebPageCmd : public Cmd {
public:
    bool IsEnabled() const override { return true; }
    bool IsActive() const override { return false; }
    void Execute(Scene&) override { OpenBuildPage(Address()); }
    // The page; empty (nothing opens) while none is installed.
    static const char* Address() { return s_address ? s_address : ""; }
    // The address hook: the build's start installs its page and gives the previous back at its
    // end. The text is not copied; null means none.
    static const char* SetAddress(const char* address)
    {
        const char* previous = s_address;
        s_address = address;
        return previous;
    }

private:
    static inline constinit const char* s_address = nullptr;
};

class WebForumCmd : public WebPageCmd<WebForumCmd> {
    KALDO_CELL_KEYS(WebForumCmd, Cmd)
public:
    static Cell* Create() { return NewNoted<WebForumCmd>(); }
};

class WebSupportCmd : public WebPageCmd<WebSupportCmd> {
    KALDO_CELL_KEYS(WebSupportCmd, Cmd)
public:
    static Cell* Create() { return NewNoted<WebSupportCmd>(); }
};
