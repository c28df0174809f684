// The rolling balls minigame: balls on a square grid roll, one at a time, in a straight line until the
// board's edge, a wall or another ball stops them; the game is won when every finish point holds a ball of
// its pattern. The board is generated from a text (its reader is pure and shared with the fuzz target).
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "widgets/panel.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

// One piece of a rolling balls board text.
struct SRollingBallsPiece {
    enum Kind { Wall, Ball, Finish };
    Kind kind = Wall;
    int column = 0;
    int row = 0;
    int counter = 0; // the piece's character counted over every row, from 1 (line breaks not counted)
};

struct SRollingBallsBoard {
    unsigned width = 0;  // the longest row, in characters
    unsigned height = 0; // the rows; an empty text has none, a text ending in a line break one more
    std::vector<SRollingBallsPiece> pieces;
};

// The board text: "\n" (backslash, n) and real line breaks end a row, "#" a wall, "@" a ball, "_" a finish
// point, any other character (a carriage return too) an empty cell. False, with the reason in error and
// the board empty, for a text over the size caps.
bool ReadRollingBallsBoard(const std::string& text, SRollingBallsBoard& board, std::string& error);

class CRollingBallsMinigame;

class CRBObject : public CPanel {
    TOVIK_CLASS(CRBObject, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CRBObject();
    ~CRBObject() override;

    // The nearest rolling balls minigame above (cached); empty when there is none.
    std::shared_ptr<CRollingBallsMinigame> GetMinigame();

    int32_t m_BoardPositionX = 0;
    int32_t m_BoardPositionY = 0;

private:
    std::weak_ptr<CRollingBallsMinigame> m_minigame;
};

class CRBObstacle : public CRBObject {
    TOVIK_CLASS(CRBObstacle, CRBObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CRBObstacle();
    ~CRBObstacle() override;
};

class CRBBall : public CRBObject {
    TOVIK_CLASS(CRBBall, CRBObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CRBBall();
    ~CRBBall() override;

    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // The end of a roll: the target cell becomes the board position, then the game hears of it.
    void OnFlightFinished() override;

    std::string m_Pattern;
    int32_t m_BoardStartPositionX = 0;
    int32_t m_BoardStartPositionY = 0;
    int targetColumn = 0;
    int targetRow = 0;
};

class CRBFinishPoint : public CRBObject {
    TOVIK_CLASS(CRBFinishPoint, CRBObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CRBFinishPoint();
    ~CRBFinishPoint() override;

    std::string m_CorrectPattern;
};

class CRBMoveButton : public CRBObject {
    TOVIK_CLASS(CRBMoveButton, CRBObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr int kUp = 0;
    static constexpr int kDown = 1;
    static constexpr int kLeft = 2;
    static constexpr int kRight = 3;

    CRBMoveButton();
    ~CRBMoveButton() override;

    void HandleMouseClick(int32_t kind, const vec2* position) override;

    int32_t m_ButtonType = kDown;
};

class CRollingBallsMinigame : public CBaseMinigame {
    TOVIK_CLASS(CRollingBallsMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CRollingBallsMinigame();
    ~CRollingBallsMinigame() override;

    void InitGame() override;
    void SolveOnSkip() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void DetachAll() override;
    bool IsBusy() const override { return m_moving; }

    // Rebuilds the groups, pieces and arrow buttons from "Board description"; a text over the caps is
    // logged and the board kept.
    void GenerateBoard();
    // Every ball back on its start cell (a roll under way ends first), no selection, buttons hidden.
    void ResetBoard();
    void SelectBall(const std::shared_ptr<CRBBall>& ball);
    void MoveSelectedBall(const std::shared_ptr<CRBMoveButton>& button);
    void OnBallMoveFinished(const std::shared_ptr<CRBBall>& ball);

    bool IsCellFree(int column, int row) const;
    void FindStopCell(int column, int row, int direction, int& stopColumn, int& stopRow) const;
    void PlaceMoveButtons(int column, int row);
    void HideMoveButtons();
    bool IsBoardSolved() const;

    std::shared_ptr<CRBBall> GetSelectedBall() const { return m_selected.lock(); }
    const std::vector<std::weak_ptr<CRBBall>>& GetBalls() const { return m_balls; }
    const std::vector<std::weak_ptr<CRBMoveButton>>& GetMoveButtons() const { return m_buttons; }

    std::string m_BoardDescription;
    float m_ObjectSize = 30.0f;
    uint32_t m_BoardWidth = 0;
    uint32_t m_BoardHeight = 0;
    std::string m_ObstacleTextures;
    std::string m_BallTextures;
    std::string m_FinishPointTextures;
    std::string m_MoveButtonTextures;
    float m_BallSpeed = 100.0f;

private:
    // Ends every running roll at once (each end runs the end of a move).
    void EndRunningRolls();
    // The board's size, the pieces' cells and the arrows' directions a map or a save gave, each kept on
    // the board with one warning naming the map, the object and the field.
    void KeepBoardStateInRange();
    vec2 CellPosition(int column, int row) const;

    std::vector<std::weak_ptr<CRBObstacle>> m_obstacles;
    std::vector<std::weak_ptr<CRBBall>> m_balls;
    std::vector<std::weak_ptr<CRBFinishPoint>> m_finishPoints;
    std::vector<std::weak_ptr<CRBMoveButton>> m_buttons;
    std::weak_ptr<CRBBall> m_selected;
    bool m_moving = false;
};

} // namespace Tovik
