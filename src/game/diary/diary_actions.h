// The story's actions on the diary: unlock a page content, give or complete an objective, open or close
// the diary, show a tab, turn a tab's page, and enable or disable the diary button.
#pragma once

#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Tovik {

class CDiary;
class CDiaryButton;
class CDiaryObjective;
class CDiaryPageGenerator;
class CDiaryTab;

class CUnlockDiaryEntryAction : public CActionLogic {
    TOVIK_CLASS(CUnlockDiaryEntryAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CHierarchyObject> m_Target;
};

class CUnlockDiaryObjectiveAction : public CActionLogic {
    TOVIK_CLASS(CUnlockDiaryObjectiveAction, CActionLogic)
public:
    bool Execute() override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    // The generator above the objective, stored once found.
    void FindPageGenerator();

    reference_ptr<CDiaryObjective> m_Target;

protected:
    reference_ptr<CDiaryPageGenerator> m_generator;
};

class CCompleteDiaryObjectiveAction : public CUnlockDiaryObjectiveAction {
    TOVIK_CLASS(CCompleteDiaryObjectiveAction, CUnlockDiaryObjectiveAction)
public:
    bool Execute() override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
};

class COpenCloseDiaryAction : public CActionLogic {
    TOVIK_CLASS(COpenCloseDiaryAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CDiaryButton> m_DiaryButton;
    bool m_Open = false;
};

class CShowDiaryTabAction : public CActionLogic {
    TOVIK_CLASS(CShowDiaryTabAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CDiaryTab> m_Target;
};

class CSwitchDiaryPageAction : public CActionLogic {
    TOVIK_CLASS(CSwitchDiaryPageAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CDiaryTab> m_DiaryTab;
};

class CChangeDiaryPageAction : public CActionLogic {
    TOVIK_CLASS(CChangeDiaryPageAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CDiaryTab> m_DiaryTab;
    bool m_ShowNextPage = false;
};

class CActivateDiaryButtonAction : public CActionLogic {
    TOVIK_CLASS(CActivateDiaryButtonAction, CActionLogic)
public:
    bool Execute() override;
    std::shared_ptr<CDiary> FindDiary();

    bool m_Activate = true;

private:
    std::weak_ptr<CDiary> m_diary;
};

} // namespace Tovik
