// The snow dome: a picture of top, right and left parts whose textures come from texture sets; a click
// selects a part and lights its neighbours (found through the map's path points), a click on a lit
// neighbour swaps the two parts' sets, and the game is solved when every part carries the set that solves
// its kind.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CPathpoint;
class CSnowdomeMinigame;

class CSnowdomeTextureSet : public CHierarchyObject {
    TOVIK_CLASS(CSnowdomeTextureSet, CHierarchyObject)
public:
    CSnowdomeTextureSet();
    ~CSnowdomeTextureSet() override;

    // The set's texture for a part kind: 0 top, 1 right, 2 left, any other the top one.
    const std::string& TextureFor(int32_t kind) const;

    std::string m_TopTexture;
    std::string m_LeftTexture;
    std::string m_RightTexture;
    int32_t m_SolutionFor = 0;
};

class CSnowdomeElement : public CPanel {
    TOVIK_CLASS(CSnowdomeElement, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CSnowdomeElement();
    ~CSnowdomeElement() override;

    void PostLoad() override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    bool IsMarked() const { return m_selected || m_candidate; }
    bool IsSelected() const { return m_selected; }
    bool IsCandidate() const { return m_candidate; }
    void ResetHighlight();
    std::shared_ptr<CSnowdomeMinigame> GetMinigame();
    // True when a set owns the element's texture in its kind and solves that kind; an element whose
    // texture no set owns counts as not solved.
    bool IsSolved();
    void ShowSolution();
    void MarkCandidate();
    void MarkSelected();

    int32_t m_PartType = 0;

private:
    std::weak_ptr<CSnowdomeMinigame> m_minigame;
    bool m_hovered = false;
    bool m_selected = false;
    bool m_candidate = false;
};

class CSnowdomeMinigame : public CBaseMinigame {
    TOVIK_CLASS(CSnowdomeMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CSnowdomeMinigame();
    ~CSnowdomeMinigame() override;

    void InitGame() override;
    void CheckStartingBoard() override;
    void SolveOnSkip() override;
    void DetachAll() override;

    void CollectObjects();
    std::shared_ptr<CSnowdomeElement> FindNearestElement(CHierarchyObject2D& object) const;
    std::shared_ptr<CPathpoint> FindNearestPathpoint(CHierarchyObject2D& object) const;
    void CollectNeighbours(CSnowdomeElement& element,
                           std::vector<std::shared_ptr<CSnowdomeElement>>& out) const;
    std::shared_ptr<CSnowdomeTextureSet> FindTextureSet(const std::string& texture, int32_t kind) const;
    std::string GetSolutionTexture(int32_t kind) const;
    void SwapElements(CSnowdomeElement& first, CSnowdomeElement& second, bool check);
    // Whether every part carries the set that solves its kind (the win test).
    bool AllPartsSolved() const;
    void CheckSolved();
    void SelectElement(const std::shared_ptr<CSnowdomeElement>& element);
    void DeselectElement(const std::shared_ptr<CSnowdomeElement>& element);
    void SwapWithSelected(const std::shared_ptr<CSnowdomeElement>& element);
    void Shuffle();

    const std::vector<std::weak_ptr<CSnowdomeElement>>& GetElements() const { return m_elements; }
    std::shared_ptr<CSnowdomeElement> GetSelected() const { return m_selected.lock(); }

    std::string m_SwitchElementsSound;

private:
    void ResetAround(const std::shared_ptr<CSnowdomeElement>& element);

    std::vector<std::weak_ptr<CSnowdomeElement>> m_elements;
    std::vector<std::weak_ptr<CSnowdomeTextureSet>> m_sets;
    std::vector<std::weak_ptr<CPathpoint>> m_pathpoints;
    std::weak_ptr<CSnowdomeElement> m_selected;
};

} // namespace Tovik
