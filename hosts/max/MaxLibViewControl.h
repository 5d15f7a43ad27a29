// MaxLibViewControl: the library browser row of a 3ds Max rollout: a file list and a folder list
// over the library view of its tag, filtered by the view's sub-types, and a table of two texts
// (folder, file) in the parameter block. Texts read back from a block select only names the
// library lists; a text with a path, a drive or ".." selects nothing.
#pragma once

#include "core/foundation/Container.h"
#include "core/gx/panel/PanGroupControl.h"

class LibOpt;
class LibView;

class MaxLibViewControl : public PanLibViewControl {
    KALDO_CELL_KEYS(MaxLibViewControl, PanLibViewControl)
public:
    using PanLibViewControl::PanLibViewControl;

    void Refresh() override;
    void RefreshEnable() override;
    void CreateWindowControls(Window dialog, const tagRECT* rect, int& y) override;
    void AddParamToDesc(ParamBlockDesc2* desc, int mapId) override;
    bool ImportFromDialog(TimeValue t, int id, Window dialog) override;
    void ImportFromParamBlock(TimeValue t) override;
    int WindowIdCount() const override { return 2; }

    // The file index of each row of the file list while a sub-type filter is active.
    const DynamicArray<int>& FileRows() const { return m_file_rows; }
    // The sub-type of a file's loaded shape; -1 when it has none.
    static int SubTypeOfFile(const class LibFile& file);

    static Cell* Create() { return new MaxLibViewControl(); }

private:
    LibView* View() const;
    void FillFolders(Window list);
    void FillFiles(Window list);
    void WriteTexts(TimeValue t, bool folder, bool file);

    DynamicArray<int> m_file_rows;
};
