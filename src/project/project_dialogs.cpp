// CProject's dialogs: the dialogs maps per content type and the lookup by class, the in-game menu, what
// happens when a map opens its first dialog, the per-frame pause decision, and the recording of shown
// dialogs around a suspension of the game.
#include "project/project.h"

#include "audio/sound_manager.h"
#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/cursor.h"
#include "input/input_service.h"
#include "logic/logic_game.h"
#include "platform/log.h"
#include "platform/win32/win32_system.h"
#include "project/project_dialog.h"
#include "project/project_nodes.h"
#include "project/save.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/active_widgets_filter.h"

#include <algorithm>

namespace Tovik {

namespace {

constexpr float kDialogFade = 0.125f;
constexpr int kDialogCursorLevel = 17;

std::shared_ptr<IWidgetsInputManager> WidgetsInput()
{
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    return input ? input->GetWidgetsInputManager() : nullptr;
}

// The objects of the named class in the map, in tree order (none when the class is unknown).
std::shared_ptr<CHierarchyObjectCollection> ObjectsOfClassNamed(const std::shared_ptr<CHierarchy>& map,
                                                                const std::string& className)
{
    std::shared_ptr<CClassTypeInfo> cls = FindClassByName(className);
    if (!map || !cls || !map->HasRoot())
        return std::make_shared<CHierarchyObjectCollection>();
    return map->FindObjectsOfClass(cls);
}

// The dialogs of the map, in tree order.
std::vector<std::shared_ptr<CHierarchyObject>> DialogsOf(const std::shared_ptr<CHierarchy>& map)
{
    std::vector<std::shared_ptr<CHierarchyObject>> dialogs;
    if (!map || !map->HasRoot())
        return dialogs;
    CHierarchyIterator it(map->GetRoot());
    for (auto o = it.Current(); o; it.Next(), o = it.Current())
        if (AsProjectDialog(o))
            dialogs.push_back(o);
    return dialogs;
}

} // namespace

IProjectDialog* AsProjectDialog(const std::shared_ptr<CHierarchyObject>& object)
{
    return dynamic_cast<IProjectDialog*>(object.get());
}

void CProject::RegisterDialogs(int contentType, const std::shared_ptr<CHierarchy>& map)
{
    if (!map)
        return;
    // Its name screen, if it holds one, is noted with every other map of the start.
    m_dialogsByContentType.emplace(contentType, map);
}

void CProject::NoteNameScreen(const std::shared_ptr<CHierarchy>& map)
{
    if (!m_asksPlayerNames && ObjectsOfClassNamed(map, "CCreateNewProfileDialog")->Count() > 0)
        m_asksPlayerNames = true;
}

void CProject::WarnOfNoInGameMenu(const std::string& dialogFiles) const
{
    // Escape in a game opens the in-game menu, the dialog of "In Game Menu Class Name" in a dialogs map: a
    // game without one has Escape do nothing, which the game maker is told here rather than left to find.
    const bool hasGame =
        std::any_of(m_contentParts.begin(), m_contentParts.end(),
                    [](const std::weak_ptr<CProject_GameContent>& part) { return !part.expired(); });
    if (!hasGame)
        return;
    for (const auto& [type, map] : m_dialogsByContentType)
        if (ObjectsOfClassNamed(map, m_inGameMenuClassName)->Count() > 0)
            return;
    const std::string where =
        dialogFiles.empty()
            ? "the project names no dialogs map (a CProject_Dialogs node)"
            : "no dialogs map of the project (" + dialogFiles + ") holds a " + m_inGameMenuClassName;
    TOVIK_LOG(this, LOG_WARNING, "CProject::WarnOfNoInGameMenu",
              "%s: Escape in the game opens nothing, as it opens the in-game menu, the dialog of that class",
              where.c_str());
}

std::shared_ptr<CHierarchyObject> CProject::FindDialog(const std::string& className) const
{
    // A dialog of the current part hides one of the same class in a lower part; the main game's serve all.
    for (int type = GetGameContentType(); type >= 0; --type) {
        auto it = m_dialogsByContentType.find(type);
        if (it == m_dialogsByContentType.end())
            continue;
        auto found = ObjectsOfClassNamed(it->second, className);
        if (found->Count() > 0) {
            const std::shared_ptr<CHierarchyObject>& first = found->GetObjectAt(0);
            return AsProjectDialog(first) ? first : nullptr;
        }
    }
    return nullptr;
}

void CProject::ShowInGameMenu(bool immediate)
{
    if (!m_currentContent)
        return;
    // A finished game has nothing left to pause or to save (its save slot is gone): the in-game menu,
    // which offers to go on and tells of the save on the way to the menu, does not open over its ending.
    if (m_currentContent->IsFinished())
        return;
    if (m_activeMap && m_activeMap->GetTopDialog())
        return;
    if ((m_currentNode && !m_currentNode->IsInGameMenuAllowed()) || m_switching)
        return;
    if (m_currentNode && m_currentNode->IsKindOf(CProject_CutScene::GetStaticClass()))
        return;
    std::shared_ptr<CHierarchyObject> menu = FindInGameMenu();
    if (!menu)
        return;
    AsProjectDialog(menu)->Show(m_activeMap, immediate ? 0.0f : kDialogFade);
    menu->ConnectTrigger("OnHide", GetSelf(), "OnInGameMenuDialogHide");
    if (auto manager = WidgetsInput())
        manager->GetActiveWidgetsFilter().AddAllowedClass("CHierarchyObject", FILTER_INGAMEDIALOG);
    FireTrigger("OnShowInGameMenu");
}

void CProject::OnInGameMenuDialogHide(const SEventCallInfo& info)
{
    if (info.sender)
        info.sender->DisconnectTrigger("OnHide", GetSelf(), "OnInGameMenuDialogHide");
    if (auto manager = WidgetsInput())
        manager->GetActiveWidgetsFilter().ClearEntry(FILTER_INGAMEDIALOG);
}

void CProject::OnDialogPushed(bool first)
{
    // A dialog over another still takes the switchers out of action anew.
    SuspendSwitchers();
    if (!first)
        return;
    if (m_currentNode && IsInsideGameContent(m_currentNode)) {
        IZull* engine = GetEngine();
        if (auto cursor = engine ? engine->GetCursor() : nullptr)
            cursor->SetImageByName(kDialogCursorLevel, "Default");
        FireTrigger("OnOpenDialog");
        // Every press and drag under the dialog ends; a piece carried by the pointer goes back where it was
        // taken, as the item in hand does.
        if (m_activeMap)
            if (auto manager = WidgetsInput())
                manager->RequestReset(true);
        // The item in hand goes back, so that nothing stays in hand under the dialog.
        if (ILogicItems* items = LogicItems())
            items->DropItemInHand();
        if (auto sounds = CSoundManager::GetInstance())
            sounds->PauseAllSounds(true);
        // The filter's dialog mode: CActiveWidgetsFilter keeps no modes; picking already searches only the
        // top dialog of the map.
    } else {
        FireTrigger("OnShowDialog");
    }
}

void CProject::OnDialogHidden(bool stackEmpty)
{
    // The last dialog of a map in a content part gave the game back: the dialog cursor goes and the
    // sounds paused when the first one opened play on.
    if (stackEmpty && m_currentNode && IsInsideGameContent(m_currentNode)) {
        IZull* engine = GetEngine();
        if (auto cursor = engine ? engine->GetCursor() : nullptr)
            cursor->SetImageByName(kDialogCursorLevel, "");
        if (auto sounds = CSoundManager::GetInstance())
            sounds->PauseAllSounds(false);
    }
    FireTrigger("OnHideDialog");
}

const CProject::SMapDialogs& CProject::ActiveMapDialogs() const
{
    SMapDialogs& kept = m_mapDialogs;
    HierarchyObjectPtr root = m_activeMap && m_activeMap->HasRoot() ? m_activeMap->GetRoot() : nullptr;
    const uint64_t changedAt = root ? root->GetSubtreeChangeCount() : 0;
    if (root && kept.root.lock() == root && kept.changedAt == changedAt &&
        kept.menuClass == m_inGameMenuClassName)
        return kept;
    kept = SMapDialogs{};
    if (!root)
        return kept;
    kept.root = root;
    kept.changedAt = changedAt;
    kept.menuClass = m_inGameMenuClassName;
    auto menus = ObjectsOfClassNamed(m_activeMap, m_inGameMenuClassName);
    for (uint32_t i = 0; i < menus->Count(); ++i)
        kept.menus.push_back(menus->GetObjectAt(i));
    for (const auto& dialog : DialogsOf(m_activeMap))
        kept.dialogs.push_back(dialog);
    return kept;
}

bool CProject::ComputePaused(float dt) const
{
    if (!m_activeMap)
        return false;
    const bool inGame = m_currentNode && IsInsideGameContent(m_currentNode);
    // The map's dialogs and menus are found once for its tree as it stands, not by a walk every frame.
    auto locked = [](const std::vector<std::weak_ptr<CHierarchyObject>>& objects) {
        std::vector<std::shared_ptr<CHierarchyObject>> out;
        for (const auto& weak : objects)
            if (std::shared_ptr<CHierarchyObject> object = weak.lock())
                out.push_back(std::move(object));
        return out;
    };
    const std::vector<std::shared_ptr<CHierarchyObject>> menus = locked(ActiveMapDialogs().menus);
    if (!menus.empty()) {
        // The map gets no time while paused: the menu animates with the frame's time here, and so do the
        // dialogs open on the stack beside it (its options, its question), which would otherwise never
        // finish fading in and never take a click.
        if (dt != 0.0f && inGame) {
            for (const auto& menu : menus)
                menu->Update(dt);
            // The dialogs as the tree stands after the menus' updates.
            for (const auto& dialog : locked(ActiveMapDialogs().dialogs))
                if (std::find(menus.begin(), menus.end(), dialog) == menus.end() &&
                    m_activeMap->HasDialog(dialog))
                    dialog->Update(dt);
        }
        return inGame;
    }
    if (dt != 0.0f && inGame)
        if (HierarchyObjectPtr top = m_activeMap->GetTopDialog())
            top->Update(dt);
    for (const auto& dialog : locked(ActiveMapDialogs().dialogs))
        if (AsProjectDialog(dialog)->PausesGame())
            return inGame;
    return false;
}

void CProject::SuspendGame(bool showMenu)
{
    m_recordedDialogs.clear();
    if (m_activeMap) {
        // Every dialog up to the last shown one, in the map's order.
        std::vector<std::shared_ptr<CHierarchyObject>> dialogs = DialogsOf(m_activeMap);
        while (!dialogs.empty() && !AsProjectDialog(dialogs.back())->IsShown())
            dialogs.pop_back();
        m_recordedDialogs.assign(dialogs.begin(), dialogs.end());
        // The suspend is no answer: the dialogs close answering nothing, the save holds what they showed
        // unconfirmed as it was, and the resume shows them again.
        m_activeMap->DismissDialogs();
    }
    if (showMenu && m_recordedDialogs.empty()) {
        // The menu is on screen before the game stops.
        ShowInGameMenu(true);
        Update(0.0);
        Render();
        ShowInGameMenu(false);
        Update(0.0);
    }
    SaveState();
}

void CProject::ResumeGame(bool showMenu)
{
    const bool recorded = !m_recordedDialogs.empty();
    if (m_activeMap) {
        // The map's two resume passes over its objects belong here; the hierarchy's objects have none yet.
        if (m_activeMap->GetTopDialog()) {
            m_recordedDialogs.clear();
            showMenu = false;
        } else {
            for (const auto& weak : m_recordedDialogs) {
                std::shared_ptr<CHierarchyObject> dialog = weak.lock();
                if (!dialog)
                    break;
                AsProjectDialog(dialog)->Show(m_activeMap, 0.0f);
            }
        }
    }
    if (showMenu && !recorded)
        ShowInGameMenu(false);
    m_recordedDialogs.clear();
}

void CProject::SetOpenDialogsAside(bool aside)
{
    if (!m_activeMap)
        return;
    // Set aside from the bottom up and brought back from the top down, so that each comes back to its place.
    const unsigned count = m_activeMap->GetDialogCount();
    for (unsigned i = 0; i < count; ++i)
        if (IProjectDialog* dialog = AsProjectDialog(m_activeMap->GetDialogAt(aside ? i : count - 1 - i)))
            dialog->SetAsideForWrite(aside);
}

std::shared_ptr<CHierarchyObject> CProject::FindSaveFailedBox() const
{
    std::shared_ptr<CHierarchyObject> box = m_saveFailedBox.lock();
    return box ? box : FindDialog(CSave::kFailureBoxClass);
}

bool CProject::ShowSaveFailedBox(const std::string& textKey)
{
    std::shared_ptr<CHierarchyObject> box = FindSaveFailedBox();
    IProjectDialog* dialog = AsProjectDialog(box);
    if (!dialog || !m_activeMap) {
        TOVIK_LOG(this, LOG_WARNING, "CProject::ShowSaveFailedBox",
                  "the player is not told that the game could not be saved: %s",
                  dialog ? "no map is shown" : "the game's dialogs hold no CInfoSaveFailedDialog");
        return false;
    }
    if (std::shared_ptr<IProperty> text = box->FindProperty(CSave::kFailureBoxTextField, ""))
        text->SetString(textKey);
    m_saveFailedBox = box;
    if (!dialog->IsShown())
        dialog->Show(m_activeMap, kDialogFade);
    return true;
}

void CProject::PutSaveFailedBoxAway()
{
    std::shared_ptr<CHierarchyObject> box = FindSaveFailedBox();
    IProjectDialog* dialog = AsProjectDialog(box);
    std::shared_ptr<CHierarchy> over = box ? box->GetOwner() : nullptr;
    if (dialog && over && over->HasDialog(box))
        dialog->Dismiss();
}

bool CProject::IsSaveFailedBoxShown() const
{
    // On a map's stack, whether or not it is drawn yet: it is there until answered or put away.
    std::shared_ptr<CHierarchyObject> box = FindSaveFailedBox();
    std::shared_ptr<CHierarchy> over = box ? box->GetOwner() : nullptr;
    return over && over->HasDialog(box);
}

ISaveHost::EQuitAnswer CProject::TellSaveFailedAtQuit(const std::string& textKey)
{
    IZull* engine = GetEngine();
    std::shared_ptr<ILocaleSystem> locale = engine ? engine->GetLocaleSystem() : nullptr;
    // The game's words, else the engine's own English ones.
    auto wordsOf = [locale](const char* key, const char* otherwise) {
        return locale ? locale->GetTextOr(key, otherwise) : std::string(otherwise);
    };
    const std::string text =
        wordsOf(textKey.c_str(), "The game could not be saved. Make some room, or let the "
                                 "folder of your saved games be written, and try again; or "
                                 "quit without saving: your last steps are then lost.");
    const std::string title = wordsOf("GAME_TITLE", "");
    const std::string again = wordsOf("SAVE_TRY_AGAIN", "Try again");
    const std::string without = wordsOf("SAVE_QUIT_WITHOUT", "Quit without saving");
    const int answer = Win32::ShowRetryCancelBoxUtf8(nullptr, text.c_str(), title.c_str(),
                                                     Win32::BOX_ICON_ERROR, again.c_str(), without.c_str());
    if (answer == Win32::BOX_RESULT_RETRY)
        return EQuitAnswer::kTryAgain;
    if (answer == Win32::BOX_RESULT_ENDED)
        return EQuitAnswer::kEnded;
    return EQuitAnswer::kQuitWithout;
}

void CProject::ShowBadScreenSizeDialog()
{
    if (std::shared_ptr<CHierarchyObject> dialog = FindDialog("CInfoBadScreenSizeDialog"))
        AsProjectDialog(dialog)->Show(m_activeMap, kDialogFade);
}

} // namespace Tovik
