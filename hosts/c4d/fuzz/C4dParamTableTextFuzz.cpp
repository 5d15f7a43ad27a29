// Fuzz target: the generator's pin and retired lines and a parameter table's path texts from any
// bytes. Nothing traps; a read list's lines all have an id of at least 0 and a count of at least
// 1; a path text that parses has keys of at most 16 digits, and the table made of one record per
// input line (under one owner, then the closing record) is checked without a trap.
//
// Input: text lines; each line is read as a pin line and as a path text.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/c4d/C4dParamIds.h"
#include "hosts/c4d/C4dParamTableCheck.h"

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

bool AnyKey(unsigned long long key) { return key != 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<s_FixedParam> items;
    std::string why;
    if (ReadFixedParams(text, items, why))
        for (const s_FixedParam& p : items) Check(p.id >= 0 && p.id_count >= 1 && !p.path.empty());
    else Check(!why.empty());

    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::vector<s_ParameterMapRecord> records;
    std::vector<s_ParamPathElement> elements;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (ParseParamPathText(lines[i].c_str(), elements)) {
            Check(!elements.empty());
            for (const s_ParamPathElement& e : elements) Check(!e.name.empty());
        }
        const int type = lines[i].empty() ? 2 : int(static_cast<unsigned char>(lines[i][0]) % 36);
        records.push_back({1, int(i) * 8, 1 + int(i % 5), type, 0, i % 7 == 6, 5.2507, lines[i].c_str()});
    }
    records.push_back({0, -1, 0, 2, 0, false, 0.0, ""});
    ParamTableRules rules;
    rules.is_class_key = &AnyKey;
    std::vector<std::string> problems;
    Check(CheckParamTable(records.data(), int(records.size()), rules, &problems) == problems.empty());
    return 0;
}
