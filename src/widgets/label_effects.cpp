// The typing effect of labels and the label operation that starts it.
#include "widgets/label_effects.h"

#include "core/value_text.h"
#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "gfx/text_drawable.h"

#include <algorithm>

namespace Tovik {

namespace {

// The dictionary text of the key; the key itself when it is not in the dictionary or there is none.
std::string DictionaryText(const std::string& key)
{
    IZull* engine = GetEngine();
    std::shared_ptr<ILocaleSystem> locale = engine ? engine->GetLocaleSystem() : nullptr;
    return locale ? locale->GetText(key.c_str()) : key;
}

} // namespace

// A delay of zero or less means the label is never hidden: IsFinished then turns true as soon as
// the typing ends.
CLabelTypingEffect::CLabelTypingEffect(const std::string& textKey, float typingTime, float fadeOutDelay)
    : m_TextKey(textKey), m_TypingTime(typingTime), m_FadeOutDelay(fadeOutDelay), m_Running(true),
      m_RemainingDelay(fadeOutDelay)
{
}

CLabelTypingEffect::~CLabelTypingEffect() = default;

void CLabelTypingEffect::Start(CBaseLabel& label)
{
    m_LineTexts.clear();
    // GetLineCount lays the text out when it is dirty, so it has to run before the lines are read.
    const unsigned count = label.GetLineCount();
    const auto& lines = label.GetLines();
    for (unsigned i = 0; i < count && i < lines.size(); ++i)
        m_LineTexts.push_back(lines[i] ? lines[i]->GetText() : std::string());
    TypingStep(label, 0.0f);
}

void CLabelTypingEffect::Update(CBaseLabel& label, float dt)
{
    TypingStep(label, dt);
    // The countdown starts together with the typing, not after it. If it runs out first, it stops
    // the typing too, and IsFinished turns true.
    if (m_RemainingDelay > 0.0f) {
        m_RemainingDelay -= dt;
        if (m_RemainingDelay <= 0.0f) {
            m_RemainingDelay = 0.0f;
            label.Hide();
            m_Running = false;
        }
    }
}

bool CLabelTypingEffect::IsFinished(CBaseLabel&)
{
    return !m_Running && !(m_RemainingDelay > 0.0f);
}

void CLabelTypingEffect::Finish(CBaseLabel& label)
{
    RestoreLines(label);
    m_RemainingDelay = 0.0f;
    m_Running = false;
}

void CLabelTypingEffect::RestoreLines(CBaseLabel& label)
{
    const auto& lines = label.GetLines();
    for (size_t i = 0; i < m_LineTexts.size() && i < lines.size(); ++i)
        if (lines[i])
            lines[i]->SetText(m_LineTexts[i]);
}

void CLabelTypingEffect::TypingStep(CBaseLabel& label, float dt)
{
    if (!m_Running)
        return;
    // The total counts the whole dictionary text, while the budget below is spent on the wrapped
    // lines. With 20 characters, a typing time of 2 and 0.5 elapsed, shown is 5.
    const int total = Utf8Length(DictionaryText(m_TextKey));
    m_Elapsed += dt;
    int shown = total;
    if (m_TypingTime > 0.0f)
        shown = int(float(total) * (m_Elapsed / m_TypingTime));
    shown = std::min(shown, total);
    if (shown >= total) {
        RestoreLines(label);
        m_Running = false;
        return;
    }
    const auto& lines = label.GetLines();
    // The budget is spent line by line: with shown 7 and the lines "Hello" and "world", the first
    // is complete and the second gets "wo". Lines after that are set to the empty text.
    for (size_t i = 0; i < m_LineTexts.size(); ++i) {
        const std::string& text = m_LineTexts[i];
        const int n = Utf8Length(text);
        std::string part;
        if (shown >= n) {
            part = text;
            shown -= n;
        } else if (shown > 0) {
            part = Utf8Substring(text, 0, shown);
            shown = 0;
        }
        if (i < lines.size() && lines[i])
            lines[i]->SetText(part);
    }
}

void CBaseLabel::TypeText(const std::string& key, float typingTime, float fadeOutDelay)
{
    // This must come before the new layout, because finishing writes the old effect's saved texts
    // into the label's lines.
    FinishEffect();
    SetTextKey(key);
    // The lines are built and placed while they hold their full texts; Start then saves those
    // texts and blanks the lines.
    Layout();
    PositionLines();
    auto effect = std::make_unique<CLabelTypingEffect>(key, typingTime, fadeOutDelay);
    CLabelTypingEffect& typing = *effect;
    // The label owns the effect before it starts, so a label reached from the first step sees it.
    SetEffect(std::move(effect));
    typing.Start(*this);
}

} // namespace Tovik
