// The stand-in host's text face for the adapter's tests and benchmarks: the toolkit's regular
// DejaVu Sans atlas (FontGxArial10Data) measures and paints every GeClipMap text.
#pragma once

// Installs the face once per process; false when the atlas cannot be read.
bool InstallToolkitClipMapFace();
