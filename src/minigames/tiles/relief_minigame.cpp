// The relief minigame: its life cycle on the minigame framework (the board's field checks and build at
// load, the saved arrangement restored, the mix on the first start, the win and the skip) over the relief
// board, its input routed to the board, and the class's binding block.
#include "minigames/tiles/relief_minigame.h"

#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

namespace Tovik {

namespace ReliefGame {
namespace {

constexpr const char* kImageFilter = kReliefImageFilter;
constexpr const char* kSoundFilter = kReliefSoundFilter;
constexpr const char* kOnSelect = kReliefOnSelect;
constexpr const char* kOnDeselect = kReliefOnDeselect;
constexpr const char* kOnSwap = kReliefOnSwap;

} // namespace
} // namespace ReliefGame

CReliefMinigame::CReliefMinigame() : TReliefGame("CReliefMinigame") {}

CReliefMinigame::~CReliefMinigame() = default;

SReliefFields CReliefMinigame::ReliefFields()
{
    return SReliefFields{m_HorizontalPieces, m_VerticalPieces, m_Space,     m_RandomizeOnCreate,
                         m_ReliefFinished,   m_ReliefImage,    m_SaveString};
}

SReliefLook CReliefMinigame::ReliefLook()
{
    SReliefLook look;
    look.holder = this;
    look.selectImage = m_SelectImage;
    look.additiveSelectImage = m_AdditiveSelectImage;
    look.pieceMoveSpeed = &m_PieceMoveSpeed;
    look.maxMoveTime = &m_MaxMoveTime;
    look.swapSound = m_SwapSound;
    look.selectColor = m_SelectColor;
    return look;
}

bool CReliefMinigame::ReliefTakesInput() const
{
    return !m_ReliefFinished && IsActive();
}

// ---- the board -------------------------------------------------------------------------------------------

void CReliefMinigame::CreatePieces()
{
    m_board.CreatePieces();
}

void CReliefMinigame::RemovePieces()
{
    m_board.RemovePieces();
}

void CReliefMinigame::LayoutPieces()
{
    m_board.LayoutPieces();
}

void CReliefMinigame::ApplyReliefImage()
{
    m_board.ApplyReliefImage();
}

void CReliefMinigame::ApplySelectImage()
{
    m_board.ApplySelectImage();
}

void CReliefMinigame::ShufflePieces()
{
    m_board.Shuffle(m_RandomizeOnCreate);
}

std::shared_ptr<CHOReliefPiece>
CReliefMinigame::FindPieceAt(int column, int row, const std::shared_ptr<CHOReliefPiece>& excluded) const
{
    return m_board.FindPieceAt(column, row, excluded);
}

std::shared_ptr<CHOReliefPiece> CReliefMinigame::PieceAtCell(int column, int row) const
{
    return FindPieceAt(column, row, nullptr);
}

bool CReliefMinigame::IsSolved() const
{
    return m_board.IsSolved();
}

void CReliefMinigame::BuildSaveString()
{
    m_board.BuildSaveString();
}

bool CReliefMinigame::ApplySaveString()
{
    return m_board.ApplySaveString("CReliefMinigame::ApplySaveString");
}

// ---- the life cycle --------------------------------------------------------------------------------------

void CReliefMinigame::PostLoad()
{
    // A stored "Finished" is read into the game's own flag; the framework's takes it from there.
    TakeStoredFinished(m_ReliefFinished);
    CBaseMinigame::PostLoad();
    m_board.KeepFieldsPlayable("CReliefMinigame::PostLoad");
    if (!m_board.SetUpOverlay())
        return;
    CreatePieces();
    // A completed board shows its solution: its pieces stay home, as they were built.
    if (IsInEditorMap() || GetPieces().empty() || m_ReliefFinished)
        return;
    if (ApplySaveString()) {
        m_mixedAtLoad = true;
        return;
    }
    // A saved arrangement that does not fit the board is dropped and the board is mixed at once, so a
    // reloaded game never starts solved.
    if (m_RandomizeOnCreate || !m_SaveString.empty()) {
        m_board.Shuffle(true);
        BuildSaveString();
        m_mixedAtLoad = true;
    }
}

void CReliefMinigame::OnGameStarted()
{
    // Only the first start mixes: a start after a pause or a load resumes the board as it stands.
    if (!m_RandomizeOnCreate && !m_mixedAtLoad && GetFirstTimeStarted()) {
        ShufflePieces();
        // The mix is saved at once (the pieces' destinations), so a save before the first move keeps it.
        BuildSaveString();
    }
    m_mixedAtLoad = true;
}

void CReliefMinigame::CheckStartingBoard()
{
    // A board of no pieces has every piece home: it finishes at its first frame.
    m_board.WarnOfNoPieces("CReliefMinigame::CheckStartingBoard");
}

void CReliefMinigame::CompleteGame()
{
    m_board.Complete();
    // The framework's finish raises "OnFinished" (once).
    FinishGame();
}

void CReliefMinigame::SolvePieces()
{
    // The pieces slide home in no longer than the skip's show, whatever the "Max Move Time".
    m_board.SolvePieces(kSkipShowDuration);
}

void CReliefMinigame::SolveOnSkip()
{
    SolvePieces();
}

void CReliefMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    // Landed pieces that complete the picture win now, so a flight finished at once (the fast-forward's
    // solve) ends the game without waiting for a frame.
    if (m_board.LandPieces() && !IsInEditorMap() && IsActive() && IsSolved())
        CompleteGame();
}

void CReliefMinigame::Update(float dt)
{
    // The win may delete the game with its map's page.
    HierarchyObjectPtr keep = GetSelfObject();
    CBaseMinigame::Update(dt);
    if (IsInEditorMap() || !IsActive())
        return;
    m_board.Advance(dt);
    if (IsSolved())
        CompleteGame();
}

// ---- binding ---------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CReliefMinigame, 0)
{
    bind.Field("Relief Image", &CReliefMinigame::m_ReliefImage, FIELD_FILE_NAME)
        .FileFilter(ReliefGame::kImageFilter);
    bind.Field("Select Image", &CReliefMinigame::m_SelectImage, FIELD_FILE_NAME)
        .FileFilter(ReliefGame::kImageFilter);
    bind.Field("Horizontal Pieces", &CReliefMinigame::m_HorizontalPieces);
    bind.Field("Vertical Pieces", &CReliefMinigame::m_VerticalPieces);
    bind.Field("Space", &CReliefMinigame::m_Space);
    bind.Field("Randomize On Create", &CReliefMinigame::m_RandomizeOnCreate);
    bind.Field("Additive Select Image", &CReliefMinigame::m_AdditiveSelectImage);
    bind.Field("Piece Move Speed", &CReliefMinigame::m_PieceMoveSpeed);
    bind.Field("Max Move Time", &CReliefMinigame::m_MaxMoveTime);
    bind.Field("Swap Sound", &CReliefMinigame::m_SwapSound, FIELD_FILE_NAME)
        .FileFilter(ReliefGame::kSoundFilter);
    bind.Field("Finished", &CReliefMinigame::m_ReliefFinished, FIELD_EDITOR_1);
    bind.Field("Save String", &CReliefMinigame::m_SaveString, FIELD_EDITOR_1);
    bind.Field("Select Color", &CReliefMinigame::m_SelectColor);
    bind.Group("Events");
    bind.EventSlot(ReliefGame::kOnSelect).Values(&MakeActionClassList);
    bind.EventSlot(ReliefGame::kOnDeselect).Values(&MakeActionClassList);
    bind.EventSlot(ReliefGame::kOnSwap).Values(&MakeActionClassList);
    bind.Group(std::string());
}

} // namespace Tovik
