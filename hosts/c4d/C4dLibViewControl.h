// The library browser row of the Cinema 4D build: a folder chooser (id) and a file chooser
// (id + 1) as integer parameters with drop-down cycles, or two combo boxes of a dialog; the
// container also keeps the chosen folder's and file's names (id + 2, id + 3), so that a stored
// choice is found again by name when the library's lists have changed.
//
// A chooser's keys are the entries' positions in the full lists; the file list shows every file
// while both sub-types of the view are -1, else the files whose loaded shape has one of them. An
// index or a name from a container or a dialog is outside data: an index outside the lists (or of
// a file the view does not list) and a name that is no plain name or not listed change nothing.
#pragma once

#include "core/gx/panel/PanGroupControl.h"
#include "core/library/Lib.h"
#include "hosts/c4d/C4dControl.h"

class LibView;
class String;

class C4dLibViewControl : public PanLibViewControl {
    KALDO_CELL_KEYS(C4dLibViewControl, PanLibViewControl)
public:
    // The parameter-map item type of the row (shared with the integer rows).
    static constexpr int kItemType = 2;
    // The dialog's label and chooser flags.
    static constexpr int kLabelFlags = 24, kComboFlags = 56;

    C4dLibViewControl() = default;
    C4dLibViewControl(int id, const TagPath& path, const char* label, const ConditionWrapper& condition)
        : PanLibViewControl(id, path, label, condition)
    {
    }

    // The shared binding, then the stable id (4 ids, type 2).
    void IniExTag(HCell& owner, BTag& tag) override;
    int WindowIdCount() const override { return 4; }
    // The file chooser, then the folder chooser (each only when asked for), then the host's notice
    // that the description was built (always).
    void CreateC4DWindowControl(BaseList2D* node, const DescID* single, Description* description) override;
    template <class Item>
    void CreateC4DWindowControl(const DescID* single, Description* description, const char* label,
                                const Container<Item>& list, int id);
    void CreateDialogControl() override;
    // Refills the combo box gadgetId with the listed entries and selects current.
    template <class Item>
    void RefreshDialogControl(int gadgetId, const Container<Item>& list, int current);
    void RefreshEnable() override;
    void ImportFromPanel(const BaseContainer* container, int id) override;
    void ExportToPanel(BaseContainer* container) override;

    // The bound view (null while the row is not connected to one).
    LibView* ViewP() const;
    // Whether the row lists the entry (folders always; files by the view's sub-types a and b).
    static bool IsListed(const LibDir&, int, int) { return true; }
    static bool IsListed(const LibFile& file, int a, int b) { return LibDir::Lists(file, a, b); }
    // Fetches ahead what IsListed reads of the entries after i (nothing for folders).
    static void FetchListing(const Container<LibDir>&, int) {}
    static void FetchListing(const Container<LibFile>& files, int i) { LibDir::FetchListing(files, i); }

    static Cell* Create() { return new C4dLibViewControl(); }

private:
    // The view's folder list and current folder's file list (null when it has none).
    const Container<LibDir>* Folders() const;
    const Container<LibFile>* Files() const;
    // Reads the index of a changed chooser into the view; false when nothing was read.
    void ImportIndex(const BaseContainer* container, int id);
    // Writes text under id when container is the panel's bound one.
    void WriteName(const BaseContainer* container, int id, const char* text) const;
    // The view's two sub-types (-1, -1 without a view).
    void SubTypes(int& a, int& b) const;
};
