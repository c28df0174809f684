// The word riddle: the answer split into its UTF-8 characters, the given positions, the deal of the tiles
// (bounded redraws, an answer that cannot be shown wrong left solved), the tiles' click step, the game's
// start, skip, reset and click rule, and the bindings of the three classes.
#include "minigames/memory/riddle_minigame.h"

#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "game/board_kit/unsolved_start.h"
#include "hierarchy/hierarchy_lists.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "platform/random.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"

#include <algorithm>

namespace Tovik {

namespace RiddleGame {

namespace {

// Splits a riddle's localised answer into characters, deals them over letter tiles and watches the
// clicks until the word is spelt. The RiddleGame functions work on plain STile values; the widgets
// copy their state in and out through GetTile and SetTile, so the solved test and the deal need no
// widgets. At a start the game draws a riddle, splits its answer, gathers the tiles in hierarchy
// order and then deals, since each step needs the result of the one before. A click changes the
// tile first and only then reaches the game, which tests the whole row.
constexpr char kRiddles[] = "Riddles";
constexpr char kOnClick[] = "OnClick";
constexpr char kSoundFilter[] = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

// A draw of 0 .. count - 1 (count above 0), from the engine's one source kept to 0 .. 32767.
int Draw(int count)
{
    // The remainder favours low results very slightly unless count divides 32768: for 3, results 0
    // and 1 each come from 10923 source values and 2 from 10922, while a draw of 4 is even. A
    // count of 0 would divide by zero, so callers must rule it out.
    return RandomNumber15() % count;
}

// Bytes of the sequence that a lead byte starts and the smallest value it may encode; 0 for a byte that
// cannot lead.
size_t LeadBytes(unsigned char lead, uint32_t& value, uint32_t& smallest)
{
    if (lead < 0x80) {
        value = lead;
        smallest = 0;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        value = lead & 0x1Fu;
        smallest = 0x80;
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        value = lead & 0x0Fu;
        smallest = 0x800;
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        value = lead & 0x07u;
        smallest = 0x10000;
        return 4;
    }
    // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up match none of the masks above and
    // end here; value and smallest are then left untouched.
    return 0;
}

// "...", "CWordRiddle" and the classes derived from it.
void MakeWordRiddleClassList(std::vector<std::string>& values, CRttiClass*)
{
    // The insert below goes in at the second place, so this call has to leave at least one entry
    // in the list.
    FillClassList(values, "CWordRiddle");
    values.insert(values.begin() + 1, "CWordRiddle");
}

} // namespace

bool SplitAnswer(const std::string& text, std::vector<std::string>& out)
{
    out.clear();
    // Tested after the clear, so a refused text also leaves out empty.
    if (text.size() > kMaxAnswerBytes)
        return false;
    size_t at = 0;
    while (at < text.size()) {
        uint32_t value = 0;
        uint32_t smallest = 0;
        const size_t length = LeadBytes(static_cast<unsigned char>(text[at]), value, smallest);
        // The length test comes before the continuation bytes are read, so a sequence cut off by
        // the end of the text is refused without indexing past it.
        if (length == 0 || at + length > text.size()) {
            out.clear();
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[at + k]);
            if ((next & 0xC0) != 0x80) {
                out.clear();
                return false;
            }
            // Each continuation byte adds six low bits. For 0xC3 0xA9 the lead gives 3, and (3 <<
            // 6) | 0x29 is 233, which is U+00E9.
            value = (value << 6) | (next & 0x3Fu);
        }
        // The smallest value catches overlong forms: 0xC0 0x80 decodes to 0, below the 0x80 a
        // two-byte sequence must reach.
        if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            out.clear();
            return false;
        }
        out.push_back(text.substr(at, length));
        at += length;
    }
    // An empty text succeeds with no characters, so a caller that needs at least one must check
    // for that itself. A combining mark is a code point of its own and so becomes a separate
    // entry.
    return true;
}

std::vector<bool> ChooseGiven(int32_t percent, bool startFromFirst, int n)
{
    std::vector<bool> given(size_t(std::max(n, 0)), false);
    if (n <= 0)
        return given;
    const int32_t p = std::clamp(percent, 0, 100);
    // 0.01 taken in single precision, so that a product meant to be whole comes out just below it.
    const int k = int(double(p) * double(0.01f) * double(n));
    // At least one position stays free. The truncation often gives one fewer than expected: 50
    // percent of 6 comes to just under 3, so k is 2, and 100 percent of 6 gives 5.
    int left = std::min(k, n - 1);
    // This also skips startFromFirst: with a single character, or a percentage too small to yield
    // a whole position (10 percent of 6), nothing is given, not even the first.
    if (left <= 0)
        return given;
    if (startFromFirst) {
        given[0] = true;
        --left;
    }
    // Positions already taken are simply drawn again. The loop can finish because fewer than n
    // positions are ever wanted, so an untaken one always remains.
    while (left > 0) {
        const int r = Draw(n);
        if (!given[size_t(r)]) {
            given[size_t(r)] = true;
            --left;
        }
    }
    return given;
}

bool IsSolved(const std::vector<STile>& tiles)
{
    // Candidates are compared by text, so a wrong index that shows the same character as the right
    // one counts as solved. An empty row is solved too, and so is a tile with four empty
    // candidates.
    return std::all_of(tiles.begin(), tiles.end(), [](const STile& tile) {
        return tile.locked || tile.index == 0 || tile.letters[size_t(tile.index & 3)] == tile.letters[0];
    });
}

bool CanBeShownWrong(const std::vector<STile>& tiles)
{
    // Looks at the candidates and not at the index shown, so the answer stays the same however
    // often the indices are redrawn.
    return std::any_of(tiles.begin(), tiles.end(), [](const STile& tile) {
        return !tile.locked &&
               std::any_of(tile.letters.begin() + 1, tile.letters.end(),
                           [&](const std::string& letter) { return letter != tile.letters[0]; });
    });
}

bool Deal(const std::vector<std::string>& characters, const std::vector<bool>& given,
          std::vector<STile>& tiles)
{
    const int n = int(characters.size());
    tiles.assign(characters.size(), STile{});
    for (int i = 0; i < n; ++i) {
        STile& tile = tiles[size_t(i)];
        tile.letters[0] = characters[size_t(i)];
        // The other candidates come from the whole answer, the tile's own position included, so
        // they may repeat each other or equal the right character.
        for (size_t k = 1; k < tile.letters.size(); ++k)
            tile.letters[k] = characters[size_t(Draw(n))];
        // A given list shorter than the answer leaves the remaining positions free. A locked tile
        // keeps index 0 from the fresh STile and therefore shows its right character.
        if (size_t(i) < given.size() && given[size_t(i)])
            tile.locked = true;
        else
            tile.index = Draw(4);
    }
    // Every candidate of every free tile the right one (an answer of one repeated character, say): no
    // redraw can show it wrong, so it stays solved.
    if (!CanBeShownWrong(tiles))
        return false;
    // Only the indices change here. The candidates stay as dealt, so the check above still holds
    // and the forced move is sure to find a tile to turn.
    const auto redraw = [&] {
        for (STile& tile : tiles)
            if (!tile.locked)
                tile.index = Draw(4);
    };
    // The forced move: the first free tile that can show a wrong letter shows it.
    const auto nudge = [&] {
        for (STile& tile : tiles) {
            const auto wrong =
                std::find_if(tile.letters.begin() + 1, tile.letters.end(),
                             [&](const std::string& letter) { return letter != tile.letters[0]; });
            if (!tile.locked && wrong != tile.letters.end()) {
                // The distance from the start of the array is the candidate's index: for A, A, B,
                // A the first wrong letter is B, giving 2. One wrong tile is enough to make the
                // row unsolved, hence the break.
                tile.index = int32_t(wrong - tile.letters.begin());
                break;
            }
        }
    };
    KeepRandomStartUnsolved(
        redraw, [&] { return IsSolved(tiles); }, nudge, kMaxRedraws);
    return true;
}

int32_t NextIndex(const STile& tile)
{
    const int32_t old = tile.index & 3;
    // Compares with the letter now shown, not with the right one, so a click changes what the
    // player sees whenever it can. With A, A, B, A, index 0 skips 1 and goes to 2; from 2 it goes
    // to 3, and from 3 it passes 0 and 1 and returns to 2.
    for (int32_t step = 1; step < 4; ++step) {
        const int32_t next = (old + step) & 3;
        if (tile.letters[size_t(next)] != tile.letters[size_t(old)])
            return next;
    }
    return old;
}

} // namespace RiddleGame

// ---- CRiddleLetter -------------------------------------------------------------------------------------

CRiddleLetter::CRiddleLetter() = default;
CRiddleLetter::~CRiddleLetter() = default;

RiddleGame::STile CRiddleLetter::GetTile() const
{
    RiddleGame::STile tile;
    tile.letters = {m_Letter0, m_Letter1, m_Letter2, m_Letter3};
    // A saved index outside the four candidates (a damaged or edited map) reads as the right one.
    tile.index = m_Index >= 0 && m_Index < 4 ? m_Index : 0;
    tile.locked = m_Locked;
    return tile;
}

void CRiddleLetter::SetTile(const RiddleGame::STile& tile)
{
    m_Letter0 = tile.letters[0];
    m_Letter1 = tile.letters[1];
    m_Letter2 = tile.letters[2];
    m_Letter3 = tile.letters[3];
    m_Index = tile.index;
    m_Locked = tile.locked;
    // Has to come last, because Shown reads the letters and the index stored just above.
    SetText(Shown());
}

const std::string& CRiddleLetter::Shown() const
{
    switch (m_Index) {
    case 1:
        return m_Letter1;
    case 2:
        return m_Letter2;
    case 3:
        return m_Letter3;
    // An index outside the candidates shows the first letter, in agreement with GetTile, which
    // reports such an index as 0.
    default:
        return m_Letter0;
    }
}

void CRiddleLetter::HandleMouseClick(int32_t kind, const vec2* position)
{
    // Returns before the base class is called, so a locked tile raises no click event and the game
    // neither plays its sound nor tests the word.
    if (m_Locked)
        return;
    if (m_Index < 0 || m_Index > 3) {
        TOVIK_LOG(this, LOG_WARNING, "CRiddleLetter::HandleMouseClick",
                  "%s: \"Index\" %d is not one of the four candidates; taken as 0", GetFullName().c_str(),
                  int(m_Index));
        m_Index = 0;
    }
    m_Index = RiddleGame::NextIndex(GetTile());
    SetText(Shown());
    // The base class raises the click events, so it is called after the step: the game's handler
    // then tests the word with the new letter in place.
    CLabel::HandleMouseClick(kind, position);
}

// ---- CWordRiddle ---------------------------------------------------------------------------------------

CWordRiddle::CWordRiddle() = default;
CWordRiddle::~CWordRiddle() = default;

bool CWordRiddle::CollectFontNames(const std::string& fieldName, int contentPart,
                                   std::vector<std::string>& fonts, std::string& extraCharacters)
{
    // The name asked for is that of the text field, and the answer is the font stored in its
    // companion field. Names other than these two go to the base class.
    if (fieldName == "Riddle Description") {
        fonts.push_back(m_RiddleDescriptionFont);
        return true;
    }
    if (fieldName == "Riddle Answer") {
        fonts.push_back(m_RiddleAnswerFont);
        return true;
    }
    return CHierarchyObject::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
}

void CWordRiddle::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CHierarchyObject::CollectFontUsage(records);
    records.emplace_back(m_RiddleDescriptionFont, m_RiddleDescription);
    records.emplace_back(m_RiddleAnswerFont, m_RiddleAnswer);
}

// ---- CRiddleMinigame -----------------------------------------------------------------------------------

CRiddleMinigame::CRiddleMinigame() = default;
CRiddleMinigame::~CRiddleMinigame() = default;

std::vector<std::shared_ptr<CRiddleLetter>> CRiddleMinigame::Tiles() const
{
    std::vector<std::shared_ptr<CRiddleLetter>> tiles;
    // References that no longer resolve are left out, so the result can be shorter than m_Letters
    // and its positions need not match.
    for (reference_ptr<CRiddleLetter> entry : m_Letters) // a copy: Lock caches the target
        if (std::shared_ptr<CRiddleLetter> tile = entry.Lock())
            tiles.push_back(tile);
    return tiles;
}

void CRiddleMinigame::CollectTiles(const std::shared_ptr<CHierarchyObject>& root)
{
    // The object itself is taken before its children, which puts the tiles in depth-first
    // hierarchy order; the answer is laid out in that order, so moving tiles in the hierarchy
    // changes the spelling order. Tiles are appended, so the caller clears m_Letters first, and
    // root must not be null.
    if (auto tile = CastByClassDescriptor<CRiddleLetter>(root))
        m_Letters.emplace_back(tile);
    for (unsigned i = 0; i < root->GetChildCount(); ++i)
        if (const HierarchyObjectPtr& child = root->GetChildObject(i))
            CollectTiles(child);
}

std::shared_ptr<CWordRiddle> CRiddleMinigame::DrawRiddle()
{
    std::shared_ptr<CClassField> field =
        GetStaticClass()->FindFieldByName(RiddleGame::kRiddles, RiddleGame::kRiddles);
    std::shared_ptr<CHierarchyObjectCollection> found = CollectFieldObjects(GetSelfObject(), field);
    // An empty collection has to be turned away before the draw below, which takes a remainder by
    // the count.
    if (found->Count() == 0) {
        TOVIK_LOG(this, LOG_ERROR, "CRiddleMinigame::OnGameStarted",
                  "%s: no riddle is filed under \"Riddles\"", GetFullName().c_str());
        return nullptr;
    }
    const auto drawn = uint32_t(unsigned(RandomNumber15()) % found->Count());
    std::shared_ptr<CHierarchyObject> object = found->GetObjectAt(drawn);
    // A drawn entry of another class ends the draw with null; no second entry is tried.
    auto riddle = CastByClassDescriptor<CWordRiddle>(object);
    if (!riddle)
        TOVIK_LOG(this, LOG_ERROR, "CRiddleMinigame::OnGameStarted",
                  "%s: the drawn entry %s of \"Riddles\" is not a CWordRiddle", GetFullName().c_str(),
                  object ? object->GetFullName().c_str() : "(none)");
    return riddle;
}

bool CRiddleMinigame::AnswerCharacters(const CWordRiddle& riddle, std::vector<std::string>& characters) const
{
    // Without an engine or a locale system the stored key itself is split as the answer.
    std::string answer = riddle.m_RiddleAnswer;
    IZull* engine = GetEngine();
    if (std::shared_ptr<ILocaleSystem> locale = engine ? engine->GetLocaleSystem() : nullptr)
        answer = locale->GetText(riddle.m_RiddleAnswer.c_str()); // a missing key answers the key itself
    return RiddleGame::SplitAnswer(answer, characters);
}

std::shared_ptr<CWordRiddle> CRiddleMinigame::RiddleSpelling(const std::vector<std::string>& word) const
{
    std::shared_ptr<CClassField> field =
        GetStaticClass()->FindFieldByName(RiddleGame::kRiddles, RiddleGame::kRiddles);
    std::shared_ptr<CHierarchyObjectCollection> found = CollectFieldObjects(GetSelfObject(), field);
    for (uint32_t i = 0; i < found->Count(); ++i) {
        std::vector<std::string> characters;
        auto riddle = CastByClassDescriptor<CWordRiddle>(found->GetObjectAt(i));
        // A riddle whose answer cannot be split is passed over, and of several riddles with the
        // same answer the first is returned.
        if (riddle && AnswerCharacters(*riddle, characters) && characters == word)
            return riddle;
    }
    return nullptr;
}

void CRiddleMinigame::CheckStartingBoard()
{
    // The tiles as they will be played, dealt at the start or as a save left them (the tiles left over
    // are empty): no free tile can show a wrong character.
    std::vector<RiddleGame::STile> dealt;
    std::vector<std::string> word;
    for (const std::shared_ptr<CRiddleLetter>& tile : Tiles())
        if (!tile->m_Letter0.empty()) {
            dealt.push_back(tile->GetTile());
            word.push_back(tile->m_Letter0);
        }
    if (dealt.empty() || RiddleGame::CanBeShownWrong(dealt))
        return;
    // The tiles do not record which riddle they came from, so it is found again by its spelling.
    // When no filed riddle spells the word in the current language, no warning is given.
    if (std::shared_ptr<CWordRiddle> riddle = RiddleSpelling(word))
        WarnStartsSolved(*riddle, "CRiddleMinigame::CheckStartingBoard", "Riddle Answer",
                         "'" + riddle->m_RiddleAnswer +
                             "' offers no wrong arrangement (every candidate is its right character)");
}

void CRiddleMinigame::OnGameStarted()
{
    // Emptied before anything can fail, so a start that gives up early does not keep the tiles of
    // the previous deal in the list.
    m_Letters.clear();
    std::shared_ptr<CWordRiddle> riddle = DrawRiddle();
    if (!riddle)
        return;
    std::vector<std::string> characters;
    if (!AnswerCharacters(*riddle, characters)) {
        TOVIK_LOG(this, LOG_ERROR, "CRiddleMinigame::OnGameStarted",
                  "%s: the answer of %s (\"Riddle Answer\" %s) is not well-formed UTF-8 or is over %u bytes; "
                  "the riddle is not dealt",
                  GetFullName().c_str(), riddle->GetFullName().c_str(), riddle->m_RiddleAnswer.c_str(),
                  unsigned(RiddleGame::kMaxAnswerBytes));
        return;
    }
    const int n = int(characters.size());
    if (n == 0) {
        TOVIK_LOG(this, LOG_ERROR, "CRiddleMinigame::OnGameStarted",
                  "%s: the answer of %s (\"Riddle Answer\") is empty", GetFullName().c_str(),
                  riddle->GetFullName().c_str());
        return;
    }
    std::shared_ptr<CHierarchyObject> root = m_LettersRoot.Lock();
    if (!root) {
        TOVIK_LOG(this, LOG_ERROR, "CRiddleMinigame::OnGameStarted", "%s: \"Letters Root\" does not resolve",
                  GetFullName().c_str());
        return;
    }
    m_Letters.clear();
    CollectTiles(root);
    std::vector<std::shared_ptr<CRiddleLetter>> tiles = Tiles();
    // Besides reporting the shortage, this guards the centring below, where the unsigned
    // subtraction would wrap round if there were fewer tiles than characters.
    if (tiles.size() < size_t(n)) {
        TOVIK_LOG(this, LOG_ERROR, "CRiddleMinigame::OnGameStarted",
                  "%s: the answer of %s has %d characters but \"Letters Root\" holds %u tiles",
                  GetFullName().c_str(), riddle->GetFullName().c_str(), n, unsigned(tiles.size()));
        return;
    }
    // The description label is optional: without one the riddle is still dealt.
    if (std::shared_ptr<CLabel> description = m_DescriptionLabel.Lock()) {
        description->SetFontName(riddle->m_RiddleDescriptionFont);
        description->SetTextKey(riddle->m_RiddleDescription);
    }
    const std::vector<bool> given = RiddleGame::ChooseGiven(riddle->m_Percent, riddle->m_StartFromFirst, n);
    // The tiles left over are hidden and emptied, so that an earlier, longer deal leaves nothing behind
    // that the solved test would count as wrong.
    for (const std::shared_ptr<CRiddleLetter>& tile : tiles) {
        tile->SetVisible(false);
        // A default tile is unlocked on index 0 with four empty letters, which passes the solved
        // test, and its empty first letter makes CheckStartingBoard skip it.
        tile->SetTile(RiddleGame::STile{});
    }
    // A deal that offers no wrong arrangement is warned of by the board's check.
    std::vector<RiddleGame::STile> dealt;
    RiddleGame::Deal(characters, given, dealt);
    // Centres the run, with an odd spare tile falling at the end: 7 tiles for 4 characters give an
    // offset of 1, so tiles 1 to 4 are used, one is left before them and two after.
    const size_t offset = (tiles.size() - size_t(n)) / 2;
    std::shared_ptr<CRttiClass> self = GetSelf();
    for (size_t i = 0; i < size_t(n); ++i) {
        const std::shared_ptr<CRiddleLetter>& tile = tiles[offset + i];
        tile->SetFontName(riddle->m_RiddleAnswerFont);
        tile->SetVisible(true);
        // A tile answers its clicks to this game alone.
        tile->RemoveTrigger(RiddleGame::kOnClick);
        // The handler is named by text, so this string must match the name the function is bound
        // under at the end of the class's bindings.
        tile->ConnectTriggerOnce(RiddleGame::kOnClick, self, "OnLabelClicked");
        tile->SetTile(dealt[i]);
        tile->SetColor(dealt[i].locked ? m_LockColor : m_NormalColor);
    }
}

bool CRiddleMinigame::IsWordSolved() const
{
    std::vector<RiddleGame::STile> tiles;
    for (const std::shared_ptr<CRiddleLetter>& tile : Tiles())
        tiles.push_back(tile->GetTile());
    return RiddleGame::IsSolved(tiles);
}

void CRiddleMinigame::OnLabelClicked(const SEventCallInfo&)
{
    // The tile has already stepped to its next letter by now; while the game is not active only
    // the sound and the finish are held back.
    if (!IsActive())
        return;
    if (!m_LetterClickSound.empty())
        PlaySound(m_LetterClickSound);
    if (!IsWordSolved())
        return;
    // The tiles stop taking input, while their locked flags stay as dealt.
    if (m_DisableLettersOnFinish)
        for (const std::shared_ptr<CRiddleLetter>& tile : Tiles())
            tile->SetNoInput(true);
    FinishGame();
}

void CRiddleMinigame::SolveOnSkip()
{
    // Goes over the leftover tiles as well, whose first letter is empty, so they stay blank.
    for (const std::shared_ptr<CRiddleLetter>& tile : Tiles()) {
        tile->m_Index = 0;
        tile->SetText(tile->m_Letter0);
    }
    FinishGame();
}

void CRiddleMinigame::Reset()
{
    for (const std::shared_ptr<CRiddleLetter>& tile : Tiles())
        if (!tile->m_Locked) {
            // Only the index is drawn again: the riddle, the candidates and the locked positions
            // stay as dealt.
            tile->m_Index = RiddleGame::Draw(4);
            tile->SetText(tile->Shown());
        }
}

std::string CRiddleMinigame::DescribeTiles() const
{
    std::string text;
    for (const std::shared_ptr<CRiddleLetter>& tile : Tiles()) {
        // Hidden tiles are those left over from the deal, so the text covers just the run in use.
        // A locked A, an empty tile and a free B read as "A*_B".
        if (!tile->IsVisible())
            continue;
        text += tile->Shown().empty() ? "_" : tile->Shown();
        if (tile->m_Locked)
            text += "*";
    }
    return text;
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CRiddleLetter, 0)
{
    // The candidates are bound together with the index and the lock, so a tile's whole state can
    // be restored without a new deal.
    bind.Field("Letter0", &CRiddleLetter::m_Letter0, FIELD_EDITOR_1);
    bind.Field("Letter1", &CRiddleLetter::m_Letter1, FIELD_EDITOR_1);
    bind.Field("Letter2", &CRiddleLetter::m_Letter2, FIELD_EDITOR_1);
    bind.Field("Letter3", &CRiddleLetter::m_Letter3, FIELD_EDITOR_1);
    bind.Field("Index", &CRiddleLetter::m_Index, FIELD_EDITOR_1);
    bind.Field("Locked", &CRiddleLetter::m_Locked, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CWordRiddle, 8)
{
    // CollectFontNames compares against the names of the two text fields, so renaming either here
    // means changing it there too.
    bind.Field("Riddle Description", &CWordRiddle::m_RiddleDescription, FIELD_TEXT);
    bind.Field("Riddle Description Font", &CWordRiddle::m_RiddleDescriptionFont);
    bind.Field("Riddle Answer", &CWordRiddle::m_RiddleAnswer, FIELD_TEXT);
    bind.Field("Riddle Answer Font", &CWordRiddle::m_RiddleAnswerFont);
    bind.Field("Percent", &CWordRiddle::m_Percent);
    bind.Field("Start From First", &CWordRiddle::m_StartFromFirst);
}

TOVIK_IMPLEMENT_CLASS(CRiddleMinigame, 0)
{
    bind.Field("Letters Root", &CRiddleMinigame::m_LettersRoot);
    bind.Field("Description Label", &CRiddleMinigame::m_DescriptionLabel);
    bind.Field("Lock Color", &CRiddleMinigame::m_LockColor);
    bind.Field("Normal Color", &CRiddleMinigame::m_NormalColor);
    bind.Field("Disable Letters On Finish", &CRiddleMinigame::m_DisableLettersOnFinish);
    bind.Field("Letter Click Sound", &CRiddleMinigame::m_LetterClickSound, FIELD_FILE_NAME)
        .FileFilter(RiddleGame::kSoundFilter);
    // Binding the list lets a loaded game find its dealt tiles again without another walk below
    // "Letters Root".
    bind.Field("Letters", &CRiddleMinigame::m_Letters, FIELD_EDITOR_1);
    // DrawRiddle and RiddleSpelling look this field up through the same constant, which keeps the
    // binding and both lookups in step.
    bind.Add(MakeEventField(RiddleGame::kRiddles, RiddleGame::kRiddles), FIELD_EVENT_SLOT)
        .Values(&RiddleGame::MakeWordRiddleClassList);
    bind.Function(MakeFunctionDef("OnLabelClicked", &CRiddleMinigame::OnLabelClicked));
}

} // namespace Tovik
