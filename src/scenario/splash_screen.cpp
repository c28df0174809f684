// The splash screen: the sequence read from the game variables, its fade-in, hold and fade-out per entry,
// the skip on a click, and the two drawables (a solid background and the image that takes the alpha).
#include "scenario/splash_screen.h"

#include "core/game_variables.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "core/zull.h"
#include "gfx/gfx_image_2d.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"
#include "reflection/engine_strings.h"

#include <algorithm>

namespace Tovik {

namespace {

// Plays a list of entries one at a time, driven by the widget's own fades. PostLoad fills
// m_Entries, Enter calls Start, and ShowCurrent puts the entry at m_Index on the two drawables and
// begins its fade-in. FadeInDone then opens the hold, Update counts it and begins the fade-out,
// and FadeOutDone advances m_Index and calls ShowCurrent again. Once m_Index reaches the size of
// the list, ShowCurrent hides both drawables and fires the end event.
const char kSequence[] = "splashscreen";
const char kBackgroundTexture[] = "_whiteTex.png";

// Three or four numbers joined by ':'; a missing alpha is 1.
color ParseBackground(const std::string& text)
{
    // Two separators mean three numbers, so "1:0:0" is parsed as "1:0:0:1".
    if (std::count(text.begin(), text.end(), ':') == 2)
        return ParseColorText((text + ":1").c_str());
    return ParseColorText(text.c_str());
}

bool ParseSkippable(const std::string& text)
{
    // Any other text gives false; an empty one never gets here, because ReadSequence skips it and
    // the default of true stands.
    return text == "1" || CompareNoCase(text, "true") == 0;
}

} // namespace

CSplashScreen::CSplashScreen() = default;
CSplashScreen::~CSplashScreen() = default;

void CSplashScreen::ReadSequence(IJSONManager& variables)
{
    m_Entries.clear();
    const int count = variables.GetArraySize(kSequence);
    for (int i = 0; i < count; ++i) {
        SEntry entry;
        auto item = [&](const char* key) -> const std::string& {
            return variables.GetArrayItem(kSequence, i, key);
        };
        // An entry that names just an image keeps the SEntry defaults: 0.5 in, 1 hold, 0.5 out, on
        // black and skippable.
        if (const std::string& t = item("in"); !t.empty())
            entry.fadeIn = StringToFloat(t);
        if (const std::string& t = item("out"); !t.empty())
            entry.fadeOut = StringToFloat(t);
        if (const std::string& t = item("hold"); !t.empty())
            entry.hold = StringToFloat(t);
        if (const std::string& t = item("background"); !t.empty())
            entry.background = ParseBackground(t);
        if (const std::string& t = item("skippable"); !t.empty())
            entry.skippable = ParseSkippable(t);
        if (const std::string& t = item("image"); !t.empty())
            entry.image = t;
        m_Entries.push_back(std::move(entry));
    }
}

std::vector<std::string> CSplashScreen::ListSequenceImages(IJSONManager& variables)
{
    std::vector<std::string> images;
    const int count = variables.GetArraySize(kSequence);
    for (int i = 0; i < count; ++i)
        if (const std::string& image = variables.GetArrayItem(kSequence, i, "image"); !image.empty())
            images.push_back(image);
    return images;
}

void CSplashScreen::Start()
{
    SetAlpha(0.0f);
    m_Index = 0;
    ShowCurrent();
}

void CSplashScreen::ShowCurrent()
{
    m_Holding = false;
    // An empty list is finished from the start, so Start then fires "OnEnd" at once without
    // showing anything.
    if (IsFinished()) {
        if (m_Image) {
            m_Image->SetVisible(false);
            m_Image->SetTextureName("");
        }
        if (m_Background)
            m_Background->SetVisible(false);
        FireEvent("OnEnd");
        return;
    }
    const SEntry& entry = m_Entries[size_t(m_Index)];
    const bool visible = IsVisibleInTree();
    if (m_Image) {
        m_Image->SetVisible(visible);
        m_Image->SetTextureName(entry.image);
    }
    if (m_Background) {
        m_Background->SetVisible(visible);
        m_Background->SetColor(entry.background);
    }
    // HandleMouseClick reads this flag to tell a running fade-in from a fade-out, as IsFading
    // alone covers both.
    m_FadingIn = true;
    FadeIn(entry.fadeIn);
}

void CSplashScreen::FadeInDone()
{
    CWidget::FadeInDone();
    m_Holding = true;
    m_HoldTimer = 0.0f;
}

void CSplashScreen::FadeOutDone()
{
    CWidget::FadeOutDone();
    // The index moves on before ShowCurrent, which either shows the next entry or, past the last
    // one, ends the sequence.
    ++m_Index;
    ShowCurrent();
}

void CSplashScreen::Update(float dt)
{
    // Keeps the widget alive to the end of the call: the base update can lead through FadeOutDone
    // to "OnEnd", whose handlers may release it.
    std::shared_ptr<CRttiClass> self = GetSelf();
    CWidget::Update(dt);
    if (!m_Holding || IsFinished())
        return;
    m_HoldTimer += dt;
    // With a hold of 1 and steps of 0.25 the fade-out begins on the fourth counted update.
    if (m_Entries[size_t(m_Index)].hold <= m_HoldTimer) {
        // Cleared before the fade-out, or the next update would find the hold expired and start
        // the fade again.
        m_Holding = false;
        m_FadingIn = false;
        FadeOut(m_Entries[size_t(m_Index)].fadeOut);
    }
}

void CSplashScreen::HandleMouseClick(int32_t kind, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CWidget::HandleMouseClick(kind, position);
    // Tested after the base class has handled the click, and IsFinished comes first because
    // m_Index is no valid index once the sequence is over.
    if (IsFinished() || !m_Entries[size_t(m_Index)].skippable)
        return;
    if (m_Holding) {
        m_Holding = false;
        m_FadingIn = false;
        FadeOut(0.0f);
    } else if (IsFading() && m_FadingIn) {
        // Completes the fade-in, which starts the hold; then out at once.
        FinishFlight();
        // FadeInDone has just set the hold, so it is cleared again before the immediate fade-out.
        m_Holding = false;
        m_FadingIn = false;
        FadeOut(0.0f);
    } else {
        // The fade-out: finishing it moves on to the next entry.
        FinishFlight();
    }
}

void CSplashScreen::Enter()
{
    CWidget::Enter();
    Start();
}

void CSplashScreen::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::SetHierarchy(hierarchy);
    // Created only when missing, so a repeated call keeps the drawables; after DetachAll has
    // dropped them, the next call makes new ones.
    if (!m_Background)
        m_Background = CreateGfxImage();
    if (!m_Image)
        m_Image = CreateGfxImage();
    LayOut();
}

void CSplashScreen::DetachAll()
{
    m_Background.reset();
    m_Image.reset();
    CWidget::DetachAll();
}

void CSplashScreen::LayOut()
{
    // An empty list counts as finished, so neither drawable shows before a sequence is read. The
    // image's texture is not set here; ShowCurrent does that per entry.
    const bool visible = IsVisibleInTree() && !IsFinished();
    if (m_Background) {
        m_Background->SetSize(GetWidth(), GetHeight());
        m_Background->SetBlendMode(0);
        m_Background->SetTextureName(kBackgroundTexture);
        m_Background->SetVisible(visible);
        if (!IsFinished())
            m_Background->SetColor(m_Entries[size_t(m_Index)].background);
    }
    if (m_Image) {
        m_Image->SetSize(GetWidth(), GetHeight());
        m_Image->SetBlendMode(1);
        m_Image->SetColor(GetEffectiveColor());
        m_Image->SetVisible(visible);
    }
}

void CSplashScreen::PostLoad()
{
    CWidget::PostLoad();
    LayOut();
    IZull* engine = GetEngine();
    if (std::shared_ptr<IJSONManager> variables = engine ? engine->GetJSONManager() : nullptr)
        ReadSequence(*variables);
    else
        m_Entries.clear();
}

void CSplashScreen::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (field && (field->GetName() == kPropWidth || field->GetName() == kPropHeight)) {
        if (m_Background)
            m_Background->SetSize(GetWidth(), GetHeight());
        if (m_Image)
            m_Image->SetSize(GetWidth(), GetHeight());
    }
}

void CSplashScreen::UpdateGfxVisibility()
{
    // The IsFinished test keeps the drawables hidden after the end, even when the widget's
    // visibility in the tree changes later.
    const bool visible = IsVisibleInTree() && !IsFinished();
    if (m_Background)
        m_Background->SetVisible(visible);
    if (m_Image)
        m_Image->SetVisible(visible);
}

void CSplashScreen::ApplyColorToGfx()
{
    // Only the image follows the widget's alpha; the background keeps the entry's colour.
    if (m_Image)
        m_Image->SetColor(GetEffectiveColor());
}

TOVIK_IMPLEMENT_CLASS(CSplashScreen, 0)
{
    bind.EventSlot("OnEnd").Values(MakeActionClassList);
}

} // namespace Tovik
