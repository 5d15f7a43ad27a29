// SafeSave: writing a user's file to <path>.tmp and renaming it over the target on success.
#include "core/foundation/SafeSave.h"

#include "core/foundation/SysIO.h"

#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "core/foundation/SysIO.h"

namespace {
constinit SafeSave::SyncFunction g_sync = &safe_save::DefaultSync;

// A UTF-8 path as the file system's (UTF-16 on Windows, never through the code page).
std::filesystem::path FsPath(const char* utf8)
{
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8)));
}

// The new file keeps the permissions of the one it replaces.
void TakePermissions(const char* from, const char* to)
{
    std::error_code error;
    const std::filesystem::file_status old = std::filesystem::status(FsPath(from), error);
    if (!error && std::filesystem::exists(old)) std::filesystem::permissions(FsPath(to), old.permissions(), error);
}
}  // namespace

SafeSave::SyncFunction SafeSave::SetSyncFunction(SyncFunction sync)
{
    const SyncFunction old = g_sync;
    g_sync = sync ? sync : &safe_save::DefaultSync;
    return old;
}

DynamicString<char> SafeSave::TempPath(const char* path)
{
    DynamicString<char> temp(path);
    temp.AddString(".tmp");
    return temp;
}

DynamicString<char> SafeSave::OldPath(const char* path)
{
    DynamicString<char> old(path);
    old.AddString(".old");
    return old;
}

void SafeSave::Reset()
{
    m_file = nullptr;
    m_finished = false;
    m_temp.SetString("");
}

std::FILE* SafeSave::Open(const char* path)
{
    if (m_file || m_finished || !path || !*path) return nullptr;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(FsPath(path), error);
    const bool direct = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
    m_target.SetString(path);
    // A link to a document replaces the document, not the link.
    if (!direct && std::filesystem::is_symlink(std::filesystem::symlink_status(FsPath(path), error))) {
        const std::u8string real = std::filesystem::weakly_canonical(FsPath(path), error).u8string();
        if (!error) m_target.SetString(reinterpret_cast<const char*>(real.c_str()), int(real.size()));
    }
    if (direct) {
        m_temp.SetString("");
        m_file = SysIO::OpenFile(path, "wb");
    } else {
        m_temp = TempPath(m_target.Text());
        m_file = SysIO::OpenFile(m_temp.Text(), "wb");
    }
    return m_file;
}

bool SafeSave::Finish(bool written)
{
    if (!m_file) return false;
    // Data lost when the stream is flushed, synced or closed is a failed save, not a saved file.
    bool ok = written;
    if (!safe_save::SyncStream(m_file, g_sync)) ok = false;
    if (std::fclose(m_file) != 0) ok = false;
    m_file = nullptr;
    if (!ok) {
        if (!m_temp.IsEmpty()) safe_save::RemoveFile(m_temp.Text());
        Reset();
        return false;
    }
    m_finished = true;
    return true;
}

bool SafeSave::Replace()
{
    SafeSave* self = this;
    return ReplaceAll(&self, 1);
}

bool SafeSave::Commit(bool written) { return Finish(written) && Replace(); }

void SafeSave::Abandon()
{
    if (m_file) std::fclose(m_file);
    if ((m_file || m_finished) && !m_temp.IsEmpty()) safe_save::RemoveFile(m_temp.Text());
    Reset();
}

bool SafeSave::ReplaceAll(SafeSave* const* saves, int n)
{
    if (!saves || n < 1) return false;
    bool ready = true;
    for (int i = 0; i < n; ++i)
        if (!saves[i] || !saves[i]->m_finished) ready = false;
    if (!ready) {
        for (int i = 0; i < n; ++i)
            if (saves[i]) saves[i]->Abandon();
        return false;
    }

    // What each target held before its rename, for putting it back.
    constexpr int kKeptOnStack = 8;
    safe_save::Kept keptOnStack[kKeptOnStack];
    safe_save::Kept* kept = n <= kKeptOnStack ? keptOnStack : new (std::nothrow) safe_save::Kept[size_t(n)];
    if (!kept) {
        for (int i = 0; i < n; ++i) saves[i]->Abandon();
        return false;
    }
    for (int i = 0; i < n; ++i) kept[i] = safe_save::Kept::Failed;
    int renamed = 0;
    bool ok = true;
    for (; renamed < n; ++renamed) {
        SafeSave& s = *saves[renamed];
        if (s.m_temp.IsEmpty()) continue;  // written directly: nothing to rename
        const char* target = s.m_target.Text();
        // The last rename has nothing after it that could fail and need its old file.
        if (renamed + 1 < n) kept[renamed] = safe_save::KeepAs(target, OldPath(target).Text());
        TakePermissions(target, s.m_temp.Text());
        if (!safe_save::RenameOver(s.m_temp.Text(), target)) {
            ok = false;
            break;
        }
    }
    if (!ok) {
        // Every target renamed so far gets its old file back; the rest are abandoned.
        for (int i = renamed - 1; i >= 0; --i) {
            SafeSave& s = *saves[i];
            if (s.m_temp.IsEmpty()) continue;
            const char* target = s.m_target.Text();
            if (kept[i] == safe_save::Kept::Linked) safe_save::RenameOver(OldPath(target).Text(), target);
            else if (kept[i] == safe_save::Kept::NoFile) safe_save::RemoveFile(target);
            safe_save::SyncFolderOf(target, g_sync);
            s.Reset();
        }
        for (int i = renamed; i < n; ++i) {
            if (kept[i] == safe_save::Kept::Linked) safe_save::RemoveFile(OldPath(saves[i]->m_target.Text()).Text());
            saves[i]->Abandon();
        }
    } else {
        for (int i = 0; i < n; ++i) {
            SafeSave& s = *saves[i];
            if (s.m_temp.IsEmpty()) {
                s.Reset();
                continue;
            }
            const char* target = s.m_target.Text();
            if (kept[i] == safe_save::Kept::Linked) safe_save::RemoveFile(OldPath(target).Text());
            if (!safe_save::SyncFolderOf(target, g_sync)) ok = false;
            s.Reset();
        }
    }
    if (kept != keptOnStack) delete[] kept;
    return ok;
}
