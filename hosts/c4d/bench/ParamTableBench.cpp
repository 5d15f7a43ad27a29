// The build's parameter table imported with one ObtainId per record, against a plain linear search
// of the records by (owner, id count, Type, path) for the same requests; every id checked equal
// first. ParamTableBudgets prints the ratios (budget: 2x the plain search, 11x for a table of 10x
// the records under synthetic owners).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hosts/c4d/C4dParamTable.h"
#include "hosts/c4d/bench/BenchBest.h"

namespace {

struct Requests {
    std::vector<s_ParameterMapRecord> records;  // the closing record last
    std::vector<TagPath> paths;                 // per live record
    std::vector<int> live;                      // indices of the live records
    std::vector<std::string> texts;
};

// The committed table copied times times, each copy under owners of its own.
Requests MakeRequests(int times)
{
    Requests r;
    const int n = g_parameter_item_count - 1;
    for (int k = 0; k < times; ++k)
        for (int i = 0; i < n; ++i) {
            s_ParameterMapRecord rec = g_parameter_item_map[i];
            rec.owner += 0x9e3779b97f4a7c15ull * unsigned(k);
            r.records.push_back(rec);
        }
    r.records.push_back(g_parameter_item_map[n]);
    // The requests' paths made in order, their texts in one run of the heap.
    r.paths.reserve(r.records.size());
    r.live.reserve(r.records.size());
    for (int i = 0; i + 1 < int(r.records.size()); ++i) {
        if (r.records[std::size_t(i)].obsolete) continue;
        r.live.push_back(i);
        TagPath path;
        path.m_text.SetString(r.records[std::size_t(i)].tag_path);
        r.paths.push_back(path);
    }
    return r;
}

// The table imported afresh, then one request per live record.
void Obtain(const Requests& r, std::vector<int>& ids)
{
    ParameterMap::ResetGlobalMaps();
    ParameterMap::SetGeneratedTable(r.records.data(), int(r.records.size()), 0);
    ids.clear();
    for (std::size_t k = 0; k < r.live.size(); ++k) {
        const s_ParameterMapRecord& rec = r.records[std::size_t(r.live[k])];
        ids.push_back(ParameterMap::ObtainId(rec.owner, rec.id_count, ec_ParamMapItemType(rec.type), 0, r.paths[k]));
    }
}

// The first live record of the same owner, id count, Type and path text, searched from the start.
void Plain(const Requests& r, std::vector<int>& ids)
{
    ids.clear();
    for (int i : r.live) {
        const s_ParameterMapRecord& q = r.records[std::size_t(i)];
        int id = -1;
        for (const s_ParameterMapRecord& rec : r.records)
            if (rec.owner == q.owner && rec.id_count == q.id_count && rec.type == q.type && !rec.obsolete &&
                std::strcmp(rec.tag_path, q.tag_path) == 0) {
                id = rec.id;
                break;
            }
        ids.push_back(id);
    }
}

void BM_ImportAndObtain(benchmark::State& state)
{
    const Requests r = MakeRequests(int(state.range(0)));
    const ParameterMap::GeneratedTable before = ParameterMap::SetGeneratedTable(nullptr, 0, 0);
    std::vector<int> ids;
    for (auto _ : state) {
        Obtain(r, ids);
        benchmark::DoNotOptimize(ids.data());
    }
    // The requests' records go with r: the table installed before comes back.
    ParameterMap::ResetGlobalMaps();
    ParameterMap::SetGeneratedTable(before.records, before.count, before.first_fresh_id);
}
void BM_PlainRecordSearch(benchmark::State& state)
{
    const Requests r = MakeRequests(int(state.range(0)));
    std::vector<int> ids;
    for (auto _ : state) {
        Plain(r, ids);
        benchmark::DoNotOptimize(ids.data());
    }
}
BENCHMARK(BM_ImportAndObtain)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRecordSearch)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

bool ParamTableBudgets()
{
    const ParameterMap::GeneratedTable before = ParameterMap::SetGeneratedTable(nullptr, 0, 0);
    const Requests one = MakeRequests(1), ten = MakeRequests(10);
    std::vector<int> ours, plain;
    Obtain(one, ours);
    Plain(one, plain);
    bool same = ours == plain;
    for (std::size_t k = 0; same && k < one.live.size(); ++k)
        same = ours[k] == one.records[std::size_t(one.live[k])].id;
    Obtain(ten, ours);
    same = same && ours.size() == ten.live.size() && ours.size() == 10 * one.live.size();
    for (std::size_t k = 0; same && k < ten.live.size(); ++k)
        same = ours[k] == ten.records[std::size_t(ten.live[k])].id;
    if (!same) {
        std::printf("parameter table: an obtained id differs from its record's\n");
        ParameterMap::ResetGlobalMaps();
        ParameterMap::SetGeneratedTable(before.records, before.count, before.first_fresh_id);
        return false;
    }
    // The ids handed out, hashed: the same before and after a change of the map's insides.
    unsigned long long hash = 1469598103934665603ull;
    for (int id : ours) hash = (hash ^ unsigned(id)) * 1099511628211ull;
    Obtain(one, ours);
    for (int id : ours) hash = (hash ^ unsigned(id)) * 1099511628211ull;
    std::printf("parameter table: ids of 1x and 10x the records hash %016llx\n", hash);
    const double tOurs = Best([&] { Obtain(one, ours); }, 10);
    const double tPlain = Best([&] { Plain(one, plain); }, 10);
    const double tTen = Best([&] { Obtain(ten, ours); }, 10);
    ParameterMap::ResetGlobalMaps();
    ParameterMap::SetGeneratedTable(before.records, before.count, before.first_fresh_id);
    const double ratio = tOurs / tPlain, grow = tTen / tOurs;
    std::printf(
        "parameter table of %zu records: import + ObtainId / plain search: %.2fx (%.2f / %.2f ms, budget 2x); "
        "10x the records: %.2fx (budget 11x)\n",
        one.records.size(), ratio, 1e3 * tOurs, 1e3 * tPlain, grow);
    return ratio <= 2 && grow <= 11;
}
