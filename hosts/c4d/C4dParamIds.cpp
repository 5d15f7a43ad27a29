#include "hosts/c4d/C4dParamIds.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "core/foundation/Crc.h"

namespace {

using ParamKey = std::tuple<unsigned long long, int, int, std::string>;  // owner, count, Type, path
using Triple = std::tuple<int, int, std::string>;                        // count, Type, path

// Id ranges taken so far: the next free start at or after from for count ids.
struct Taken {
    std::map<int, int> ranges;  // start -> end
    bool Overlaps(int id, int count) const
    {
        auto it = ranges.upper_bound(id);
        if (it != ranges.end() && it->first < id + count) return true;
        return it != ranges.begin() && std::prev(it)->second > id;
    }
    void Add(int id, int count) { ranges.emplace(id, id + count); }
    int Next(int& counter, int count)
    {
        while (Overlaps(counter, count)) ++counter;
        const int id = counter;
        counter += count;
        return id;
    }
};

std::string VersionText(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    if (s.find('.') == std::string::npos && s.find('e') == std::string::npos) s += ".0";
    return s;
}

}  // namespace

bool ReadFixedParams(const std::string& text, std::vector<s_FixedParam>& items, std::string& why)
{
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string owner, path, rest;
        s_FixedParam p{};
        if (!(f >> owner >> p.id >> p.id_count >> p.type >> path) || (f >> rest) || p.id < 0 || p.id_count < 1) {
            why = "line " + std::to_string(n) + ": not \"OwnerClass id idCount type path\"";
            return false;
        }
        p.owner = CalcCrc64(owner);
        p.path = path;
        items.push_back(p);
    }
    return true;
}

std::vector<unsigned long long> OwnersInSlotOrder(const std::vector<unsigned long long>& insertionOrder)
{
    std::vector<unsigned long long> slots(256, 0);
    std::vector<bool> used(256, false);
    std::set<unsigned long long> seen;
    for (unsigned long long owner : insertionOrder) {
        if (!seen.insert(owner).second) continue;
        int s = int(owner % 256);
        for (int tries = 0; used[std::size_t(s)] && tries < 256; ++tries) s = (s + 1) % 256;
        if (used[std::size_t(s)]) break;
        used[std::size_t(s)] = true;
        slots[std::size_t(s)] = owner;
    }
    std::vector<unsigned long long> order;
    for (int s = 0; s < 256; ++s)
        if (used[std::size_t(s)]) order.push_back(slots[std::size_t(s)]);
    return order;
}

std::vector<s_GenRecord> AssignIds(const std::vector<s_MadeParam>& made, const std::vector<unsigned long long>& owners,
                                   const std::vector<s_FixedParam>& pinned, const std::vector<s_FixedParam>& retired,
                                   std::vector<std::string>& problems)
{
    std::vector<unsigned long long> insertion = owners;
    for (const s_FixedParam& r : retired) insertion.push_back(r.owner);
    const std::vector<unsigned long long> order = OwnersInSlotOrder(insertion);

    std::map<unsigned long long, std::vector<const s_MadeParam*>> byOwner;
    std::map<Triple, std::set<unsigned long long>> owning;
    for (const s_MadeParam& m : made) {
        byOwner[m.owner].push_back(&m);
        owning[Triple(m.id_count, m.type, m.path)].insert(m.owner);
    }
    auto shared = [&](const s_MadeParam& m) { return owning[Triple(m.id_count, m.type, m.path)].size() > 1; };

    // Pins that our panels produce, and the retired items: their ranges are taken first.
    Taken taken;
    std::map<ParamKey, int> pinOf;
    std::map<Triple, int> sharedId;
    for (const s_FixedParam& p : pinned) {
        const ParamKey key(p.owner, p.id_count, p.type, p.path);
        bool produced = false;
        for (const s_MadeParam* m : byOwner[p.owner])
            produced = produced || ParamKey(m->owner, m->id_count, m->type, m->path) == key;
        if (!produced) continue;
        if (taken.Overlaps(p.id, p.id_count)) {
            problems.push_back("pin " + std::to_string(p.id) + " overlaps another pin");
            continue;
        }
        taken.Add(p.id, p.id_count);
        pinOf[key] = p.id;
        if (owning[Triple(p.id_count, p.type, p.path)].size() > 1) sharedId[Triple(p.id_count, p.type, p.path)] = p.id;
    }
    for (const s_FixedParam& r : retired) {
        if (taken.Overlaps(r.id, r.id_count) && !pinOf.count(ParamKey(r.owner, r.id_count, r.type, r.path)))
            problems.push_back("retired " + std::to_string(r.id) + " overlaps a pin");
        taken.Add(r.id, r.id_count);
    }

    // Shared ids in first-appearance order over the table, then the own runs.
    int sharedCounter = kFirstSharedParamId;
    for (unsigned long long owner : order)
        for (const s_MadeParam* m : byOwner[owner]) {
            const Triple t(m->id_count, m->type, m->path);
            if (!shared(*m) || sharedId.count(t)) continue;
            sharedId[t] = taken.Next(sharedCounter, m->id_count);
        }
    if (sharedCounter > kFirstOwnParamId) problems.push_back("the shared ids reach the own runs");
    int ownCounter = kFirstOwnParamId;
    std::vector<s_GenRecord> table;
    for (unsigned long long owner : order) {
        for (const s_MadeParam* m : byOwner[owner]) {
            s_GenRecord r{owner, 0, m->id_count, m->type, false, kOwnParamVersion, m->path};
            const auto pin = pinOf.find(ParamKey(owner, m->id_count, m->type, m->path));
            if (shared(*m)) {
                r.id = sharedId[Triple(m->id_count, m->type, m->path)];
                r.version = kSharedParamVersion;
            } else if (pin != pinOf.end()) {
                r.id = pin->second;
                r.version = r.id < kFirstOwnParamId ? kSharedParamVersion : kOwnParamVersion;
            } else r.id = taken.Next(ownCounter, m->id_count);
            table.push_back(r);
        }
        for (const s_FixedParam& f : retired)
            if (f.owner == owner)
                table.push_back({owner, f.id, f.id_count, f.type, true,
                                 f.id < kFirstOwnParamId ? kSharedParamVersion : kOwnParamVersion, f.path});
    }
    return table;
}

std::vector<s_GenRecord> AppendIds(const s_ParameterMapRecord* existing, int count,
                                   const std::vector<s_MadeParam>& made, std::vector<std::string>& problems)
{
    std::set<ParamKey> madeKeys;
    for (const s_MadeParam& m : made) madeKeys.insert(ParamKey(m.owner, m.id_count, m.type, m.path));
    std::vector<unsigned long long> insertion;
    std::map<unsigned long long, std::vector<s_GenRecord>> groups;
    std::set<ParamKey> present;
    std::map<Triple, int> liveId;
    int end = 0;
    for (int i = 0; i < count; ++i) {
        const s_ParameterMapRecord& e = existing[i];
        if (e.owner == 0) continue;
        s_GenRecord r{e.owner, e.id, e.id_count, e.type, e.obsolete, e.version, e.tag_path ? e.tag_path : ""};
        const ParamKey key(r.owner, r.id_count, r.type, r.path);
        if (!r.obsolete && !madeKeys.count(key)) r.obsolete = true;
        if (!r.obsolete) {
            present.insert(key);
            liveId.emplace(Triple(r.id_count, r.type, r.path), r.id);
        }
        if (!groups.count(r.owner)) insertion.push_back(r.owner);
        groups[r.owner].push_back(r);
        end = std::max(end, r.id + r.id_count);
    }
    if (end == 0) problems.push_back("append mode needs an existing table");
    for (const s_MadeParam& m : made) {
        const ParamKey key(m.owner, m.id_count, m.type, m.path);
        if (!present.insert(key).second) continue;
        const auto same = liveId.find(Triple(m.id_count, m.type, m.path));
        int id = 0;
        if (same != liveId.end()) id = same->second;
        else {
            id = end;
            end += m.id_count;
            liveId.emplace(Triple(m.id_count, m.type, m.path), id);
        }
        if (!groups.count(m.owner)) insertion.push_back(m.owner);
        groups[m.owner].push_back({m.owner, id, m.id_count, m.type, false, kAppendedParamVersion, m.path});
    }
    std::vector<s_GenRecord> table;
    for (unsigned long long owner : OwnersInSlotOrder(insertion))
        for (const s_GenRecord& r : groups[owner]) table.push_back(r);
    return table;
}

std::vector<s_ParameterMapRecord> AsParamRecords(const std::vector<s_GenRecord>& table)
{
    std::vector<s_ParameterMapRecord> records;
    for (const s_GenRecord& r : table)
        records.push_back({r.owner, r.id, r.id_count, r.type, 0, r.obsolete, r.version, r.path.c_str()});
    records.push_back({0, -1, 0, 2, 0, false, 0.0, ""});
    return records;
}

std::string EmitTableSource(const std::vector<s_GenRecord>& table)
{
    std::string s =
        "// Generated by tools/parammap_gen from the build's panels; do not edit.\n"
        "#include \"hosts/c4d/C4dParamTable.h\"\n\n"
        "// clang-format off\n"
        "const s_ParameterMapRecord g_parameter_item_map[] = {\n";
    char buf[96];
    for (const s_GenRecord& r : table) {
        std::snprintf(buf, sizeof buf, "    {0x%llxull, %d, %d, %d, 0, %s, ", r.owner, r.id, r.id_count, r.type,
                      r.obsolete ? "true" : "false");
        s += buf;
        s += VersionText(r.version) + ", \"";
        for (char c : r.path) {
            if (c == '"' || c == '\\') s += '\\';
            s += c;
        }
        s += "\"},\n";
    }
    s += "    {0, -1, 0, 2, 0, false, 0.0, \"\"},\n"
         "};\n"
         "// clang-format on\n"
         "const int g_parameter_item_count = int(sizeof g_parameter_item_map / sizeof g_parameter_item_map[0]);\n";
    return s;
}
