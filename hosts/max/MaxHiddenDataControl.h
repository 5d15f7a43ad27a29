// MaxHiddenDataControl: a row without a window that keeps a tag's value in the object's parameter
// block: its own parameter (three tables for a material list), or a place in the panel's typed
// dynamic tables (m_table_index). Values without a parameter type of their own are kept as the
// Base64 text of their cell stream, read back strictly (a text that does not decode or import
// leaves the cell as it was).
#pragma once

#include <string>

#include "core/gx/panel/PanGroupControl.h"

class MemBlock;

class MaxHiddenDataControl : public PanHiddenDataControl {
    KALDO_CELL_KEYS(MaxHiddenDataControl, PanHiddenDataControl)
public:
    MaxHiddenDataControl() = default;
    MaxHiddenDataControl(int id, const TagPath& path) : PanHiddenDataControl(id, path) {}

    // The shared copy, then the three material table ids (constants of the description); the
    // table index stays this row's.
    void Copy(const Cell& source) override;
    void AddParamToDesc(ParamBlockDesc2* desc, int mapId) override;
    void Refresh() override {}
    void RefreshHiddenData() override;
    void ImportFromParamBlock(TimeValue t) override;
    int WindowIdCount() const override { return 1; }
    // The dynamic table type of the value kind and its entries per row (255 or 16454: no place).
    int ParamTypeOfKind(int& entries) const;

    void SetTableIndex(int index) { m_table_index = index; }
    void SetDynamicParamId(int id) { m_param_id = id; }
    int TableIndex() const { return m_table_index; }
    int NamesId() const { return m_names_id; }
    int RgbId() const { return m_rgb_id; }
    int RefId() const { return m_ref_id; }

    // The Base64 text of a cell's own stream; false when the export fails.
    static bool EncodeCell(const Cell& cell, std::string& text);
    // The cell's value from a text made by EncodeCell: strictly decoded and imported into a new
    // cell of the same class at the product version, then copied over; false, the cell unchanged,
    // otherwise.
    static bool DecodeIntoCell(const char* text, std::size_t length, Cell& cell);

    static Cell* Create() { return new MaxHiddenDataControl(); }

private:
    Cell* LiveValue() const;
    int Place() const { return m_table_index < 0 ? 0 : m_table_index; }

    int m_table_index = -1;
    int m_names_id = -1;
    int m_rgb_id = -1;
    int m_ref_id = -1;
};
