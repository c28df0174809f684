// CMoviePanel: the synchronised play, the per-frame drive of the fire-track scenario, the drawables'
// activation by visibility, and the class registration.
#include "widgets/movie_panel.h"

#include "audio/music_manager.h"
#include "core/zull.h"
#include "gfx/gfx_animated_element.h"
#include "gfx/gfx_image_2d.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_binder.h"
#include "widgets/scenario_timeline.h"

namespace Tovik {

// The scenario references of the widgets point at hierarchy objects until the scenario class exists.

namespace {

// Whether the music can give a movie its clock: the engine has an audio device, and a music manager that
// is not disabled.
bool MusicCanDriveMovie()
{
    IZull* engine = GetEngine();
    if (!engine || !engine->GetAudioDevice())
        return false;
    std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    return music && !music->IsDisabled();
}

} // namespace

CMoviePanel::CMoviePanel() = default;

CMoviePanel::~CMoviePanel()
{
    m_SyncTimer.reset();
    m_FireTrackScenario.Reset();
}

void CMoviePanel::Play()
{
    std::shared_ptr<IGfxImage2D> image = m_Image;
    if (image && !image->IsPlaying() && m_AVSync) {
        if (MusicCanDriveMovie()) {
            // The drawable's movie holds the clock; the panel keeps it weakly, and a new play replaces it.
            auto timer = std::make_shared<CAVSyncTimer>(m_TimeOffset);
            m_SyncTimer = timer;
            image->SetSyncTimer(timer);
        }
        // The scenario's duration is computed afresh (and cached) for the synchronisation in Update.
        if (IScenarioTimeline* scenario = AsScenarioTimeline(m_FireTrackScenario.Lock()))
            scenario->ComputeDuration();
    }
    CPanel::Play();
}

void CMoviePanel::Update(float dt)
{
    CPanel::Update(dt);
    std::shared_ptr<IGfxImage2D> image = m_Image;
    if (!image || !image->IsPlaying() || !m_AVSync)
        return;
    const std::shared_ptr<CHierarchyObject> target = m_FireTrackScenario.Lock();
    IScenarioTimeline* scenario = AsScenarioTimeline(target);
    std::shared_ptr<IAVSyncTimer> timer = m_SyncTimer.lock();
    if (!scenario || !timer)
        return;
    // While the scenario's cached duration is above its current time, it follows the movie's clock, so its
    // tracks fire with the movie.
    if (scenario->GetDuration() > scenario->GetTime())
        scenario->SetTime(timer->GetTime());
}

void CMoviePanel::LoadGfxResources()
{
    if (IsVisibleInTree())
        CPanel::LoadGfxResources();
}

void CMoviePanel::UpdateGfxVisibility()
{
    CPanel::UpdateGfxVisibility();
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    if (!hierarchy || !hierarchy->AreGraphicsCreated())
        return;
    if (IsVisibleInTree())
        CPanel::LoadGfxResources();
    else
        CPanel::ReleaseGfxResources();
}

TOVIK_IMPLEMENT_CLASS(CMoviePanel, 0)
{
    bind.Group("Graphics");
    bind.Field("AV Sync", &CMoviePanel::m_AVSync);
    bind.Field("Time Offset", &CMoviePanel::m_TimeOffset);
    bind.Field("Fire Track Scenario", &CMoviePanel::m_FireTrackScenario);
    bind.Group("");
}

} // namespace Tovik
