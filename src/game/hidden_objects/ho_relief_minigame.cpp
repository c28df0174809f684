// The relief minigame of a hidden-object game: its life cycle (the board's field checks and build at load,
// the saved arrangement, the shuffle at the start, the win when the picture is completed) over the relief
// board, its input routed to the board, and the classes' binding blocks.
#include "game/hidden_objects/ho_relief_minigame.h"

#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "widgets/label_variants.h"

#include <cstdio>

namespace Tovik {

namespace ReliefMinigame {
namespace {

constexpr const char* kImageFilter = kReliefImageFilter;
constexpr const char* kSoundFilter = kReliefSoundFilter;
constexpr const char* kOnSelect = kReliefOnSelect;
constexpr const char* kOnDeselect = kReliefOnDeselect;
constexpr const char* kOnSwap = kReliefOnSwap;
constexpr const char* kOnPuzzleFinished = "OnFinished";

int s_debugTicks = 0;

} // namespace
} // namespace ReliefMinigame

// ---- CHOReliefMinigameConfig -----------------------------------------------------------------------------

CHOReliefMinigameConfig::CHOReliefMinigameConfig() = default;
CHOReliefMinigameConfig::~CHOReliefMinigameConfig() = default;

// ---- CHOReliefMinigame -----------------------------------------------------------------------------------

CHOReliefMinigame::CHOReliefMinigame() : TReliefGame("CHOReliefMinigame") {}

CHOReliefMinigame::~CHOReliefMinigame() = default;

std::shared_ptr<CHOReliefMinigameConfig> CHOReliefMinigame::ReliefConfig()
{
    if (std::shared_ptr<CHOReliefMinigameConfig> config =
            CastByClassDescriptor<CHOReliefMinigameConfig>(GetConfig()))
        return config;
    if (!m_defaultConfig)
        m_defaultConfig = std::make_shared<CHOReliefMinigameConfig>();
    return m_defaultConfig;
}

SReliefFields CHOReliefMinigame::ReliefFields()
{
    return SReliefFields{m_HorizontalPieces, m_VerticalPieces, m_Space,     m_RandomizeOnCreate,
                         m_ReliefFinished,   m_ReliefImage,    m_SaveString};
}

SReliefLook CHOReliefMinigame::ReliefLook()
{
    std::shared_ptr<CHOReliefMinigameConfig> config = ReliefConfig();
    SReliefLook look;
    look.holder = config.get();
    look.selectImage = config->m_SelectImage;
    look.additiveSelectImage = config->m_AdditiveSelectImage;
    look.pieceMoveSpeed = &config->m_PieceMoveSpeed;
    look.maxMoveTime = &config->m_MaxMoveTime;
    look.swapSound = config->m_SwapSound;
    look.selectColor = config->m_SelectColor;
    return look;
}

bool CHOReliefMinigame::ReliefTakesInput() const
{
    return !m_ReliefFinished && IsMinigameActive();
}

void CHOReliefMinigame::OnReliefTap(CReliefBoard::Tap tap)
{
    if (tap == CReliefBoard::Tap::Swapped)
        ReportMove(0);
}

void CHOReliefMinigame::BuildPieces()
{
    m_board.CreatePieces();
}

void CHOReliefMinigame::DestroyPieces()
{
    m_board.RemovePieces();
}

void CHOReliefMinigame::RelayoutPieces()
{
    m_board.LayoutPieces();
}

void CHOReliefMinigame::ApplyReliefImage()
{
    m_board.ApplyReliefImage();
}

void CHOReliefMinigame::ApplySelectImage()
{
    m_board.ApplySelectImage();
}

void CHOReliefMinigame::PostLoad()
{
    CHoMinigameBase::PostLoad();
    // A map in XML names a field by its name alone, and the puzzle's own "Finished" takes what was stored
    // under that name, so the base's flag would come back clear: a won puzzle neither finished for its
    // hidden-object game nor kept from starting again. The base's flag is handed what was read.
    if (m_ReliefFinished)
        m_Finished = true;
    // A hidden-object round has no skip: a field that would leave the board unsolvable is mended, and a
    // board that builds no piece is said by the board's check (it counts as solved at its first frame).
    m_board.KeepFieldsPlayable("CHOReliefMinigame::PostLoad");
    if (m_board.SetUpOverlay())
        BuildPieces();
    if (IsInEditorMap())
        return;
    // A completed board shows its solution: its pieces stay home, as they were built.
    if (GetPieces().empty() || m_ReliefFinished || LoadSaveString())
        return;
    // A saved arrangement that does not fit the board is not applied: the board is shuffled anew, so it
    // stays solvable.
    if (!m_SaveString.empty() || m_RandomizeOnCreate)
        Shuffle();
}

void CHOReliefMinigame::CheckStartingBoard()
{
    m_board.WarnOfNoPieces("CHOReliefMinigame::CheckStartingBoard");
}

bool CHOReliefMinigame::LoadSaveString()
{
    return m_board.ApplySaveString("CHOReliefMinigame::LoadSaveString");
}

void CHOReliefMinigame::UpdateSaveString()
{
    m_board.BuildSaveString();
}

void CHOReliefMinigame::Shuffle()
{
    m_board.Shuffle(m_RandomizeOnCreate);
}

bool CHOReliefMinigame::IsSolved() const
{
    return m_board.IsSolved();
}

void CHOReliefMinigame::FinishPuzzle()
{
    m_board.Complete();
    FireEvent(ReliefMinigame::kOnPuzzleFinished);
    WinMinigame();
}

void CHOReliefMinigame::MovePiecesHome()
{
    m_board.SolvePieces();
}

void CHOReliefMinigame::SolvePuzzle()
{
    MovePiecesHome();
}

std::shared_ptr<CHOReliefPiece>
CHOReliefMinigame::FindPieceAtCell(int column, int row, const std::shared_ptr<CHOReliefPiece>& excluded) const
{
    return m_board.FindPieceAt(column, row, excluded);
}

std::shared_ptr<CHOReliefPiece> CHOReliefMinigame::FindPieceAtCell(int column, int row) const
{
    return FindPieceAtCell(column, row, nullptr);
}

std::shared_ptr<CHOReliefPiece> CHOReliefMinigame::FindPieceAt(const vec2& world)
{
    return m_board.PieceAtLocal(WorldToLocal(world, true));
}

bool CHOReliefMinigame::CanStartMinigame()
{
    if (!IsMinigameActive() && !m_RandomizeOnCreate)
        Shuffle();
    return true;
}

// ---- frames ----------------------------------------------------------------------------------------------

void CHOReliefMinigame::FinishFlight()
{
    CHoMinigameBase::FinishFlight();
    m_board.LandPieces();
}

void CHOReliefMinigame::Update(float dt)
{
    // The win may delete the puzzle with its background.
    HierarchyObjectPtr keep = GetSelfObject();
    CHoMinigameBase::Update(dt);
    if (IsInEditorMap() || !IsMinigameActive())
        return;
    std::shared_ptr<CHOReliefMinigameConfig> config = ReliefConfig();
    if (std::shared_ptr<CLabel> label =
            config->m_DebugLabel.IsNull() ? nullptr : config->m_DebugLabel.Lock()) {
        char text[32];
        std::snprintf(text, sizeof(text), "Tick %d", ++ReliefMinigame::s_debugTicks);
        label->SetText(text);
    }
    m_board.Advance(dt);
    if (IsSolved())
        FinishPuzzle();
}

// ---- bindings --------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CHOReliefMinigameConfig, 0)
{
    bind.Field("Select Image", &CHOReliefMinigameConfig::m_SelectImage, FIELD_FILE_NAME)
        .FileFilter(ReliefMinigame::kImageFilter);
    bind.Field("Additive Select Image", &CHOReliefMinigameConfig::m_AdditiveSelectImage);
    bind.Field("Piece Move Speed", &CHOReliefMinigameConfig::m_PieceMoveSpeed);
    bind.Field("Max Move Time", &CHOReliefMinigameConfig::m_MaxMoveTime);
    bind.Field("Swap Sound", &CHOReliefMinigameConfig::m_SwapSound, FIELD_FILE_NAME)
        .FileFilter(ReliefMinigame::kSoundFilter);
    bind.Field("Select Color", &CHOReliefMinigameConfig::m_SelectColor);
    bind.Field("Debug Label", &CHOReliefMinigameConfig::m_DebugLabel);
    bind.Group("Events");
    bind.EventSlot(ReliefMinigame::kOnSelect).Values(MakeActionClassList);
    bind.EventSlot(ReliefMinigame::kOnDeselect).Values(MakeActionClassList);
    bind.EventSlot(ReliefMinigame::kOnSwap).Values(MakeActionClassList);
    bind.Group("");
}

TOVIK_IMPLEMENT_CLASS(CHOReliefMinigame, 0)
{
    bind.Field("Relief Image", &CHOReliefMinigame::m_ReliefImage, FIELD_FILE_NAME)
        .FileFilter(ReliefMinigame::kImageFilter);
    bind.Field("Horizontal Pieces", &CHOReliefMinigame::m_HorizontalPieces);
    bind.Field("Vertical Pieces", &CHOReliefMinigame::m_VerticalPieces);
    bind.Field("Space", &CHOReliefMinigame::m_Space);
    bind.Field("Randomize On Create", &CHOReliefMinigame::m_RandomizeOnCreate);
    bind.Field("Finished", &CHOReliefMinigame::m_ReliefFinished, FIELD_EDITOR_1);
    bind.Field("Save String", &CHOReliefMinigame::m_SaveString, FIELD_EDITOR_1);
    bind.Group("Events");
    bind.EventSlot(ReliefMinigame::kOnSelect).Values(MakeActionClassList);
    bind.EventSlot(ReliefMinigame::kOnDeselect).Values(MakeActionClassList);
    bind.EventSlot(ReliefMinigame::kOnSwap).Values(MakeActionClassList);
    bind.Group("");
}

} // namespace Tovik
