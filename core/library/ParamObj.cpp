// _ParamObj: an object's preset and shape lists, the list selection, preset import.
#include "core/library/ParamObj.h"

#include "core/library/BShapeLibrary.h"
#include "core/library/ParamPreset.h"

// Keeps one slot in the shape list per file of the preset's tool list, in the same order, so one
// index serves both. ReAllocListShapes fills the slots, while AddListShape and ReplaceListShape
// bring a single slot up to date after the preset's list has changed. The selection is stored in
// the preset, and the shape library is pointed at a list file through FollowListFile. Until a
// subclass sets m_preset, the lookups return null and the index calls -1.
_ParamObj::_ParamObj(Elements& elem, BShapeLibrary* presetLibrary, BShapeLibrary* shapeLibrary, BTool* tool)
    : GObj(elem), m_presetLibrary(presetLibrary), m_shapeLibrary(shapeLibrary), m_tool(tool)
{
}

_ParamObj::~_ParamObj() { m_listShapes.Reset(); }

void _ParamObj::AddListShape(int i)
{
    if (!m_preset) return;
    const char* root = m_presetLibrary && m_presetLibrary->m_root ? m_presetLibrary->m_root : "";
    Shape* s = m_preset->AllocShapeFromList(i, root, &m_elem);
    if (s && !s->m_loaded) {
        delete s;
        s = nullptr;
    }
    // A shape that failed to load still takes a slot, as null; skipping it would shift later
    // shapes off the index of their files.
    m_listShapes.Move(s, 8);
}

void _ParamObj::ReAllocListShapes()
{
    m_listShapes.Reset();
    if (!m_preset) return;
    for (int i = 0; i < m_preset->m_toolList.Count(); ++i) AddListShape(i);
}

void _ParamObj::ReplaceListShape(int index)
{
    if (!m_preset || index < 0 || index >= m_listShapes.Count()) return;
    const char* root = m_presetLibrary && m_presetLibrary->m_root ? m_presetLibrary->m_root : "";
    Shape* s = m_preset->AllocShapeFromList(index, root, &m_elem);
    if (s && !s->m_loaded) {
        delete s;
        s = nullptr;
    }
    delete m_listShapes.ArrayM()[index];
    m_listShapes.ArrayM()[index] = s;
}

int _ParamObj::FollowListFile(int index)
{
    if (!m_shapeLibrary || !m_preset || index < 0 || index >= m_preset->m_toolList.Count()) return -1;
    const PFile* f = m_preset->m_toolList[index];
    if (!f) return -1;
    return m_shapeLibrary->ChangeFileIndex_LOCK(f->type, f->folder.Text(), f->name.Text());
}

int _ParamObj::SetListIndex(int index)
{
    if (!m_preset) return -1;
    const int n = m_preset->m_toolList.Count();
    // A negative index turns round from the end of the list.
    if (n > 0) m_preset->SetListIndex(((index % n) + n) % n);
    // Tests the index as passed, not the wrapped one: with 5 entries, -1 selects entry 4, yet the
    // call returns -1 and the shape library stays put.
    if (index >= 0 && index < m_listShapes.Count() && m_listShapes[index]) return FollowListFile(index);
    return -1;
}

Shape* _ParamObj::GetSelListShapeP()
{
    if (!m_preset) return nullptr;
    const int i = m_preset->ListIndex();
    if (i < 0 || i >= m_listShapes.Count()) return nullptr;
    return m_listShapes[i];
}

int* _ParamObj::GetListIndexP()
{
    if (!m_preset) return nullptr;
    const int n = m_preset->m_toolList.Count();
    const int i = m_preset->ListIndex();
    if (n == 0) m_preset->SetListIndex(-1);
    else if (i < 0 || i >= n) m_preset->SetListIndex(0);
    return &m_preset->m_listIndex.IndexM().m_value;
}

int _ParamObj::ImportPreset()
{
    if (!m_presetLibrary || !m_preset) return 0;
    ParamPreset* current = dynamic_cast<ParamPreset*>(m_presetLibrary->GetPresetMP());
    if (!current) return 0;
    m_preset->Copy(current);
    // After the copy the loaded shapes still match the old list, so they are rebuilt before the
    // selected one is looked up.
    ReAllocListShapes();
    if (!GetSelListShapeP()) return 0;
    return FollowListFile(m_preset->ListIndex());
}
