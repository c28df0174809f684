// The match scrollable parts minigame: vertical strips of one tall wrapping image, each scrolled by dragging
// it; the "Game description" links make a dragged strip scroll others by a whole multiple of its movement.
// A drag that ends with every strip near its "End offset" glides them all onto it and finishes the game.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_library.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CMatchScrollablePartsMinigame;
class IGfxImage2D;

// One link of the "Game description": dragging the source part scrolls the target by multiplier times the
// same movement. Indices count over the game's collected parts.
struct SScrollLinkIndices {
    int source = 0;
    int target = 0;
    int multiplier = 0;
};

// The multiplier of a link is kept within this bound, so a product with a drag stays a sane number.
constexpr int kMaxScrollMultiplier = 1000;

// Reads the links of a "Game description" over partCount parts: the text unescaped, one link a line of
// exactly three fields "source;target;multiplier", each read as a leading whole number (blanks before it,
// anything after it ignored; none reads 0). Lines of other shapes and links naming a part outside
// 0 .. partCount - 1 are dropped. False, with the reason in error, only when the text is too long to read.
bool ReadScrollLinks(const std::string& text, size_t partCount, std::vector<SScrollLinkIndices>& links,
                     std::string& error);

class CScrollablePart : public CMinigameObject {
    TOVIK_CLASS(CScrollablePart, CMinigameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The glide onto "End offset" once every strip is within the tolerance.
    static constexpr float kGlideSeconds = 0.3f;

    CScrollablePart();
    ~CScrollablePart() override;

    void Update(float dt) override;
    void DetachAll() override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }
    void GetExpectedGestures(std::set<int>& gestures) override;

    // Scrolls by delta offset units, rounded away from zero, wrapping within "Total height".
    void Scroll(float delta);
    // Lays the two image pieces out for the current offset.
    void RefreshScrollImages();
    // The circular distance between the current and the target offset; 0 without a height.
    int GetOffsetDistance() const;
    // The owning minigame: the nearest ancestor that is one (cached).
    std::shared_ptr<CMatchScrollablePartsMinigame> GetMinigame();
    // Starts the glide from the current offset.
    void StartGlide();
    // The target offset at once (the skip).
    void ShowEndOffset();
    bool IsGliding() const { return m_ScrollToCorrectOffset; }

    int32_t m_VisiblePartHeight = 50;
    int32_t m_TotalHeight = 100;
    int32_t m_StartOffset = 0;
    int32_t m_EndOffset = 50;
    bool m_ScrollToCorrectOffset = false;
    float m_TimeOfScrollToCorrectOffset = 0.0f;
    int32_t m_OffsetAtScrollToCorrectOffsetStart = 0;

private:
    void SetPieceTexture(std::shared_ptr<IGfxImage2D>& piece, const std::string& name);

    bool m_skipNextDragUpdate = false;
    std::shared_ptr<IGfxImage2D> m_piece1;
    std::shared_ptr<IGfxImage2D> m_piece2;
    std::weak_ptr<CMatchScrollablePartsMinigame> m_minigame;
};

class CMatchScrollablePartsMinigame : public CBaseMinigame {
    TOVIK_CLASS(CMatchScrollablePartsMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    struct SScrollLink {
        std::weak_ptr<CScrollablePart> source;
        std::weak_ptr<CScrollablePart> target;
        int multiplier = 0;
    };

    CMatchScrollablePartsMinigame();
    ~CMatchScrollablePartsMinigame() override;

    void Update(float dt) override;
    void DetachAll() override;
    void InitGame() override;
    void CheckStartingBoard() override;
    // Every strip on its target offset, then FinishGame.
    void SolveOnSkip() override;

    // Scrolls the direct link targets of the source by their multiple of delta.
    void PropagateScroll(const CScrollablePart& source, float delta);
    // At a drag's end: with every strip within the tolerance, all of them start gliding.
    void CheckTolerance();
    // Whether every strip stands within "Scroll offset tolerance" of its "End offset" (the win test).
    bool IsWithinTolerance() const;
    // At a glide's end: finishes when every strip rests on its target.
    void CheckSolved();
    // A drag moved a strip this frame: the scroll sound's time advances.
    void RequestScrollSound() { m_scrollSoundPending = true; }

    const std::vector<std::weak_ptr<CScrollablePart>>& GetParts() const { return m_parts; }
    const std::vector<SScrollLink>& GetLinks() const { return m_links; }

    std::string m_GameDescription;
    uint32_t m_ScrollOffsetTolerance = 10;
    float m_TimeToFireSound = 1.0f;
    std::string m_ScrollSound;
    bool m_RandomizeStartOffset = false;
    bool m_LoadedFromSave = false;

private:
    std::vector<std::weak_ptr<CScrollablePart>> m_parts;
    std::vector<SScrollLink> m_links;
    bool m_scrollSoundPending = false;
    float m_scrolledTime = 0.0f;
};

} // namespace Tovik
