// CLabelTypingEffect: the label effect that types the label's text out over a given time and hides the
// label after a given delay.
#pragma once

#include "widgets/label.h"

#include <string>
#include <vector>

namespace Tovik {

class CLabelTypingEffect : public CLabelEffect {
public:
    CLabelTypingEffect() = default;
    CLabelTypingEffect(const std::string& textKey, float typingTime, float fadeOutDelay);
    ~CLabelTypingEffect() override;

    // Gives every line that still exists its full text back; nothing is pending afterwards.
    void Finish(CBaseLabel& label) override;
    // True once the typing is done and no hiding is pending.
    bool IsFinished(CBaseLabel& label) override;
    // The typing step, then the countdown to hiding the label.
    void Update(CBaseLabel& label, float dt) override;
    // Saves the full text of every line, then runs the typing step with no time passed.
    virtual void Start(CBaseLabel& label);

    bool IsRunning() const { return m_Running; }
    float GetRemainingDelay() const { return m_RemainingDelay; }
    float GetElapsed() const { return m_Elapsed; }
    const std::vector<std::string>& GetLineTexts() const { return m_LineTexts; }

private:
    void TypingStep(CBaseLabel& label, float dt);
    void RestoreLines(CBaseLabel& label);

    std::string m_TextKey;
    float m_TypingTime = 1.0f;
    float m_FadeOutDelay = 10.0f;
    bool m_Running = false;
    float m_RemainingDelay = 0.0f;
    float m_Elapsed = 0.0f;
    std::vector<std::string> m_LineTexts;
};

} // namespace Tovik
