// The concrete label classes: their property reactions, the paragraph layout of CText, the backgrounds of
// CLabelWithBackground, the loading animation, the version text, and the class registrations.
#include "widgets/label_variants.h"

#include "core/device_type_info.h"
#include "core/game_variables.h"
#include "core/porting_manager.h"
#include "core/zull.h"
#include "gfx/font.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_renderer.h"
#include "gfx/text_drawable.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "widgets/text_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Tovik {

namespace {

constexpr char kPropTranslateText[] = "Translate text";
constexpr char kCaptionDescription[] =
    "Select a key from the dictionary to allow this object to display localized text.";
constexpr char kPropParagraphSpacing[] = "Paragraph Spacing";
constexpr char kPropAdjustBackground[] = "Adjust background to text size";
constexpr char kPropBackgroundPerLine[] = "Background per text line";
constexpr char kPropBackgroundOffset[] = "Background offset";
constexpr char kPropBackgroundAlpha[] = "Background alpha multiplier";
constexpr char kPropPrefixText[] = "Prefix text";
constexpr char kPropVersionPrefix[] = "Version label prefix";
// Three letters per month in calendar order, so the offset of a name divided by 3, plus 1, is the
// month number. The version label also passes this string on as characters its font needs.
constexpr char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";

// Filled when CLabelWithBackground is registered; SetBackgroundTexture uses it to report its
// change without a lookup by name.
FieldHandle s_backgroundTextureField;

// The "Caption" and "Translate text" fields of the plain label classes.
template <class Binder, class T> void BindCaption(Binder& bind, std::string T::*text)
{
    // T is deduced as the class that declares the member, so one template serves all the label
    // classes that pass their m_Text.
    bind.Field(kPropCaption, text, FIELD_TEXT).Description(kCaptionDescription);
    bind.Flag(kPropTranslateText, CBaseLabel::kTranslateText);
}

bool IsCaption(const std::shared_ptr<CClassField>& field)
{
    return field && field->GetName() == kPropCaption;
}

bool IsEditorHierarchy(const CHierarchyObject& object)
{
    // An object that is in no hierarchy counts as not being edited.
    std::shared_ptr<IHierarchy> hierarchy = object.GetHierarchy();
    return hierarchy && hierarchy->IsEditorMode();
}

} // namespace

// ---- CLabel, CContextLabel, CDebugLabel ----------------------------------------------------------------

CLabel::CLabel() = default;
CLabel::~CLabel() = default;

void CLabel::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    // The base reacts first; a new caption then needs both new lines and new positions, so both
    // flags are set.
    CBaseLabel::OnPropertyChanged(field);
    if (IsCaption(field))
        MarkTextDirty();
}

CContextLabel::CContextLabel() = default;
CContextLabel::~CContextLabel() = default;

void CContextLabel::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseLabel::OnPropertyChanged(field);
    if (IsCaption(field))
        MarkTextDirty();
}

CDebugLabel::CDebugLabel() = default;
CDebugLabel::~CDebugLabel() = default;

void CDebugLabel::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseLabel::OnPropertyChanged(field);
    if (IsCaption(field))
        MarkTextDirty();
}

// ---- CDynamicLabel -------------------------------------------------------------------------------------

CDynamicLabel::CDynamicLabel() = default;
CDynamicLabel::~CDynamicLabel() = default;

void CDynamicLabel::ShowEditorPlaceholder()
{
    // Shown with the next layout; nothing is marked dirty.
    if (IsEditorHierarchy(*this))
        m_Text = "dynamic";
}

void CDynamicLabel::OnCreated(bool loading)
{
    // The placeholder is written after the base has handled the creation. An object being loaded
    // is left to PostLoad, where the placeholder replaces the text that was loaded.
    CBaseLabel::OnCreated(loading);
    if (!loading)
        ShowEditorPlaceholder();
}

void CDynamicLabel::PostLoad()
{
    CBaseLabel::PostLoad();
    ShowEditorPlaceholder();
}

// ---- CText ---------------------------------------------------------------------------------------------

CText::CText() = default;
CText::~CText() = default;

// Wraps each paragraph on its own and remembers for every resulting line which paragraph it came
// from; GetLineY turns that index into extra spacing. Without a font nothing changes, and the
// dirty flags stay as they were.
void CText::Layout()
{
    std::shared_ptr<IGfxFont> font = FindFont();
    if (!font)
        return;
    const std::string text = PrepareText();
    std::vector<std::string> lines;
    std::vector<int> paragraphs;
    // An empty paragraph gives no line but still moves the next one down by one paragraph spacing.
    const std::vector<std::string> parts = SplitLines(text);
    for (size_t j = 0; j < parts.size(); ++j) {
        for (std::string& line : WrapText(parts[j], m_Width, font.get())) {
            // The index of the paragraph is stored, not a running count of those with lines. With
            // the parts "A", "" and "B", the lines A and B get the indices 0 and 2, so B moves
            // down by two spacings.
            lines.push_back(std::move(line));
            paragraphs.push_back(int(j));
        }
    }
    // The paragraph indices always describe the lines shown.
    if (ApplyLines(lines))
        m_ParagraphIndices = std::move(paragraphs);
}

// Returns the top of a line, measured from the top of the label, as whole units: every metric is
// rounded before it is added up. Justified text is left to the base class.
float CText::GetLineY(unsigned index)
{
    const unsigned count = unsigned(m_Lines.size());
    if (index >= count)
        return 0.0f;
    if (m_VerticalAlign == kAlignJustified)
        return CBaseLabel::GetLineY(index);
    // The metrics may not have been read yet; a line height of zero would put the lines on top of
    // each other when there is no spacing.
    if (!(m_LineHeight > 0.0f))
        UpdateFontMetrics();
    const auto paragraphOf = [this](unsigned i) {
        return i < m_ParagraphIndices.size() ? m_ParagraphIndices[i] : 0;
    };
    // In 64 bits: many lines of the largest metrics would overflow an int.
    const long long L = RoundMetric(m_LineHeight);
    const long long S = RoundMetric(m_LineSpacing);
    const long long H = RoundMetric(m_Height);
    const long long P = RoundMetric(m_ParagraphSpacing);
    const long long step = L + S;
    const long long M = count > 1 ? (long long)count - 1 : 0;
    const long long q = paragraphOf(count - 1);
    // The height left over below the last line. With line height 20, line spacing 4, height 100,
    // paragraph spacing 10 and two lines in paragraphs 0 and 1, it is 100 - 20 - 24 - 10 = 46. It
    // is negative when the text is taller than the label, and middle or bottom aligned text then
    // starts above the top.
    const long long rem = H - L - M * step - P * q;
    const long long y = (long long)index * step + P * paragraphOf(index);
    switch (m_VerticalAlign) {
    case kAlignFitHeight:
    case kAlignTop:
        return float(y);
    case kAlignMiddle:
        return float(y + rem / 2);
    case kAlignBottom:
        return float(y + rem);
    default:
        return 0.0f;
    }
}

// ---- CCommentLabel -------------------------------------------------------------------------------------

CCommentLabel::CCommentLabel() = default;
CCommentLabel::~CCommentLabel() = default;

void CCommentLabel::PostLoad()
{
    // The base runs first so that the font name and the colour are settled when they are copied.
    // The copies overwrite whatever was loaded into the two default fields.
    CLabel::PostLoad();
    m_DefaultFont = m_FontName;
    m_DefaultColor = GetColor();
}

// ---- CLabelWithBackground ------------------------------------------------------------------------------

CLabelWithBackground::CLabelWithBackground()
{
    // A new object starts with one background for the whole text, fitted to the text width.
    SetObjectWord((GetObjectWord() | kAdjustBackground) & ~kBackgroundPerLine);
}

CLabelWithBackground::~CLabelWithBackground() = default;

void CLabelWithBackground::DetachAll()
{
    // The backgrounds are taken out before the base detaches the rest, so m_Backgrounds keeps no
    // drawable that has already been detached.
    EnsureBackgrounds(0);
    CLabel::DetachAll();
}

void CLabelWithBackground::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CLabel::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // These properties affect only the backgrounds, so they are placed again at once around the
    // current lines, with no new layout.
    if (name == kPropBackgroundTexture || name == kPropAdjustBackground || name == kPropBackgroundPerLine ||
        name == kPropBackgroundOffset || name == kPropBackgroundAlpha)
        PositionBackgrounds();
}

// The label's effective colour with its alpha scaled by the multiplier: an alpha of 0.8 and a
// multiplier of 0.5 give 0.4. The text itself keeps 0.8.
color CLabelWithBackground::BackgroundColor()
{
    color value = GetEffectiveColor();
    value.a *= m_BackgroundAlpha;
    return value;
}

void CLabelWithBackground::ApplyColorToGfx()
{
    CLabel::ApplyColorToGfx();
    // Set after the base has done its colouring, so that the backgrounds end up with their own
    // scaled alpha.
    const color value = BackgroundColor();
    for (const auto& background : m_Backgrounds)
        if (background)
            background->SetColor(value);
}

void CLabelWithBackground::OnLinesPositioned()
{
    // The line positions and, for a fit-height label, the new height are known at this point, and
    // both are needed to place the backgrounds.
    PositionBackgrounds();
}

// Numbers the backgrounds first and the other drawables after them, so the text is drawn over its
// backgrounds even though they may have been created later. Without a renderer or backgrounds the
// base ordering is enough.
void CLabelWithBackground::RefreshDrawOrder(bool changed)
{
    std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    if (!renderer || m_Backgrounds.empty()) {
        CLabel::RefreshDrawOrder(changed);
        return;
    }
    // The backgrounds stand first in the drawing order, then every other drawable in list order.
    for (const auto& background : m_Backgrounds)
        if (background)
            background->SetOrder(uint32_t(renderer->NextDrawOrder()));
    for (const auto& drawable : GetDrawables()) {
        // The backgrounds are in the list of drawables as well; without this test they would be
        // given a second, later number. The cast brings both pointers to the same base type for
        // the comparison.
        const bool isBackground = std::any_of(
            m_Backgrounds.begin(), m_Backgrounds.end(), [&](const std::shared_ptr<IGfxImage2D>& b) {
                return std::static_pointer_cast<IGfxObject2D>(b) == drawable;
            });
        if (drawable && !isBackground)
            drawable->SetOrder(uint32_t(renderer->NextDrawOrder()));
    }
}

void CLabelWithBackground::SetBackgroundTexture(const std::string& texture)
{
    // Setting the same texture again reports no change.
    if (texture == m_BackgroundTexture)
        return;
    m_BackgroundTexture = texture;
    NotifyPropertyChanged(s_backgroundTextureField.field.lock());
}

// Makes the number of backgrounds equal to count and gives all of them the current colour, texture
// and visibility. It returns false when one cannot be created, and those made so far stay in the
// list for the next call. A count of 0 removes them all.
bool CLabelWithBackground::EnsureBackgrounds(unsigned count)
{
    while (m_Backgrounds.size() > count) {
        // The pointer is moved out before the entry is dropped, which keeps the drawable alive
        // until RemoveGfxObject has run.
        std::shared_ptr<IGfxImage2D> background = std::move(m_Backgrounds.back());
        m_Backgrounds.pop_back();
        if (background)
            RemoveGfxObject(background);
    }
    // The drawing order puts the backgrounds before the lines at every frame (RefreshDrawOrder).
    while (m_Backgrounds.size() < count) {
        std::shared_ptr<IGfxImage2D> background = CreateGfxImage();
        if (!background)
            return false;
        m_Backgrounds.push_back(background);
    }
    const color value = BackgroundColor();
    const bool visible = IsVisibleInTree();
    // Existing backgrounds are updated too, so a changed texture name reaches them without being
    // created anew.
    for (const auto& background : m_Backgrounds) {
        if (!background)
            continue;
        background->SetColor(value);
        background->SetTextureName(m_BackgroundTexture);
        background->SetVisible(visible);
    }
    return true;
}

// Creates, removes and places the backgrounds to match the current lines and properties. It runs
// after each placing of the lines and after a change of a background property. An empty texture
// name means no backgrounds at all.
void CLabelWithBackground::PositionBackgrounds()
{
    if (m_BackgroundTexture.empty()) {
        EnsureBackgrounds(0);
        return;
    }
    const unsigned lines = unsigned(m_Lines.size());
    const bool perLine = IsBackgroundPerLine();
    // Once this has succeeded there is at least one background in the single mode, so index 0
    // below is valid even for a label without lines.
    if (!EnsureBackgrounds(perLine ? lines : 1))
        return;
    const float ox = m_BackgroundOffset.x;
    const float oy = m_BackgroundOffset.y;
    const bool adjust = IsAdjustBackground();
    const auto place = [](IGfxImage2D& background, float x, float y, float w, float h) {
        // The offset widens the background on both sides, hence the position minus the offset and
        // the size plus twice the offset. A line at (10, 24) with width 80, height 20 and offset
        // (5, 3) gets a background at (5, 21) of size 90 by 26.
        background.SetSize(w, h);
        matrix4 transform;
        transform.m[12] = x;
        transform.m[13] = y;
        background.SetMatrix(transform);
    };
    if (!perLine) {
        float w = m_Width;
        if (adjust) {
            // The single background takes the width of the widest line; with no lines only the two
            // offsets remain.
            w = 0.0f;
            for (const auto& line : m_Lines)
                if (line)
                    w = std::max(w, line->GetTextWidth());
        }
        if (m_Backgrounds[0])
            place(*m_Backgrounds[0], GetLineX(0) - ox, GetLineY(0) - oy, w + 2 * ox, m_Height + 2 * oy);
        return;
    }
    for (unsigned i = 0; i < lines && i < m_Backgrounds.size(); ++i) {
        if (!m_Backgrounds[i])
            continue;
        // Each line has its own text width here, or the label's width when adjusting is off. The
        // height is that of one line.
        const float w = adjust && m_Lines[i] ? m_Lines[i]->GetTextWidth() : m_Width;
        place(*m_Backgrounds[i], GetLineX(i) - ox, GetLineY(i) - oy, w + 2 * ox, m_LineHeight + 2 * oy);
    }
}

// ---- CLoadingLabel -------------------------------------------------------------------------------------

CLoadingLabel::CLoadingLabel()
{
    // The prefix and the growing text are dictionary keys, so the translate flag is on from the
    // start.
    SetObjectWord(GetObjectWord() | kTranslateText);
    m_Text = m_PrefixText;
}

CLoadingLabel::~CLoadingLabel() = default;

// Shows the prefix, then appends one progress entry per interval, and starts over after the last.
// With three entries the steps run 0, 1, 2, 3 and back to 0, which makes four different texts.
void CLoadingLabel::Update(float dt)
{
    m_Timer += dt;
    if (!(m_Timer > m_TimeToChange))
        return;
    // The time beyond the interval is dropped, so a long frame advances the animation by one step
    // at most.
    m_Timer = 0.0f;
    if (m_Step == 0)
        m_CurrentText = m_PrefixText;
    else if (size_t(m_Step - 1) < m_ProgressText.size())
        m_CurrentText += m_ProgressText[size_t(m_Step - 1)];
    SetTextKey(m_CurrentText);
    m_Step = size_t(m_Step) >= m_ProgressText.size() ? 0 : m_Step + 1;
}

void CLoadingLabel::PostLoad()
{
    // The constructor could only use the default prefix; the loaded one is known here.
    SetTextKey(m_PrefixText);
}

void CLoadingLabel::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseLabel::OnPropertyChanged(field);
    if (field && field->GetName() == kPropPrefixText) {
        // The new prefix is shown at once instead of at the next step 0.
        SetTextKey(m_PrefixText);
        MarkTextDirty();
    }
}

// Aligns by the width of the prefix alone, so the text does not shift sideways as progress entries
// are appended. With a label width of 200 and a prefix width of 101, right alignment gives 99 and
// centring 49, the truncated half.
float CLoadingLabel::GetLineX(unsigned index)
{
    if (index >= m_Lines.size() || m_HorizontalAlign == kAlignLeft || !m_Lines[index])
        return 0.0f;
    IGfxText2D& line = *m_Lines[index];
    std::shared_ptr<IGfxFont> font = line.GetFont();
    // Without a font the prefix cannot be measured, and the width of the whole line is used
    // instead.
    const float w = font ? font->MeasureText(m_PrefixText, nullptr, nullptr) : line.GetTextWidth();
    float x = m_Width - w;
    if (m_HorizontalAlign != kAlignRight)
        x = float(TruncateMetric(x / 2.0f));
    return x;
}

// ---- CVersionLabel -------------------------------------------------------------------------------------

std::string LibraryBuildDate()
{
    // The compiler fills in the date on which this source file was compiled, so it changes only
    // when this file is built again.
    return FormatBuildDate(__DATE__);
}

// Turns the compiler's month name, day and year into eight digits: year, month, day. Input that
// does not have these three parts gives an empty text.
std::string FormatBuildDate(const char* compilerDate)
{
    char month[4] = {};
    int day = 0, year = 0;
    // The width of 3 keeps the month and its terminating zero within the four characters of the
    // buffer. The %d skips the extra space before a one-digit day.
    if (!compilerDate || std::sscanf(compilerDate, "%3s %d %d", month, &day, &year) != 3)
        return std::string();
    const char* found = std::strlen(month) == 3 ? std::strstr(kMonths, month) : nullptr;
    // "Mar" is found at offset 6, and 6 / 3 + 1 = 3, printed as 03. An unknown name gives month
    // 00.
    const int number = found ? int(found - kMonths) / 3 + 1 : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, number, day);
    return text;
}

CVersionLabel::CVersionLabel() = default;
CVersionLabel::~CVersionLabel() = default;

// Builds the text from the prefix, the version and the build date. The cases are tried in order:
// editor, no project, iOS, then all other platforms.
void CVersionLabel::BuildVersionText(std::string& target)
{
    target.clear();
    IZull* engine = GetEngine();
    if (engine && engine->IsEditorMode()) {
        target = "(Runtime generated value)";
        return;
    }
    const std::string date = LibraryBuildDate();
    const std::string datePart = m_AppendBuildDate ? date : std::string();
    if (!GetProject()) {
        // The full date is used here, so this message carries it even when appending the build
        // date is off.
        target = m_VersionPrefix + " (error: no project) " + date;
        return;
    }
    if (IsPlatform(PLATFORM_IOS)) {
        std::shared_ptr<IJSONManager> variables = engine ? engine->GetJSONManager() : nullptr;
        const std::string version = variables ? variables->GetVariable("version") : std::string();
        // The separators are fixed, so the two spaces remain when the date part is empty.
        target = m_VersionPrefix + " " + version + "  " + datePart;
        return;
    }
    // The edition tag ("CE" for a collector's edition, else "SE") and the version come from the project
    // (CProject::IsCE, CProject::GetVersion); until the project subsystem is built the standard edition
    // and an empty version stand in the text.
    target = m_VersionPrefix + "SE" + "_" + "" + "_" + datePart;
}

void CVersionLabel::Layout()
{
    // The text is generated anew before every layout, so a text set from outside is overwritten,
    // and a changed prefix appears with the next layout.
    BuildVersionText(m_Text);
    CBaseLabel::Layout();
}

void CVersionLabel::OnCreated(bool loading)
{
    CBaseLabel::OnCreated(loading);
    // For an object being loaded the prefix and the date option are not final yet; PostLoad builds
    // its text.
    if (!loading)
        BuildVersionText(m_Text);
}

void CVersionLabel::PostLoad()
{
    CBaseLabel::PostLoad();
    BuildVersionText(m_Text);
}

void CVersionLabel::RefreshLayout()
{
    MarkTextDirty();
}

// Reports the font and the characters that the generated text can use, because they do not appear
// in the prefix field itself. Other fields go to the base.
bool CVersionLabel::CollectFontNames(const std::string& fieldName, int contentPart,
                                     std::vector<std::string>& fonts, std::string& extraCharacters)
{
    if (fieldName != kPropVersionPrefix)
        return CBaseLabel::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
    fonts.push_back(m_FontName);
    extraCharacters += kMonths;
    extraCharacters += "(error: no project)";
    extraCharacters += "0123456789";
    extraCharacters += "+-. /_!:;=@*[]()#%^&vVeErRsion";
    extraCharacters += "SE";
    extraCharacters += "CE";
    // With a project its version is added too (CProject::GetVersion, once the project subsystem is built).
    return true;
}

void CVersionLabel::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CBaseLabel::CollectFontUsage(records);
    // The same pieces as in CollectFontNames, one record each. A new fixed piece in
    // BuildVersionText has to be added in both places.
    for (const char* text :
         {kMonths, "(error: no project)", "0123456789", "+-. /_!:;=@*[]()#%^&vVeErRsion", "SE", "CE"})
        records.emplace_back(m_FontName, text);
    // With a project its version is recorded too (CProject::GetVersion, once the project subsystem is built).
}

// ---- Registration --------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CLabel, 0)
{
    // The caption is declared here as a property the class reacts to; OnPropertyChanged does the
    // work.
    bind.ReactsTo({kPropCaption});
    BindCaption(bind, &CLabel::m_Text);
}

TOVIK_IMPLEMENT_CLASS(CContextLabel, 0)
{
    bind.ReactsTo({kPropCaption});
    BindCaption(bind, &CContextLabel::m_Text);
}

TOVIK_IMPLEMENT_CLASS(CDebugLabel, 0)
{
    bind.ReactsTo({kPropCaption});
    BindCaption(bind, &CDebugLabel::m_Text);
}

TOVIK_IMPLEMENT_CLASS(CDynamicLabel, 0) {}

TOVIK_IMPLEMENT_CLASS(CText, 0)
{
    bind.Field(kPropParagraphSpacing, &CText::m_ParagraphSpacing)
        .Description("This property specifies the distance between paragraphs.")
        .OnChange(&CText::MarkPositionsDirty);
}

TOVIK_IMPLEMENT_CLASS(CCommentLabel, 0)
{
    bind.Field("Default Font", &CCommentLabel::m_DefaultFont, FIELD_EDITOR_1);
    bind.Field("Default Color", &CCommentLabel::m_DefaultColor, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CLabelWithBackground, 0)
{
    bind.Field(kPropBackgroundTexture, &CLabelWithBackground::m_BackgroundTexture, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Handle(s_backgroundTextureField);
    bind.Flag(kPropAdjustBackground, CLabelWithBackground::kAdjustBackground);
    bind.Flag(kPropBackgroundPerLine, CLabelWithBackground::kBackgroundPerLine);
    bind.Field(kPropBackgroundOffset, &CLabelWithBackground::m_BackgroundOffset);
    bind.Field(kPropBackgroundAlpha, &CLabelWithBackground::m_BackgroundAlpha);
}

TOVIK_IMPLEMENT_CLASS(CLoadingLabel, 0)
{
    // Update reads the interval and the progress entries afresh at every step, so only the prefix
    // needs a reaction in OnPropertyChanged.
    bind.Field("Time to change", &CLoadingLabel::m_TimeToChange);
    bind.Field(kPropPrefixText, &CLoadingLabel::m_PrefixText, FIELD_TEXT);
    bind.Field("Progress text", &CLoadingLabel::m_ProgressText, FIELD_TEXT);
}

TOVIK_IMPLEMENT_CLASS(CVersionLabel, 0)
{
    bind.Field(kPropVersionPrefix, &CVersionLabel::m_VersionPrefix, FIELD_TEXT);
    bind.Field("Append build date", &CVersionLabel::m_AppendBuildDate)
        .Description("When selected, build date will be appended to Version Label");
}

} // namespace Tovik
