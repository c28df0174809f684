// The objects that lie in the tiles of a match-many board: CMMObject (a textured physics panel cloned from
// a template, with its texture stages, its delayed destruction in one of four ways, its fall into a tile
// and its idle scenario), CMMGem (the object the player taps: idle animations, the highlight of a matching
// group under the pointer, the transformation into another kind of gem) and CMMTexture (one named texture
// stage of an object).
#pragma once

#include "core/math_types.h"
#include "effects/physics_body.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CMatchManyMinigame;
class CMMTexture;

// The file filter of the match-many fields that name a picture.
inline constexpr char kMatchManyImageFilter[] =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All image formats (*.dds "
    "*.jpg *.jpeg *.png)";
class CMMTile;
class CScenario;

// The target of a designer's reference; one that names nothing is not looked up: a look-up takes the object
// registry's lock, and the board asks for its scenarios every frame for every tile and object.
template <class T> std::shared_ptr<T> LockNamed(reference_ptr<T>& reference)
{
    if (reference.IsNull() && !reference.HasCachedObject())
        return nullptr;
    return reference.Lock();
}
// The same without taking a reference, for a caller that only looks at the target.
template <class T> T* PeekNamed(reference_ptr<T>& reference)
{
    // The key compared inline (the reference's own test is a virtual call): most of these are empty.
    if (reference.GetKey() == ZULL_GUID{} && !reference.HasCachedObject())
        return nullptr;
    return reference.Peek();
}

class CMMObject : public CPhysicsObject2D {
    TOVIK_CLASS(CMMObject, CPhysicsObject2D)
    TOVIK_MINIGAME_LOOKUP()
public:
    // "state": resting, hit (waiting for its delay), launched, leaving the board, falling into its tile,
    // turning into another kind of gem.
    static constexpr int kIdle = 0;
    static constexpr int kHit = 1;
    static constexpr int kLaunched = 2;
    static constexpr int kLeaving = 3;
    static constexpr int kFalling = 4;
    static constexpr int kTransforming = 5;
    // "Destruction type".
    static constexpr int kPhysics1 = 0;
    static constexpr int kPhysics2 = 1;
    static constexpr int kCustomScenario = 2;
    static constexpr int kImageAnimation = 3;
    static constexpr const char* kDestructionTypeNames[] = {"PHYSICS1", "PHYSICS2", "CUSTOM_SCENARIO",
                                                            "IMAGE_ANIMATION"};
    // The play field an object thrown off the board leaves.
    static constexpr float kFieldWidth = 1280.0f;
    static constexpr float kFieldHeight = 768.0f;

    // "Alpha Blend Mode" 1 unless the map says otherwise.
    CMMObject();
    ~CMMObject() override;

    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void Update(float dt) override;
    // Resting in its tile: idle, with no idle scenario to start and no fall left.
    bool IsAtRest() const override;
    // In play a physics-destroyed object gets its point body; the picture of stage 0 is shown.
    void PostLoad() override;
    // The widget's, then the drawables of the object and everything under it follow its visibility, even
    // when the flag already had the value.
    void SetVisible(bool visible) override;

    // The first listed stage's texture becomes the picture.
    virtual void OnStageTextureChanged(const std::shared_ptr<CMMTexture>& stage);
    // Lists the stage once (by its id).
    virtual void AddTextureStage(const std::shared_ptr<CMMTexture>& stage);
    virtual int GetStageCount();
    virtual std::string GetStageTexture(int index);
    virtual std::shared_ptr<CMMObject> GetTemplate();
    virtual void SetTemplate(const std::shared_ptr<CMMObject>& source);
    virtual std::shared_ptr<CMMTile> GetTile() const;
    // Starts the destruction after the delay; nothing while already hit, launched or transforming.
    virtual void Destroy(float delay);
    virtual void SetState(int state);
    virtual void Highlight() {}
    virtual void Unhighlight() {}
    virtual void RefreshHighlight() {}

    // The nearest match-many game above the object, kept once found.
    std::shared_ptr<CMatchManyMinigame> GetMinigame();
    // The same without taking a reference, for the frame's reads of the game's state.
    CMatchManyMinigame* PeekMinigame();
    // The whole destruction at once: the tile lets the object go and it leaves for "Garbage".
    void DestroyNow();
    int GetState() const { return m_State; }
    float GetHitDelay() const { return m_hitDelay; }
    const vec2& GetFallVelocity() const { return m_fallVelocity; }
    // The object was cloned from a template: only such objects take part in play.
    bool IsBoardObject()
    {
        const CMMObject* source = m_TemplateObject.Peek();
        return source && source != this;
    }

    int m_CurrentTexStage = 0;
    int m_DestructionType = kPhysics1;
    reference_ptr<CScenario> m_DestroyScenario;
    reference_ptr<CScenario> m_IdleScenario;
    std::string m_DestructionTexture;
    reference_ptr<CHierarchyObject2D> m_GhostTarget;
    reference_ptr<CMMObject> m_TemplateObject;
    std::string m_GhostTexture;
    std::string m_DestroySound;
    std::string m_TextureStage0;
    std::string m_TextureStage1;
    std::string m_TextureStage2;
    std::string m_TextureStage3;
    int m_State = kIdle;

protected:
    // Whether the board lets the object play this frame (also while the win scenario runs).
    bool CanPlay(float dt);
    // The destruction of its type starts; the state becomes launched.
    void StartDestruction();
    // The throw, the destroy scenario or the destruction animation, by "Destruction type".
    void RunDestruction();
    // The tile lets the object go and it moves under "Garbage", renamed to stay unique.
    void LeaveTile();
    // Whether a thrown-off object's destruction is over.
    bool IsDestructionOver();
    void DeleteSelf();

private:
    std::vector<std::weak_ptr<CMMTexture>> m_stages;
    WeakLink<CMatchManyMinigame> m_game;
    float m_hitDelay = 0.0f;
    float m_idleDelay;
    vec2 m_hitPoint;
    vec2 m_fallVelocity;
};

class CMMGem : public CMMObject {
    TOVIK_CLASS(CMMGem, CMMObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The scale of the gems of a matching group under the pointer.
    static constexpr float kHighlightScale = 1.15f;

    CMMGem();
    ~CMMGem() override;

    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void Update(float dt) override;
    // The object's, with no idle animation timed and no loop to answer.
    bool IsAtRest() const override;
    void PostLoad() override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void OnAnimationLooped() override;
    // The object's destruction, and the hit of the shield over its tile.
    void Destroy(float delay) override;
    void Highlight() override;
    void Unhighlight() override;
    void RefreshHighlight() override;

    // Turns into the kind of the source gem over one second; nothing without a source.
    virtual void StartTransformation(const std::shared_ptr<CMMGem>& source);
    // The idle start: a random phase of the special animation's timer, then the idle animation loops.
    void StartIdle();
    // Takes the source's picture, template, children and designer fields.
    void ApplyTemplate(const std::shared_ptr<CMMGem>& source);
    bool IsHighlighted() const { return !m_highlighted.empty(); }
    // The pointer is over the gem: its highlight is renewed when the board changes.
    bool IsPointerOver() const { return m_pointerOver; }

    float m_IdleRandomInterval = -1.0f;
    std::string m_IdleAnimation;
    std::string m_IdleSpecialAnimation;

private:
    void StepIdleAnimation(float dt);
    void StepTransformation(float dt);

    float m_idleTimer = 0.0f;
    std::vector<std::weak_ptr<CMMGem>> m_highlighted;
    bool m_pointerOver = false;
    bool m_loopedThisFrame = false;
    std::weak_ptr<CMMGem> m_transformSource;
    float m_transformTime = 0.0f;
};

class CMMTexture : public CHierarchyObject {
    TOVIK_CLASS(CMMTexture, CHierarchyObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMMTexture();
    ~CMMTexture() override;

    // The object the stage names a texture of: its grandparent when that is a match-many object, else its
    // parent when that is one; none without a grandparent.
    std::shared_ptr<CMMObject> GetOwnerObject() const;
    const std::string& GetTexture() const { return m_Texture; }
    // Announces itself to its owner.
    void SetParent(const HierarchyObjectPtr& parent) override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    std::string m_Texture;
};

} // namespace Tovik
