// The description of a library row over a folder of 2,000 shape files (every third of sub-type
// 3, the view filtering on it) against listing the same names into a cycle without a filter, the
// row's cycles checked first; LibViewDescBudgets prints the ratios (budget: 3x the plain listing,
// 11x from 2,000 to 20,000 files).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "core/cell/values/IntCell.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/Shape3D.h"
#include "core/objects/LibOpt.h"
#include "hosts/c4d/C4dElements.h"
#include "hosts/c4d/C4dLibViewControl.h"
#include "hosts/c4d/bench/BenchBest.h"
#include "standins/c4d/C4dDescription.h"

namespace {

// Holds what the library row needs as two value tags, an option cell and a view on it, which Opt()
// and View() fetch by position.
class LibOwner : public HCell {
    KALDO_CELL_KEYS(LibOwner, HCell)
public:
    // These are tag positions, so they must follow the order of the AddValueTag calls in
    // AllocTags; the static_casts in Opt() and View() would not notice a swap.
    enum : int { kOpt, kView };
    LibOwner() { AllocTags(); }
    void AllocTags() override
    {
        // A repeated call adds nothing, which keeps the two tags at positions 0 and 1.
        if (TagCount() > 0) return;
        AddValueTag("Opt", new LibOpt(8, DynamicString<char>("A"), DynamicString<char>("")));
        AddValueTag("View", new LibView());
    }
    LibOpt& Opt() { return *static_cast<LibOpt*>(TagValueAt(kOpt)->Value()); }
    LibView& View() { return *static_cast<LibView*>(TagValueAt(kView)->Value()); }
};

// A view of one folder of n files with loaded shapes (sub-type 3 for every third), filtering on 3.
struct Library {
    explicit Library(int n)
    {
        type.m_dirs.Move(new LibDir(8, Path<char>("A")), 1);
        LibDir& a = *type.m_dirs[0];
        for (int i = 0; i < n; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "shape%05d.s3d", i);
            LibFile* f = new LibFile(8, Path<char>(name));
            auto* s = new Shape3D(elements, LIB_ELEMENT);
            s->m_loaded = true;
            // Indices 0, 3, 6 and so on get sub-type 3: of 2,000 files that makes 667, the last at
            // index 1998.
            s->m_variant = i % 3 == 0 ? 3 : 1;
            f->m_shape.SetObj(s);
            a.m_files.Move(f, n);
        }
        LibOpt& opt = owner.Opt();
        // The option cell takes plain addresses of type and of its folder, so a Library must stay
        // where it was constructed.
        opt.m_typeDir = &type;
        opt.m_dir = &a;
        opt.m_dirIndex = 0;
        opt.m_fileIndex = 0;
        // The view gets its option tag and its filter value before the row is bound to it below,
        // so the row starts from a complete view.
        owner.View().SetPointer(*owner.TagValueAt(LibOwner::kOpt));
        *owner.View().TagValueAt(LibView::kSubType)->IntM() = 3;
        row.IniExTag(owner, *owner.TagValueAt(LibOwner::kView));
    }
    void Describe(Description& d) { row.CreateC4DWindowControl(nullptr, nullptr, &d); }
    // The names into a cycle, unfiltered.
    void List(BaseContainer& cycle) const
    {
        const Container<LibFile>& files = type.m_dirs[0]->m_files;
        // The cycle id is the file's index, as in the row's own cycle, but nothing is left out:
        // 2,000 strings here against 667 entries there.
        for (int i = 0; i < files.Count(); ++i) cycle.SetString(i, String(files[i]->m_name.Text()));
    }

    // Members are destroyed in reverse order: the row first, then the owner whose option cell
    // points into type, then type with the shapes built on elements, and elements last. Keep this
    // order.
    C4dElements elements;
    LibDir type{8, Path<char>("elements")};
    LibOwner owner;
    C4dLibViewControl row{100, TagPath(), "Lib", ConditionWrapper()};
};

// The file cycle lists every third file under its own index and name.
bool Checked(Library& lib, int n)
{
    Description d;
    lib.Describe(d);
    if (d.Parameters().size() != 2) return false;
    const BaseContainer* files = d.Parameters()[0].settings.GetContainerInstance(DESC_CYCLE);
    // Index 0 already matches the filter, so the count is n / 3 rounded up: 2,000 files give 667
    // entries and 20,000 give 6,667.
    if (!files || files->GetCount() != (n + 2) / 3) return false;
    for (int k = 0; k < files->GetCount(); ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "shape%05d.s3d", 3 * k);
        // Under the filter, position and id differ: position 2 must carry id 6 and the name
        // shape00006.s3d.
        if (files->GetIndexId(k) != 3 * k || files->GetString(3 * k).ToUtf8() != name) return false;
    }
    return true;
}

void BM_LibViewDescription(benchmark::State& state)
{
    Library lib(int(state.range(0)));
    for (auto _ : state) {
        // Each pass fills a new description, so its construction and destruction are part of the
        // measured time.
        Description d;
        lib.Describe(d);
        benchmark::DoNotOptimize(&d.Parameters());
    }
}
void BM_PlainNameCycle(benchmark::State& state)
{
    Library lib(int(state.range(0)));
    for (auto _ : state) {
        BaseContainer cycle;
        lib.List(cycle);
        benchmark::DoNotOptimize(&cycle);
    }
}
BENCHMARK(BM_LibViewDescription)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainNameCycle)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

bool LibViewDescBudgets()
{
    auto small = std::make_unique<Library>(2000);
    auto large = std::make_unique<Library>(20000);
    if (!Checked(*small, 2000) || !Checked(*large, 20000)) {
        std::printf("library row of 2,000 files: the file cycle is not every third file\n");
        return false;
    }
    const double desc = Best(
        [&] {
            Description d;
            small->Describe(d);
        },
        20);
    const double plain = Best(
        [&] {
            BaseContainer cycle;
            small->List(cycle);
        },
        20);
    const double desc10 = Best(
        [&] {
            Description d;
            large->Describe(d);
        },
        5);
    // Both figures use the filtered description of 2,000 files, once as numerator and once as
    // denominator. A strictly linear cost would give a growth of 10.
    const double ratio = desc / plain, grow = desc10 / desc;
    std::printf(
        "library row of 2,000 files / plain name cycle: %.2fx (%.3f / %.3f ms, budget 3x); "
        "20,000 / 2,000 files: %.2fx (budget 11x)\n",
        ratio, 1e3 * desc, 1e3 * plain, grow);
    return ratio <= 3 && grow <= 11;
}
