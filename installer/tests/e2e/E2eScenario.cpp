// The end-to-end build's scenario (a test build, never shipped): the stand-in's in-memory state a
// run starts with, read from the environment the driver sets, and what the run did, appended to
// the page dump at the end. Test-only: its inputs are the driver's own fixture files.
//   KALDO_E2E_REGISTRY   a registry fixture text (testing/setup's format) loaded before the search
//   KALDO_E2E_DECLINE    "1": the elevation prompt is declined
//   KALDO_E2E_REFUSE     "call:C:\path|..." refusals of the protected folders (RefusedCall codes)
//   KALDO_E2E_MODELER    "<host file>|<Windows path>": a started Modeler writes the file there
// The helper (started elevated) shares the registry only: it finds its roots there.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "standins/win32/Win32Process.h"
#include "standins/win32/Win32StandIn.h"
#include "testing/setup/SetupFixture.h"

namespace {

bool ReadHostFile(const char* path, std::string& bytes)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return true;
}

std::vector<std::string> Split(const std::string& text, char at)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == at) {
            if (i > from) parts.push_back(text.substr(from, i - from));
            from = i + 1;
        }
    return parts;
}

std::string g_modelerText, g_modelerTarget;

bool EndsWithNoCase(const std::string& s, const char* tail)
{
    const size_t n = std::strlen(tail);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower((unsigned char)s[s.size() - n + i]) != std::tolower((unsigned char)tail[i])) return false;
    return true;
}

void StartedProgram(const win32_standin::ShellCall& call)
{
    if (g_modelerTarget.empty() || !EndsWithNoCase(call.file, "Modeler.exe")) return;
    char posix[4096];
    if (!win32_standin::MapPath(g_modelerTarget.c_str(), posix, sizeof posix)) return;
    if (std::FILE* f = std::fopen(posix, "wb")) {
        std::fwrite(g_modelerText.data(), 1, g_modelerText.size(), f);
        std::fclose(f);
    }
}

}  // namespace

// What the run did, after the last page: message boxes, prompts, programs started.
void WriteE2eResults()
{
    const char* elevated = std::getenv("KALDO_WIN32_ELEVATED");
    if (elevated && *elevated) return;
    char posix[4096];
    if (!win32_standin::MapPath("C:\\kaldo_pages.txt", posix, sizeof posix)) return;
    std::FILE* f = std::fopen(posix, "a");
    if (!f) return;
    int n = 0;
    const win32_standin::MessageBoxCall* boxes = win32_standin::MessageBoxes(n);
    for (int i = 0; i < n; ++i) std::fprintf(f, "message %s\n", boxes[i].text.c_str());
    std::fprintf(f, "prompts %d\n", win32_standin::ElevationPrompts());
    const win32_standin::ShellCall* calls = win32_standin::ShellCalls(n);
    for (int i = 0; i < n; ++i) std::fprintf(f, "shell %s %s\n", calls[i].verb.c_str(), calls[i].file.c_str());
    std::fclose(f);
}

void InstallE2eScenario()
{
    if (const char* path = std::getenv("KALDO_E2E_REGISTRY")) {
        std::string text;
        std::vector<SetupRegistryValue> values;
        if (!ReadHostFile(path, text) || !ParseSetupRegistry(text.c_str(), values) || !LoadSetupRegistry(values))
            std::fprintf(stderr, "e2e: the registry fixture %s cannot be loaded\n", path);
    }
    const char* elevated = std::getenv("KALDO_WIN32_ELEVATED");
    if (elevated && *elevated) return;
    if (const char* decline = std::getenv("KALDO_E2E_DECLINE"); decline && std::strcmp(decline, "1") == 0) {
        win32_standin::ElevationScript script;
        script.accept = false;
        win32_standin::ScriptElevation(script);
    }
    if (const char* refuse = std::getenv("KALDO_E2E_REFUSE"))
        for (const std::string& r : Split(refuse, '|')) {
            const size_t colon = r.find(':');
            if (colon == std::string::npos) continue;
            win32_standin::RefusePathFor(win32_standin::RefusedCall(std::atoi(r.substr(0, colon).c_str())),
                                         r.substr(colon + 1).c_str());
        }
    if (const char* modeler = std::getenv("KALDO_E2E_MODELER")) {
        const std::vector<std::string> parts = Split(modeler, '|');
        if (parts.size() == 2 && ReadHostFile(parts[0].c_str(), g_modelerText)) {
            g_modelerTarget = parts[1];
            win32_standin::SetShellHook(&StartedProgram);
        }
    }
}
