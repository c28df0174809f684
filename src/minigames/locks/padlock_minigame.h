// The padlock minigame: a round padlock (CPadlockObject) turned in steps by buttons (CPadlockButton); the
// piece (CPadlockPiece) at the position where a turn comes to rest flips between closed and open, and the
// game (CPadlockMinigame) is won when every piece is open.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/button.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

struct SEventCallInfo;

class CPadlockPiece : public CPanel {
    TOVIK_CLASS(CPadlockPiece, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CPadlockPiece();
    ~CPadlockPiece() override;

    // The starting state applies at the first load only ("Initial state" is then set to -1); then the
    // texture of the current state.
    void PostLoad() override;
    // "Current state" becomes 1 minus its old value, and the texture of the new state shows.
    void ToggleState();
    // "Texture - state 0" for state 0, "Texture - state 1" for any other.
    void ShowState();
    bool IsOpen() const { return m_CurrentState == 1; }
    // Whether this load took the state from "Initial state" (a map's start), not from a save's "Current
    // state": the field a warning of the piece's state names.
    const char* StateField() const { return m_stateFromInitial ? "Initial state" : "Current state"; }

    int32_t m_PieceNumber = 0;
    std::string m_TextureState0;
    std::string m_TextureState1;
    int32_t m_InitialState = 0;
    int32_t m_CurrentState = 0;

private:
    bool m_stateFromInitial = false;
};

// The order the padlock sorts its pieces by: true when both are set and a's "Piece number" is below b's.
bool ComparePadlockPieceNumbers(const std::shared_ptr<CPadlockPiece>& a,
                                const std::shared_ptr<CPadlockPiece>& b);

class CPadlockObject : public CPanel {
    TOVIK_CLASS(CPadlockObject, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CPadlockObject();
    ~CPadlockObject() override;

    // The panel's update, then the turn in progress; a turn that lands flips the piece where it stops.
    void Update(float dt) override;
    // The first load takes "Base rotation" from the placed angle.
    void PostLoad() override;

    // Starts a turn by count positions; ignored while turning, with every piece open, or on a padlock
    // that cannot turn (see CanTurn).
    void RotateBy(bool left, int count);
    // Every piece of the map, sorted by "Piece number"; the index is the position.
    void CollectPieces();
    void OpenAllPieces();
    // Whether every listed piece is open (true for none).
    bool AllPiecesOpen() const;
    // At least one position, and a piece for each: what a turn and its landing need.
    bool CanTurn() const;
    bool IsTurning() const { return m_CurrentPiece != m_TargetPiece; }
    const std::vector<std::shared_ptr<CPadlockPiece>>& GetPieces() const { return m_pieces; }

    int32_t m_PiecesCount = 0;
    int32_t m_CurrentPiece = 0;
    int32_t m_TargetPiece = 0;
    float m_BaseRotation = 0.0f;
    float m_PieceRotationTime = 0.2f;
    bool m_Loaded = false;
    float m_StartRotation = 0.0f;
    float m_EndRotation = 0.0f;
    float m_AnimationTime = 0.0f;

private:
    std::vector<std::shared_ptr<CPadlockPiece>> m_pieces;
};

class CPadlockButton : public CButton {
    TOVIK_CLASS(CPadlockButton, CButton)
    TOVIK_MINIGAME_LOOKUP()
public:
    CPadlockButton();
    ~CPadlockButton() override;

    bool m_LeftRotation = false;
    int32_t m_ElementCount = 1;
};

class CPadlockMinigame : public CBaseMinigame {
    TOVIK_CLASS(CPadlockMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CPadlockMinigame();
    ~CPadlockMinigame() override;

    // After the framework's update: every piece open finishes the game.
    void Update(float dt) override;
    // The pieces collected again for a bound padlock.
    void PostLoad() override;
    // Binds the map's first padlock, wires every padlock button's "OnClick" and collects the pieces; a
    // padlock that cannot turn is logged.
    void OnGameStarted() override;
    // Every piece of the padlock open (or none to open), from a map or a save: the game starts solved.
    void CheckStartingBoard() override;
    // Every piece open at once, then the finish.
    void SolveOnSkip() override;

    // The button that sent the event turns the padlock by its count in its direction.
    void PadlockButtonPressed(const SEventCallInfo& info);

    reference_ptr<CPadlockObject> m_Padlock;
};

} // namespace Tovik
