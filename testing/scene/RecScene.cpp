// RecUndo, RecScene, RecWrap: the recording doubles of the scene.
#include "testing/scene/RecScene.h"

#include "core/scene/Choice.h"

const char* RecWrap::NameOf(const Wrap& w)
{
    const RecWrap* r = dynamic_cast<const RecWrap*>(&w);
    return r ? r->m_name.c_str() : "?";
}

void RecUndo::Begin(const char* name, const char* text)
{
    BUndo::Begin(name, text);
    log.push_back(std::string("Begin ") + (name ? name : ""));
}

void RecUndo::End(const char* text)
{
    BUndo::End(text);
    log.push_back(std::string("End ") + (text ? text : ""));
}

void RecUndo::Cancel()
{
    BUndo::Cancel();
    log.push_back("Cancel");
}

void RecUndo::WrapWillBeDeleted(Wrap& w) { log.push_back(std::string("deleted ") + RecWrap::NameOf(w)); }
void RecUndo::WrapNodeWillBeModified(Wrap& w) { log.push_back(std::string("node ") + RecWrap::NameOf(w)); }
void RecUndo::WrapMeshWillBeModified(Wrap& w) { log.push_back(std::string("mesh ") + RecWrap::NameOf(w)); }

void RecScene::SetFocus(Choice* choice, Wrap* suggest)
{
    m_focus.m_choice = choice;
    m_focus.m_suggest = suggest;
}

CSys<double> RecWrap::Identity() { return CSys<double>::World(); }

void RecWrap::SetNodeCSys(const CSys<double>& cs, bool notify)
{
    Wrap::SetNodeCSys(cs, notify);
    m_set_cs = cs;
    if (m_log) m_log->push_back(m_name + " SetNodeCSys " + (notify ? "1" : "0"));
}

bool RecWrap::AttachChild(Wrap* child)
{
    if (!Wrap::AttachChild(child)) return false;
    if (RecWrap* r = dynamic_cast<RecWrap*>(child)) r->m_parent = this;
    if (m_log) m_log->push_back(m_name + " Attach " + NameOf(*child));
    return true;
}

bool RecWrap::DetachFromParent()
{
    if (!Wrap::DetachFromParent()) return false;
    m_parent = static_cast<const Wrap*>(nullptr);
    if (m_log) m_log->push_back(m_name + " Detach");
    return true;
}
