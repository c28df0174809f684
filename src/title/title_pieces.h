// What the title's minigames share: the pieces' and panels' link to their minigame, their gestures (only
// while the minigame plays) and their cursor on layer 8; the minigames' post-load (the editor lists the
// pieces at once) and skip (finishing, the board left as it is); the collecting of a game's pieces; and the
// placing of a piece on a board from its map coordinates, which skips and logs a piece outside the board or
// in a taken cell.
#pragma once

#include "game/board_kit/board_grid.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "title/title_library.h"
#include "widgets/panel.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

// The cursor layer the title's pieces use, and the cursor types they show on it.
constexpr int32_t kTitleCursorLayer = 8;
constexpr int kTitleCursorNone = -1;
constexpr int kTitleCursorHand = 2;
constexpr int kTitleCursorUse = 9;

// A piece or panel of a title minigame.
class CTitlePanel : public CPanel {
public:
    enum class EGestures { None, Tap, TapAndDrag };

    // The gestures it expects while its minigame plays, and the cursor type it shows on layer 8 while the
    // pointer is over it (kTitleCursorNone: it leaves the cursor alone).
    CTitlePanel(EGestures gestures, int cursorType) : m_gestures(gestures), m_cursorType(cursorType) {}

    // The minigame whose piece this is (a weak link, replacing the previous one).
    void SetOwnerMinigame(const std::shared_ptr<CBaseMinigame>& owner) { m_owner = owner; }
    std::shared_ptr<CBaseMinigame> GetOwnerMinigame() const { return m_owner.lock(); }
    // The owner lives and plays.
    bool IsOwnerActive() const;

    // Tap (and drag) while the owner plays, none otherwise (and none ever for EGestures::None).
    void GetExpectedGestures(std::set<int>& gestures) override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;

protected:
    template <class T> std::shared_ptr<T> Owner() const { return CastByClassDescriptor<T>(m_owner.lock()); }

private:
    std::weak_ptr<CBaseMinigame> m_owner;
    EGestures m_gestures;
    int m_cursorType;
};

// A title minigame: the editor lists its pieces right after loading, a skip only finishes it, and a game
// saved while it played sets its board up as its start does, on the first way into it after loading.
class CTitleMinigame : public CBaseMinigame {
public:
    void PostLoad() override { PostLoadWithEditorInit(); }
    // The start's set-up of the board (its pieces found, its chips placed, its links made), which keeps
    // what the save kept.
    void OnGameResumed() override { OnGameStarted(); }
    void SolveOnSkip() override
    {
        CBaseMinigame::SolveOnSkip();
        FinishGame();
    }

    // Plays the named sound from the object; an empty name plays nothing.
    static void PlayNamedSound(CHierarchyObject& from, const std::string& name)
    {
        if (!name.empty())
            from.PlaySound(name);
    }
    // The point lies strictly inside the panel's rectangle, from its "Position" to its "Position" plus its
    // "Width" and "Height" (false without a panel).
    static bool IsStrictlyInside(const vec2& point, const std::shared_ptr<CPanel>& panel)
    {
        if (!panel)
            return false;
        const vec2& at = panel->GetPosition();
        return at.x < point.x && point.x < at.x + panel->GetWidth() && at.y < point.y &&
               point.y < at.y + panel->GetHeight();
    }

protected:
    // Fills the list with every object of class T of this game's subtree (the game first, each object
    // before its children), emptied first so that a second call lists nothing twice, and links each to
    // this game.
    template <class T> void CollectOwnedPieces(std::vector<std::shared_ptr<T>>& out)
    {
        out.clear();
        std::vector<std::weak_ptr<T>> found;
        auto self = CastByClassDescriptor<CBaseMinigame>(GetSelf());
        CollectInSubtreeOfClass(std::static_pointer_cast<CHierarchyObject>(self), found);
        for (const std::weak_ptr<T>& entry : found)
            if (std::shared_ptr<T> piece = entry.lock()) {
                piece->SetOwnerMinigame(self);
                out.push_back(std::move(piece));
            }
    }

    // Puts the piece into the board's cell (row, column) from the map; a place outside the board or a cell
    // already taken leaves the piece off the board, with one logged line naming it. True when placed.
    template <class T>
    bool PlaceOnBoard(CBoardGrid<T>& board, int row, int column, const std::shared_ptr<T>& piece,
                      const char* what)
    {
        if (!piece)
            return false;
        if (row < 0 || column < 0 || size_t(row) >= board.GetRowCount() ||
            size_t(column) >= board.GetColumnCount()) {
            TOVIK_LOG(this, LOG_ERROR, "CTitleMinigame::PlaceOnBoard",
                      "'%s': %s '%s' at row %d, column %d lies outside the %zu x %zu board; left out",
                      GetName().c_str(), what, piece->GetName().c_str(), row, column, board.GetRowCount(),
                      board.GetColumnCount());
            return false;
        }
        if (std::shared_ptr<T> taken = board.At(size_t(row), size_t(column))) {
            TOVIK_LOG(this, LOG_ERROR, "CTitleMinigame::PlaceOnBoard",
                      "'%s': %s '%s' at row %d, column %d shares its cell with '%s'; left out",
                      GetName().c_str(), what, piece->GetName().c_str(), row, column,
                      taken->GetName().c_str());
            return false;
        }
        return board.Set(size_t(row), size_t(column), piece, *piece->GetGuid());
    }
};

// The distance a travelling piece covers this frame at the game's "move_speed" (units a second): a speed at
// or below 0 (the field's default, when the map leaves it out) would never arrive, so it covers any
// distance at once.
float TitleTravelStep(float speed, float dt);
// Logs, once a load, that the game's pieces move at once because its "move_speed" is at or below 0.
void WarnInstantMoveSpeed(const CBaseMinigame& game, float speed, const char* where);

} // namespace Tovik
