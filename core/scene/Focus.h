// What a scene focuses: the kind of choice (object or utility class) the user works with, one
// prototype instance of it (its start note and parent suggestion are shown while nothing is being
// edited), the choice being created or edited, and the parent suggested for it. The focus finds the
// candidate parent from the selection or under the cursor, climbs to the nearest ancestor the
// choice accepts and draws the candidate and the current parent with a note near the cursor.
#pragma once

#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"

#include <cstdint>

class Choice;
class Scene;
class Viewport;
class Wrap;

// 0 idle (the prototype is consulted), 1 a new object is being created, 2 an existing object is
// being edited, 3 a utility runs on the selection.
enum e_FocusMode : int32_t {
    FOCUS_IDLE = 0,
    FOCUS_CREATE = 1,
    FOCUS_EDIT = 2,
    FOCUS_UTIL = 3,
};

class Focus {
public:
    // Stores key and makes the prototype with the factory registered under it; none when the key
    // is not registered or its factory makes no choice.
    explicit Focus(unsigned long long key);
    Focus(const Focus&) = delete;
    Focus& operator=(const Focus&) = delete;
    // Releases the suggested parent, the current choice, then the prototype.
    virtual ~Focus();

    // Takes choice and mode, then by mode: 0 the prototype's suggestion (object classes only),
    // false; 1 the choice's own method, then the climb, its verdict; 2 the parent of the choice's
    // own node, then the climb, its verdict; 3 whether the selection is not empty; else false.
    bool Refresh(e_FocusMode mode, SSlave<Choice> choice, Scene& scene);
    // method 1 (ec_Suggest "selected") the first selected node, 2 ("picked") the node under the
    // cursor, else the suggestion kept; then the climb and choice's verdict on what it left.
    bool RefreshSuggest(int method, Choice& choice, Scene& scene);
    // The frames of the suggested and current parents and the note at the cursor (the steps are
    // in the source), with the current choice's own drawing between them.
    void Draw(Viewport& v, Scene& scene);

    // False without a live current choice; true for a choice without tool; else the tool's phase.
    bool IsChoicePhased() const;
    // The live current choice's class is the class of key or derives from it.
    bool IsChoiceInherited(unsigned long long key) const;
    // The focus class is the class of key or derives from it.
    bool IsInherited(unsigned long long key) const;

    Choice* ChoiceP() const { return m_choice.Obj(); }
    Wrap* SuggestP() const { return m_suggest.Obj(); }
    Choice* PrototypeP() const { return m_proto.Obj(); }

    unsigned long long m_key;
    SObject<Choice> m_proto;
    SSlave<Choice> m_choice;
    e_FocusMode m_mode = FOCUS_IDLE;
    SSlave<Wrap> m_suggest;

    // The vertical offset, in pixels, of the note above the cursor.
    static constexpr int kNoteLift = 30;

private:
    // While the suggested parent is a live node that choice rejects, its parent replaces it; at most
    // as many steps as the scene has wraps, so a cyclic host chain ends.
    void Climb(const Choice& choice, const Scene& scene);
};
