// SafeSave: writing a user's file to <path>.tmp and renaming it over the target on success.
#include "core/foundation/SafeSave.h"

#include <filesystem>
#include <system_error>

DynamicString<char> SafeSave::TempPath(const char* path)
{
    DynamicString<char> temp(path);
    temp.AddString(".tmp");
    return temp;
}

std::FILE* SafeSave::Open(const char* path)
{
    if (m_file || !path || !*path) return nullptr;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    const bool direct = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
    m_target.SetString(path);
    // A link to a document replaces the document, not the link.
    if (!direct && std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
        const std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
        if (!error) m_target.SetString(real.c_str());
    }
    if (direct) {
        m_temp.SetString("");
        m_file = std::fopen(path, "wb");
    } else {
        m_temp = TempPath(m_target.Text());
        m_file = std::fopen(m_temp.Text(), "wb");
    }
    return m_file;
}

bool SafeSave::Commit(bool written)
{
    if (!m_file) return false;
    bool ok = written;
    // Data lost when the stream is flushed or closed is a failed save, not a saved file.
    if (std::fflush(m_file) != 0) ok = false;
    if (std::fclose(m_file) != 0) ok = false;
    m_file = nullptr;
    if (m_temp.IsEmpty()) return ok;
    std::error_code error;
    if (ok) {
        // The new file keeps the permissions of the one it replaces.
        const std::filesystem::file_status old = std::filesystem::status(m_target.Text(), error);
        if (!error && std::filesystem::exists(old))
            std::filesystem::permissions(m_temp.Text(), old.permissions(), error);
        error.clear();
        std::filesystem::rename(m_temp.Text(), m_target.Text(), error);
        if (error) ok = false;
    }
    if (!ok) std::filesystem::remove(m_temp.Text(), error);
    m_temp.SetString("");
    return ok;
}

void SafeSave::Abandon()
{
    if (m_file) Commit(false);
}
