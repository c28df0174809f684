// The cutscene and soundtrack actions: CInvokeCutsceneAction starts a scenario between the HUD's black
// bars, a hierarchy switcher, or a cutscene invoker with its movie panel (and is also one step of a
// cutscene invoker); CSaveSoundtrackAction copies a soundtrack file into the player's documents folder or
// onto the desktop.
#pragma once

#include "logic/actions/action_logic.h"

#include <string>

namespace Tovik {

class CPanel;
class CScenario;

class CInvokeCutsceneAction : public CActionLogic {
    TOVIK_CLASS(CInvokeCutsceneAction, CActionLogic)
public:
    // A live target is a hint-probe hit.
    bool ProbeTest() override;
    // Plays a scenario target (true), switches a switcher target (true), or starts a cutscene invoker
    // target and plays the movie panel: true when one of them was started.
    bool Execute() override;

    // "Movie" when it resolves, else "Target" when it is a panel.
    std::shared_ptr<CPanel> GetMoviePanel();
    // "Target" when it is a scenario.
    std::shared_ptr<CScenario> GetScenario();
    bool IsFullScreenElement() const { return m_TreatAsFullScreenElement; }

    reference_ptr<IHierarchyObject> m_Target;
    reference_ptr<CPanel> m_Movie;
    bool m_TreatAsFullScreenElement = false;
};

class CSaveSoundtrackAction : public CActionLogic {
    TOVIK_CLASS(CSaveSoundtrackAction, CActionLogic)
public:
    // Copies "Soundtrack file" under the bare file name "Custom file name" + its extension (or its own
    // bare name); true when the whole file was written.
    bool Execute() override;
    // The name the copy gets in the destination folder (before the folder parts are dropped).
    std::string GetCopyName() const;

    std::string m_SoundtrackFile;
    bool m_SaveToDesktop = false;
    std::string m_CustomFileName;
};

} // namespace Tovik
