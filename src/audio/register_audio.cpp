// Registers the song, song-link, playlist, ambient-sound and mechanics-sound classes and installs the
// hierarchy's sound hooks: playing a script by name and listing the sample files of a script, both through
// the sound manager.
#include "audio/register_audio.h"

#include "audio/scene_sounds.h"
#include "audio/song.h"
#include "audio/sound_instance.h"
#include "audio/sound_manager.h"
#include "hierarchy/hierarchy_services.h"

namespace Tovik {

void RegisterAudioClasses()
{
    CProject_Song::GetStaticClass();
    CProject_SongLink::GetStaticClass();
    CProject_MusicPlaylist::GetStaticClass();
    CAmbientSound::GetStaticClass();
    CMechanicsSound::GetStaticClass();

    SHierarchyServices& services = GetHierarchyServices();
    services.playSound = [](const std::string& name) -> std::shared_ptr<CSoundInstance> {
        std::shared_ptr<CSoundManager> manager = CSoundManager::GetInstance();
        return manager ? manager->PlaySound(name) : nullptr;
    };
    services.collectSoundScriptFiles = [](const std::string& script, std::vector<std::string>& files) {
        if (std::shared_ptr<CSoundManager> manager = CSoundManager::GetInstance())
            manager->CollectSoundFiles(script, files);
    };
}

} // namespace Tovik
