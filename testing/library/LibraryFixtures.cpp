// The library tests' root folder on disk, element set and recording thumbnail drawer.
#include "testing/library/LibraryFixtures.h"

#include "core/foundation/SafeSave.h"

#include <sys/stat.h>

#include <cstdlib>
#include <new>

LibRoot::LibRoot() : m_root(m_home / "lib")
{
    ::mkdir(m_root.c_str(), 0700);
    for (int t = 0; t < kLibTypeCount; ++t) ::mkdir((m_root + libDesc[t].folder).c_str(), 0700);
}

std::string LibRoot::PathOf(e_LibType type, const std::string& folder, const std::string& name) const
{
    std::string p = m_root + libDesc[type].folder;
    if (!folder.empty()) p += "/" + folder;
    return p + "/" + name;
}

bool LibRoot::Put(e_LibType type, const std::string& folder, const std::string& name, const std::string& bytes) const
{
    if (!folder.empty()) ::mkdir((m_root + libDesc[type].folder + "/" + folder).c_str(), 0700);
    return WriteTestFile(PathOf(type, folder, name), bytes);
}

int TestLibElements::AddMat(const char* name, const Vec3<double>& colour)
{
    BMaterial* m = new (std::nothrow) BMaterial(name, colour);
    if (!m || !mats.Move(m, 8)) return -1;
    return mats.Count() - 1;
}

std::string FuzzScratchPath(const char* name)
{
    static const bool unsynced = (SafeSave::SetSyncFunction([](int) { return 0; }), true);
    (void)unsynced;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/" + name;
}
