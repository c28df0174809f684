// CBaseLabel: the lazy layout (dirty flags), line drawables and their placement, the font metrics, the
// property reactions, the running effect and the class registration.
#include "widgets/label.h"

#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "gfx/font.h"
#include "gfx/gfx_renderer.h"
#include "gfx/text_drawable.h"
#include "reflection/class_binder.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "widgets/text_layout.h"

#include <algorithm>

namespace Tovik {

namespace {

// Keeps a text label laid out on demand. Text, font and size changes mark the layout or the line
// positions as out of date, and Update, PrepareRender and the size getters go through
// EnsureLaidOut, which first wraps the text into one drawable per line and then places the lines.
// Both steps need a font; without one the layout stays pending and is tried again later. A
// fit-height label writes its own height while placing lines, with m_Resizing set so that this
// change does not start another layout. A running effect is advanced by Update and ended through
// FinishEffect.
constexpr char kPropDisableTextAlignment[] = "Disable text alignment";
constexpr char kPropClampText[] = "Clamp text";

} // namespace

CBaseLabel::CBaseLabel()
{
    // Changes three bits of the shared object word and keeps the rest: text is taken as a key,
    // without clamping, with pixel alignment on.
    SetObjectWord((GetObjectWord() | kTranslateText) & ~(kClampText | kDisableTextAlignment));
}

CBaseLabel::~CBaseLabel() = default;

// ---- Overrides of the bases ----------------------------------------------------------------------------

bool CBaseLabel::IsInFlight(float& remaining) const
{
    // An effect counts as flight, but remaining is not written here, so the caller must not read a
    // time from it in this case.
    if (m_Effect)
        return true;
    return CWidget::IsInFlight(remaining);
}

void CBaseLabel::FinishFlight()
{
    CWidget::FinishFlight();
    FinishEffect();
}

bool CBaseLabel::IsAtRest() const
{
    // Pending layout work counts as activity, because Update is one of the places that carry it
    // out. A dirty label whose font is missing therefore does not come to rest.
    return !m_Effect && !m_LayoutDirty && !m_PositionsDirty && CWidget::IsAtRest();
}

void CBaseLabel::Update(float dt)
{
    CWidget::Update(dt);
    if (m_Effect) {
        // The effect may hide the label, whose handlers may drop its last owner.
        auto keep = GetSelf();
        CLabelEffect* effect = m_Effect.get();
        effect->Update(*this, dt);
        // The effect's own update may have ended or replaced it, so the old pointer is compared
        // before it is used; swapping the two tests could call a destroyed object.
        if (m_Effect.get() == effect && effect->IsFinished(*this))
            FinishEffect();
    }
    // After the effect, so that whatever it made dirty is laid out in the same update.
    EnsureLaidOut();
}

void CBaseLabel::PrepareRender()
{
    CWidget::PrepareRender();
    // Catches changes made between the last Update and drawing.
    EnsureLaidOut();
}

void CBaseLabel::DetachAll()
{
    // Ended before the base detaches anything, so Finish still works on an attached label.
    FinishEffect();
    CWidget::DetachAll();
}

void CBaseLabel::OnCreated(bool loading)
{
    CWidget::OnCreated(loading);
    // While loading, the properties may not have their values yet; PostLoad does the same two
    // steps afterwards.
    if (loading)
        return;
    // Metrics first: the clamping in Layout divides by the line height.
    UpdateFontMetrics();
    Layout();
}

void CBaseLabel::PostLoad()
{
    CWidget::PostLoad();
    UpdateFontMetrics();
    Layout();
}

void CBaseLabel::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == kPropWidth || name == kPropHeight) {
        // The label's own fit-height resize must not dirty the layout again.
        if (!m_Resizing)
            MarkTextDirty();
    } else if (name == kPropFontName) {
        MarkTextDirty();
        // Also hands the new font name to the line drawables that already exist.
        UpdateFontMetrics();
    } else if (name == kPropCaption) {
        MarkTextDirty();
    } else if (name == kPropHorizontalAlign || name == kPropVerticalAlign || name == kPropLineSpacing) {
        MarkPositionsDirty();
    } else if (name == kPropDisableTextAlignment) {
        // Reaches existing lines only; later ones pick the setting up in EnsureLineDrawables.
        const bool align = !IsTextAlignmentDisabled();
        for (const auto& line : m_Lines)
            if (line)
                line->SetPixelAlign(align);
    } else if (name == kPropClampText) {
        // Clamping changes how many lines there are, so moving the present ones would not be
        // enough.
        MarkLayoutDirty();
    }
}

float CBaseLabel::GetHeight() const
{
    // The height of a fit-height label depends on its wrapped lines, so a pending layout has to
    // run before the answer. Code inside the layout must read m_Width and m_Height directly, or it
    // would come back here.
    const_cast<CBaseLabel*>(this)->EnsureLaidOut();
    return CWidget::GetHeight();
}

float CBaseLabel::GetWidth() const
{
    const_cast<CBaseLabel*>(this)->EnsureLaidOut();
    return CWidget::GetWidth();
}

void CBaseLabel::ResizeByHandle(const vec2& worldOffset, int handle)
{
    if (m_VerticalAlign != kAlignFitHeight) {
        CWidget::ResizeByHandle(worldOffset, handle);
        return;
    }
    // A fit-height label sets its own height: only the horizontal part of the drag applies.
    vec2 local = WorldVectorToLocal(worldOffset);
    // Cleared in the label's own axes, so a drag of (12, 5) there becomes (12, 0) however the
    // label is turned; the base expects a world offset, hence the way back.
    local.y = 0.0f;
    CWidget::ResizeByHandle(LocalVectorToWorld(local), handle);
}

void CBaseLabel::ApplyColorToGfx()
{
    CWidget::ApplyColorToGfx();
    const color value = GetEffectiveColor();
    for (const auto& line : m_Lines)
        if (line)
            line->SetColor(value);
}

// ---- The label's own operations ------------------------------------------------------------------------

void CBaseLabel::SetTextKey(const std::string& key)
{
    // Key and plain text share m_Text; this bit tells PrepareText which of the two it holds, so
    // SetTextKey and SetText each change both.
    SetObjectWord(GetObjectWord() | kTranslateText);
    m_Text = key;
    MarkTextDirty();
}

void CBaseLabel::SetText(const std::string& text)
{
    SetObjectWord(GetObjectWord() & ~kTranslateText);
    m_Text = text;
    MarkTextDirty();
}

const std::string& CBaseLabel::GetText() const
{
    return m_Text;
}

void CBaseLabel::SetOwnProperty(const char* name, const std::string& text)
{
    // Goes through the property object instead of writing the member; a name that is not found is
    // ignored.
    if (std::shared_ptr<IProperty> property = FindProperty(name, ""))
        property->SetString(text);
}

void CBaseLabel::SetFontName(const std::string& name)
{
    SetOwnProperty(kPropFontName, name);
}

const std::string& CBaseLabel::GetFontName() const
{
    return m_FontName;
}

void CBaseLabel::SetLineSpacing(float spacing)
{
    if (std::shared_ptr<IProperty> property = FindProperty(kPropLineSpacing, ""))
        property->SetFloat(spacing);
}

float CBaseLabel::GetLineSpacing() const
{
    return m_LineSpacing;
}

void CBaseLabel::SetHorizontalAlign(int align)
{
    if (std::shared_ptr<IProperty> property = FindProperty(kPropHorizontalAlign, ""))
        property->SetInt(align);
}

int CBaseLabel::GetHorizontalAlign() const
{
    return m_HorizontalAlign;
}

void CBaseLabel::SetVerticalAlign(int align)
{
    if (std::shared_ptr<IProperty> property = FindProperty(kPropVerticalAlign, ""))
        property->SetInt(align);
}

int CBaseLabel::GetVerticalAlign() const
{
    return m_VerticalAlign;
}

unsigned CBaseLabel::GetLineCount()
{
    // When no font is found, the count is that of the last layout that worked.
    if (m_LayoutDirty)
        Layout();
    return unsigned(m_Lines.size());
}

float CBaseLabel::GetAscender() const
{
    return m_Ascender;
}

float CBaseLabel::GetDescender() const
{
    return m_Descender;
}

float CBaseLabel::GetLineHeight() const
{
    return m_LineHeight;
}

float CBaseLabel::GetLineTop(unsigned index)
{
    // Only the wrapping has to be current: GetLineY computes the place afresh, so pending
    // positions do not matter.
    if (m_LayoutDirty)
        Layout();
    if (index >= m_Lines.size())
        return 0.0f;
    return GetLineY(index);
}

float CBaseLabel::GetLineBaseline(unsigned index)
{
    if (m_LayoutDirty)
        Layout();
    if (index >= m_Lines.size())
        return 0.0f;
    return GetLineY(index) + m_Ascender;
}

float CBaseLabel::GetLineBottom(unsigned index)
{
    if (m_LayoutDirty)
        Layout();
    if (index >= m_Lines.size())
        return 0.0f;
    // The descender is subtracted because it is taken as negative below the baseline: ascender 20
    // and descender -5 put the bottom 25 below the line's top.
    return GetLineY(index) + m_Ascender - m_Descender;
}

void CBaseLabel::Layout()
{
    std::shared_ptr<IGfxFont> font = FindFont();
    // The dirty flag stays set, so the next EnsureLaidOut tries again.
    if (!font)
        return;
    std::vector<std::string> lines = WrapText(PrepareText(), m_Width, font.get());
    // A fit-height label is left out because its height follows from the lines; cutting them to
    // that height would be circular.
    if (IsClampText() && m_VerticalAlign != kAlignFitHeight) {
        const float h = float(RoundMetric(m_LineHeight + m_LineSpacing));
        if (h > 0.0f) {
            // Line height 20 plus spacing 4 in a height of 100 gives 100 / 24, so 4 lines are
            // kept. A negative height keeps none.
            const int fit = std::max(0, TruncateMetric(m_Height / h));
            if (lines.size() > size_t(fit))
                lines.resize(size_t(fit));
        }
    }
    ApplyLines(lines);
}

void CBaseLabel::PositionLines()
{
    const unsigned count = unsigned(m_Lines.size());
    for (unsigned i = 0; i < count; ++i) {
        if (!m_Lines[i])
            continue;
        matrix4 transform;
        // Elements 12 and 13 are the x and y translation within the label.
        transform.m[12] = GetLineX(i);
        transform.m[13] = GetLineY(i);
        m_Lines[i]->SetMatrix(transform);
    }
    if (m_VerticalAlign == kAlignFitHeight) {
        // Without lines the label is as high as one empty line.
        const float height = count ? GetLineBottom(count - 1) : m_Ascender - m_Descender;
        // Held during SetHeight so that the height reaction does not mark the text dirty and
        // EnsureLaidOut returns at once.
        m_Resizing = true;
        SetHeight(height);
        m_Resizing = false;
    }
    // Cleared before the hook, so that a size query made from OnLinesPositioned does not place the
    // lines again.
    m_PositionsDirty = false;
    OnLinesPositioned();
}

float CBaseLabel::GetLineY(unsigned index)
{
    const unsigned count = unsigned(m_Lines.size());
    if (index >= count)
        return 0.0f;
    // Written as a negation so that NaN is caught as well as 0, the value left behind when the
    // font was not found earlier.
    if (!(m_LineHeight > 0.0f))
        UpdateFontMetrics();
    // In 64 bits: many lines of the largest metrics would overflow an int.
    const long long L = RoundMetric(m_LineHeight);
    const long long S = RoundMetric(m_LineSpacing);
    const long long H = RoundMetric(m_Height);
    const long long step = L + S;
    const long long M = count > 1 ? (long long)count - 1 : 0;
    // The height left over. With H = 100, L = 20, S = 4 and three lines it is 100 - 20 - 2 * 24 =
    // 32: middle puts the tops at 16, 40 and 64, bottom at 32, 56 and 80. Text taller than the
    // label makes it negative, and those alignments then start above the label's top.
    const long long rem = H - L - M * step;
    const long long i = index;
    switch (m_VerticalAlign) {
    case kAlignFitHeight:
    case kAlignTop:
        return float(i * step);
    case kAlignMiddle:
        return float(i * step + rem / 2);
    case kAlignBottom:
        return float(i * step + rem);
    case kAlignJustified:
        return i == 0 ? 0.0f : float((H - L) * i / ((long long)count - 1));
    default:
        return 0.0f;
    }
}

float CBaseLabel::GetLineX(unsigned index)
{
    if (index >= m_Lines.size() || !m_Lines[index])
        return 0.0f;
    const long long W = RoundMetric(m_Width);
    const long long w = RoundMetric(m_Lines[index]->GetTextWidth());
    switch (m_HorizontalAlign) {
    case kAlignLeft:
        return 0.0f;
    case kAlignRight:
        return float(W - w);
    default:
        // Any value other than left and right is centred. Width 200 and text 151 give 49 / 2 = 24;
        // text wider than the label gives a negative x and sticks out on both sides.
        return float((W - w) / 2);
    }
}

void CBaseLabel::DisableInput()
{
    if (std::shared_ptr<IProperty> property = FindProperty(kPropNoInput, ""))
        property->SetBool(true);
}

void CBaseLabel::OnMapLoaded()
{
    // Runs without looking at the dirty flag; the new lines are placed at the next EnsureLaidOut.
    Layout();
}

void CBaseLabel::RefreshLayout()
{
    MarkLayoutDirty();
}

// ---- Non-virtual operations ----------------------------------------------------------------------------

void CBaseLabel::Clear()
{
    SetTextKey(std::string());
}

void CBaseLabel::UpdateFontMetrics()
{
    if (std::shared_ptr<IGfxFont> font = FindFont()) {
        m_Ascender = float(font->GetAscender());
        m_Descender = float(font->GetDescender());
        m_LineHeight = float(font->GetLineHeight());
    } else {
        // Zero metrics make GetLineY ask for the font again later.
        m_Ascender = m_Descender = m_LineHeight = 0.0f;
    }
    for (const auto& line : m_Lines)
        if (line)
            line->SetFont(m_FontName);
}

bool CBaseLabel::EnsureLineDrawables(unsigned count)
{
    while (m_Lines.size() < count) {
        std::shared_ptr<IGfxText2D> line = CreateGfxText();
        // On failure the drawables made so far are kept, and because the layout stays dirty the
        // next attempt goes on from there.
        if (!line)
            return false;
        m_Lines.push_back(line);
        // A new line needs the label's whole present state, because the property and colour
        // reactions touched only the lines that existed then.
        line->SetFont(m_FontName);
        line->SetColor(GetEffectiveColor());
        line->SetOrder(GetDrawOrder());
        line->SetVisible(IsVisibleInTree());
        line->SetPixelAlign(!IsTextAlignmentDisabled());
    }
    while (m_Lines.size() > count) {
        std::shared_ptr<IGfxText2D> line = std::move(m_Lines.back());
        // Taken out of m_Lines before it is removed from the graphics side, so the list does not
        // hold a line that is being removed.
        m_Lines.pop_back();
        if (line)
            RemoveGfxObject(line);
    }
    return true;
}

bool CBaseLabel::SetLineTexts(const std::vector<std::string>& texts)
{
    // A count that differs changes nothing; ApplyLines matches the drawables to the texts first.
    if (texts.size() != m_Lines.size())
        return false;
    for (size_t i = 0; i < texts.size(); ++i)
        if (m_Lines[i])
            m_Lines[i]->SetText(texts[i]);
    return true;
}

void CBaseLabel::RefreshText()
{
    std::shared_ptr<IGfxFont> font = FindFont();
    if (!font)
        return;
    float width = 0.0f;
    // Measures the lines between explicit breaks without wrapping: widths of 80, 120 and 95 make
    // the label 120 wide.
    for (const std::string& line : SplitLines(PrepareText()))
        width = std::max(width, font->MeasureText(line, nullptr, nullptr));
    SetWidth(width);
}

void CBaseLabel::FinishEffect()
{
    if (!m_Effect)
        return;
    // Taken out first, so that a label reached again from Finish sees no effect.
    std::unique_ptr<CLabelEffect> effect = std::move(m_Effect);
    effect->Finish(*this);
}

std::shared_ptr<IGfxFont> CBaseLabel::FindFont() const
{
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    return renderer ? renderer->GetFont(m_FontName) : nullptr;
}

std::string CBaseLabel::PrepareText() const
{
    std::string text;
    if (IsTranslateText()) {
        // A missing key shows as itself, an empty key as nothing; without a localisation system every key
        // is missing.
        IZull* engine = GetEngine();
        std::shared_ptr<ILocaleSystem> locale = engine ? engine->GetLocaleSystem() : nullptr;
        if (locale) {
            if (!m_Text.empty())
                text = locale->GetText(m_Text.c_str());
        } else {
            text = m_Text;
        }
    } else {
        text = m_Text;
    }
    // Applied to translated and plain text alike, so escaped line feeds work in both.
    return ReplaceEscapedLineFeeds(text);
}

bool CBaseLabel::ApplyLines(const std::vector<std::string>& lines)
{
    if (!EnsureLineDrawables(unsigned(lines.size())))
        return false;
    if (!SetLineTexts(lines))
        return false;
    // Reached only when drawables and texts are both in place; an earlier return leaves the layout
    // pending.
    m_LayoutDirty = false;
    MarkPositionsDirty();
    return true;
}

void CBaseLabel::EnsureLaidOut()
{
    // Nothing while the label is setting its own height (the height query of that change comes back here).
    if (m_Resizing)
        return;
    // Comes before the position test because a finished layout marks the positions dirty, and they
    // are then placed in this same call.
    if (m_LayoutDirty)
        Layout();
    // Lines of a layout that could not run keep their old places (there are no metrics to place them by).
    if (m_PositionsDirty && !m_LayoutDirty)
        PositionLines();
}

TOVIK_IMPLEMENT_CLASS(CBaseLabel, CLASS_NOT_LISTED)
{
    // The same names that OnPropertyChanged tests; a property added to one has to be added to the
    // other.
    bind.ReactsTo({kPropWidth, kPropHeight, kPropFontName, kPropCaption, kPropHorizontalAlign,
                   kPropVerticalAlign, kPropLineSpacing, kPropDisableTextAlignment, kPropClampText});
    bind.Group("");
    bind.Field(kPropLineSpacing, &CBaseLabel::m_LineSpacing)
        .Description("The additional distance between consecutive lines to add when word wrapping is in "
                     "effect.");
    bind.Field(kPropFontName, &CBaseLabel::m_FontName, FIELD_FONT_NAME)
        .Description("Specifies font name to use for rendering, as defined in the font script.");
    bind.Flag(kPropDisableTextAlignment, CBaseLabel::kDisableTextAlignment)
        .Description("Select this field to disable aligning of the text.");
    bind.Flag(kPropClampText, CBaseLabel::kClampText)
        .Description("Select this field to clamp text to maximum size.");
    bind.Field(kPropHorizontalAlign, &CBaseLabel::m_HorizontalAlign, FIELD_EDITOR_40)
        .Description("Select desired horizontal alignment from the drop-down list.");
    bind.Field(kPropVerticalAlign, &CBaseLabel::m_VerticalAlign, FIELD_EDITOR_40)
        .Description("Select desired vertical alignment from the drop-down list.");
    bind.Function(MakeFunctionDef("Clear", &CBaseLabel::Clear, FUNCTION_STORY_STEP));
}

} // namespace Tovik
