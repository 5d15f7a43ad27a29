// c4d_strings_gen FILE: the plug-in's English string resources, one line per row of the
// language table: the resource id (1000 + row), a tab, the English text.
#include <cstdio>

#include "core/foundation/Language.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: c4d_strings_gen FILE\n");
        return 2;
    }
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) return 1;
    bool ok = true;
    for (int r = 0; r < generated_language_table_rows; ++r)
        ok = std::fprintf(f, "%d\t%s\n", kStringResourceBase + r, generated_language_table[r][0]) > 0 && ok;
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
