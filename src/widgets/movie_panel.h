// CMoviePanel: a panel meant for movie textures, which can follow the music's clock ("AV Sync") and drive
// a scenario to the movie's time, and which keeps its drawables inactive while it is not visible.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>

namespace Tovik {

class IAVSyncTimer;

class CMoviePanel : public CPanel {
    TOVIK_CLASS(CMoviePanel, CPanel)
public:
    CMoviePanel();
    ~CMoviePanel() override;

    // With "AV Sync" on and a drawable that does not play: the music clock (when music can drive the
    // movie) and the scenario's fresh duration; then the panel's play.
    void Play() override;
    // The panel's update, then the scenario follows the sync timer while the movie plays.
    void Update(float dt) override;
    // The hierarchy's activation of the drawables: only a panel visible in the tree activates them.
    void LoadGfxResources() override;
    // Shows or hides the drawables, then, in a hierarchy whose drawables are active, activates them
    // while the panel is visible in the tree and deactivates them while it is not.
    void UpdateGfxVisibility() override;

    bool IsAVSync() const { return m_AVSync; }
    float GetTimeOffset() const { return m_TimeOffset; }
    // The clock handed to the drawable by the last synchronised play, while the drawable keeps it.
    std::shared_ptr<IAVSyncTimer> GetSyncTimer() const { return m_SyncTimer.lock(); }

    bool m_AVSync = true;
    float m_TimeOffset = 0.0f;
    // The scenario whose tracks fire at the movie's times. Typed as a hierarchy object (the stored form, the
    // target's key, is the same); the panel acts only when it is a CScenario.
    reference_ptr<CHierarchyObject> m_FireTrackScenario;

private:
    std::weak_ptr<IAVSyncTimer> m_SyncTimer;
};

} // namespace Tovik
