// The place and toggle minigame: a board of fields that are holes, inactive or active. A piece dropped on an
// active field occupies it and toggles every field along its row and its column, outwards to the edge or a
// hole (inactive becomes active and back, occupied fields are passed over); lifting it undoes that. Every
// field that is not a hole occupied wins. Trays make the pieces on the game's first start.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CPlaceAndToggleMinigame;
class IGfxImage2D;

class CPlaceAndToggleMinigameElement : public CPanel {
    TOVIK_CLASS(CPlaceAndToggleMinigameElement, CPanel)
public:
    CPlaceAndToggleMinigameElement();
    ~CPlaceAndToggleMinigameElement() override;

    virtual void SetMinigame(const std::shared_ptr<CPlaceAndToggleMinigame>& minigame)
    {
        m_minigame = minigame;
    }
    // Takes the piece's position as its starting one the first time it is asked.
    virtual vec2 GetStartingPosition();

    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    // A cancelled drag ends as a drop does.
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }
    void GetExpectedGestures(std::set<int>& gestures) override;

    vec2 m_StartingPosition{0.0f, 0.0f};
    bool m_IsPositionInitialized = false;

private:
    std::shared_ptr<CPlaceAndToggleMinigame> ActiveMinigame() const;

    std::weak_ptr<CPlaceAndToggleMinigame> m_minigame;
};

class CPlaceAndToggleMinigameElContainer : public CPanel {
    TOVIK_CLASS(CPlaceAndToggleMinigameElContainer, CPanel)
public:
    CPlaceAndToggleMinigameElContainer();
    ~CPlaceAndToggleMinigameElContainer() override;

    // In play, Rows x Columns pieces beside the tray's parent, laid out from its corner; in the editor,
    // their previews on the tray. Without a game given, the map's first place and toggle game.
    virtual void BuildContents(const std::weak_ptr<CPlaceAndToggleMinigame>& minigame);

    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void DetachAll() override;

    const std::vector<std::weak_ptr<CPlaceAndToggleMinigameElement>>& GetMadePieces() const
    {
        return m_pieces;
    }

    int32_t m_Rows = 2;
    int32_t m_Columns = 2;

private:
    void RemovePreviews();

    std::vector<std::weak_ptr<CPlaceAndToggleMinigameElement>> m_pieces;
    std::vector<std::shared_ptr<IGfxImage2D>> m_previews;
};

class CPlaceAndToggleMinigame : public CBaseMinigame {
    TOVIK_CLASS(CPlaceAndToggleMinigame, CBaseMinigame)
public:
    // Field states, as "GameState" stores them.
    static constexpr int32_t kHole = 0;
    static constexpr int32_t kInactive = 1;
    static constexpr int32_t kActive = 2;
    static constexpr int32_t kOccupied = 3;
    // Boards beyond this many fields a side are refused.
    static constexpr int32_t kMaxSide = 64;

    CPlaceAndToggleMinigame();
    ~CPlaceAndToggleMinigame() override;

    // The game's own operations, in slot order.
    virtual void ToggleLines(int row, int column);
    virtual void BuildBoard();
    virtual void ResetFields();
    virtual std::string GetElementTexture() const { return m_ElementTexture; }
    virtual vec2 GetFieldSize() const { return m_FieldSize; }
    virtual void SolveBoard();
    virtual bool IsSolved() const;
    virtual int32_t GetFieldState(int x, int y) const;
    virtual void SetFieldState(int x, int y, int32_t state);
    virtual bool CanPlaceAt(const vec2& point) const;
    virtual vec2 PlaceElement(const vec2& point);
    virtual int32_t RemoveElement(const vec2& point);

    // Overrides of the bases.
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void FinishGame() override;
    // The board is built in its starting layout and the trays make their pieces once; a start after a
    // pause, or after a load that restored the board, resumes it.
    void OnGameStarted() override;
    // No tray made a piece (a count of rows or columns below 1 or above kMaxSide): the board takes no
    // move (warned of).
    void CheckStartingBoard() override;
    void SolveOnSkip() override;
    void Reset() override;
    void DetachAll() override;

    // The board's columns and rows: "Board Size" truncated once, kept to 0 .. kMaxSide.
    int BoardColumns() const { return m_columns; }
    int BoardRows() const { return m_rows; }
    // The field holding a point of the game's frame; false when none does.
    bool FieldAt(const vec2& point, int& x, int& y) const;
    // A piece's place in the game's frame, and a piece put on such a place (whatever its parent).
    vec2 BoardPointOf(CHierarchyObject2D& piece);
    void PutPieceAt(CHierarchyObject2D& piece, const vec2& boardPoint);
    const std::vector<int32_t>& GetStates() const { return m_states; }
    std::vector<std::shared_ptr<CPlaceAndToggleMinigameElement>> CollectPieces();

    vec2 m_BoardSize{5.0f, 5.0f};
    vec2 m_FieldSize{50.0f, 50.0f};
    std::vector<vec2> m_ExcludedFields;
    std::vector<vec2> m_StartFields;
    std::string m_ActiveFieldTexture;
    std::string m_InactiveFieldTexture;
    std::string m_ElementTexture;
    std::vector<int32_t> m_GameState;

private:
    // Reads "Board Size" into the columns and rows (logged when it does not fit).
    void ReadBoardSize();
    void RemoveFieldImages();
    // The saved board applied when it fits; false (logged when not empty) when it does not.
    bool RestoreGameState();

    int m_columns = 0;
    int m_rows = 0;
    std::vector<int32_t> m_states;
    std::vector<std::shared_ptr<IGfxImage2D>> m_images;
    // The board stands (restored at load or built at a start): a later start resumes it.
    bool m_boardReady = false;
};

} // namespace Tovik
