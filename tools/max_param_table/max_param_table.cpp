// max_param_table: expands the parameter-id table of the 3ds Max build (max_params.txt) into the
// generated source hosts/max/MaxParameterTable.cpp.
//
//   max_param_table <data file> <output .cpp>
//
// The data file lists the recurring blocks, the class each tag holds (in its context), the text
// roots and, owner by owner, the records with their ids. The program computes every class key
// with the foundation's CRC-64, writes each tag path as "Root(key)->Tag(key)..." and emits one
// record a line. Any fault of the data file stops it with "<file>:<line>: <message>" and exit 1;
// nothing is written then.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/foundation/Crc.h"

namespace {

struct Failure {
    int line;
    std::string message;
};

[[noreturn]] void Fail(int line, const std::string& message) { throw Failure{line, message}; }

// One record as written: its path, type, id expression (empty in a run), flags.
struct Item {
    int line = 0;
    std::string path;
    int type = 0;
    std::string id;  // a number, or the block's letter with an optional +n / -n
    bool obsolete = false;
    int idCount = 1;
    int tableCount = 0;
};

struct Block {
    std::string param;  // the letter after "at", or empty
    std::vector<Item> items;
};

// One line of an owner: a record, a block use, or the start of the run of new ids.
struct Step {
    enum Kind { kRecord, kBlock, kRun } kind = kRecord;
    int line = 0;
    Item item;
    std::string block;
    bool hasAt = false;
    int at = 0;
    bool obsolete = false;
    int runFrom = 0;
    int runTo = 0;
};

struct Owner {
    int line = 0;
    std::string name;
    std::vector<Step> steps;
};

struct Held {
    int line = 0;
    std::string parent;  // empty: any context
    std::string record;  // "obsolete", "current" or empty
    unsigned long long key = 0;
};

struct Record {
    int line = 0;
    unsigned long long owner = 0;
    int id = 0;
    int idCount = 1;
    int type = 0;
    int tableCount = 0;
    bool obsolete = false;
    bool current = false;  // of version 5.2507
    std::string text;
};

std::vector<std::string> Split(const std::string& text, const std::string& by)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(by, from)) != std::string::npos; from = at + by.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

bool StartsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

bool IsName(const std::string& text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (!(isalnum((unsigned char)c) || c == '_' || c == '[' || c == ']')) return false;
    return true;
}

bool ParseInt(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!isdigit((unsigned char)c)) return false;
    value = std::atoi(text.c_str());
    return true;
}

// "<path> (tN[, id][, obsolete][, N ids][, table of N])"
bool ParseItem(const std::string& text, int line, Item& item)
{
    size_t open = text.find(" (");
    if (open == std::string::npos || text.back() != ')') return false;
    item.line = line;
    item.path = text.substr(0, open);
    for (const std::string& step : Split(item.path, "->"))
        if (!IsName(step)) Fail(line, "bad tag path \"" + item.path + "\"");
    std::vector<std::string> fields = Split(text.substr(open + 2, text.size() - open - 3), ", ");
    if (fields[0].size() < 2 || fields[0][0] != 't' || !ParseInt(fields[0].substr(1), item.type))
        Fail(line, "a record starts with its type tN: \"" + text + "\"");
    for (size_t i = 1; i < fields.size(); ++i) {
        const std::string& f = fields[i];
        int n = 0;
        if (f == "obsolete") {
            item.obsolete = true;
        } else if (StartsWith(f, "table of ") && ParseInt(f.substr(9), n)) {
            item.tableCount = n;
        } else if (f.size() > 4 && f.compare(f.size() - 4, 4, " ids") == 0 && ParseInt(f.substr(0, f.size() - 4), n)) {
            item.idCount = n;
        } else if (i == 1 && !f.empty()) {
            item.id = f;
        } else {
            Fail(line, "unknown field \"" + f + "\"");
        }
    }
    return true;
}

int EvalId(const Item& item, const std::string& param, int at)
{
    int value = 0;
    if (ParseInt(item.id, value)) return value;
    if (param.empty() || !StartsWith(item.id, param)) Fail(item.line, "bad id \"" + item.id + "\"");
    std::string rest = item.id.substr(param.size());
    if (rest.empty()) return at;
    int offset = 0;
    if ((rest[0] != '+' && rest[0] != '-') || !ParseInt(rest.substr(1), offset))
        Fail(item.line, "bad id \"" + item.id + "\"");
    return rest[0] == '+' ? at + offset : at - offset;
}

class Table {
public:
    void Read(const std::vector<std::string>& lines);
    std::vector<Record> Expand() const;

private:
    unsigned long long KeyOfTag(const std::string& name, const std::string& parent, bool obsolete, int line) const;
    std::string Text(const std::string& path, bool obsolete, int line) const;
    void Add(std::vector<Record>& out, const Owner& owner, const Item& item, int id, bool obsolete, bool current,
             int line) const;

    std::map<std::string, std::vector<Held>> m_held;
    std::set<std::string> m_roots;
    std::map<std::string, Block> m_blocks;
    std::vector<Owner> m_owners;
};

void Table::Read(const std::vector<std::string>& lines)
{
    Block* block = nullptr;
    Owner* owner = nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int line = int(i) + 1;
        const std::string& text = lines[i];
        if (text.empty() || text[0] == '#') continue;
        if (block != nullptr || owner != nullptr) {
            if (text == "end") {
                if (owner != nullptr && owner->steps.empty()) Fail(line, "owner " + owner->name + " holds nothing");
                block = nullptr;
                owner = nullptr;
                continue;
            }
            Item item;
            if (block != nullptr) {
                if (!ParseItem(text, line, item)) Fail(line, "a block holds records only: \"" + text + "\"");
                if (item.id.empty()) Fail(line, "a record of a block needs its id");
                block->items.push_back(item);
                continue;
            }
            Step step;
            step.line = line;
            if (ParseItem(text, line, item)) {
                step.item = item;
            } else if (StartsWith(text, "ids ") && text.size() > 9 &&
                       text.compare(text.size() - 9, 9, " in order") == 0) {
                std::vector<std::string> range = Split(text.substr(4, text.size() - 13), " to ");
                step.kind = Step::kRun;
                if (range.size() != 2 || !ParseInt(range[0], step.runFrom) || !ParseInt(range[1], step.runTo) ||
                    step.runTo < step.runFrom)
                    Fail(line, "bad run \"" + text + "\"");
            } else {
                step.kind = Step::kBlock;
                std::string use = text;
                if (use.size() > 10 && use.compare(use.size() - 10, 10, ", obsolete") == 0) {
                    step.obsolete = true;
                    use.resize(use.size() - 10);
                }
                size_t at = use.rfind(" at ");
                if (at != std::string::npos && ParseInt(use.substr(at + 4), step.at)) {
                    step.hasAt = true;
                    use.resize(at);
                }
                if (m_blocks.count(use) == 0) Fail(line, "unknown block \"" + text + "\"");
                step.block = use;
            }
            owner->steps.push_back(step);
            continue;
        }
        if (StartsWith(text, "held ")) {
            size_t colon = text.find(": ");
            if (colon == std::string::npos) Fail(line, "a held line is \"held <Class>: <tags>\"");
            std::string cls = text.substr(5, colon - 5);
            Held held;
            held.line = line;
            if (StartsWith(cls, "key ")) {
                char* end = nullptr;
                held.key = std::strtoull(cls.c_str() + 4, &end, 16);
                if (cls.size() == 4 || *end != '\0') Fail(line, "bad key \"" + cls + "\"");
            } else {
                if (!IsName(cls)) Fail(line, "bad class name \"" + cls + "\"");
                held.key = CalcCrc64(cls);
            }
            for (std::string tag : Split(text.substr(colon + 2), ", ")) {
                Held h = held;
                for (const char* record : {"obsolete", "current"}) {
                    std::string tail = std::string(" (") + record + " record)";
                    if (tag.size() > tail.size() && tag.compare(tag.size() - tail.size(), tail.size(), tail) == 0) {
                        h.record = record;
                        tag.resize(tag.size() - tail.size());
                    }
                }
                size_t under = tag.find(" under ");
                if (under != std::string::npos) {
                    h.parent = tag.substr(under + 7);
                    tag.resize(under);
                }
                if (!IsName(tag)) Fail(line, "bad tag \"" + tag + "\"");
                m_held[tag].push_back(h);
            }
        } else if (StartsWith(text, "roots: ")) {
            for (const std::string& root : Split(text.substr(7), ", ")) m_roots.insert(root);
        } else if (StartsWith(text, "block ")) {
            std::string name = text.substr(6);
            std::string param;
            size_t at = name.rfind(" at ");
            if (at != std::string::npos) {
                param = name.substr(at + 4);
                name.resize(at);
            }
            if (m_blocks.count(name) != 0) Fail(line, "block \"" + name + "\" defined twice");
            block = &m_blocks[name];
            block->param = param;
        } else if (StartsWith(text, "owner ")) {
            m_owners.push_back(Owner{line, text.substr(6), {}});
            if (!IsName(m_owners.back().name)) Fail(line, "bad owner name");
            owner = &m_owners.back();
        } else {
            Fail(line, "unknown line \"" + text + "\"");
        }
    }
    if (block != nullptr || owner != nullptr) Fail(int(lines.size()), "missing \"end\"");
    for (const Owner& o : m_owners) m_roots.insert(o.name);
}

unsigned long long Table::KeyOfTag(const std::string& name, const std::string& parent, bool obsolete, int line) const
{
    auto it = m_held.find(name);
    const Held* any = nullptr;
    const Held* here = nullptr;
    int anyCount = 0, hereCount = 0;
    if (it != m_held.end()) {
        for (const Held& h : it->second) {
            if (!h.record.empty() && (h.record == "obsolete") != obsolete) continue;
            if (h.parent.empty()) {
                any = &h;
                ++anyCount;
            } else if (h.parent == parent) {
                here = &h;
                ++hereCount;
            }
        }
    }
    if (hereCount > 1 || (hereCount == 0 && anyCount > 1))
        Fail(line, "tag " + name + " under " + parent + " holds more than one class");
    if (here != nullptr) return here->key;
    if (any != nullptr) return any->key;
    Fail(line, "tag " + name + " under " + parent + " holds no class");
}

std::string Table::Text(const std::string& path, bool obsolete, int line) const
{
    std::vector<std::string> steps = Split(path, "->");
    if (steps.size() == 1) return path;  // the panel's own entries carry no keys
    if (m_roots.count(steps[0]) == 0) Fail(line, "unknown root " + steps[0]);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "(%llx)", (unsigned long long)CalcCrc64(steps[0]));
    std::string text = steps[0] + buffer;
    std::string parent = steps[0];
    for (size_t i = 1; i < steps.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "(%llx)", KeyOfTag(steps[i], parent, obsolete, line));
        text += "->" + steps[i] + buffer;
        parent += "->" + steps[i];
    }
    return text;
}

void Table::Add(std::vector<Record>& out, const Owner& owner, const Item& item, int id, bool obsolete, bool current,
                int line) const
{
    Record r;
    r.line = line;
    r.owner = CalcCrc64(owner.name);
    r.id = id;
    r.idCount = item.idCount;
    r.type = item.type;
    r.tableCount = item.tableCount;
    r.obsolete = obsolete;
    r.current = current;
    r.text = Text(item.path, obsolete, line);
    out.push_back(r);
}

std::vector<Record> Table::Expand() const
{
    std::vector<Record> out;
    for (const Owner& owner : m_owners) {
        const size_t first = out.size();
        const Step* run = nullptr;
        int next = 0;
        auto take = [&](const Item& item) {
            int id = next;
            next += item.idCount;
            if (next - 1 > run->runTo)
                Fail(run->line, "run of ids " + std::to_string(run->runFrom) + " to " + std::to_string(run->runTo) +
                                    " holds more records");
            return id;
        };
        for (const Step& step : owner.steps) {
            if (step.kind == Step::kRun) {
                if (run != nullptr) Fail(step.line, "a second run of ids in owner " + owner.name);
                run = &step;
                next = step.runFrom;
            } else if (step.kind == Step::kRecord) {
                const Item& item = step.item;
                if (run != nullptr) {
                    if (!item.id.empty()) Fail(step.line, "a record of the run carries an id");
                    if (item.obsolete) Fail(step.line, "a record of the run is obsolete");
                    Add(out, owner, item, take(item), false, true, step.line);
                } else {
                    int id = 0;
                    if (!ParseInt(item.id, id)) Fail(step.line, "a record before the run needs its id");
                    Add(out, owner, item, id, item.obsolete, false, step.line);
                }
            } else {
                const Block& block = m_blocks.at(step.block);
                if (run != nullptr && (step.hasAt || step.obsolete))
                    Fail(step.line, "a block in the run takes the run's ids");
                if (run == nullptr && !block.param.empty() && !step.hasAt)
                    Fail(step.line, "block \"" + step.block + "\" needs \"at\"");
                if (run == nullptr && block.param.empty() && step.hasAt)
                    Fail(step.line, "block \"" + step.block + "\" takes no \"at\"");
                for (const Item& item : block.items) {
                    if (run != nullptr) Add(out, owner, item, take(item), false, true, step.line);
                    else
                        Add(out, owner, item, EvalId(item, block.param, step.at), item.obsolete || step.obsolete, false,
                            step.line);
                }
            }
        }
        if (run != nullptr && next != run->runTo + 1)
            Fail(run->line, "run of ids " + std::to_string(run->runFrom) + " to " + std::to_string(run->runTo) +
                                " holds " + std::to_string(next - run->runFrom) + " ids");
        // No id twice, no record twice within one owner.
        std::map<int, int> taken;
        std::set<std::string> seen;
        for (size_t i = first; i < out.size(); ++i) {
            const Record& r = out[i];
            for (int k = 0; k < r.idCount; ++k)
                if (!taken.emplace(r.id + k, r.line).second)
                    Fail(r.line, "id " + std::to_string(r.id + k) + " taken twice in owner " + owner.name +
                                     " (first at line " + std::to_string(taken[r.id + k]) + ")");
            std::ostringstream key;
            key << r.idCount << ' ' << r.type << ' ' << r.tableCount << ' ' << r.text;
            if (!seen.insert(key.str()).second) Fail(r.line, "record \"" + r.text + "\" twice in owner " + owner.name);
        }
    }
    return out;
}

std::string Source(const std::vector<Record>& records)
{
    std::string s;
    s += "// Generated by tools/max_param_table from max_params.txt; do not edit, run the generator.\n";
    s += "// The parameter ids of the 3ds Max panels: each owner's records together, then the closing one.\n";
    s += "#include \"hosts/max/MaxParameterTable.h\"\n\n";
    s += "// clang-format off\n";
    s += "const s_ParameterMapRecord g_parameter_item_map[] = {\n";
    char buffer[64];
    for (const Record& r : records) {
        std::snprintf(buffer, sizeof buffer, "    {0x%016llxull, %d, %d, %d, %d, %s, %s, \"", r.owner, r.id, r.idCount,
                      r.type, r.tableCount, r.obsolete ? "true" : "false", r.current ? "5.2507" : "5.2036");
        s += buffer;
        s += r.text + "\"},\n";
    }
    s += "    {0x0000000000000000ull, -1, 0, 2, 0, false, 0.0, \"\"},\n";
    s += "};\n";
    s += "// clang-format on\n\n";
    s += "static_assert(sizeof g_parameter_item_map / sizeof g_parameter_item_map[0] == kMaxParameterTableSize);\n";
    std::snprintf(buffer, sizeof buffer, "static_assert(kMaxParameterRecordCount == %zu);\n", records.size());
    s += buffer;
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: max_param_table <data file> <output .cpp>\n");
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "%s: cannot open\n", argv[1]);
        return 1;
    }
    std::string data;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) data.append(chunk, n);
    std::fclose(in);
    std::vector<std::string> lines = Split(data, "\n");
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (std::string& l : lines)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    std::string source;
    try {
        Table table;
        table.Read(lines);
        source = Source(table.Expand());
    } catch (const Failure& f) {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], f.line, f.message.c_str());
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr || std::fwrite(source.data(), 1, source.size(), out) != source.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
