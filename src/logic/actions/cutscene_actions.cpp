// Cutscene and soundtrack actions.
#include "logic/actions/cutscene_actions.h"

#include "core/value_text.h"
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "logic/cutscene_invoker.h"
#include "logic/logic_game.h"
#include "reflection/cast.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/scenario.h"
#include "widgets/panel.h"

namespace Tovik {

// ---- CInvokeCutsceneAction -----------------------------------------------------------------------------

bool CInvokeCutsceneAction::ProbeTest()
{
    // Only the presence of the target is tested, not its class, so Execute can still answer false
    // for a target it cannot start when no movie is set.
    return m_Target.Lock() != nullptr;
}

// Execute asks this last, which lets a target that is itself a panel play without "Movie" being
// set.
std::shared_ptr<CPanel> CInvokeCutsceneAction::GetMoviePanel()
{
    if (std::shared_ptr<CPanel> movie = m_Movie.Lock())
        return movie;
    return CastByClass<CPanel>(m_Target.Lock());
}

std::shared_ptr<CScenario> CInvokeCutsceneAction::GetScenario()
{
    return CastByClass<CScenario>(m_Target.Lock());
}

// The order of the casts decides what runs. A scenario or a switcher ends the method at once, so
// "Movie" is ignored for them; an invoker goes on to the movie panel, and both may start in one
// call.
bool CInvokeCutsceneAction::Execute()
{
    std::shared_ptr<IHierarchyObject> target = m_Target.Lock();
    if (!target)
        return false;
    if (auto scenario = CastByClass<CScenario>(target)) {
        scenario->Play();
        ILogicHud* hudRoom = LogicHud();
        // The bars are shown only when there is a HUD object to receive "HideBlackbars" at the
        // end. Without one the scenario plays with no bars, and the action still answers true.
        if (std::shared_ptr<CHierarchyObject> hud = hudRoom ? hudRoom->GetHud() : nullptr) {
            hudRoom->ShowBlackbars();
            scenario->ConnectTrigger("OnEnd", hud, "HideBlackbars");
        }
        return true;
    }
    if (auto switcher = CastByClass<CHierarchySwitcher>(target)) {
        switcher->SwitchToTarget();
        return true;
    }
    // Either part is enough for true: an invoker without a movie, or a target of another class
    // with "Movie" set. With neither, the action answers false.
    bool started = false;
    if (auto invoker = CastByClass<CCutsceneInvoker>(target)) {
        invoker->Play();
        started = true;
    }
    if (std::shared_ptr<CPanel> movie = GetMoviePanel()) {
        movie->Play();
        started = true;
    }
    return started;
}

TOVIK_IMPLEMENT_CLASS(CInvokeCutsceneAction, 0)
{
    bind.Field("Target", &CInvokeCutsceneAction::m_Target);
    bind.Field("Movie", &CInvokeCutsceneAction::m_Movie);
    bind.Field("Treat as full screen element", &CInvokeCutsceneAction::m_TreatAsFullScreenElement)
        .Description("When selected, no objects behind object will render.");
}

// ---- CSaveSoundtrackAction -----------------------------------------------------------------------------

std::string CSaveSoundtrackAction::GetCopyName() const
{
    // An empty result tells the copy to use the source's own name. Otherwise the extension comes
    // from the source file: "theme" with "music/main.ogg" gives "theme.ogg", so the custom name is
    // written without one.
    if (m_CustomFileName.empty())
        return std::string();
    return m_CustomFileName + "." + GetFileExtension(m_SoundtrackFile);
}

bool CSaveSoundtrackAction::Execute()
{
    IZull* engine = GetEngine();
    std::shared_ptr<IFileSystem> files = engine ? engine->GetFileSystem() : nullptr;
    if (!files || m_SoundtrackFile.empty())
        return false;
    // The file system keeps only the bare file name of what content names, in the chosen folder.
    const std::string name = GetCopyName();
    // The result of the copy is passed on, so a failed copy makes the action answer false.
    return m_SaveToDesktop ? files->CopyToDesktop(m_SoundtrackFile, name)
                           : files->CopyToDocuments(m_SoundtrackFile, name);
}

TOVIK_IMPLEMENT_CLASS(CSaveSoundtrackAction, 0)
{
    bind.Field("Soundtrack file", &CSaveSoundtrackAction::m_SoundtrackFile, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Save to desktop", &CSaveSoundtrackAction::m_SaveToDesktop)
        .Description("By default soundtrack is being saved to MyDocuments folder.");
    bind.Field("Custom file name", &CSaveSoundtrackAction::m_CustomFileName)
        .Description("Optional custom name for saved file (without extension).");
}

} // namespace Tovik
