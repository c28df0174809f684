// Registers the song, song-link, playlist, ambient-sound and mechanics-sound classes and installs the
// hierarchy's sound answers: playing a script by name and listing the sample files of a script, both through
// the sound manager.
#include "audio/register_audio.h"

#include "audio/scene_sounds.h"
#include "audio/song.h"
#include "audio/sound_instance.h"
#include "audio/sound_manager.h"
#include "hierarchy/hierarchy_services.h"

namespace Tovik {

namespace {

// A map's sounds go through the sound manager: a script played by name, and the sample files of a script.
class CHierarchyAudioAnswers : public IHierarchyAudio {
public:
    std::shared_ptr<CSoundInstance> PlaySound(const std::string& name) override
    {
        std::shared_ptr<CSoundManager> manager = CSoundManager::GetInstance();
        return manager ? manager->PlaySound(name) : nullptr;
    }
    void CollectSoundScriptFiles(const std::string& script, std::vector<std::string>& files) override
    {
        if (std::shared_ptr<CSoundManager> manager = CSoundManager::GetInstance())
            manager->CollectSoundFiles(script, files);
    }
};

} // namespace

void RegisterAudioClasses()
{
    CProject_Song::GetStaticClass();
    CProject_SongLink::GetStaticClass();
    CProject_MusicPlaylist::GetStaticClass();
    CAmbientSound::GetStaticClass();
    CMechanicsSound::GetStaticClass();
    InstallHierarchyAudio(std::make_shared<CHierarchyAudioAnswers>());
}

} // namespace Tovik
