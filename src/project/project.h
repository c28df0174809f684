// CProject, the object that runs the game: the root of the project file, its reflected settings, the
// start-up and the first map, the per-frame update, map switching behind fades, the project's queries,
// display modes with the input mapping, rendering and the keys it answers for the whole game.
#pragma once

#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "platform/thread.h"
#include "profiles/profile_manager.h"
#include "project/hierarchy_entry.h"
#include "project/project_parts.h"
#include "project/save_host.h"
#include "reflection/delegate.h"
#include "reflection/reference_ptr.h"
#include "widgets/widgets_input_observer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CFaderScenario;
class CHierarchy;
class CHierarchySwitcher;
class CProject_Achievements;
class CProject_GameContent;
class CProject_Hierarchy;
struct SGameObjects;
class CProject_TapSettings;
class CSave;
class IProgressSave;
class CWidget;
class IAsyncTask;
class IGfxChart2D;
class ITovikApp;
class IProjectHints;

// The pending map switch.
struct SSwitchRequest {
    std::shared_ptr<CRttiClass> first;
    std::weak_ptr<CHierarchySwitcher> requester;
    std::shared_ptr<CProject_Hierarchy> target;
    uint8_t zoom = 0;
};

// How window positions map to scene positions: (p - offset) x scale, clamped to the clamp rectangle; the
// inside rectangle tells whether the pointer is over the game view.
struct SInputMapping {
    vec2 offset{0.0f, 0.0f};
    vec2 scale{1.0f, 1.0f};
    vec2 clampMin{0.0f, 0.0f}, clampMax{0.0f, 0.0f};
    vec2 insideMin{0.0f, 0.0f}, insideMax{0.0f, 0.0f};
};

class CProject : public CHierarchyRoot,
                 public IWidgetsInputObserver,
                 public IProfileOwner,
                 public IProjectDisplay,
                 public IProjectPlay,
                 public IProjectDialogs,
                 public IProjectTaps,
                 public IProjectFastForward,
                 public ISaveHost {
    TOVIK_CLASS(CProject, CHierarchyRoot)
public:
    CProject();
    ~CProject() override;

    // ---- the shell's side ----
    virtual void Start();
    virtual std::shared_ptr<CHierarchy> LoadStartup();
    virtual bool SelectStartupHierarchy(const std::string& text);
    std::shared_ptr<CHierarchy> GetActiveMap() const override { return m_activeMap; }
    virtual void SetHierarchyScope(uint8_t scope) { m_hierarchyScope = scope; }
    uint8_t GetHierarchyScope() const { return m_hierarchyScope; }
    virtual void SaveState();
    bool IsFastForwarding() const override { return m_fastForward; }
    // The game plays itself until one step has been carried out; the with-resources choice stays.
    virtual void StartFastForward()
    {
        BeginFastForward();
        m_fastForwardCompanion = true;
    }
    virtual void StepFastForwardOnce() { StartFastForward(); }
    virtual void HandleKey(int key);
    virtual bool IsInMainMenu() const { return m_inMainMenu; }
    virtual bool IsOpenedFromMainMenu() const { return m_openedFromMainMenu; }

    void Update(double dt);
    int64_t Render();

    // ---- fast-forward: the game plays itself along the hints (project_fast_forward.cpp) ----
    // Runs until the stop target's "Stop Conditions" hold (a target that no longer exists stops nothing);
    // with resources, frames are drawn and the maps entered meanwhile make their graphics. Starting again
    // while it runs replaces the stop target and the with-resources choice.
    void FastForwardUntil(const std::weak_ptr<CHierarchyObject>& stopTarget, bool withResources);
    // The seeded play-through: the hint search chooses with the seeded generator, and the run ends once the
    // project's step count has reached stepLimit (-1: never by count). Nothing is drawn and maps are
    // entered without their graphics until it ends.
    void StartSeededPlay(int32_t stepLimit);
    // One frame of the run: finds the next step through the hint side and carries out the last one found.
    // True when the step ran (a step was carried out, or none was found and the run goes on); false when it
    // could not run (no HUD, no content part loaded: the run stays on) or the run ended.
    bool FastForwardStep();
    bool IsFastForwardingWithResources() const { return m_initialiseMapsWhileFastForwarding; }
    // Steps attempted since the project was made (a step limit counts against it).
    int32_t GetFastForwardStepCount() const { return m_fastForwardSteps; }
    // Consecutive fruitless steps: searches that found nothing, and steps found again and carried out
    // again with nothing changed.
    int32_t GetFastForwardFailureCount() const { return m_fastForwardFailures; }
    void SetApplication(ITovikApp* application) { m_application = application; }
    ITovikApp* GetApplication() const { return m_application; }
    void SetGuidScope(int scope) { m_guidScope = uint8_t(scope); }
    uint8_t GetGuidScopeByte() const { return m_guidScope; }
    bool IsCE() const override { return m_isCE; }
    const std::string& GetVersion() const { return m_version; }
    int GetDefaultCredentials() const override { return m_defaultCredentials; }
    // The keeper of its save, which every read of the player's files asks first.
    IPlayerFilesKeeper* GetPlayerFilesKeeper() override;
    // The profile manager's writes of the player files are its save's, on its job.
    bool TakePlayerFilesWrite() override;
    void WaitForPlayerFilesWrites() override;
    bool IsSceneDeformationOverridden() const override { return m_overrideSceneDeformation; }
    bool IsGamePaused() const override { return m_paused; }
    bool IsSwitching() const { return m_switching; }
    bool IsSavePending() const;
    bool IsSavingDisabled() const override { return m_savesDisabled; }
    bool IsMainMenuRequested() const { return m_mainMenuRequested; }
    float GetStartupCountdown() const { return m_startupCountdown; }
    // The start-up job still owns its task (the frame update drops it once the job has ended).
    bool HasStartupJob() const { return m_startupTask != nullptr; }
    void SetTimeScale(float scale) { m_timeScale = scale; }
    std::shared_ptr<CProject_Hierarchy> GetCurrentNode() const { return m_currentNode; }
    std::shared_ptr<CProject_Hierarchy> GetMainMenuNode() const { return m_mainMenuNode.lock(); }
    std::shared_ptr<CProject_Hierarchy> GetPreviousLocationNode() const { return m_previousLocation; }
    std::shared_ptr<CProject_Hierarchy> GetStartupNode() const;
    const SSwitchRequest& GetSwitchRequest() const { return m_switchRequest; }
    const std::map<CProject_Hierarchy*, SProjectHierarchyEntry>& GetHierarchyTable() const
    {
        return m_hierarchyTable;
    }
    const std::string& GetGameName() const { return m_gameName; }
    const std::string& GetCompanyName() const { return m_companyName; }
    // The profile folder name: "Game name" and "/Survey", "/CE" or "/SE".
    std::string GetProfileFolderName() const;
    void OnSuspend(bool active);
    void ShowInGameMenu(bool immediate);
    void Shutdown(bool openSurvey);

    // ---- saving and content parts (project_save.cpp; the save itself is CSave, project/save.h) ----
    // The save of a switch or a quit: the switches already queued played through (unless skipSettle), the
    // sounds faded out, then the save written. The pack is written on the save's job either way;
    // inBackground (the saving screen's switch) leaves the unload to the screen's job poll.
    void SaveGame(bool skipSettle, bool inBackground);
    // Ends every sound playing, as a save does before it is written.
    void FadeOutSoundsForSave();
    // Whether progress made in the story is to be written by a save soon (another progress of the
    // player's, as the achievements', is then written with it, so that a crash keeps both or neither).
    bool IsStorySaveDue() const;
    // A switch that saves is asked for: under way, its fade-out begun, a jump asked for, or a switcher of
    // the active map activated and waiting to be taken.
    bool IsSwitchQueued() override;
    // The save's questions and the parts of its unit the project holds (the save's host).
    bool IsInStory() const override;
    bool IsProgressSaveHeld() const override;
    bool IsSaveHeldByFlight(bool progress) const override;
    bool CollectPartMaps(const std::shared_ptr<CProject_GameContent>& content,
                         const CProject_GameContent::SSaveSlot& slot,
                         std::vector<CProject_GameContent::SSaveEntry>& entries) override;
    // The save's writing, now: the pack of the current part, the achievements, the profiles, as one unit on
    // the save's job.
    void WriteSave(bool inBackground = false);
    // The save of the game: when it may be taken, what it holds, its writer.
    CSave& GetSave() { return *m_save; }
    const CSave& GetSave() const { return *m_save; }
    // What the achievements ask of the save.
    IProgressSave& GetProgressSave();
    // Waits for the save's job still writing the last save (a load, the unload, the end of the story and
    // every other write of the player's files come after it).
    void WaitForSaveJob();
    bool IsSaveJobRunning() const;
    // Shows the box that tells the player the game could not be saved, its text the localisation key;
    // false when the game has no such box (the failure is still logged) or no map to show it over.
    bool ShowSaveFailedBox(const std::string& textKey) override;
    // The box: the one last shown, else the dialogs' own.
    std::shared_ptr<CHierarchyObject> FindSaveFailedBox() const;
    // Whether that box stands on a map's stack (shown, or fading in), not answered yet.
    bool IsSaveFailedBoxShown() const override;
    // The box goes home unanswered (the switch leaves the map it stands over; it is shown again where the
    // player arrives).
    void PutSaveFailedBoxAway() override;
    // The game quits with a save that could not be written: the player is told in a message box of the
    // system's, its text the localisation key's words.
    EQuitAnswer TellSaveFailedAtQuit(const std::string& textKey) override;
    bool HasCursorObject() const { return !m_cursorObject.expired(); }
    // The open dialogs of the active map stand aside for a write (true) and come back after it (false): the
    // write holds the game as it stands under them.
    void SetOpenDialogsAside(bool aside) override;
    void UnloadGameContent();
    bool IsContentLoaded() const { return m_contentLoaded; }
    void AttachHud(bool create, bool restore);
    void RestoreHudVisibility();
    // The current profile's save name of a content part (or its backup name); empty without a slot. When
    // no profile is current, a game with a name screen has no slot (a save never makes a player the player
    // did not name); a game without one has a "developer" profile made.
    std::string GetSaveName(int contentType, bool backup) const;
    // Whether a map of the game holds a name screen (a new-profile dialog) to ask a player's name: any map
    // the project loads at its start, and each map of a content part once the part has loaded it.
    bool AsksPlayerNames() const { return m_asksPlayerNames; }
    // Notes a name screen the map holds (called for every map the project and its content parts load).
    void NoteNameScreen(const std::shared_ptr<CHierarchy>& map);
    // The binary twin of a map file name: when ".zullmap" occurs in it, its last three characters
    // replaced by "bin"; otherwise the name unchanged.
    static std::string GetDeviceFileName(const std::string& name);
    // The (node name, file name) pairs of the "CProject_Zoom" children of a location or minigame node.
    static void ListZoomNames(const std::shared_ptr<CProject_Hierarchy>& node,
                              std::vector<std::pair<std::string, std::string>>& out);
    bool RequestScreenshot();
    void OnPaint() { BlitFrameToWindow(); }
    bool CanLeaveFullScreen() const { return m_windowedPossible; }
    void ShowBadScreenSizeDialog() override;
    bool SetRendererFullScreen() { return ApplyFullScreenToggle(); }
    void ApplyWindowModeSwitch(bool ok) { CommitFullScreenToggle(ok); }
    float GetAspectRatio();
    // Closes the active map's dialogs as cancelled and asks for the way to the main menu.
    void ForceMainMenu();
    // The hierarchy of the project file, kept from loading until Shutdown.
    void KeepOwnHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) { m_ownHierarchy = hierarchy; }
    void QueueRemoval(const std::shared_ptr<CHierarchyObject>& object) override
    {
        m_deferredRemovals.push_back(object);
    }

    // ---- queries and lookups ----
    int GetCurrentSceneType() const;
    int GetCurrentNodeKind() const { return GetCurrentSceneType(); }
    bool IsCurrentNodeHOGame() const override;
    static std::shared_ptr<CProject_GameContent>
    FindGameContentAncestor(const std::shared_ptr<CHierarchyObject>& node);
    static bool IsInsideGameContent(const std::shared_ptr<CHierarchyObject>& node)
    {
        return FindGameContentAncestor(node) != nullptr;
    }
    static int GetContentTypeOf(const std::shared_ptr<CHierarchyObject>& object);
    bool IsOtherGameContent(const std::shared_ptr<CProject_Hierarchy>& node) const;
    std::shared_ptr<CHierarchy>
    GetNodeHierarchy(const std::shared_ptr<CProject_Hierarchy>& node) const override;
    std::shared_ptr<CHierarchy> GetMapFor(const std::shared_ptr<CProject_Hierarchy>& node) const
    {
        return GetNodeHierarchy(node);
    }
    std::string GetMapFileName(const std::shared_ptr<CHierarchy>& map) const;
    static std::string GetBinaryMapName(const std::string& name);
    std::shared_ptr<CProject_GameContent> GetGameContent() const override { return m_currentContent; }
    int GetGameContentType() const override;
    std::shared_ptr<CHierarchyObject> FindTemplate(const std::string& name, int contentType) const;
    std::shared_ptr<CHierarchyObject> FindTemplateForCurrentContent(const std::string& name) const
    {
        return FindTemplate(name, GetGameContentType());
    }
    void SetTemplatesNode(const std::shared_ptr<CHierarchyObject>& node);
    std::shared_ptr<CHierarchyObject> GetZoomSceneFor(const std::shared_ptr<CProject_Hierarchy>& node) const;
    static std::shared_ptr<CHierarchyObject> FindTopScene2D(const std::shared_ptr<CHierarchy>& map);
    void RequestSave() override;
    void RequestSaveOfWin() override;
    void MarkCurrentContentFinished();
    void MarkGameContentFinished() { MarkCurrentContentFinished(); }
    // The achievements node of the project file; empty when it has none or the start-up job still runs.
    std::shared_ptr<CProject_Achievements> GetAchievements() const override;
    // The profile manager (empty before the engine made it); the project is its owner.
    static std::shared_ptr<CProfileManager> GetProfileManager() { return CProfileManager::GetInstance(); }
    void QuitGame();
    void OnDialogHidden(bool stackEmpty);
    static std::shared_ptr<CProject> GetProjectInstance();

    // ---- display ----
    void SetScreenSize(const vec2& size) { m_screenSize = size; }
    const vec2& GetScreenSize() const override { return m_screenSize; }
    int GetDisplayWidth() const { return m_displayWidth; }
    int GetDisplayHeight() const { return m_displayHeight; }
    int GetDesignWidth() const override { return m_designWidth; }
    int GetDesignHeight() const override { return m_designHeight; }
    bool IsFullScreen() const override { return m_fullScreen; }
    bool IsFullScreenChosen() const override { return m_fullScreenChosen; }
    bool IsAspectCorrectionOn() const override { return m_aspectCorrection; }
    bool IsWindowedModePossible() const override { return m_windowedPossible; }
    bool IsAspectMismatch() const override;
    bool IsWideScreenMode() const;
    bool IsWidescreenActive() const override;
    int GetSceneWidth() const override;
    // The objects of every map file the project's nodes name, read from their XML form once, at the first
    // ask; empty when a map is only in binary form (a pack: the pack tool checked its maps together).
    std::shared_ptr<const SGameObjects> GetObjectsOfEveryMap();
    // The table entry of "Native Resolution"; a value above 2 from a project file reads the last entry.
    const vec2& GetNativeResolution() const override;
    float GetNativeAspect() const;
    vec2 GetViewSize() const;
    void SetupDisplaySizes();
    void RefreshDisplaySizes();
    bool ApplyFullScreenToggle();
    void CommitFullScreenToggle(bool ok);
    bool SetAspectCorrection(bool on) override;
    bool SetFullScreen(bool on) override;
    void UpdateInputTransform();
    // The mapping for a design size shown windowed (one to one) or full screen on a w x h back buffer,
    // stretched or, with aspect correction, letterboxed.
    static SInputMapping ComputeInputMapping(int designWidth, int designHeight, bool fullScreen,
                                             bool aspectCorrection, float w, float h);
    void UpdatePointerCursor();
    void BlitFrameToWindow();
    void QueryRenderToBitmap();
    void AttachCursorObject(const std::shared_ptr<CHierarchy>& map);
    void ReleaseCursorObject(const std::shared_ptr<CHierarchy>& map);

    // ---- switching ----
    void DoSwitchMap();
    void NotifyOnFadeOutEnd(const SEventCallInfo& info);
    void OnInGameMenuDialogHide(const SEventCallInfo& info);
    void RegisterFader(const std::shared_ptr<CFaderScenario>& fader);
    void UnregisterFader(const std::shared_ptr<CFaderScenario>& fader);
    std::shared_ptr<CFaderScenario> GetFader(int direction, int type) const;
    float GetFadeDuration(int direction, int type) const;
    void PlayTransition(int direction, const std::shared_ptr<CProject_Hierarchy>& node);
    // The first living fader of the map for the direction and transition kind; empty when it has none.
    static std::shared_ptr<CFaderScenario> FindMapFader(const std::shared_ptr<CHierarchy>& map, int direction,
                                                        int type);
    // Starts decoding the pictures of the node's map on worker threads while the fade-out plays; the map
    // still makes its textures when it is entered, from the decoded pixels.
    void PrefetchMapPictures(const std::shared_ptr<CProject_Hierarchy>& node);
    bool PickActivatedSwitcher(SSwitchRequest& request, bool contentCheck);
    void PickBackTarget();
    void ApplyBackTarget();
    bool IsContentChangingSwitch(const std::shared_ptr<CProject_Hierarchy>& target) const;
    void MarkWorkerForReload(const std::shared_ptr<CProject_Hierarchy>& node);
    void ReloadMarkedNode(const std::shared_ptr<CProject_Hierarchy>& node);
    // Collects the switchers of the active map and switches their "Active" flags off.
    void SuspendSwitchers();
    const std::vector<std::weak_ptr<CHierarchySwitcher>>& GetActiveMapSwitchers() const
    {
        return m_switchers;
    }

    // ---- dialogs (project_dialogs.cpp) ----
    // The first dialogs map registered for a content type stays.
    void RegisterDialogs(int contentType, const std::shared_ptr<CHierarchy>& map);
    // A warning when the project has a game but none of its dialogs maps (their files listed) holds the
    // in-game menu, which Escape opens.
    void WarnOfNoInGameMenu(const std::string& dialogFiles) const;
    // The first object of the class in the dialogs map of the current content type, else of each lower
    // type down to 0; empty when none is found or it is not a dialog.
    std::shared_ptr<CHierarchyObject> FindDialog(const std::string& className) const override;
    std::shared_ptr<CHierarchyObject> FindInGameMenu() const override
    {
        return FindDialog(m_inGameMenuClassName);
    }
    // A map pushed a dialog; first: its dialog stack was empty before.
    void OnDialogPushed(bool first);
    // Records the shown dialogs, shows the in-game menu when none is shown, saves.
    void SuspendGame(bool showMenu);
    // Shows the recorded dialogs again, or the in-game menu when none was recorded and showMenu is set.
    void ResumeGame(bool showMenu);
    size_t GetRecordedDialogCount() const { return m_recordedDialogs.size(); }

    // ---- tap feedback (project_tap.cpp) ----
    // The first tap settings offered stay while they live.
    void RegisterTapSettings(const std::shared_ptr<CProject_TapSettings>& settings);
    std::shared_ptr<CProject_TapSettings> GetTapSettings() const override { return m_tapSettings.lock(); }
    void OnTap(const std::shared_ptr<CWidget>& hit, const vec2& position);
    void OnGrabOrPinch(const std::shared_ptr<CHierarchyObject>& touched);
    bool ShowTapIndicator(const std::string& eventName, const vec2& position) override;
    void HideTouchEffectsExcept(const std::shared_ptr<CHierarchyObject>& object);
    void ShowTouchEffects();
    int GetMissTapCount() const { return m_missTapCount; }
    void OnInputTouchClick(const std::shared_ptr<CWidget>& widget, const vec2& position) override;
    // A grab or pinch that starts hides the touch effects of the other switchers.
    void OnInputGestureStart(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;

    // ---- developer commands (project_developer.cpp) ----
    // The developer keys of the frame: F6 toggles the frame-timing chart for a cheat profile; Ctrl+M,
    // Ctrl+Alt+I, Ctrl+Alt+B and key 131 (not for the hotkey-blocking profile).
    void HandleDeveloperCommands();
    const std::shared_ptr<IGfxChart2D>& GetFrameTimingChart() const { return m_timingChart; }
    // A line typed into the developer console: the console's own command, then the project's words.
    void ExecuteConsoleLine(const std::string& line);
    // The node whose "Cheat" is exactly the word: the project's own map table first, then the current
    // content part (or, outside one, each content part in turn).
    std::shared_ptr<CProject_Hierarchy> FindNodeByCheat(const std::string& word) const;
    std::shared_ptr<CProject_Hierarchy> GetJumpTarget() const;

    // ---- hooks ----
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void DetachAll() override;
    void OnInputKeyDown(int key, uint32_t modifiers) override;
    void OnInputChar(int code) override;

    // The process-wide reset-input request of the frame update.
    static bool IsInputResetRequested();
    static void RequestInputReset();

    // Reflected settings.
    reference_ptr<CProject_Hierarchy> m_startupHierarchy;
    // Any object, answered by GetZoomSceneFor only when it is a zoom scene (IProjectZoomScene): the zoom
    // scene's class lies in the game folder above this one.
    reference_ptr<CHierarchyObject> m_commonZoomScene;
    std::string m_surveyUrl;
    std::string m_gameIdCE;
    std::string m_gameIdSE;
    bool m_isCE = true;
    bool m_survey = false;
    bool m_widescreenProject = false;
    unsigned int m_nativeResolution = 1;
    std::string m_gameName = "UNKNOWN_GAME_NAME";
    std::string m_companyName = "Vantora";
    std::string m_version = "0.1";
    bool m_overrideSceneDeformation = false;
    int m_defaultCredentials = 0;
    std::string m_inGameMenuClassName = "CInGameMenuDialog";

private:
    void TakeSwitchRequest(bool& ready);
    std::weak_ptr<CFaderScenario>* FaderCell(const CFaderScenario& fader);
    void CloseZoomForSwitch(const std::shared_ptr<CProject_Hierarchy>& target);
    void RunStartupJob();
    // Hands the achievements node its map once the start-up job that loaded it has ended.
    void ConnectAchievements();
    void LoadNow(SProjectHierarchyEntry& entry);
    // Sets the main menu's objects up and puts them away again, once, on the frame after the first.
    void WarmUpMainMenu();
    bool ComputePaused(float dt) const;
    // The dialogs and the in-game menus of the active map, in tree order, as ComputePaused asks for them
    // every frame: found again only when the map's root, its tree (the root's subtree change count: the
    // same count, the same objects in the same order) or the menu's class name changed.
    struct SMapDialogs {
        std::weak_ptr<CHierarchyObject> root;
        uint64_t changedAt = 0;
        std::string menuClass;
        std::vector<std::weak_ptr<CHierarchyObject>> dialogs, menus;
    };
    const SMapDialogs& ActiveMapDialogs() const;
    mutable SMapDialogs m_mapDialogs;
    void PlotFrameTimings();
    void RefreshWidgetOverlay(bool) {}
    void HideZoomScene(bool reset);
    void UpdateInputCursor() {}
    // Starts a run, unless one runs already (a starter fired again goes on with it): its fruitless steps,
    // its waits and the steps it has seen start afresh.
    void BeginFastForward();
    // Ends the run: the active map makes the graphics it skipped, and nothing of the run carries over
    // into the next one but the step count.
    void EndFastForward();
    // A digest of the play's state the steps act on: the active map's objects and the HUD's.
    size_t DigestPlayState(const IProjectHints& hints);
    // One frame of a run waiting for a switch or a view change to end: true while it may wait on, else the
    // run ends with a warning that names what it waited for.
    bool WaitForFastForward(const char* what);
    // What a warning of a run that stops short says of a chat or a dialog that waits for an answer (one open
    // now, or one the run's last step opened); empty when there is none.
    std::string DescribeFastForwardAnswer(const IProjectHints& hints) const;
    // What a warning of a run that stops short says of the objects of the places the run reached that open a
    // chat or a dialog, and of their uses that wait for an item the run never had; empty when there are none.
    std::string DescribeFastForwardOpeners(const IProjectHints& hints) const;
    // A dialog that waits for an answer ends the run with a warning that names it: true when it did.
    bool StopFastForwardAtAnOpenDialog(const IProjectHints& hints);

    // Run-time members.
    std::shared_ptr<CProject_Hierarchy> m_currentNode;
    SSwitchRequest m_switchRequest;
    std::shared_ptr<CHierarchy> m_activeMap;
    std::vector<std::weak_ptr<CHierarchySwitcher>> m_switchers;
    std::map<CProject_Hierarchy*, SProjectHierarchyEntry> m_hierarchyTable;
    std::array<std::weak_ptr<CProject_GameContent>, 3> m_contentParts;
    std::weak_ptr<CProject_Hierarchy> m_mainMenuNode;
    bool m_mainMenuRequested = false;
    std::shared_ptr<CProject_GameContent> m_currentContent;
    uint8_t m_hierarchyScope = 0;
    uint8_t m_guidScope = 0;
    float m_timeScale = 1.0f;
    vec2 m_screenSize;
    int m_designWidth = 0, m_designHeight = 0;
    int m_displayWidth = 0, m_displayHeight = 0;
    bool m_fullScreen = false;
    // The mode the player asked for: set with the request, before the shell makes the switch.
    bool m_fullScreenChosen = false;
    bool m_aspectCorrection = false;
    bool m_windowedPossible = false;
    bool m_fullScreenDisabled = false;
    bool m_pointerInsideView = false;
    float m_startupCountdown = 2.0f;
    std::map<int, std::shared_ptr<CHierarchy>> m_dialogsByContentType;
    CCriticalSection m_everyMapLock;
    bool m_everyMapRead = false;
    std::shared_ptr<const SGameObjects> m_everyMapObjects;
    // Set by the start-up job when it registers the dialogs; read by the load and save jobs.
    std::atomic<bool> m_asksPlayerNames{false};
    std::shared_ptr<CHierarchy> m_templatesMap;
    std::shared_ptr<CHierarchyObject> m_templatesNode;
    bool m_contentLoaded = false;
    bool m_savesDisabled = false;
    bool m_paused = false;
    std::array<std::array<std::weak_ptr<CFaderScenario>, 3>, 2> m_faders;
    bool m_switching = false;
    std::shared_ptr<IAsyncTask> m_startupTask;
    // The main menu's map waiting for its set-up round, and whether a frame has been drawn since.
    std::weak_ptr<CHierarchy> m_menuWarmUp;
    bool m_menuWarmUpDue = false;
    reference_ptr<CProject_Hierarchy> m_jumpTarget;
    bool m_fastForward = false;
    bool m_fastForwardCompanion = false;
    // "With Resources": frames are drawn and entered maps make their graphics while fast-forwarding.
    bool m_initialiseMapsWhileFastForwarding = true;
    bool m_fastForwardSeeded = false;
    int32_t m_fastForwardFailures = 0;
    int32_t m_fastForwardSteps = 0;
    int32_t m_fastForwardStepLimit = 0;
    // Frames in a row the run has waited for a switch or a zoom's opening or closing to end.
    int32_t m_fastForwardWaits = 0;
    std::weak_ptr<CHierarchyObject> m_fastForwardStopTarget;
    // Every step of the run (by its description) with the play's state it was found in: a step found again
    // in a state it was found in before, however long ago, brought the play round to where it was.
    struct SFastForwardVisit {
        size_t step = 0;
        size_t state = 0;
        auto operator<=>(const SFastForwardVisit&) const = default;
    };
    std::set<SFastForwardVisit> m_fastForwardVisits;
    // The chat or dialog a step of the run opened and that step, by their descriptions; and whether it was
    // the last step carried out.
    std::string m_fastForwardOpened;
    std::string m_fastForwardOpener;
    bool m_fastForwardLastStepOpened = false;
    // The maps the run has played in, in the order it reached them.
    std::vector<std::weak_ptr<CHierarchy>> m_fastForwardPlaces;
    std::shared_ptr<CProject_Hierarchy> m_previousLocation;
    std::shared_ptr<CProject_Hierarchy> m_backTarget;
    std::unique_ptr<CSave> m_save;
    // The box that tells of a failed save, once shown: shown over another map it is no longer found among
    // the dialogs at home.
    std::weak_ptr<CHierarchyObject> m_saveFailedBox;
    std::shared_ptr<CHierarchyObject> m_achievements;
    bool m_achievementsConnected = false;
    bool m_inMainMenu = false;
    bool m_openedFromMainMenu = false;
    std::weak_ptr<CHierarchyObject> m_cursorObject;
    int64_t m_updateTime = 0, m_renderTime = 0, m_mapUpdateTime = 0;
    int64_t m_mapDrawTime = 0, m_rendererTime = 0, m_deviceTime = 0;
    std::shared_ptr<IGfxChart2D> m_timingChart;
    std::vector<std::weak_ptr<CHierarchyObject>> m_deferredRemovals;
    ITovikApp* m_application = nullptr;
    std::shared_ptr<CHierarchy> m_ownHierarchy;
    std::vector<std::weak_ptr<CHierarchyObject>> m_recordedDialogs;
    std::weak_ptr<CProject_TapSettings> m_tapSettings;
    int32_t m_missTapCount = 0;
    bool m_consoleLineEntered = false;
    bool m_inDeveloperCommands = false;
};

// Installs the project's answers to the lower folders (fader registration, the hierarchy's project hooks).
void InstallProjectServices();

} // namespace Tovik
