// The cipher root: placed above a symbol cipher's fields, it gathers the slide and rotating fields of its
// subtree when its map loads in play, listens to their "OnSolved" and runs "OnSolve" when all of them are
// right at once. It solves them all on request and gives the hint system a text while the cipher is unsolved.
#pragma once

#include "game/scene/logic_object.h"
#include "minigames/framework/minigames_library.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CCipherRotateField;
class CCipherSlideField;
class CCipherSlideField2;

class CCipherSlideRoot : public CGameObject {
    TOVIK_CLASS(CCipherSlideRoot, CGameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CCipherSlideRoot();
    ~CCipherSlideRoot() override;

    // The hint font for "Hint text", the base's for any other field.
    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    // In play: the fields of the subtree collected and each one's "OnSolved" connected to
    // "CiphersHasBeenSolved", once (a connection that a save brought back is not made twice).
    void PostLoad() override;
    // "Can show hint" and the cipher not solved.
    bool HasHintAction() const override;
    // The hint never points at the root.
    bool AllowsHintFollowUp() const override { return false; }
    std::string GetHintText() const override { return m_HintText; }
    // A use or click (the hint's click among them) solves the cipher; the item is ignored.
    void UseItemOrClick(const std::shared_ptr<CItem>&) override { Solve(); }

    // Script function "Solve": every collected field solved.
    virtual void Solve();
    // Every live collected field right; true with none.
    bool IsSolved() const;
    // Script function "IsSolved".
    bool IsSolvedScript() { return IsSolved(); }
    // Script function "CiphersHasBeenSolved": "OnSolve" when the whole cipher is right.
    void CiphersHasBeenSolved();
    // Script function "SetCanShowHint".
    void SetCanShowHint() { m_CanShowHint = true; }

    size_t GetFieldCount() const
    {
        return m_slideFields.size() + m_rotateFields.size() + m_slideFields2.size();
    }

    std::string m_HintText;
    bool m_CanShowHint = false;

private:
    std::vector<std::weak_ptr<CCipherSlideField>> m_slideFields;
    std::vector<std::weak_ptr<CCipherRotateField>> m_rotateFields;
    std::vector<std::weak_ptr<CCipherSlideField2>> m_slideFields2;
};

} // namespace Tovik
