// The start-up checks: CCheckProfilesAction (the sound device, then the profiles, waiting while a check's
// box is open), the report of corrupted profiles, which are set aside and never deleted, and the delete
// question through which the profile dialog confirms a deletion.
#pragma once

#include "game/dialogs/message_dialogs.h"
#include "logic/actions/action_logic.h"

#include <vector>

namespace Tovik {

class CLabel;
struct SEventCallInfo;

class CCheckProfilesAction : public CActionLogic {
    TOVIK_CLASS(CCheckProfilesAction, CActionLogic)
public:
    // Starts both checks from the first; always true.
    bool Execute() override;
    // The waited-for box has gone home: the checks go on.
    void CurrentDialogHiden(const SEventCallInfo& info);

    int GetStep() const { return m_Step; }

private:
    bool CheckSoundCard();
    bool CheckProfilesStep();
    bool RunStep();
    void RunSteps();

    int m_Step = 0;
};

class CInfoCorruptedProfilesDialog : public CInfoDialog {
    TOVIK_CLASS(CInfoCorruptedProfilesDialog, CInfoDialog)
public:
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    // Going home empties the labels.
    void Hide() override;
    using CInfoDialog::Hide;

    // Places the name in the next free label; names past the last label are dropped.
    void AddProfileName(const std::string& name);
    int GetNameCount() const { return m_NameCount; }

    std::vector<reference_ptr<CLabel>> m_ProfileLabels;

private:
    int m_NameCount = 0;
};

class CQuestionDeleteProfileDialog : public CQuestionDialog {
    TOVIK_CLASS(CQuestionDeleteProfileDialog, CQuestionDialog)
public:
    // Accepted: the profile dialog deletes its highlighted profile.
    void OnAccepted() override;
};

} // namespace Tovik
