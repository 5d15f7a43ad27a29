// Messages: the module's one queue of user messages. A build queues what it finds worth telling
// (it must not open dialogs); the next help callback shows them in queue order through the host's
// "Info Messages 2" functions. Kinds: 0 information, 1 warning, 2 error.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicString.h"

class Messages {
public:
    enum : int { kInfo = 0, kWarning = 1, kError = 2 };
    // GetMessage hands out at most this many bytes (cut at a UTF-8 boundary) and a terminator.
    static constexpr int kMaxText = 255;

    Messages() = default;
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;

    // Appends the kind and a copy of the text; false (nothing queued) for a kind outside 0 to 2,
    // a null text or short memory.
    bool AddMessageToQueue(int kind, const char* text);
    // The first message's kind; -1 when the queue is empty.
    int GetMessageType() const;
    // Null when the queue is empty; otherwise the first message's text copied into the module's
    // one buffer (valid until the next call) and the message removed.
    char* GetMessage();
    // Shows one message at once with the call of its kind (the text as the first line, no second
    // line); another kind, a null text or a missing service shows nothing.
    static void DrawMessage(int kind, const char* text);
    // Shows and removes every queued message, first queued first.
    void DrawMessages();

    int Count() const { return m_kinds.m_count; }

private:
    Container<DynamicString<char>> m_texts;
    DynamicArray<int> m_kinds;
};

// The module's queue, constructed empty at load and destroyed at unload.
extern Messages msg;
