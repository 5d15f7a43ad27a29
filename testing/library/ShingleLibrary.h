// A shingle library on disk for the shingles object: a LibRoot installed as the library cell (its
// preset path the root) with the test element factory, box shingles of given kinds saved into the
// shingle folders and presets into the preset folders.
#pragma once

#include <string>

#include "core/foundation/VEC.h"
#include "core/library/Lib.h"
#include "testing/library/LibraryFixtures.h"

class ShinglesPreset;

class ShingleLibrary {
public:
    ShingleLibrary();
    ~ShingleLibrary();
    ShingleLibrary(const ShingleLibrary&) = delete;
    ShingleLibrary& operator=(const ShingleLibrary&) = delete;

    // A loaded box shingle of kind (its sub-type) and size saved as folder/name (".s3d"); a
    // connector (kind 10) gets the three pivots of MakeConnectorShape. False when not written.
    bool AddShingle(const std::string& folder, const std::string& name, int kind, const Vec3<double>& size);
    // The preset saved as folder/name (".psr") of the preset library.
    bool AddPreset(const std::string& folder, const std::string& name, ShinglesPreset& preset);

    LibRoot root;

private:
    HCell* m_settings = nullptr;
    Lib* m_previous = nullptr;
    LibElementsFactory m_previousFactory = nullptr;
};
