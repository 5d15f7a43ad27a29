// Messages: the queue and its drawing through "Info Messages 2".
#include "hosts/lightwave/Messages.h"

#include "core/foundation/Language.h"
#include "standins/lightwave/LwServices.h"

#include <cstring>
#include <new>

// Queues user messages as two parallel lists, one of texts and one of kinds, where the same place
// in both belongs to one message. AddMessageToQueue appends to both or to neither, and GetMessage
// copies the first text into the shared buffer before it removes the first entry of both.
// DrawMessages repeats this until the queue is empty and hands each text to the host call of its
// kind.
Messages msg;

namespace {
char buff[Messages::kMaxText + 1];

// The longest prefix of at most max bytes that does not end inside a UTF-8 sequence.
int Utf8Cut(const char* text, int length, int max)
{
    if (length <= max) return length;
    // text[n] is the first byte left out. With max 255 and a two-byte character at bytes 254 and
    // 255, text[255] is a continuation byte, so n falls to 254 and the whole character is dropped.
    int n = max;
    // Step back over continuation bytes to the lead byte of the sequence the cut would split.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}
}  // namespace

bool Messages::AddMessageToQueue(int kind, const char* text)
{
    if (kind < kInfo || kind > kError || !text) return false;
    DynamicString<char>* copy = new (std::nothrow) DynamicString<char>();
    if (!copy) return false;
    copy->SetString(text);
    const int before = m_texts.Count();
    m_texts.Move(copy, 4);
    if (m_texts.Count() != before + 1) return false;
    const int kinds = m_kinds.m_count;
    m_kinds.Add(kind, 4);
    // The text is already in, so it is taken out again when its kind cannot be stored; otherwise
    // the two lists would no longer match.
    if (m_kinds.m_count != kinds + 1) {
        m_texts.DeleteLast();
        return false;
    }
    return true;
}

int Messages::GetMessageType() const { return m_kinds.m_count > 0 ? m_kinds.m_array[0] : -1; }

char* Messages::GetMessage()
{
    if (m_texts.Count() == 0 || m_kinds.m_count == 0) return nullptr;
    const DynamicString<char>* first = m_texts[0];
    const char* text = first ? first->Text() : "";
    const int length = text ? static_cast<int>(std::strlen(text)) : 0;
    const int n = Utf8Cut(text ? text : "", length, kMaxText);
    if (n > 0) std::memcpy(buff, text, static_cast<std::size_t>(n));
    buff[n] = '\0';
    m_texts.Delete(0);
    m_kinds.DeleteFirst();
    return buff;
}

void Messages::DrawMessage(int kind, const char* text)
{
    if (!text) return;
    const LwMessageFuncs* funcs = static_cast<const LwMessageFuncs*>(globalm(kLwMessageFuncsName, 0));
    if (!funcs) return;
    switch (kind) {
        case kInfo:
            if (funcs->info) funcs->info(text, nullptr);
            break;
        case kWarning:
            if (funcs->warning) funcs->warning(text, nullptr);
            break;
        case kError:
            if (funcs->error) funcs->error(text, nullptr);
            break;
        default:
            break;
    }
}

void Messages::DrawMessages()
{
    while (Count() > 0) {
        // Read in a statement of its own: GetMessage removes the kind with the text, and C++ does
        // not fix the order in which arguments are evaluated.
        const int kind = GetMessageType();
        DrawMessage(kind, GetMessage());
    }
}
