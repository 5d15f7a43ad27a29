#!/bin/sh
# Regenerates the toolkit's built-in fonts (core/gx/FontGxArial10.cpp, FontGxArial12b.cpp) from
# DejaVu Sans and Sans Bold. Not part of the test or demo builds: the generated sources are
# committed. Installs FreeType and the fonts when they are missing.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
need=""
dpkg -s libfreetype-dev >/dev/null 2>&1 || need="$need libfreetype-dev"
dpkg -s fonts-dejavu-core >/dev/null 2>&1 || need="$need fonts-dejavu-core"
dpkg -s pkg-config >/dev/null 2>&1 || need="$need pkg-config"
if [ -n "$need" ]; then
    if [ "$(id -u)" = 0 ]; then
        apt-get install -y $need
    else
        echo "missing packages; run: sudo apt-get install -y$need" >&2
        exit 1
    fi
fi
fonts=/usr/share/fonts/truetype/dejavu
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O2 -Wall -Wextra -o "$out/fontgen" "$here/fontgen.cpp" $(pkg-config --cflags --libs freetype2)
"$out/fontgen" "$fonts/DejaVuSans.ttf" 13 FontGxArial10 18 1 19 "$root/core/gx/FontGxArial10.cpp"
"$out/fontgen" "$fonts/DejaVuSans-Bold.ttf" 15 FontGxArial12b 21 1 22 "$root/core/gx/FontGxArial12b.cpp"
cp /usr/share/doc/fonts-dejavu-core/copyright "$root/core/gx/DejaVu-LICENSE"
