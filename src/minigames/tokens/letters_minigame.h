// The letters minigame: letters (items) are put into letter boxes (item boxes) in two parts. First the
// normal boxes take letters while the special boxes are locked; once every letter is boxed and every
// normal box that names a letter holds it, the special boxes open for the second part, which finishes
// the game the same way.
#pragma once

#include "game/items/item.h"
#include "game/items/item_box.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CPanel;

class CLetterItem : public CItem {
    TOVIK_CLASS(CLetterItem, CItem)
    TOVIK_MINIGAME_LOOKUP()
public:
    CLetterItem();
    ~CLetterItem() override;

    std::string m_SecondTextureName;
    std::string m_SpecialName;
};

class CLetterItemBox : public CItemBox {
    TOVIK_CLASS(CLetterItemBox, CItemBox)
    TOVIK_MINIGAME_LOOKUP()
public:
    CLetterItemBox();
    ~CLetterItemBox() override;

    // Ignored while the box's letter is in flight.
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void GetExpectedGestures(std::set<int>& gestures) override;
    void UseOnObject(const std::shared_ptr<CHierarchyObject>& item) override;
    void ItemReturnedToMap() override;
    // A letter offered takes the icon of the box's kind and shows on the "Display Panel" before the box
    // decides.
    bool CanInsertItem(const std::shared_ptr<CItem>& item) const override;

    // The exact name the box's "Good Item Pattern Name" gives.
    bool IsGoodLetterName(const std::string& name) const { return name == m_GoodItemPatternName; }
    // Holds a letter whose "Special Name" is set and is the one wanted.
    bool HoldsGoodLetter() const;

    bool m_SpecialBox = false;
    mutable reference_ptr<CPanel> m_LetterDisplayPanel;

private:
    bool HoldsFlyingItem() const;
};

class CLettersMinigame : public CBaseMinigame {
    TOVIK_CLASS(CLettersMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CLettersMinigame();
    ~CLettersMinigame() override;

    // The per-frame check of the current part.
    void Update(float dt) override;
    void DetachAll() override;
    void FinishGame() override;
    // Every letter and every box of the whole map.
    void InitGame() override;
    // The normal boxes open, the special boxes locked.
    void OnGameStarted() override;
    // The wanted letters into their boxes first, then the rest into the boxes still empty.
    void SolveOnSkip() override;

    bool IsLetterInAnyBox(const std::shared_ptr<CLetterItem>& letter) const;

    bool m_FirstPartCompleted = false;

private:
    // Special boxes take input when special is set, normal boxes when it is not.
    void OpenBoxes(bool special);
    bool IsPartComplete() const;

    std::vector<std::weak_ptr<CLetterItemBox>> m_boxes;
    std::vector<std::weak_ptr<CLetterItem>> m_letters;
};

} // namespace Tovik
