// The magic square minigame: a square board of places, each a fixed number of the "Board Layout" or a
// place for a number piece (an element). The player swaps elements by dragging one onto another (or, with
// a mouse, puts a grabbed one down on another and goes on holding the displaced one); the game is won when
// every row, column and both diagonals sum to "Magic Number".
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CCustomAction;
class CMagicSquareMinigame;

// The value of a place that has no fixed number and no element on it (or whose element is held).
constexpr int32_t kMagicSquareEmptyPlace = -10000;
// The largest "Size" the layout check accepts, and the longest "Board Layout" it reads.
constexpr unsigned kMaxMagicSquareSize = 16;
constexpr size_t kMaxMagicSquareLayoutBytes = 16 * 1024;
// Fixed numbers are kept within this bound, so a line's sum stays a sane int.
constexpr int32_t kMaxMagicSquareNumber = 100000000;

// A read "Board Layout": each place's fixed number or the empty-place value, the number of element places
// ("x" fields) and whether the text had exactly size x size fields.
struct SMagicSquareLayout {
    std::vector<int32_t> values;
    int elementPlaces = 0;
    bool valid = false;
};

// Reads the layout text for a board of size x size places: the text trimmed, cut at every comma, each
// field trimmed; "x" is an element place, any other field a number read from its sign and leading digits
// (none reads 0, kept within kMaxMagicSquareNumber). Fields beyond the last place are ignored; places
// without a field keep the empty-place value. False, with the reason in error and no places, for a size
// of 0 or over kMaxMagicSquareSize or a text longer than kMaxMagicSquareLayoutBytes.
bool ReadMagicSquareLayout(const std::string& text, unsigned size, SMagicSquareLayout& layout,
                           std::string& error);

class CMagicSquareMGElement : public CMinigameObject {
    TOVIK_CLASS(CMagicSquareMGElement, CMinigameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr int kRestLayer = 7;
    static constexpr int kMovingLayer = 13;

    CMagicSquareMGElement();
    ~CMagicSquareMGElement() override;

    void Update(float dt) override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    void GrabStart(SGrabGestureEventInfo* info) override;
    void GrabEnd(SGrabGestureEventInfo* info) override;
    void GrabCancel(SGrabGestureEventInfo* info) override;
    void GetExpectedGestures(std::set<int>& gestures) override;
    // The end of a flight to a place: the board's insert sound.
    void OnFlightFinished() override;

    bool IsHeld() const { return m_held; }

    int32_t m_ElementValue = 0;

private:
    std::shared_ptr<CMagicSquareMinigame> GetBoard() const;

    bool m_held = false;
};

class CMagicSquareMinigame : public CBaseMinigame {
    TOVIK_CLASS(CMagicSquareMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    // Shuffles tried on the first entry before the board starts as it is.
    static constexpr int kMaxShuffles = 64;
    // The most swap attempts of one shuffle: ten times what mixes the largest board (256 places mix in
    // under 1,000 swaps), and the 64 shuffles of a start stay well under a second; a larger "Shuffle Steps"
    // is kept to it at load, logged.
    static constexpr uint32_t kMaxShuffleSteps = 10000;

    CMagicSquareMinigame();
    ~CMagicSquareMinigame() override;

    // The win once every line is correct.
    void Update(float dt) override;
    // The first entry: rebuilt from the layout and shuffled until some line is wrong; a game already
    // started asks for the board's check once it is dealt.
    void Enter() override;
    // Every line right on the board as it will be played, shuffled on the first entry or as a save left
    // it: the game starts solved.
    void CheckStartingBoard() override;
    // The board is dealt on the first entry, which may come after the start.
    bool IsStartingBoardDealt() const override { return m_Randomized; }
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void SolveOnSkip() override;
    void Reset() override {}

    // Binds the elements to the element places in child order (the designed solution).
    void RebuildBoard();
    // The centre of the place, in the board's local coordinates.
    vec2 GetPlaceCenter(unsigned place) const;
    int FindElementPlace(const std::shared_ptr<CMagicSquareMGElement>& element);
    bool HasElementAt(int column, int row) { return GetElementAt(column, row) != nullptr; }
    std::shared_ptr<CMagicSquareMGElement> GetElementAt(int column, int row);

    void PickUpElement(const std::shared_ptr<CMagicSquareMGElement>& element);
    void DropElement(const std::shared_ptr<CMagicSquareMGElement>& element, bool byGrab);
    void ReturnElement(const std::shared_ptr<CMagicSquareMGElement>& element);
    void PlayInsertSound();
    // Sums every line; runs a line's action when it changes (every line's when forced).
    void CheckLines(bool forced);
    void Shuffle();

    bool IsLayoutValid() const { return m_layoutValid; }
    bool AllLinesCorrect() const;
    // The board's size as the play rules use it: "Size", or 0 when the place lists are too short for it.
    unsigned PlayableSize() const;

    uint32_t m_Size = 3;
    int32_t m_MagicNumber = 0;
    float m_FlightTime = 0.3f;
    uint32_t m_ShuffleSteps = 100;
    std::string m_BoardLayout;
    std::vector<reference_ptr<CCustomAction>> m_CorrectLineCreated;
    std::vector<reference_ptr<CCustomAction>> m_CorrectLineBroken;
    std::string m_InsertSound;
    std::string m_RemoveSound;
    std::vector<reference_ptr<CMagicSquareMGElement>> m_SolutionVector;
    std::vector<int32_t> m_CurrentState;
    std::vector<reference_ptr<CMagicSquareMGElement>> m_ElementsPositions;
    bool m_Randomized = false;

private:
    bool IsPlayMode() const;
    std::vector<std::shared_ptr<CMagicSquareMGElement>> CollectElements();
    // The places of line n of a board of the given size.
    std::vector<unsigned> LinePlaces(unsigned line, unsigned size) const;
    void Trigger(std::vector<reference_ptr<CCustomAction>>& actions, unsigned line);
    void FlyTo(const std::shared_ptr<CMagicSquareMGElement>& element, unsigned place);

    bool m_layoutValid = false;
    int m_elementPlaces = 0;
    std::vector<bool> m_lines;
};

} // namespace Tovik
