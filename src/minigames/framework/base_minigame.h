// CBaseMinigame, the base of every puzzle minigame: a game object with the shared life cycle (one-time
// initialisation, start, pause, finish, skip, reset), the link to the HUD (skip control with the skip time of
// the player's difficulty, help text, guidelines pop-up, minigame mode), the game events, the zoom onto the
// game area, input blocking while a piece is held (never of the way out), and the forwarders it advances
// every frame.
#pragma once

#include "game/board_kit/minigame_events.h"
#include "game/finished_board_input.h"
#include "game/minigame_ho_hooks.h"
#include "game/minigame_host.h"
#include "game/scene/logic_object.h"
#include "reflection/reference_ptr.h"
#include "widgets/widgets_input_observer.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CForwarder;
class CHUD;
class CInventory;
class CMinigameObject;
class CPath;
class CPathWalker;
class CPopUpContent;
class CRotator;
class CSimpleFader;
class CZoomingRectangle;
struct SEventCallInfo;

class CBaseMinigame : public CGameObject,
                      public IHudMinigame,
                      public IHOMinigameHooks,
                      public IWidgetsInputObserver,
                      // The game-event codes the minigame reports, always in the category "Minigame".
                      public SMinigameEvents,
                      // A finished game takes no input under it (TakesInputWhenFinished,
                      // RefusesInputAsFinished, IsUnderGameRefusingInput, IsWayBack).
                      public IFinishedBoardInput {
    TOVIK_CLASS(CBaseMinigame, CGameObject)
public:
    // Engine keys of the per-frame handling: the right button drops the held piece; F1 or S skip under
    // the cheat profile.
    static constexpr uint32_t kKeyRightButton = 2;
    static constexpr uint32_t kKeyF1 = 82;
    static constexpr uint32_t kKeyS = 54;
    // A skipped game always finishes: once its skip has waited kSkipSettleTime seconds and nothing of its
    // board has animated for kSkipQuietTime (FindAnimatedPart), or kSkipLongestWait seconds whatever runs,
    // a game its own solve has not finished is brought to rest and finished as skipped, with a warning that
    // says what still animated.
    static constexpr float kSkipSettleTime = 10.0f;
    static constexpr float kSkipQuietTime = 1.0f;
    static constexpr float kSkipLongestWait = 120.0f;
    // The rounds BringBoardToRest runs at most.
    static constexpr int kRestRounds = 16;
    // The longest a game's own skip takes from the skip to its finish (seconds): a show the designer's
    // durations would make longer plays them shortened to fit, so that the skip finishes in a time a player
    // accepts and well before the wait for a stranded skip is over.
    static constexpr float kSkipShowTime = 4.0f;
    // The longest the show itself plays: the cap less the frames a game takes from its show's end to its
    // finish (the update that sees the last step land, a finish the next frame makes), so that the cap
    // holds the finish, not only the show.
    static constexpr float kSkipFinishAllowance = 0.25f;
    static constexpr float kSkipShowDuration = kSkipShowTime - kSkipFinishAllowance;
    // One step's duration of a skip's show of that many steps: the designer's duration, shortened so that
    // the steps together take no longer than kSkipShowDuration (a duration of 0 or less stays: at once).
    static float SkipShowStep(float duration, size_t steps = 1);

    CBaseMinigame();
    ~CBaseMinigame() override;

    // ---- hooks, in the order every minigame overrides them --------------------------------------------

    // Hands this minigame to the HUD with the skip time and the skip progress, then the help text.
    virtual void AttachToHUD();
    // Takes it back (keeping the HUD's skip progress); the flag goes to the HUD's mode switch.
    virtual void DetachFromHUD(bool leaving);
    void SetHOPaused(bool) override {}
    bool IsHOBusy() override { return false; }
    bool IsRunning() override;
    // Drops whatever piece the player holds; the base holds none.
    virtual void ReleaseGrabbedObject() {}
    // Ends the game as solved, or as skipped after SkipGame. A solve that comes before the board's checks
    // ran (CheckStartingBoard) runs them first. What the hand holds is let go, and a drag or grab of a piece
    // under way (the finish came from a timer or a frame's update, not from the gesture itself) ends with it
    // where the piece stands, so that the rest of the drag moves nothing.
    void FinishGame() override;
    bool IsHOPausedOrWon() override { return true; }
    void PlayHOWin() override {}
    void CloseHOMinigame() override {}
    bool IsHOMinigame() override { return false; }
    virtual void OnOpenDialog() { ReleaseGrabbedObject(); }
    // Per-minigame setup, at most once per load, before the first start.
    virtual void InitGame() {}
    // Called by StartGame right after "Active" is set.
    virtual void OnGameStarted() {}
    // A game saved while it ran comes back active, so no start runs for it: what its start sets up that the
    // save does not keep (its pieces found and linked, its buttons' targets) is set up here, once a load,
    // before its board's checks, by whichever comes first of the ways into it: the page's start of the game
    // or the entry of its map (a restart that leads straight back into it). None in the base.
    virtual void OnGameResumed() {}
    // The checks of the board as it starts: a field whose value leaves the game solved before any move, or
    // with no move to take, is warned of (WarnStartsSolved, WarnTakesNoMove: the map, the object, the
    // field). The base runs it once a load, with the board set up: at the start (after OnGameStarted), and
    // for a game resumed from a save (saved while it ran) at its first entry, which runs no start. It looks
    // at the board as it will be played (shuffled by the start, or as the save left it), so that one check
    // says it at a start and at a resume alike. None in the base.
    virtual void CheckStartingBoard() {}
    // Whether the board is dealt, so that CheckStartingBoard may look at it: a game that deals its board
    // later than its start (on its map's entry) answers false until then, and asks for the check
    // (CheckStartOnce) once it has dealt. Always in the base.
    virtual bool IsStartingBoardDealt() const { return true; }
    // Puts the board into its solved state and finishes; overrides end in FinishGame (at once or when the
    // board's animations have brought it there). One that does not is finished by the base after a bounded
    // wait.
    virtual void SolveOnSkip() { FinishGame(); }
    // Restarts the puzzle; the base only says that it cannot.
    virtual void Reset();
    // While true the game ignores the player's input (a move plays); never in the base.
    virtual bool IsBusy() const { return false; }
    // Whether the hint may point at the game: active, unfinished, shown by the HUD, its parent active.
    virtual bool CanBeHinted() const;

    // ---- overrides of the bases ------------------------------------------------------------------------

    bool IsInFlight(float& remaining) const override;
    // Every forwarder jumps to its end, newest first, and the list empties.
    void FinishFlight() override;
    // The hit test of the board: once the game is finished (and it takes no input then), a hit on anything
    // under it, whatever its class (a piece, a plain panel or button wired to the game, an item placed in
    // it), lands on nothing, so a click, a drag or a hover after the finish changes no state of the board
    // and plays no sound; only the way back of its map (IsWayBack) keeps its input there.
    HierarchyObjectPtr GetObjectAt(const vec2& point, bool force, bool& found) override;
    void Update(float dt) override;
    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    void Enter() override;
    void Leave() override;
    void OnCreated(bool loading) override;
    void ApplyClassDefaults() override;
    bool IsActive() const override { return m_Active; }
    void EnterZoom() override { EnterMinigame(); }
    void LeaveZoom() override { LeaveMinigame(); }
    void EnableInput() override { StartGame(); }
    void DisableInput() override { PauseGame(); }
    bool CanGlimmer() const override { return false; }
    // A minigame gives its own hint and does not charge the hint button.
    bool AllowsHintFollowUp() const override { return false; }
    bool IsGame() const override { return true; }
    void ShowHint() override { FireEvent("OnShowHint"); }
    // A click or an item used on the panel asks for the skip.
    void UseObject(const std::shared_ptr<CHierarchyObject>&) override { RequestSkip(); }
    void UseOnObject(const std::shared_ptr<CHierarchyObject>&) override { RequestSkip(); }

    // ---- what the HUD asks -----------------------------------------------------------------------------

    // The player's skip (the HUD's button, the cheat keys): only while running, with the HUD of this map,
    // nothing held and no item in hand; a carry of another pointer (a finger's drag of a piece or of a
    // view) is put down first.
    void RequestSkip() override;
    void ToggleGuidelinesPopup(const std::shared_ptr<CHierarchySwitcher>& sender) override;

    // ---- the life cycle --------------------------------------------------------------------------------

    void StartGame() override;
    void PauseGame() { DoPauseGame(); }
    virtual void DoPauseGame();
    void SkipGame();
    void EnsureInitialized();
    // On entry into its map: a game the map marks as running that was never started goes through its start;
    // a running game that is shown hands itself to the HUD.
    void EnterMinigame();
    void LeaveMinigame();

    bool IsIdle() const { return m_forwarders.empty(); }
    // What of the board still animates: the game itself (its forwarders, or timers of its own, which a game
    // answers through IsInFlight) or else the first object of its subtree in flight (a piece sliding,
    // fading, flying); empty when the whole board rests.
    HierarchyObjectPtr FindAnimatedPart() const;
    // Every animation of the board jumps to its end, round after round (the game's own frame taking what
    // ended, so that a stopped turn applies its step), until the board rests or the rounds run out.
    void BringBoardToRest();
    // The skip time for the current profile's difficulty.
    float GetMinigameTime() const;
    std::shared_ptr<CHUD> GetHUD() const;
    std::shared_ptr<CInventory> GetInventory() const;
    bool IsShownByHUD() const;
    void ZoomToGame(bool zoomIn);
    void SetGrabCursor(const std::string& textureName);
    void SetGrabCursor(const std::string& textureName, const vec2& hotSpot);
    void BlockButtonsWhileGrabbing(bool block);
    void RestrictInputToMinigame(bool restrict);
    // The way out of the game while the HUD holds it: the HUD's skip, hint and menu buttons, and the way
    // back of its map (its back switchers, and its switchers and buttons with the "Nav Back" cursor). No
    // narrowing of input by a game (these blocks, a game's own filter layers, a kept grab, an item in the
    // hand) shuts them out, and a press on one of them first puts down what the hand holds (the carry
    // cancelled back to where it began, then ReleaseGrabbedObject), so that the button then acts on a game
    // with nothing held.
    std::vector<std::shared_ptr<CWidget>> CollectWayOut() const;
    // The filter's layers that a game narrows input in, through which the way out stays open.
    static const std::set<int>& WayOutKeptOpenLayers();
    void OnInputMouseDown(const std::shared_ptr<CWidget>& widget, const vec2& position, int key,
                          uint32_t modifiers) override;
    void ShowGuidelinesPopup(bool show, const std::shared_ptr<CHierarchySwitcher>& sender);
    static void SetObjectsOverCursor(const std::vector<std::shared_ptr<CMinigameObject>>& objects, bool on);
    static void SetObjectsInputEnabled(const std::vector<std::shared_ptr<CMinigameObject>>& objects,
                                       bool enable);
    // Appends every minigame object of the parent's subtree; with a handler and a function name, connects
    // each object's "OnMouseLeftButtonDown" to that function of the handler.
    static void CollectMinigameObjects(const std::shared_ptr<CHierarchyObject>& parent,
                                       std::vector<std::shared_ptr<CMinigameObject>>& out,
                                       const std::shared_ptr<CRttiClass>& handler = nullptr,
                                       const std::string& functionName = std::string());
    // The minigame objects of the root's subtree (the root included) in rows: each joins the first row whose
    // first object's Y lies less than 20 from its own (local positions, or global ones), rows sorted by Y,
    // each row by X.
    static std::vector<std::vector<std::shared_ptr<CMinigameObject>>>
    CollectMinigameObjectsInRows(const std::shared_ptr<CHierarchyObject>& root, bool global);

    std::shared_ptr<CSimpleFader> AddFader(const std::shared_ptr<CHierarchyObject2D>& target, bool fadeIn,
                                           float duration, float delay);
    std::shared_ptr<CRotator> AddRotator(const std::shared_ptr<CHierarchyObject2D>& target, float angleChange,
                                         float duration, float delay);
    // Moves the object to a global point over the duration (at once, returning empty, for 0 or less).
    std::shared_ptr<CPathWalker> AddPathWalker(const std::shared_ptr<CHierarchyObject2D>& object,
                                               const vec2& targetPoint, float duration);
    // The same with the object's local position.
    std::shared_ptr<CPathWalker> AddPathWalkerLocal(const std::shared_ptr<CHierarchyObject2D>& object,
                                                    const vec2& targetPoint, float duration);
    std::shared_ptr<CPathWalker> AddPathWalkerWithPath(const std::shared_ptr<CHierarchyObject2D>& object,
                                                       const CPath& path, float delay);
    size_t GetForwarderCount() const { return m_forwarders.size(); }

    bool GetFirstTimeInitialized() const { return m_FirstTimeInitialized; }
    bool GetFirstTimeStarted() const { return m_FirstTimeStarted; }
    bool WasSkipped() const { return m_skipped; }
    void SetDontTouchHUD(bool on) { m_DontTouchHUD = on; }
    bool GetDontTouchHUD() const { return m_DontTouchHUD; }
    bool IsFinished() const { return m_Finished; }
    // Whether a skip its solve leaves unfinished is finished after the wait (FinishStrandedSkip): on,
    // unless switched off where a game's own finish is to be seen alone.
    void SetFinishesStrandedSkip(bool on) { m_finishesStrandedSkip = on; }
    bool IsInitialized() const { return m_initialized; }
    bool HasGrabCursor() const { return m_grabCursor; }
    bool IsEntryReported() const { return m_entryReported; }
    float GetSkipProgress() const { return m_skipProgress; }

    float m_MinigameTime = 60.0f;
    float m_MinigameAdvancedTime = 90.0f;
    float m_MinigameExpertTime = 120.0f;
    std::string m_HelpText;
    bool m_DontTouchHUD = false;
    reference_ptr<CPopUpContent> m_GuidelinesPopup;
    reference_ptr<CZoomingRectangle> m_ZoomingRectangle;
    bool m_Active = false;
    bool m_FirstTimeInitialized = true;
    bool m_Finished = false;
    bool m_FirstTimeStarted = true;
    bool m_PlaysMechanicsSounds = true;

protected:
    // The post-load most games share: the base's, then InitGame when the map runs in the editor.
    void PostLoadWithEditorInit();
    // The minigame as the HUD holds it (sharing this object's ownership).
    std::shared_ptr<IHudMinigame> AsHudMinigame() const;
    void ReportEntry();
    void ReportExit(bool withCancel, int finishParam);
    // Whether the entry is held as reported (a finish then reports the exit).
    void SetEntryReported(bool reported) { m_entryReported = reported; }
    // CheckStartingBoard, once a load, once the board is dealt (IsStartingBoardDealt).
    void CheckStartOnce();
    const CHierarchyObject& FinishedBoardObject() const override { return *this; }
    bool IsBoardFinished() const override { return m_Finished; }
    // The HUD exists and belongs to this minigame's map.
    bool HasOwnHUD(std::shared_ptr<CHUD>& hud) const;
    // The drags and grabs of the board's pieces still under way end: at a skip put back where they were
    // taken (the solve then puts every piece on its place), at a finish where the pieces stand (a piece that
    // reached its goal while dragged stays on it); true when one did. None ends while a gesture's handlers
    // run.
    bool EndCarriesOfTheBoard(bool putBack);
    // The start ran since the map was loaded (by StartGame, or on the entry of a game marked running).
    bool StartRanSinceLoad() const { return m_startRunSinceLoad; }
    // Its map marks the game as running ("Active" 1) and it was never started: the start runs on its first
    // entry.
    bool IsMarkedRunningButNeverStarted() const;
    // For a game with a reflected "Finished" of its own beside this class's: a map in XML names a field by
    // its name alone, and a name the class's own field also bears reads into that one, so a game stored
    // finished would come back with this class's flag clear, neither finished nor running. The game's
    // PostLoad hands over its own flag as read: set, some "Finished" was stored set, and the game was
    // finished.
    void TakeStoredFinished(bool ownFinished)
    {
        if (ownFinished)
            m_Finished = true;
    }
    // While true the skip's wait is held: the game waits for parts of its own that were skipped with it and
    // finish on their own wait (the stages of a stage minigame). None in the base.
    virtual bool AwaitsSkippedParts() { return false; }

private:
    // The start itself: what StartGame runs once it has let the game start (which hands the game to the
    // HUD; takeHUD false leaves the HUD to the game it holds).
    void BeginGame(bool takeHUD);
    // Keeps the way out open (and watches the presses on it) while the HUD holds this game, or stops.
    void KeepWayOutOpen(bool open);
    // The skip's wait: a skipped game its solve has not finished is finished here once the wait is over.
    void FinishStrandedSkip(float dt);
    // The objects of the board in flight (the game itself first), or only the first of them.
    std::vector<HierarchyObjectPtr> CollectAnimatedParts(bool firstOnly) const;
    // A game saved while it ran, with no start since the load: its set-up (OnGameResumed) once, on the first
    // way into it.
    void ResumeOnce();
    // A game saved while it ran, entered with no start since the load: its board's checks run.
    void CheckResumedStart();

    std::vector<std::shared_ptr<CForwarder>> m_forwarders;
    float m_skipProgress = 0.0f;
    // Since the skip: the seconds waited for the game's own finish, and those with no animation running.
    float m_skipWaited = 0.0f;
    float m_skipQuiet = 0.0f;
    bool m_skipWaiting = false;
    bool m_finishesStrandedSkip = true;
    bool m_grabCursor = false;
    bool m_skipped = false;
    bool m_initialized = false;
    bool m_entryReported = false;
    bool m_dialogHookConnected = false;
    bool m_startRunSinceLoad = false;
    bool m_startChecked = false;
    bool m_resumedSinceLoad = false;
    // The player's skip, pressed while a piece was carried, waits for the end of that dispatch.
    bool m_skipAfterDispatch = false;
    // While the carries end at a finish or a skip: a finish their let-go asks for is that one.
    bool m_endingCarries = false;
};

} // namespace Tovik
