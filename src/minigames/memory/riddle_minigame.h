// The word riddle: a localised riddle text and a row of letter tiles, one per character of the localised
// answer. Each tile cycles through four candidates (its right character and three drawn from the answer)
// when clicked; some tiles are given in advance and locked. The click after which every tile shows its
// right character finishes the game. The riddles are CWordRiddle objects filed under "Riddles", one drawn
// at each start; the tiles are CRiddleLetter labels below "Letters Root", a centred run of them used.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/label_variants.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

// The arrangement of an answer over its tiles, apart from the widgets (the game and its checks share it).
namespace RiddleGame {

// Answers longer than this many bytes are refused (no row of tiles is that long).
constexpr size_t kMaxAnswerBytes = 4096;
// Rounds of redrawing a dealt row that came out solved before one tile is turned wrong by hand.
constexpr int kMaxRedraws = 64;

// One tile's state: its four candidates ("Letter0" the right one), the one shown, and whether it is given.
struct STile {
    std::array<std::string, 4> letters;
    int32_t index = 0;
    bool locked = false;
};

// The code points of a well-formed UTF-8 text, each as its own string; false (out emptied) for a text
// that is not well-formed UTF-8 (stray or missing continuation bytes, overlong forms, surrogates, values
// past U+10FFFF) or longer than kMaxAnswerBytes.
bool SplitAnswer(const std::string& text, std::vector<std::string>& out);

// The given positions of an answer of n characters: "Percent" (clamped to 0 .. 100) of them, taken with
// 0.01 in single precision and truncated, never all of them; the first among them when startFromFirst.
std::vector<bool> ChooseGiven(int32_t percent, bool startFromFirst, int n);

// Every tile locked, or on index 0, or showing a candidate equal to its right one.
bool IsSolved(const std::vector<STile>& tiles);
// Whether some tile that is not locked holds a candidate other than its right one (so can be shown wrong).
bool CanBeShownWrong(const std::vector<STile>& tiles);

// Deals a row of characters.size() tiles: each gets its right character and three drawn from the answer,
// a given position is locked on its right character, the others show a drawn candidate. A row that came
// out solved is redrawn, at most kMaxRedraws rounds, then its first free tile that can be wrong is shown
// wrong. False when no tile can be shown wrong (every candidate is the right one): the row stays solved.
bool Deal(const std::vector<std::string>& characters, const std::vector<bool>& given,
          std::vector<STile>& tiles);

// The index a click moves the tile to: the next one, stepping on past candidates equal to the one shown;
// the same index when every other candidate equals it.
int32_t NextIndex(const STile& tile);

} // namespace RiddleGame

// A letter tile: a label that shows one of its four candidates and steps to the next one on a click.
class CRiddleLetter : public CLabel {
    TOVIK_CLASS(CRiddleLetter, CLabel)
public:
    CRiddleLetter();
    ~CRiddleLetter() override;

    // A locked tile ignores the click; another steps to its next different candidate, shows it and raises
    // its click events.
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    RiddleGame::STile GetTile() const;
    // Takes the state and shows the candidate at its index (literal text).
    void SetTile(const RiddleGame::STile& tile);
    const std::string& Shown() const;

    std::string m_Letter0;
    std::string m_Letter1;
    std::string m_Letter2;
    std::string m_Letter3;
    int32_t m_Index = 0;
    bool m_Locked = false;
};

// One riddle: the text keys of its description and answer, their fonts, and how much is given.
class CWordRiddle : public CHierarchyObject {
    TOVIK_CLASS(CWordRiddle, CHierarchyObject)
public:
    CWordRiddle();
    ~CWordRiddle() override;

    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;

    std::string m_RiddleDescription;
    std::string m_RiddleDescriptionFont = "DEFAULT";
    std::string m_RiddleAnswer;
    std::string m_RiddleAnswerFont = "DEFAULT";
    int32_t m_Percent = 0;
    bool m_StartFromFirst = true;
};

class CRiddleMinigame : public CBaseMinigame {
    TOVIK_CLASS(CRiddleMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CRiddleMinigame();
    ~CRiddleMinigame() override;

    // Draws a riddle and deals its tiles (a start after a pause deals anew).
    void OnGameStarted() override;
    // The dealt tiles, dealt at the start or as a save left them, of which no free one can show a wrong
    // character: the game starts solved (the warning names the riddle they spell).
    void CheckStartingBoard() override;
    // Every tile shows its right character; then the finish.
    void SolveOnSkip() override;
    // Every free tile shows a candidate drawn anew (which may leave the word solved).
    void Reset() override;
    // A tile was clicked: the click sound, and the finish once the word is spelt.
    virtual void OnLabelClicked(const SEventCallInfo& info);

    // The tiles' states as one text: each tile's shown candidate ("_" for an empty one), "*" after a
    // locked one.
    std::string DescribeTiles() const;
    bool IsWordSolved() const;

    reference_ptr<CHierarchyObject> m_LettersRoot;
    reference_ptr<CLabel> m_DescriptionLabel;
    color m_LockColor{0.0f, 0.0f, 0.0f, 0.0f};
    color m_NormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_DisableLettersOnFinish = true;
    std::string m_LetterClickSound;
    std::vector<reference_ptr<CRiddleLetter>> m_Letters;

private:
    std::vector<std::shared_ptr<CRiddleLetter>> Tiles() const;
    std::shared_ptr<CWordRiddle> DrawRiddle();
    // The characters of the riddle's answer in the player's language; false for one that is not
    // well-formed UTF-8 or is too long.
    bool AnswerCharacters(const CWordRiddle& riddle, std::vector<std::string>& characters) const;
    // The first riddle filed under "Riddles" whose answer is the characters given; null for none.
    std::shared_ptr<CWordRiddle> RiddleSpelling(const std::vector<std::string>& word) const;
    void CollectTiles(const std::shared_ptr<CHierarchyObject>& root);
};

} // namespace Tovik
