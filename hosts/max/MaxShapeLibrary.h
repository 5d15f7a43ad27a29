// MaxShapeLibrary: the 3ds Max build's shape library. Its Refresh keeps the selection tags
// ("ExLibType", "DirIndex", "FileIndex") and the name lists ("DirNames", "FileNames") that the Max
// panels show as drop-down lists in step with the library, under the library's mutex. It keeps
// BShapeLibrary's class keys: the factory the module's load installs makes it wherever a
// BShapeLibrary is made, by call or by key.
//
// Stored tags are outside input: an "ExLibType" outside the type list counts as 0, a negative
// "DirIndex" or "FileIndex" is taken modulo the count, a "FileIndex" at or beyond the file count
// becomes 0.
#pragma once

#include "core/foundation/DynamicString.h"
#include "core/library/BShapeLibrary.h"
#include "hosts/max/MThumbDraw.h"

class MaxShapeLibrary : public BShapeLibrary {
public:
    MaxShapeLibrary() = default;
    ~MaxShapeLibrary() override = default;

    // The rules above, then BShapeLibrary::Refresh.
    void Refresh() override;

    // The current file index modulo the file count (called only with files).
    int PageIndex() const;
    // The name of file i, of folder i (empty outside the lists).
    DynamicString<wchar_t> ItemName(int i) const;
    DynamicString<wchar_t> FolderName(int i) const;

    // A paint of the thumbnail window: the current shape drawn onto an MThumbDraw of it.
    void PaintThumbnail(HWND window);

    // The factory of BShapeLibrary::SetFactory.
    static BShapeLibrary* Make();
};
