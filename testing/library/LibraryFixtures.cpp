// The library tests' root folder on disk, element set and recording thumbnail drawer.
#include "testing/library/LibraryFixtures.h"

#include "core/curves/Cur.h"
#include "core/foundation/SafeSave.h"
#include "core/mesh/Pol.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <new>

// Puts a temporary library tree on disk and records what a preview writes into its element set.
// The LibRoot constructor makes the root before the type folders, because mkdir creates one level
// at a time. m_home has to stay declared ahead of m_root, which is derived from it.
// RecPreviewElements puts resets and writes into one shared log, so a test can check their order
// as well as the geometry kept beside it.
LibRoot::LibRoot() : m_root(m_home / "lib")
{
    ::mkdir(m_root.c_str(), 0700);
    for (int t = 0; t < kLibTypeCount; ++t) ::mkdir((m_root + libDesc[t].folder).c_str(), 0700);
}

std::string LibRoot::PathOf(e_LibType type, const std::string& folder, const std::string& name) const
{
    // No separator is added between the root and the type's folder, so it has to come from those
    // two strings.
    std::string p = m_root + libDesc[type].folder;
    if (!folder.empty()) p += "/" + folder;
    return p + "/" + name;
}

bool LibRoot::Put(e_LibType type, const std::string& folder, const std::string& name, const std::string& bytes) const
{
    // The result is not needed: the folder may exist already, and if it could not be made the
    // write below reports it. Just one level is created, so "a/b" needs "a" to be there.
    if (!folder.empty()) ::mkdir((m_root + libDesc[type].folder + "/" + folder).c_str(), 0700);
    return WriteTestFile(PathOf(type, folder, name), bytes);
}

int TestLibElements::AddMat(const char* name, const Vec3<double>& colour)
{
    BMaterial* m = new (std::nothrow) BMaterial(name, colour);
    if (!m || !mats.Move(m, 8)) return -1;
    return mats.Count() - 1;
}

void RecPreviewElements::ResetIn()
{
    TestLibElements::ResetIn();
    log.push_back("ResetIn");
}

void RecPreviewElements::ResetOut()
{
    TestLibElements::ResetOut();
    log.push_back("ResetOut");
}

void RecPreviewElements::WriteCurs(Container<Cur>& cs, Points<double>&, const char* kind, DynamicArray<int>* list)
{
    log.push_back("WriteCurs");
    for (int i = 0; i < cs.Count(); ++i) {
        // A null list lets every curve through, an empty one none. Skipped curves leave no gap:
        // with list {2} and nothing recorded yet, curve 2 becomes curves[0].
        if (list && std::find(list->m_array, list->m_array + list->m_count, i) == list->m_array + list->m_count)
            continue;
        const Cur& c = *cs[i];
        Curve out{kind ? kind : "", c.colour, {}, {}};
        for (int j = 0; j < c.segs.Count(); ++j) {
            const BaseSegment<double>& seg = *c.segs[j];
            out.cps.emplace_back();
            out.weights.emplace_back();
            for (int k = 0; k < seg.Count(); ++k) {
                Vec3<double> p;
                Vec4<double> pw;
                seg.CalcCP(p, k);
                seg.CalcPw(pw, k);
                out.cps.back().push_back(p);
                out.weights.back().push_back(pw.w);
            }
        }
        curves.push_back(out);
    }
}

void RecPreviewElements::WritePolys(Container<Pol>& ps, const MeshUVMaps&, const DynamicArray<int>* list)
{
    log.push_back("WritePolys");
    for (int i = 0; i < ps.Count(); ++i) {
        if (list && std::find(list->m_array, list->m_array + list->m_count, i) == list->m_array + list->m_count)
            continue;
        const Pol& p = *ps[i];
        polys.emplace_back();
        // The chain holds indices into the polygon's point table; storing positions keeps the
        // record readable without that table.
        for (int k = 0; k < p.chain.m_count; ++k) polys.back().push_back(p.pnts->pos.m_array[p.chain.m_array[k]]);
    }
}

std::string FuzzScratchPath(const char* name)
{
    // The static initialiser runs on the first call only; the comma expression installs the stub
    // and then yields true.
    static const bool unsynced = (SafeSave::SetSyncFunction([](int) { return 0; }), true);
    (void)unsynced;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/" + name;
}
