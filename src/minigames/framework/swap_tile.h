// The tile of a swap game (`TSwapTile`): a panel that belongs to its game, keeps its glide, tells the game
// when a glide arrives, and is dragged onto another tile to trade places with it. The game names its own
// effects: the tile class (Self) gives ShowDragEffects(game) for a drag's start and HideDragEffects(game) for
// its drop; the game (Game) gives IsActive(), OnElementArrived(), FindElementAt(point) and TrySwap(a, b).
#pragma once

#include "input/gesture_records.h"
#include "minigames/framework/swap_board.h"
#include "widgets/panel.h"

#include <memory>
#include <set>

namespace Tovik {

template <class Game, class Self> class TSwapTile : public CPanel {
public:
    // The owner becomes the game; the tile rests where it stands.
    void SetOwner(const std::shared_ptr<Game>& owner)
    {
        m_owner = owner;
        m_glide.RestAt(*this, GetPosition());
    }
    std::shared_ptr<Game> GetOwnerGame() const { return m_owner.lock(); }
    SSwapTileGlide& Glide() { return m_glide; }
    const SSwapTileGlide& Glide() const { return m_glide; }

    void Update(float dt) override
    {
        CPanel::Update(dt);
        if (m_glide.Step(*this, dt))
            if (std::shared_ptr<Game> owner = m_owner.lock())
                owner->OnElementArrived();
    }

    // A drag starts from the cell the tile rests on, while it does not glide.
    void DragStart(SDragGestureEventInfo*) override
    {
        std::shared_ptr<Game> owner = ActiveOwner();
        if (!owner || m_glide.moving)
            return;
        m_glide.resting = GetPosition();
        m_glide.dragging = true;
        static_cast<Self&>(*this).ShowDragEffects(*owner);
    }

    void DragUpdate(SDragGestureEventInfo* info) override
    {
        if (!m_glide.moving && m_glide.dragging)
            CPanel::DragUpdate(info);
    }

    // Dropped on another tile, the two trade places when the game allows it; else the tile goes back to its
    // cell.
    void DragEnd(SDragGestureEventInfo* info) override
    {
        if (!m_glide.dragging)
            return;
        if (info)
            CPanel::DragUpdate(info);
        std::shared_ptr<Game> owner = m_owner.lock();
        bool swapped = false;
        if (owner && info) {
            static_cast<Self&>(*this).HideDragEffects(*owner);
            std::shared_ptr<Self> target = owner->FindElementAt(ScenePointInParentOf(*this, info->position));
            if (target && owner->IsActive())
                swapped = owner->TrySwap(SelfTile(), target);
        }
        if (!swapped)
            SetPosition(m_glide.resting);
        m_glide.dragging = false;
    }

    // A cancelled drag ends as a drop does.
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }

    void GetExpectedGestures(std::set<int>& gestures) override
    {
        if (ActiveOwner()) {
            gestures.insert(GESTURE_TAP);
            gestures.insert(GESTURE_DRAG);
        }
    }

    vec2 m_CorrectLocation{-1.0f, -1.0f};

protected:
    // The owner while it takes the player's input.
    std::shared_ptr<Game> ActiveOwner() const
    {
        std::shared_ptr<Game> owner = m_owner.lock();
        return owner && owner->IsActive() ? owner : nullptr;
    }
    std::shared_ptr<Self> SelfTile() { return CastByClassDescriptor<Self>(GetSelf()); }

private:
    SSwapTileGlide m_glide;
    std::weak_ptr<Game> m_owner;
};

} // namespace Tovik
