// CommaLocale: a generated de_DE.UTF-8 LC_NUMERIC for the locale-proof number tests.
#include "testing/host/CommaLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "testing/sanitizer/TestEnv.h"

namespace {

#if !defined(_WIN32)
// Gives tests a number format with a decimal comma and proves it by printing a number before the
// guard counts as active. Outside Windows, LocaleFolder runs localedef on its first call and keeps
// the folder or the failure reason in statics, so later guards reuse either result. The
// constructor points LOCPATH there before it calls setlocale, and the destructor resets both,
// while the folder itself stays until the process exits.
const char* const kName = "de_DE.UTF-8";

// The folder holding the generated locale, or empty with the reason.
const std::string& LocaleFolder(std::string& reason)
{
    static std::string why;
    static const std::string folder = [] {
        std::error_code error;
        // The process id in the name keeps test programs that run at the same time out of each
        // other's folders.
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path(error) / ("kaldo-locale-" + std::to_string(TestProcessId()));
        std::filesystem::create_directories(dir, error);
        if (error) {
            why = "cannot create " + dir.string();
            return std::string();
        }
        const std::string command = "localedef -i de_DE -f UTF-8 '" + (dir / kName).string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 || !std::filesystem::exists(dir / kName, error)) {
            why = "localedef could not make de_DE.UTF-8 (no localedef or no locale sources)";
            std::filesystem::remove_all(dir, error);
            return std::string();
        }
        return dir.string();
    }();
    reason = why;
    return folder;
}

struct FolderRemover {
    ~FolderRemover()
    {
        std::string reason;
        const std::string& folder = LocaleFolder(reason);
        std::error_code error;
        if (!folder.empty()) std::filesystem::remove_all(folder, error);
    }
};
#endif

}  // namespace

CommaLocale::CommaLocale()
{
#if defined(_WIN32)
    // Windows has the German locale built in.
    if (!std::setlocale(LC_NUMERIC, "German_Germany.1252")) {
        m_reason = "setlocale(LC_NUMERIC, German_Germany.1252) failed";
        return;
    }
#else
    const std::string& folder = LocaleFolder(m_reason);
    if (folder.empty()) return;
    // Constructed after LocaleFolder's statics, so it is destroyed before them and its destructor
    // can still read the folder name.
    static FolderRemover remover;
    SetTestEnv("LOCPATH", folder.c_str());
    if (!std::setlocale(LC_NUMERIC, kName)) {
        m_reason = "setlocale(LC_NUMERIC, de_DE.UTF-8) failed";
        return;
    }
#endif
    char probe[16];
    // A successful setlocale does not prove the format: 0.5 must print as "0,5", and a result of
    // "0.5" leaves the guard inactive.
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    if (std::strcmp(probe, "0,5") != 0) {
        m_reason = "the German locale does not print a decimal comma";
        std::setlocale(LC_NUMERIC, "C");
        return;
    }
    m_active = true;
}

CommaLocale::~CommaLocale()
{
    std::setlocale(LC_NUMERIC, "C");
    SetTestEnv("LOCPATH", nullptr);
}
