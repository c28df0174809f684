// CSymbolsMinigame: a cipher typewriter. Rows of letter keys and number keys and a row of labels make up
// its positions (eight when every row is full, the last elements of each row); pulling the lever prints at
// each position the letter moved forward in the alphabet by the digit, and the game finishes when the
// printed word is the "Expected word". The player moves the keys between sockets and loose places by
// clicks, drags and grabs; a key's symbol is the character before the last "." of its texture name.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CLabel;
class CMinigameObject;
class CPanel;
class CWidget;
struct SDragGestureEventInfo;
struct SEventCallInfo;
struct SGrabGestureEventInfo;

class CSymbolsMinigame : public CBaseMinigame {
    TOVIK_CLASS(CSymbolsMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The positions of a full device, and the default word with the keys that spell it: each solution
    // letter moved forward by the solution digit of its position.
    static constexpr size_t kPositions = 8;
    static constexpr char kDefaultWord[] = "LANTERNS";
    static constexpr char kSolutionLetters[] = "izjszilm";
    static constexpr char kSolutionDigits[] = "31415926";
    // A drop closer than this to the dragged (or grabbed) key's own place counts as a click on the key.
    static constexpr float kDragSelfDistance = 30.0f;
    static constexpr float kGrabSelfDistance = 60.0f;

    CSymbolsMinigame();
    ~CSymbolsMinigame() override;

    bool IsInFlight(float& remaining) const override;
    // After a skip the printing completes at once and the game finishes.
    void FinishFlight() override;
    void Update(float dt) override;
    void DetachAll() override;
    // Both held keys go back to a socket, the cursor panel hides, then the framework's release.
    void ReleaseGrabbedObject() override;
    // The framework's finish; then the keys take no more drags or grabs.
    void FinishGame() override;
    void InitGame() override;
    // The keys take drags and grabs; the cursor panel is made when there is none; a device with fewer
    // keys or labels than its positions, or an "Expected word" of another length, is logged.
    void OnGameStarted() override;
    // A held key put back, the solution's keys put into the positions there are, then the printing.
    void SolveOnSkip() override;
    // Only keys showing a symbol take drags and grabs.
    virtual void UpdateKeyGestures(const std::shared_ptr<CMinigameObject>& key);

    void ButtonLetterPressed(const SEventCallInfo& info);
    void ButtonNumberPressed(const SEventCallInfo& info);
    void LooseKeyPressed(const SEventCallInfo& info);
    void Letter3Inserted() { LetterInserted(3); }
    void Letter7Inserted() { LetterInserted(7); }
    void LeverPushed();
    void OnMGOGrabStart(const SEventCallInfo& info, SGrabGestureEventInfo* event);
    void OnMGOGrabEnd(const SEventCallInfo& info, SGrabGestureEventInfo* event);
    void OnMGOGrabCancel(const SEventCallInfo& info, SGrabGestureEventInfo* event);
    void OnMGOGrabUpdate(const SEventCallInfo& info, SGrabGestureEventInfo* event);
    void OnMGODragStart(const SEventCallInfo& info, SDragGestureEventInfo* event);
    void OnMGODragEnd(const SEventCallInfo& info, SDragGestureEventInfo* event);
    void OnMGODragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* event);
    void OnMGGetExpectedGestures(const SEventCallInfo& info);

    // The symbol a key shows (its texture name, or its copy when cleared); 0 for none.
    static char SymbolOf(const CMinigameObject& key);
    // The positions there are: eight, or fewer when a row of keys is shorter.
    size_t PositionCount() const;
    // The labels' texts from position 0 on, compared with "Expected word" without regard to case.
    bool IsAnswerCorrect() const;
    std::string PrintedWord() const;
    bool IsPrinting() const { return m_printing; }
    const std::shared_ptr<CMinigameObject>& GetLetterHand() const { return m_letterHand; }
    const std::shared_ptr<CMinigameObject>& GetNumberHand() const { return m_numberHand; }
    const std::vector<std::shared_ptr<CMinigameObject>>& GetLetterKeys() const { return m_letters; }
    const std::vector<std::shared_ptr<CMinigameObject>>& GetNumberKeys() const { return m_numbers; }
    const std::vector<std::shared_ptr<CMinigameObject>>& GetLooseKeys() const { return m_loose; }

    reference_ptr<IHierarchyObject> m_Letters;
    reference_ptr<IHierarchyObject> m_Numbers;
    reference_ptr<CHierarchyObject> m_Labels;
    reference_ptr<IHierarchyObject> m_LoosenLetters;
    reference_ptr<IHierarchyObject> m_LoosenNumbers;
    static constexpr float kDefaultLetterPrintTime = 0.3f;
    float m_LetterPrintTime = kDefaultLetterPrintTime;
    std::string m_ExpectedWord = kDefaultWord;
    reference_ptr<CWidget> m_Lever;
    vec2 m_SymbolsDragOffset;
    reference_ptr<CPanel> m_CursorPanel;

private:
    using KeyList = std::vector<std::shared_ptr<CMinigameObject>>;

    // The press on a socket of one row, with its hand; the other row's hand must be empty.
    void SocketPressed(const SEventCallInfo& info, bool letters);
    void LetterInserted(int n);
    void PrintSymbol(size_t position);
    void PrintAllSymbols();
    void StartPrinting();
    void UpdateCursorPanel(const std::string& textureName);
    void ReturnHeldKey(const std::shared_ptr<CMinigameObject>& held);
    // The press of a click, drag or grab on the object, by the row it belongs to.
    void PressDispatch(const std::shared_ptr<CRttiClass>& object);
    // The object a drag or grab ended on: the key itself when dropped near its own place.
    std::shared_ptr<CMinigameObject> DropTarget(const std::shared_ptr<CRttiClass>& key,
                                                const std::shared_ptr<CHierarchyObject>& dropObject,
                                                const vec2& position, float selfDistance) const;
    void SetKeysTakeGestures(bool take);
    bool HasItemInHand() const;
    bool AnyHandHolds() const { return m_letterHand || m_numberHand; }

    KeyList m_letters;
    KeyList m_numbers;
    KeyList m_loose;
    std::vector<std::shared_ptr<CLabel>> m_labels;
    std::shared_ptr<CMinigameObject> m_letterHand;
    std::shared_ptr<CMinigameObject> m_numberHand;
    bool m_printing = false;
    size_t m_printIndex = 0;
    float m_printTimer = 0.0f;
    std::string m_solutionLetters = kSolutionLetters;
    std::string m_solutionDigits = kSolutionDigits;
};

} // namespace Tovik
