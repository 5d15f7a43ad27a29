// C4dShapeLibrary: the Cinema 4D build's shape library, whose refresh keeps the current library,
// folder and file in step with the values of its tags ("ExLibType", "DirIndex", "FileIndex") and
// refills the name lists ("DirNames", "FileNames") when they change.
#pragma once

#include "core/library/BShapeLibrary.h"

class C4dShapeLibrary : public BShapeLibrary {
public:
    C4dShapeLibrary() = default;
    ~C4dShapeLibrary() override = default;

    // Under the recursive lock: the library of "ExLibType"'s number, the folder and file of the
    // index tags (kept in range, stored indices reduced with ((i % n) + n) % n), the name lists;
    // then BShapeLibrary::Refresh.
    void Refresh() override;

    // The factory BShapeLibrary::SetFactory installs at start-up.
    static BShapeLibrary* Make();
};
