/*
 * Judges a finished parameter table and gathers its faults as text instead of stopping at the
 * first one. One pass takes the records in table order, checks each by itself and against its
 * owner's neighbours, and collects the indexes of those with a usable id range. The retired list
 * is then matched against the obsolete records met on the way. A last pass walks the collected
 * indexes sorted by id to find ranges that collide. The working sets are local to the call, so
 * nothing carries over between runs.
 */
#include "hosts/c4d/C4dParamTableCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "core/foundation/Crc.h"

namespace {

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool DefaultIsClassKey(unsigned long long key) { return Cell::FindDescriptor(key) != nullptr; }

const char* Text(const s_ParameterMapRecord& r) { return r.tag_path ? r.tag_path : ""; }

std::string OwnerText(const ParamTableRules& rules, unsigned long long owner)
{
    const char* name = rules.owner_name ? rules.owner_name(owner) : nullptr;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%llx", owner);
    return name ? std::string(name) + "(" + buf + ")" : std::string(buf);
}

std::string Where(const ParamTableRules& rules, int index, const s_ParameterMapRecord& r)
{
    return "record " + std::to_string(index) + " (" + OwnerText(rules, r.owner) + ", id " + std::to_string(r.id) +
           ", \"" + Text(r) + "\")";
}

// Matches field by field the record that AsParamRecords and EmitTableSource put last. A null path
// counts as empty here.
bool IsClosing(const s_ParameterMapRecord& r)
{
    return r.owner == 0 && r.id == -1 && r.id_count == 0 && r.type == 2 && r.table_count == 0 && !r.obsolete &&
           r.version == 0.0 && Text(r)[0] == '\0';
}

}  // namespace

bool ParseParamPathText(const char* text, std::vector<s_ParamPathElement>& elements)
{
    elements.clear();
    if (!text || !*text) return false;
    const char* p = text;
    for (;;) {
        // The name ends at the first parenthesis or at "->", so a lone '-' may stand in a name but
        // an arrow may not. An empty name fails because open has not moved from p.
        const char* open = p;
        while (*open && *open != '(' && *open != ')' && !(open[0] == '-' && open[1] == '>')) ++open;
        if (*open != '(' || open == p) return false;
        const char* digits = open + 1;
        const char* close = digits;
        while (IsLowerHex(*close)) ++close;
        const std::size_t n = std::size_t(close - digits);
        // Sixteen hex digits fill the 64-bit key exactly, so a longer run would lose its top bits.
        // "0" passes, "01" does not, which leaves one spelling per key.
        if (*close != ')' || n == 0 || n > 16 || (digits[0] == '0' && n > 1)) return false;
        s_ParamPathElement e;
        e.name.assign(p, open);
        // Each digit shifts the key by four bits: "1f" gives 1, then 16 + 15 = 31.
        for (const char* d = digits; d < close; ++d)
            e.key = (e.key << 4) | unsigned(*d <= '9' ? *d - '0' : *d - 'a' + 10);
        elements.push_back(e);
        p = close + 1;
        // The text may end only after a complete element. "A(1)->" goes round once more and fails
        // on the empty name, with A still in elements.
        if (!*p) return true;
        if (p[0] != '-' || p[1] != '>') return false;
        p += 2;
    }
}

// Zero means that the type alone does not settle the count, and CheckParamTable then skips the
// comparison unless the rules give one.
int FixedIdCountOfType(int type)
{
    switch (type) {
        case 2:
            return 0;
        case 10:
        case 12:
        case 27:
            return 3;
        case 11:
            return 5;
        default:
            return 1;
    }
}

bool CheckParamTable(const s_ParameterMapRecord* records, int count, const ParamTableRules& rules,
                     std::vector<std::string>* problems)
{
    bool ok = true;
    // The result turns false even when the caller passes no list for the lines.
    auto fail = [&](const std::string& line) {
        ok = false;
        if (problems) problems->push_back(line);
    };
    if (!records || count < 1) {
        fail("no records");
        return false;
    }
    if (!IsClosing(records[count - 1])) fail("the last record is not the closing record");
    bool (*isClassKey)(unsigned long long) = rules.is_class_key ? rules.is_class_key : DefaultIsClassKey;

    // Retired items are matched by owner and path alone; id count and type play no part.
    std::set<std::pair<unsigned long long, std::string>> retired;
    for (int i = 0; i < rules.retired_count; ++i)
        retired.emplace(rules.retired[i].owner, rules.retired[i].tag_path ? rules.retired[i].tag_path : "");

    std::set<unsigned long long> closedOwners;
    std::map<std::tuple<unsigned long long, int, int, std::string>, int> live;
    std::set<std::pair<unsigned long long, std::string>> obsoleteSeen;
    std::vector<int> items;
    std::vector<s_ParamPathElement> elements;
    const int itemCount = count - 1;
    for (int i = 0; i < itemCount; ++i) {
        const s_ParameterMapRecord& r = records[i];
        const std::string where = Where(rules, i, r);
        if (r.owner == 0) {
            fail(where + ": owner 0 before the closing record");
            continue;
        }
        // An owner is closed once another follows it. For owners A, B, A the third record closes B
        // and finds A already closed, so it fails.
        if (i > 0 && records[i - 1].owner != r.owner) {
            closedOwners.insert(records[i - 1].owner);
            if (closedOwners.count(r.owner)) fail(where + ": the owner's records are not together");
        }
        if (r.table_count != 0) fail(where + ": table count " + std::to_string(r.table_count));
        // Such a record skips the remaining checks and the overlap pass. If it was a retired item,
        // it is also reported below as not in the table, since obsoleteSeen never gets it.
        if (r.id < 0 || r.id_count < 1) {
            fail(where + ": bad id range");
            continue;
        }
        items.push_back(i);

        if (!ParseParamPathText(r.tag_path, elements))
            fail(where + ": the path text is not of the form Name(key)->Tag(key)");
        else if (elements.size() < 2 || elements.size() > 5)
            fail(where + ": " + std::to_string(elements.size()) + " path elements");
        else {
            if (elements[0].key != Crc64OfName(elements[0].name.c_str()))
                fail(where + ": the key of \"" + elements[0].name + "\" is not the checksum of its name");
            for (std::size_t e = 1; e < elements.size(); ++e)
                if (!isClassKey(elements[e].key)) fail(where + ": \"" + elements[e].name + "\" holds no known class");
        }

        // A positive count from the rules wins over the one fixed by type; zero falls back to the
        // type.
        const int expected = rules.expected_id_counts && rules.expected_id_counts[i] > 0 ? rules.expected_id_counts[i]
                                                                                         : FixedIdCountOfType(r.type);
        if (expected > 0 && r.id_count != expected)
            fail(where + ": id count " + std::to_string(r.id_count) + " for its control, not " +
                 std::to_string(expected));

        if (r.obsolete) {
            obsoleteSeen.emplace(r.owner, Text(r));
            if (!retired.count({r.owner, Text(r)})) fail(where + ": obsolete but not retired");
        } else {
            if (retired.count({r.owner, Text(r)})) fail(where + ": retired but live");
            const auto key = std::make_tuple(r.owner, r.id_count, r.type, std::string(Text(r)));
            // emplace keeps the first index for a repeated key, so the problem line can name the
            // earlier record.
            const auto [at, fresh] = live.emplace(key, i);
            if (!fresh)
                fail(where + ": panel " + OwnerText(rules, r.owner) + " has two rows of one id count, Type and path" +
                     " (record " + std::to_string(at->second) + ")");
        }
    }
    for (const auto& item : retired)
        if (!obsoleteSeen.count(item))
            fail("retired item (" + OwnerText(rules, item.first) + ", \"" + item.second + "\") is not in the table");

    // Id ranges: records of one id must be one shared item (equal id count, Type and path, each
    // owner once); the ranges of different ids never overlap.
    std::stable_sort(items.begin(), items.end(), [&](int a, int b) { return records[a].id < records[b].id; });
    // One past the highest id covered so far, with the record that reaches it. The wide type keeps
    // id + id_count from overflowing int near its maximum.
    long long end = -1;
    int endRecord = -1;
    for (std::size_t k = 0; k < items.size();) {
        const s_ParameterMapRecord& first = records[items[k]];
        std::size_t next = k + 1;
        std::set<unsigned long long> owners{first.owner};
        // Records of one id are taken as a group, so an item shared by several owners does not
        // count as overlapping itself.
        for (; next < items.size() && records[items[next]].id == first.id; ++next) {
            const s_ParameterMapRecord& r = records[items[next]];
            if (r.id_count != first.id_count || r.type != first.type || std::strcmp(Text(r), Text(first)) != 0)
                fail(Where(rules, items[next], r) + ": shares its id with a different item (record " +
                     std::to_string(items[k]) + ")");
            else if (!owners.insert(r.owner).second)
                fail(Where(rules, items[next], r) + ": its id stands twice in one owner");
        }
        if (first.id < end)
            fail(Where(rules, items[k], first) + ": its ids overlap those of record " + std::to_string(endRecord));
        // The end only moves forward. With ranges 10 to 19, 12 to 13 and 15 to 15 it stays 20
        // after the second, so the third is still caught against the first. An id of 20 would
        // pass.
        if (first.id + (long long)first.id_count > end) {
            end = first.id + (long long)first.id_count;
            endRecord = items[k];
        }
        k = next;
    }
    return ok;
}
