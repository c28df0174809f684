// The object state actions: CSetStateAction (an active element's state), CActivateAction and
// CDeactivateAction (whether widgets take input), CShowAction and CHideAction (visibility, at once or with a
// fade). Without targets the last four act on the logic object that owns them.
#pragma once

#include "logic/actions/action_logic.h"

#include <string>
#include <vector>

namespace Tovik {

class CSetStateAction : public CActionLogic {
    TOVIK_CLASS(CSetStateAction, CActionLogic)
public:
    bool Execute() override;
    bool ProbeTest() override;
    // Sets the action's own "Resize after change" to false through its property (announced like an edit);
    // only on objects of exactly this class.
    virtual void ClearResizeAfterChange();

    // The active element to switch (the element classes come with the scene objects).
    reference_ptr<CHierarchyObject> m_Target;
    bool m_ResizeAfterChange = true;
    std::string m_State = "Default";
};

// The per-widget steps of activate and deactivate; nothing for an empty pointer.
void ActivateWidget(const std::shared_ptr<CWidget>& widget);
void DeactivateWidget(const std::shared_ptr<CWidget>& widget);

class CActivateAction : public CActionLogic {
    TOVIK_CLASS(CActivateAction, CActionLogic)
public:
    bool Execute() override;
    bool ProbeTest() override;
    void OnCreated(bool loading) override;

    std::vector<reference_ptr<CWidget>> m_Targets;
};

class CDeactivateAction : public CActionLogic {
    TOVIK_CLASS(CDeactivateAction, CActionLogic)
public:
    bool Execute() override;
    bool ProbeTest() override;
    void OnCreated(bool loading) override;

    std::vector<reference_ptr<CWidget>> m_Targets;
};

class CShowAction : public CActionLogic {
    TOVIK_CLASS(CShowAction, CActionLogic)
public:
    static constexpr uint32_t kDoFade = 1u << 25;

    bool Execute() override;
    bool ProbeTest() override;
    void OnCreated(bool loading) override;

    bool DoesFade() const { return (GetObjectWord() & kDoFade) != 0; }

    std::vector<reference_ptr<CWidget>> m_Targets;
    float m_FadeTime = 1.0f;
};

class CHideAction : public CActionLogic {
    TOVIK_CLASS(CHideAction, CActionLogic)
public:
    static constexpr uint32_t kDoFade = 1u << 25;

    bool Execute() override;
    void OnCreated(bool loading) override;

    bool DoesFade() const { return (GetObjectWord() & kDoFade) != 0; }

    std::vector<reference_ptr<CWidget>> m_Targets;
    float m_FadeTime = 1.0f;
};

} // namespace Tovik
