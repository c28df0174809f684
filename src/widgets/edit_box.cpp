// CEditBox: editing the text by keys and characters, the character and width limits, the layout of the text
// and caret drawables, the caret blinking, the field reactions, the font reports and the class registration.
#include "widgets/edit_box.h"

#include "core/string_utils.h"
#include "core/zull.h"
#include "filesystem/font_desc.h"
#include "filesystem/locale_system.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_renderer.h"
#include "gfx/text_drawable.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/input_service.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "reflection/trigger.h"
#include "reflection/type_info.h"

#include <vector>

namespace Tovik {

// The repeated apostrophe is harmless, because the search in ApplyCharacter stops at the first
// match. The header's extern declaration gives this const pointer the external linkage other
// sources need.
const char* const kEditBoxDefaultCharset = "zxcvbnmasdfghjklqwertyuiopZXCVBNMASDFGHJKLQWERTYUIOP 1234567890"
                                           "~!@#$%^&*()_+{}:\"|<>?,./;'\\[]=-'";

namespace {

// Besides being drawn, this string is put back after CaretOffset borrows the caret drawable, and
// it is added to the font reports so that its glyph is counted.
const char* const kCaretText = "|";

// The engine's input service; empty without an engine.
std::shared_ptr<IInput> EditBoxInput()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetInput() : nullptr;
}

// The byte offset where each code point of the text starts, then the text's size.
std::vector<size_t> EditCodePointOffsets(const std::string& text)
{
    std::vector<size_t> offsets;
    const char* begin = text.data();
    const char* cursor = begin;
    const char* end = begin + text.size();
    while (cursor < end) {
        offsets.push_back(size_t(cursor - begin));
        const char* before = cursor;
        DecodeUtf8Char(cursor, end);
        // A decoder that does not move on would loop for ever: step one byte.
        if (cursor <= before)
            cursor = before + 1;
    }
    offsets.push_back(text.size());
    return offsets;
}

// The character limit of character mode: the integer part of the width plus one half.
int CharacterLimit(float maxWidth)
{
    // Adding one half before truncating rounds to the nearest whole number: 16.0 gives 16, 15.6
    // becomes 16.1 and gives 16, and 0.4 gives 0. Negative widths also end at 0, which keeps the
    // result usable as an index.
    const float limit = maxWidth + 0.5f;
    return limit > 0.0f ? int(limit) : 0;
}

} // namespace

CEditBox::CEditBox() : m_FontName("Default"), m_ValidCharset(kEditBoxDefaultCharset) {}

// The drawables and strings go with the members.
CEditBox::~CEditBox() = default;

int CEditBox::CodePointCount() const
{
    return int(EditCodePointOffsets(m_Text).size()) - 1;
}

// The shared path for string properties; a name that finds no property leaves the box unchanged.
void CEditBox::SetPropertyValue(const char* name, const std::string& text)
{
    if (std::shared_ptr<IProperty> property = FindProperty(name, ""))
        property->SetString(text);
}

void CEditBox::SetActive(bool active)
{
    if (std::shared_ptr<IProperty> property = FindProperty("Active", ""))
        property->SetBool(active);
}

void CEditBox::SetMaxWidth(float width)
{
    if (std::shared_ptr<IProperty> property = FindProperty("Max Width", ""))
        property->SetFloat(width);
}

void CEditBox::SetPixelWidth(bool on)
{
    if (std::shared_ptr<IProperty> property = FindProperty("Pixel Width", ""))
        property->SetBool(on);
}

void CEditBox::SetFontName(const std::string& name)
{
    SetPropertyValue("Font Name", name);
}

void CEditBox::SetValidCharset(const std::string& charset)
{
    SetPropertyValue("Valid Charset", charset);
}

// The text is stored directly rather than through a property, so the limits and the layout are
// applied here by hand. The characters are not checked against the valid charset, and the caret
// keeps its index unless the text is now shorter than that.
void CEditBox::SetText(const std::string& text)
{
    m_Text = text;
    ClampText();
    UpdateLayout();
}

void CEditBox::SetTextAndMoveCaretToEnd(const std::string& text)
{
    SetText(text);
    // Counted after SetText, which may have cut the string to the limit; the length of the
    // argument could put the caret past the end. The second layout then moves the caret drawable
    // to the new index.
    m_CaretIndex = CodePointCount();
    UpdateLayout();
}

void CEditBox::Clear()
{
    m_Text.clear();
    m_CaretIndex = 0;
    UpdateLayout();
}

float CEditBox::GetFontSize()
{
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    SFontDesc desc;
    if (!renderer || !renderer->GetFontDefinition(m_FontName, desc))
        return 10.0f;
    return float(desc.size);
}

// Rebuilt on every call, so a changed charset or translation takes effect with the next character
// typed. The returned reference is to a member that the next call overwrites. An empty charset
// allows no characters at all.
const std::string& CEditBox::GetAllowedCharacters()
{
    m_AllowedCharacters.clear();
    if (m_ValidCharset.empty())
        return m_AllowedCharacters;
    IZull* engine = GetEngine();
    std::shared_ptr<ILocaleSystem> locale = engine ? engine->GetLocaleSystem() : nullptr;
    std::string translated;
    if (locale && locale->GetText(m_ValidCharset.c_str(), translated))
        m_AllowedCharacters = translated;
    else
        m_AllowedCharacters = m_ValidCharset;
    return m_AllowedCharacters;
}

// ---- input ----

bool CEditBox::IsInTopDialog() const
{
    // Dialogs belong to the screens layer; a map without that class has no dialogs to be in.
    std::shared_ptr<CClassTypeInfo> dialogClass = FindClassByName("CDialog");
    if (!dialogClass)
        return false;
    // The walk starts at the parent and is decided by the first dialog it meets: a box in a dialog
    // that lies beneath another one gets no input, even if a dialog further up is the top one. A
    // box with no dialog above it returns false as well.
    for (HierarchyObjectPtr node = GetParentObject(); node; node = node->GetParentObject()) {
        if (!node->IsKindOf(dialogClass))
            continue;
        std::shared_ptr<CHierarchy> hierarchy = GetOwner();
        return hierarchy && hierarchy->GetTopDialog() == node;
    }
    return false;
}

void CEditBox::HandleKeyDown(int key)
{
    if (!m_Active || !IsVisibleInTree() || !IsInTopDialog())
        return;
    ApplyKey(key);
}

void CEditBox::HandleChar(int character)
{
    if (!m_Active || !IsVisibleInTree() || !IsInTopDialog())
        return;
    ApplyCharacter(character);
}

void CEditBox::ApplyKey(int key)
{
    // Taken once before the switch, so the table describes the text before the edit. Cases that
    // change the text must read their offsets before calling erase.
    const std::vector<size_t> offsets = EditCodePointOffsets(m_Text);
    const int count = int(offsets.size()) - 1;
    switch (key) {
    case kKeyRight:
        // Moving the caret shows that the user wants to edit the existing text, so the pending
        // replacement is dropped and the text kept. This happens even when the caret is already at
        // the end.
        m_ReplaceOnInput = false;
        if (m_CaretIndex < count) {
            ++m_CaretIndex;
            UpdateLayout();
        }
        break;
    case kKeyLeft:
        m_ReplaceOnInput = false;
        if (m_CaretIndex > 0) {
            --m_CaretIndex;
            UpdateLayout();
        }
        break;
    case kKeyBackspace:
        if (m_ReplaceOnInput) {
            m_ReplaceOnInput = false;
            Clear();
        } else if (!m_Text.empty() && m_CaretIndex > 0 && m_CaretIndex <= count) {
            // Removes the whole code point before the caret. With offsets 0, 1, 3 and the caret at
            // 2, bytes 1 and 2 are erased and the caret moves to 1, so a multi-byte character is
            // never split.
            const size_t from = offsets[size_t(m_CaretIndex - 1)];
            m_Text.erase(from, offsets[size_t(m_CaretIndex)] - from);
            --m_CaretIndex;
            UpdateLayout();
        }
        break;
    case kKeyDelete:
        if (m_ReplaceOnInput) {
            m_ReplaceOnInput = false;
            Clear();
        } else if (!m_Text.empty() && m_CaretIndex >= 0 && m_CaretIndex < count) {
            // Removes the code point after the caret, so the index stays the same; with offsets 0,
            // 1, 3 and the caret at 1, bytes 1 and 2 go.
            const size_t from = offsets[size_t(m_CaretIndex)];
            m_Text.erase(from, offsets[size_t(m_CaretIndex + 1)] - from);
            UpdateLayout();
        }
        break;
    case kKeyEnter: {
        // Only a plain Enter accepts: Alt+Enter is the shell's full-screen toggle.
        if (auto input = EditBoxInput(); input && input->GetModifiers() != 0)
            break;
        // Holds a reference to the box while the trigger and the event run, since a handler may
        // drop it. The trigger is fired before the event.
        std::shared_ptr<CRttiClass> self = GetSelf();
        FireTrigger("OnAccept");
        FireEvent("OnAccept");
        break;
    }
    case kKeyEscape: {
        std::shared_ptr<CRttiClass> self = GetSelf();
        FireEvent("OnCancel");
        break;
    }
    default:
        break;
    }
}

void CEditBox::ApplyCharacter(int character)
{
    if (character <= 0)
        return;
    // The reference stays valid for the search below because nothing in the loop calls
    // GetAllowedCharacters again.
    const std::string& allowed = GetAllowedCharacters();
    bool found = false;
    const char* cursor = allowed.data();
    const char* end = cursor + allowed.size();
    while (cursor < end && !found) {
        const char* before = cursor;
        // Compares whole code points, not bytes, so part of a multi-byte character can't match by
        // accident.
        found = DecodeUtf8Char(cursor, end) == uint32_t(character);
        if (cursor <= before)
            cursor = before + 1;
    }
    if (!found)
        return;
    // Done only after the character has been accepted, so a disallowed one leaves the old text in
    // place. It must also come before the offsets are taken, as Clear empties the text and resets
    // the caret.
    if (m_ReplaceOnInput) {
        m_ReplaceOnInput = false;
        Clear();
    }
    std::string encoded;
    EncodeUtf8Char(uint32_t(character), encoded);
    const std::vector<size_t> offsets = EditCodePointOffsets(m_Text);
    const int count = int(offsets.size()) - 1;
    // The index is brought into 0..count before it is used as a subscript; the entry at count is
    // the text size, which makes an insert there an append.
    if (m_CaretIndex > count)
        m_CaretIndex = count;
    if (m_CaretIndex < 0)
        m_CaretIndex = 0;
    const size_t at = offsets[size_t(m_CaretIndex)];
    if (!m_PixelWidth) {
        // Checked before inserting: with a limit of 16, the sixteenth character is taken at count
        // 15 and the next is refused at count 16.
        if (count >= CharacterLimit(m_MaxWidth))
            return;
        m_Text.insert(at, encoded);
        ++m_CaretIndex;
        UpdateLayout();
        return;
    }
    // The pixel limit can be measured only by the drawable, so without one the character is
    // refused.
    std::shared_ptr<IGfxText2D> text = m_TextGfx;
    if (!text)
        return;
    // A character's effect on the width is known only once the text is laid out, so it is inserted
    // on trial, measured, and rolled back in both the drawable and m_Text if it is too wide. The
    // caret moves only on success.
    const std::string copy = m_Text;
    m_Text.insert(at, encoded);
    text->SetText(m_Text);
    if (text->GetTextWidth() <= m_MaxWidth) {
        ++m_CaretIndex;
        UpdateLayout();
    } else {
        text->SetText(copy);
        m_Text = text->GetText();
    }
}

void CEditBox::HandleMouseClick(int32_t kind, const vec2* position)
{
    CWidget::HandleMouseClick(kind, position);
    // A touch click shows the on-screen keyboard where the input service offers one.
    if (kind == 3) {
        if (auto input = EditBoxInput(); input && input->HasOnScreenKeyboard())
            input->ShowOnScreenKeyboard();
    }
}

// ---- layout ----

void CEditBox::ClampText()
{
    // Pixel mode is left to UpdateLayout, which has a drawable to measure with; here only the
    // caret is then brought back inside the text.
    if (!m_PixelWidth) {
        const std::vector<size_t> offsets = EditCodePointOffsets(m_Text);
        const int limit = CharacterLimit(m_MaxWidth);
        // Entry number limit is where the first surplus character starts, so resizing to it keeps
        // exactly limit characters. With offsets 0, 1, 3 and limit 1, one byte remains.
        if (int(offsets.size()) - 1 > limit)
            m_Text.resize(offsets[size_t(limit)]);
    }
    const int count = CodePointCount();
    if (m_CaretIndex > count)
        m_CaretIndex = count;
}

void CEditBox::UpdateLayout()
{
    // Without a drawable the text and caret index are still kept; CreateGfx runs the layout again
    // once the drawables exist.
    std::shared_ptr<IGfxText2D> text = m_TextGfx;
    if (!text)
        return;
    text->SetText(m_Text);
    if (m_PixelWidth && m_MaxWidth > 0.0f) {
        // Drops one character at a time from the end, measuring after each cut. The entry before
        // the last is the start of the final code point, and the check for an empty text ensures
        // that it exists. A limit of zero or less cuts nothing here.
        while (!m_Text.empty() && text->GetTextWidth() > m_MaxWidth) {
            const std::vector<size_t> offsets = EditCodePointOffsets(m_Text);
            m_Text.resize(offsets[offsets.size() - 2]);
            text->SetText(m_Text);
        }
        const int count = CodePointCount();
        if (m_CaretIndex > count)
            m_CaretIndex = count;
    }
    // Measured after the cutting, so the alignment uses the final text. In a box 200 wide with
    // text 120 wide, the offset is 80 for alignment 1, 40 for alignment 2 and 0 otherwise.
    const float w = text->GetTextWidth();
    const float width = GetWidth();
    float offset = 0.0f;
    if (m_HorizontalAlign == 1)
        offset = width - w;
    else if (m_HorizontalAlign == 2)
        offset = (width - w) * 0.5f;
    text->SetMatrix(TranslationMatrix(offset, 0.0f, 0.0f));
    // The caret takes the same alignment offset as the text, which keeps the two together.
    if (std::shared_ptr<IGfxText2D> caret = m_CaretGfx)
        caret->SetMatrix(TranslationMatrix(CaretOffset() + offset, 0.0f, 0.0f));
}

float CEditBox::CaretOffset()
{
    std::shared_ptr<IGfxText2D> caret = m_CaretGfx;
    if (!caret)
        return 0.0f;
    // Shifts the caret left by half its own width, so that its middle sits on the boundary between
    // two characters. A caret 4 wide after a 30 wide prefix is placed at 28.
    float result = -0.5f * caret->GetTextWidth();
    if (m_CaretIndex <= 0)
        return result;
    const std::vector<size_t> offsets = EditCodePointOffsets(m_Text);
    const int count = int(offsets.size()) - 1;
    if (m_CaretIndex >= count) {
        if (m_TextGfx)
            result += m_TextGfx->GetTextWidth();
        return result;
    }
    // The caret drawable doubles as a ruler for the text before the caret, which leaves the text
    // drawable untouched. This relies on both using the same font, and the caret string must be
    // restored before returning or the prefix would be drawn in its place.
    caret->SetText(m_Text.substr(0, offsets[size_t(m_CaretIndex)]));
    result += caret->GetTextWidth();
    caret->SetText(kCaretText);
    return result;
}

void CEditBox::UpdateCaretVisibility()
{
    const bool visible = IsVisibleInTree();
    if (m_TextGfx)
        m_TextGfx->SetVisible(visible);
    // The caret needs both a visible box and the lit half of the blink; the text needs only the
    // box.
    if (m_CaretGfx)
        m_CaretGfx->SetVisible(visible && m_CaretPhase);
}

void CEditBox::CreateGfx()
{
    // Old drawables are removed first, so that a repeated call does not leave a second set behind.
    if (m_TextGfx)
        RemoveGfxObject(m_TextGfx);
    if (m_CaretGfx)
        RemoveGfxObject(m_CaretGfx);
    m_TextGfx = CreateGfxText();
    m_CaretGfx = CreateGfxText();
    if (m_TextGfx) {
        m_TextGfx->SetFont(m_FontName);
        m_TextGfx->SetBlendMode(1);
    }
    if (m_CaretGfx) {
        m_CaretGfx->SetText(kCaretText);
        m_CaretGfx->SetFont(m_FontName);
        m_CaretGfx->SetBlendMode(1);
    }
    // Runs after the fonts are set, because the pixel limit and the caret position depend on
    // measured widths.
    UpdateLayout();
    UpdateCaretVisibility();
}

// ---- hooks of the bases ----

void CEditBox::Update(float dt)
{
    CWidget::Update(dt);
    if (!m_Active)
        return;
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    // In the editor each update counts as a fixed 0.05 seconds, so the caret flips about every ten
    // updates whatever dt is.
    m_BlinkTimer += (hierarchy && hierarchy->IsEditorMode()) ? 0.05f : dt;
    if (m_BlinkTimer > kBlinkHalfPeriod) {
        // Subtracting rather than zeroing carries the excess over: 0.52 leaves 0.02, so the blink
        // rate does not drift with the frame length.
        m_BlinkTimer -= kBlinkHalfPeriod;
        m_CaretPhase = !m_CaretPhase;
        UpdateCaretVisibility();
    }
}

void CEditBox::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Active") {
        if (m_Active) {
            // Activation starts a full lit period with the caret at the end of the text, so the
            // user sees at once where typing will go.
            m_BlinkTimer = 0.0f;
            m_CaretIndex = CodePointCount();
            m_CaretPhase = true;
            UpdateLayout();
        } else {
            // Update returns early while inactive, so the phase cleared here stays cleared and the
            // caret remains hidden.
            m_CaretPhase = false;
        }
        UpdateCaretVisibility();
    } else if (name == "Font Name") {
        if (m_TextGfx)
            m_TextGfx->SetFont(m_FontName);
        if (m_CaretGfx)
            m_CaretGfx->SetFont(m_FontName);
        // A new font changes the measured widths, so the pixel limit, alignment and caret position
        // all have to be worked out again.
        ClampText();
        UpdateLayout();
    } else if (name == "Max Width" || name == "Pixel Width" || name == "Horizontal Align") {
        ClampText();
        UpdateLayout();
    }
}

void CEditBox::OnCreated(bool loading)
{
    CWidget::OnCreated(loading);
    // An object being loaded waits for PostLoad, which creates the drawables instead.
    if (!loading)
        CreateGfx();
}

void CEditBox::PostLoad()
{
    CWidget::PostLoad();
    CreateGfx();
}

void CEditBox::UpdateGfxVisibility()
{
    CWidget::UpdateGfxVisibility();
    UpdateCaretVisibility();
    // The on-screen keyboard follows the box's visibility.
    if (auto input = EditBoxInput()) {
        if (IsVisibleInTree())
            input->ShowOnScreenKeyboard();
        else
            input->HideOnScreenKeyboard();
    }
}

void CEditBox::RefreshDrawOrder(bool changed)
{
    CWidget::RefreshDrawOrder(changed);
    if (!m_CaretGfx)
        return;
    std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    // The caret asks for its order after the base has done its own refresh; without a renderer it
    // falls back to the widget's order.
    m_CaretGfx->SetOrder(renderer ? uint32_t(renderer->NextDrawOrder()) : GetDrawOrder());
}

void CEditBox::ApplyColorToGfx()
{
    CWidget::ApplyColorToGfx();
    const color value = GetEffectiveColor();
    if (m_TextGfx)
        m_TextGfx->SetColor(value);
    if (m_CaretGfx)
        m_CaretGfx->SetColor(value);
}

void CEditBox::DetachAll()
{
    CWidget::DetachAll();
    // Every later use of the drawables tests for null, so calls such as SetText still work on the
    // stored text after this.
    m_TextGfx.reset();
    m_CaretGfx.reset();
}

bool CEditBox::CollectFontNames(const std::string& fieldName, int contentPart,
                                std::vector<std::string>& fonts, std::string& extraCharacters)
{
    // Only the charset field is answered here, paired with the font that draws it; other fields go
    // to the base.
    if (fieldName != "Valid Charset")
        return CWidget::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
    fonts.push_back(m_FontName);
    extraCharacters += kCaretText;
    return true;
}

void CEditBox::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CWidget::CollectFontUsage(records);
    records.emplace_back(m_FontName, m_ValidCharset + kCaretText);
}

TOVIK_IMPLEMENT_CLASS(CEditBox, 0)
{
    bind.Field("Max Width", &CEditBox::m_MaxWidth).Description("Maxiumum width of the object.");
    bind.Field("Font Name", &CEditBox::m_FontName, FIELD_FONT_NAME)
        .Description("Specifies font name to use for rendering, as defined in the font script.");
    bind.Field("Valid Charset", &CEditBox::m_ValidCharset, FIELD_TEXT)
        .Description(
            "Only characters provided in this property can be used as a valid input of this object.");
    bind.Field("Active", &CEditBox::m_Active).Description("Specifies if the control is active.");
    bind.Field("Pixel Width", &CEditBox::m_PixelWidth)
        .Description("When this flag is set, the width is expressed in pixels.");
    bind.Field("Horizontal Align", &CEditBox::m_HorizontalAlign, FIELD_EDITOR_40)
        .Description("Select desired horizontal alignment from the drop-down list.");
    bind.Group("Events");
    bind.EventSlot("OnAccept").Values(MakeActionClassList);
    bind.EventSlot("OnCancel").Values(MakeActionClassList);
    bind.Group("");
    // The same name is registered as an event slot and as a trigger, matching the two calls made
    // on Enter.
    bind.Event(MakeTriggerDef<void()>("OnAccept"));
    bind.Function(MakeFunctionDef("Clear", &CEditBox::Clear));
}

} // namespace Tovik
