// WebPageRecorder: while it lives, the pages Web::OpenWebPage opens are recorded instead of
// launched (the previous launcher is put back when it goes).
#pragma once

#include <string>
#include <vector>

#include "core/foundation/SysIO.h"

class WebPageRecorder {
public:
    WebPageRecorder() : m_previous(Web::SetLauncher(&Record)) { s_pages.clear(); }
    ~WebPageRecorder() { Web::SetLauncher(m_previous); }
    WebPageRecorder(const WebPageRecorder&) = delete;
    WebPageRecorder& operator=(const WebPageRecorder&) = delete;

    // The opened pages, oldest first.
    const std::vector<std::string>& Pages() const { return s_pages; }
    void Clear() { s_pages.clear(); }

private:
    static bool Record(const char* url)
    {
        s_pages.emplace_back(url ? url : "");
        return true;
    }
    static inline std::vector<std::string> s_pages;
    Web::Launcher m_previous;
};
