// A comma-decimal LC_NUMERIC for tests of locale-proof numbers: de_DE.UTF-8, generated once per
// process with localedef into a temporary folder (LOCPATH). The guard sets it for LC_NUMERIC and
// puts "C" back on leaving; when it cannot be made, Active() is false and Reason() says why.
#pragma once

#include <string>

class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool Active() const { return m_active; }
    const std::string& Reason() const { return m_reason; }

private:
    bool m_active = false;
    std::string m_reason;
};
