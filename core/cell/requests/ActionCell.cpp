// ActionCell: the button and scroll-view actions, their stream form and the toolkit's queries.
#include "core/cell/requests/ActionCell.h"

namespace {
constexpr unsigned long long kUiEnumKey = Crc64OfName("UiEnum");
constexpr unsigned long long kUiScrollViewKey = Crc64OfName("UiScrollView");

const BoolCell* AsBoolCell(const Cell& cell)
{
    return Cell::IsInherited(cell.ShortKey(), BoolCell::kShortKey) ? dynamic_cast<const BoolCell*>(&cell) : nullptr;
}
}  // namespace

ButtonIndexAct::WidgetQuery UiEnum_Button_State_Act::s_query = nullptr;
ButtonIndexAct::WidgetQuery UiEnum_Button_Visibility_Act::s_query = nullptr;
UiScrollView_Button_Vis_Act::ScrollQuery UiScrollView_Button_Vis_Act::s_query = nullptr;

ButtonIndexAct::WidgetQuery UiEnum_Button_State_Act::SetQuery(WidgetQuery query)
{
    WidgetQuery previous = s_query;
    s_query = query;
    return previous;
}

ButtonIndexAct::WidgetQuery UiEnum_Button_Visibility_Act::SetQuery(WidgetQuery query)
{
    WidgetQuery previous = s_query;
    s_query = query;
    return previous;
}

UiScrollView_Button_Vis_Act::ScrollQuery UiScrollView_Button_Vis_Act::SetQuery(ScrollQuery query)
{
    ScrollQuery previous = s_query;
    s_query = query;
    return previous;
}

void ButtonIndexAct::Copy(const Cell& source)
{
    BoolCell::Copy(source);
    if (const ButtonIndexAct* o = dynamic_cast<const ButtonIndexAct*>(&source)) m_index = o->m_index;
}

bool ButtonIndexAct::Import(MemBlockReader& reader, double, CellLinkList*)
{
    if (!reader.ReadNextRaw(&m_index, sizeof(m_index))) return false;
    uint8_t value = 0;
    if (!reader.ReadNextRaw(&value, 1)) return false;
    m_value = value != 0;
    return true;
}

bool ButtonIndexAct::Export(MemBlockWriter& writer, bool) const
{
    const uint8_t value = m_value ? 1 : 0;
    return writer.AddRaw(&m_index, sizeof(m_index)) && writer.AddRaw(&value, 1);
}

void ButtonIndexAct::TakeFrom(const Cell& target, unsigned long long widgetKey, WidgetQuery query)
{
    if (IsInherited(target.ShortKey(), widgetKey)) {
        if (query) m_value = query(target, m_index);
    } else if (const BoolCell* b = AsBoolCell(target)) {
        m_value = b->Value();
    }
}

SSlave<Cell> UiEnum_Button_State_Act::Processing(const Cell& target)
{
    TakeFrom(target, kUiEnumKey, s_query);
    return SSlave<Cell>();
}

SSlave<Cell> UiEnum_Button_Visibility_Act::Processing(const Cell& target)
{
    TakeFrom(target, kUiEnumKey, s_query);
    return SSlave<Cell>();
}

SSlave<Cell> UiScrollView_Button_Vis_Act::Processing(const Cell& target)
{
    if (IsInherited(target.ShortKey(), kUiScrollViewKey)) {
        if (s_query) m_value = s_query(target);
    } else if (const BoolCell* b = AsBoolCell(target)) {
        m_value = b->Value();
    }
    return SSlave<Cell>();
}

bool UiScrollView_Button_Vis_Act::IsProcess(unsigned long long key) const { return key == kUiScrollViewKey; }
