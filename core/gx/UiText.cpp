// UiText: the text widget (fixed or followed text, colours, alignment, word wrap).
#include "core/gx/UiText.h"

#include "core/cell/requests/ScriptCell.h"
#include "core/gx/UiHelpers.h"
#include "core/gx/UiOptions.h"
#include "core/gx/UiRoot.h"

#include <climits>

namespace {
bool IsBreakable(char c) { return c == ' ' || c == 10; }

int Extent(const FontGx& font, const DynamicString<char>& text, int from, int n)
{
    int w = 0;
    font.GetTextExtent(text.Text() + from, &w, nullptr, n);
    return w;
}
}  // namespace

UiText::UiText() : UiText("", e_UiBoxSize(e_UiBoxSize::Fill), FontAlign_Left, FontAlign_Middle, false)
{
    SetChildLayoutType(kVertical);
}

UiText::UiText(const char* text, const e_UiBoxSize& size, int32_t alignX, int32_t alignY, bool isTitle)
    : UiBox(kHorizontal, size)
{
    AllocTags();
    Alloc(text, SSlave<Tag>(), alignX, alignY, isTitle);
}

UiText::UiText(SSlave<Tag> source, const e_UiBoxSize& size, int32_t alignX, int32_t alignY, bool isTitle)
    : UiBox(kHorizontal, size)
{
    AllocTags();
    Alloc("", source, alignX, alignY, isTitle);
}

UiText::~UiText() { m_text_mesh.ResetObj(); }

void UiText::AllocTags()
{
    if (TagCount() >= kTextTagCount) return;
    if (TagCount() < UiBox::kTagCount) UiBox::AllocTags();
    for (int i = TagCount(); i < kTextTagCount; ++i) {
        switch (i) {
            case kText:
                AddValueTag("Text", new StringCell());
                break;
            case kSrcText:
                AddExTag("SrcText");
                break;
            case kTextAlignX:
                AddValueTag("TextAlignX", new ec_LRC(FontAlign_Left));
                break;
            case kTextAlignY:
                AddValueTag("TextAlignY", new ec_DUC(FontAlign_Middle));
                break;
            case kIsTitle:
                AddValueTag("IsTitle", new BoolCell(false));
                break;
            case kType:
                AddValueTag("Type", new ec_UiTextType(Type_Normal));
                break;
            case kWordWrapEnabled:
                AddValueTag("WordWrapEnabled", new BoolCell(false));
                break;
            default:
                AddValueTag("IsVisible_Script", new ScriptCell());
                break;
        }
    }
}

// No tag holds a hierarchical cell.
void UiText::DefaultTags() { UiBox::DefaultTags(); }

void UiText::Alloc(const char* text, const SSlave<Tag>& source, int32_t alignX, int32_t alignY, bool isTitle)
{
    if (Tag* t = TagValueAt(kText)) t->Dirty();
    if (StringCell* s = TextM()) s->ValueM().SetString(text ? text : "");
    if (ec_LRC* c = TagCell<ec_LRC>(kTextAlignX)) c->IntM() = alignX;
    if (ec_DUC* c = TagCell<ec_DUC>(kTextAlignY)) c->IntM() = alignY;
    if (BoolCell* c = TagCell<BoolCell>(kIsTitle)) c->ValueM() = isTitle;
    SetWordWrapEnabled(false);
    if (Tag* src = source.Obj()) {
        SetSrcText(*src);
        // The source dirties the Text tag, so the next refresh copies its string.
        if (Tag* own = TagValueAt(kText)) src->LinksM().Add(*own);
    }
    m_wrap_width = -1;
    m_text_mesh.SetObj(MeshGx::MakeNew());
}

void UiText::SetSrcText(Tag& tag)
{
    ExTag* ex = SrcTextTag();
    if (!ex) return;
    if (ex->Target()) ex->ReleaseTag();
    ex->SetTag(tag);
}

const char* UiText::Text() const
{
    const StringCell* s = TextM();
    return s ? s->Text() : "";
}
ExTag* UiText::SrcTextTag() const
{
    BTag* t = TagAt(kSrcText);
    return t && t->IsExTag() ? static_cast<ExTag*>(t) : nullptr;
}
int32_t UiText::TextAlignX() const
{
    const ec_LRC* c = TagCell<ec_LRC>(kTextAlignX);
    return c ? c->Int() : FontAlign_Left;
}
int32_t UiText::TextAlignY() const
{
    const ec_DUC* c = TagCell<ec_DUC>(kTextAlignY);
    return c ? c->Int() : FontAlign_Middle;
}
bool UiText::IsTitle() const
{
    const BoolCell* c = TagCell<BoolCell>(kIsTitle);
    return c && c->Value();
}
int32_t UiText::Type() const
{
    const ec_UiTextType* c = TagCell<ec_UiTextType>(kType);
    return c ? c->m_value : Type_Normal;
}
void UiText::SetType(int32_t type)
{
    if (ec_UiTextType* c = TagCell<ec_UiTextType>(kType)) c->m_value = type;
    if (Tag* t = TagValueAt(kType)) t->Dirty();
}
bool UiText::WordWrapEnabled() const
{
    const BoolCell* c = TagCell<BoolCell>(kWordWrapEnabled);
    return c && c->Value();
}
void UiText::SetWordWrapEnabled(bool on)
{
    if (BoolCell* c = TagCell<BoolCell>(kWordWrapEnabled)) c->ValueM() = on;
}

unsigned UiText::TypeColour(int32_t type)
{
    const UiOptions& style = UiStyle();
    switch (type) {
        case Type_Red:
        case Type_Green:
        case Type_Faint:
            return style.palette[type].y;
        default:
            return style.palette[0].y;
    }
}

void UiText::SetBox(const FltBox2& box)
{
    const FltBox2* b = BoxC();
    const bool changed = !b || b->set != box.set || b->min.x != box.min.x || b->max.x != box.max.x;
    UiBox::SetBox(box);
    if (m_wrap_width != 0 && changed) Dirty();
}

void UiText::RefreshTextWordWrap(DynamicString<char>& text, bool force, int width) const
{
    if (!WordWrapEnabled()) return;
    if (width == m_wrap_width && !force) return;
    UiRoot* root = const_cast<UiText*>(this)->RootDefer();
    const FontGx* font = root ? root->m_font_normal.Obj() : nullptr;
    if (!font) return;

    // Undo the previous wrap.
    for (int i = 0; i < text.Length();) {
        const char c = text[i];
        if (c == kWordCut) {
            text.DelInterval(i, i);
            continue;
        }
        if (c == kLineEnd) {
            const bool pair = (i > 0 && text[i - 1] == 10) || (i + 1 < text.Length() && text[i + 1] == 10);
            if (pair) {
                text.DelInterval(i, i);
                ++i;  // the line feed that moved here
                continue;
            }
            text[i] = ' ';
        }
        ++i;
    }

    int lineStart = 0, lastBreak = 0;
    // Cuts the word of the current line where the font runs out of room; false when it cannot.
    auto cut = [&](int& next) {
        const int n = font->CalcCharsThatFit(text.Text() + lineStart, width, INT_MAX, text.Length() - lineStart);
        const int at = lineStart + n;
        if (n < 1 || at >= text.Length()) return false;
        const int before = text.Length();
        const char mark[2] = {kWordCut, 0};
        text.IncludeString(DynamicString<char>(mark), at);
        if (text.Length() != before + 1) return false;
        next = at + 1;
        return true;
    };
    for (int i = 0; i < text.Length(); ++i) {
        const char c = text[i];
        if (!IsBreakable(c)) continue;
        const bool fits = Extent(*font, text, lineStart, i - lineStart) <= width;
        if (fits) {
            if (c == ' ') lastBreak = i;
            else lineStart = lastBreak = i + 1;
            continue;
        }
        if (lastBreak == lineStart || i - lastBreak >= kMaxLookBack) {
            int next = 0;
            if (cut(next)) {
                lineStart = lastBreak = next;
                i = next - 1;  // the scan goes on after the cut
            } else {
                if (c == ' ') text[i] = kLineEnd;
                lineStart = lastBreak = i + 1;
            }
        } else {
            text[lastBreak] = kLineEnd;
            lineStart = lastBreak = lastBreak + 1;
            i = lineStart - 1;  // the words after the break start the new line
        }
    }
    if (Extent(*font, text, lineStart, -1) <= width) return;
    if (lastBreak == lineStart) {
        int next = 0;
        cut(next);
    } else {
        text[lastBreak] = kLineEnd;
    }
}

void UiText::Refresh()
{
    if (!IsDirty()) return;
    Tag* boxTag = BoxTag();
    Tag* textTag = TagValueAt(kText);
    const bool textDirty = textTag && textTag->IsDirty();
    if ((boxTag && boxTag->IsDirty()) || textDirty) {
        StringCell* text = TextM();
        if (textDirty && text) {
            ExTag* src = SrcTextTag();
            Tag* target = src ? src->Target() : nullptr;
            const StringCell* from = target ? dynamic_cast<const StringCell*>(target->Value()) : nullptr;
            if (from && from != text) *text = *from;
        }
        UiRoot* root = RootDefer();
        const FltBox2* b = BoxC();
        const FltBox2* rb = root ? root->BoxC() : nullptr;
        if (text && b && rb && b->set && rb->set && b->IsBoxOverlap(*rb, 0.0f)) {
            const int w = UiUtils::ToPixel(b->max.x - b->min.x);
            RefreshTextWordWrap(text->ValueM(), textDirty, w - 4);
            // Unwrapped, no width is remembered: switching the wrap on wraps at once.
            m_wrap_width = WordWrapEnabled() ? w - 4 : -1;
            FontGx* font = IsTitle() ? root->m_font_bold.Obj() : root->m_font_normal.Obj();
            if (font) {
                font->m_vertices.ReAlloc(0);
                font->Draw(UiUtils::ToPixel(b->min.x) + 2, UiUtils::ToPixel(b->max.y), UiUtils::ToPixel(b->max.x) - 2,
                           UiUtils::ToPixel(b->min.y), TypeColour(Type()), text->Text(), TextAlignX(), TextAlignY(),
                           0.5f);
                if (m_text_mesh) {
                    if (font->m_vertices.m_count > 0) {
                        m_text_mesh->SetTriangles(font->m_vertices.m_array, font->m_vertices.m_count);
                        m_text_mesh->m_material = font->m_material.Obj();
                    } else {
                        m_text_mesh->ResetTriangles();
                    }
                }
            }
        } else if (m_text_mesh) {
            m_text_mesh->ResetTriangles();  // nothing off-window is built
        }
    }
    UiBox::Refresh();
}

void UiText::RefreshMinSize()
{
    const UiOptions& style = UiStyle();
    const FltBox2* b = BoxC();
    UiRoot* root = RootDefer();
    const FontGx* font = root ? root->m_font_normal.Obj() : nullptr;
    if (b && b->IsValid() && WordWrapEnabled() && font) {
        const float span = b->max.x - b->min.x;
        const int width = span == -1.0f ? INT_MAX : int(span) - 4;
        DynamicString<char> copy(Text());
        RefreshTextWordWrap(copy, false, width);
        int w = 0, h = 0;
        font->GetTextExtent(copy.Text(), &w, &h, -1);
        m_min_width = float(w);
        m_min_height = float(h);
        return;
    }
    m_min_width = m_min_height = style.rowHeight;
}

void UiText::Draw()
{
    if (CalculateVisibility() == 1) {
        UiRoot* root = RootDefer();
        DrawGx* list = root ? root->m_draw_list.Obj() : nullptr;
        const FltBox2* b = BoxC();
        if (list && m_text_mesh) {
            const FltBox2* clip = list->TopScissor();
            if (!clip || (b && clip->IsBoxOverlap(*b, 0.0f))) list->AddToList(m_text_mesh.Obj(), 1);
        }
    }
    UiBox::Draw();
}

int32_t UiText::CalculateVisibility() const
{
    const ScriptCell* script = TagCell<ScriptCell>(kIsVisibleScript);
    if (!script) return Visible();
    SObject<Cell> result = script->ExeSM();
    if (!result) return Visible();
    const Tag* tag = TagValueAt(kIsVisibleScript);
    const Synapser* links = tag ? tag->Links() : nullptr;
    if (links && links->Count() == 1)
        if (Cell* target = links->Target(0)) result->Processing(*target);
    if (IsInherited(result->ShortKey(), BoolCell::kShortKey)) {
        const BoolCell* answer = dynamic_cast<const BoolCell*>(result.Obj());
        if (answer && !answer->Value()) return 0;
    }
    return Visible();
}
