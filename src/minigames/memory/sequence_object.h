// The symbol sequence objects: scene game objects (not minigames) that watch the player press a row of
// symbol widgets in a fixed order. Each wires its symbols' clicks to itself, counts the presses and fires
// "OnCorrectSymbolPressed", "OnSequenceReset" and "OnSequenceSolved"; it offers a hint once allowed and
// stands on the symbol to press next (or on its hint target), where the player has to act.
// CSequenceObject holds ten symbol slots and can hide a mistake until the last press; CSequenceObject2
// holds a list of any length and resets at once on a mistake.
#pragma once

#include "game/scene/logic_object.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovik {

class CWidget;
struct SEventCallInfo;

class CSequenceObject : public CGameObject {
    TOVIK_CLASS(CSequenceObject, CGameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr int kSymbolSlots = 10;

    CSequenceObject();
    ~CSequenceObject() override;

    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    // Wires the symbols and places the object; a saved "Symbol count" outside 1 .. 10 or a saved
    // "current_symbol" outside the sequence (a damaged or edited map) is logged, the count taken within the
    // slots and the sequence restarted at 0.
    void PostLoad() override;
    // Offered while "Can show hint" is set and the sequence is not solved.
    bool HasHintAction() const override { return m_CanShowHint && !m_Resolved; }
    std::string GetHintText() const override { return m_HintText; }
    // The base's use or click, then a left click on the symbol expected next, which presses it.
    void UseItemOrClick(const std::shared_ptr<CItem>& item) override;

    // A press counts for nothing once the game the object stands under is finished (its symbols are plain
    // widgets, which the game's hit test leaves their input).
    void OnSymbolPressed(const SEventCallInfo& info);
    void SetCanShowHint() { m_CanShowHint = true; }
    void ResetSequence();

    // "Symbol count" kept within the ten slots.
    int SymbolCount() const;

    std::array<reference_ptr<CWidget>, kSymbolSlots> m_Symbols;
    int32_t m_SymbolCount = 10;
    bool m_ResetAfterMistake = true;
    int32_t m_CurrentSymbol = 0;
    bool m_Resolved = false;
    bool m_Failed = false;
    bool m_CanShowHint = false;
    std::string m_HintText;
    reference_ptr<CHierarchyObject2D> m_HintTarget;

private:
    void PlaceHintLocator(int existing);
};

class CSequenceObject2 : public CGameObject {
    TOVIK_CLASS(CSequenceObject2, CGameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CSequenceObject2();
    ~CSequenceObject2() override;

    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    // Wires the symbols and places the object; a saved "current_symbol" past the list restarts at 0.
    void PostLoad() override;
    bool HasHintAction() const override { return m_CanShowHint && !m_Resolved; }
    std::string GetHintText() const override { return m_HintText; }
    void UseItemOrClick(const std::shared_ptr<CItem>& item) override;

    // A press on an object without symbols, or under a finished game, does nothing.
    void OnSymbolPressed(const SEventCallInfo& info);
    void SetCanShowHint() { m_CanShowHint = true; }

    std::vector<reference_ptr<CWidget>> m_SymbolList;
    uint32_t m_CurrentSymbol = 0;
    bool m_Resolved = false;
    bool m_CanShowHint = false;
    std::string m_HintText;
    reference_ptr<CHierarchyObject2D> m_HintTarget;

private:
    void PlaceHintLocator();
};

} // namespace Tovik
