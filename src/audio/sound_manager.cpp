// The sound manager: the template cache and its reloads, starting copies under the live-instance limit, the
// playing list stepped each frame, volume categories with the ambient fade, console words and debug log.
#include "audio/sound_manager.h"

#include "audio/sound_instance.h"
#include "core/device_type_info.h"
#include "core/stream_memory.h"
#include "core/string_utils.h"
#include "core/xml.h"
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "filesystem/lookup.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>

namespace Tovik {

namespace {

// The one manager that the free functions here work on. It is empty before CreateSoundManager and
// after ReleaseSoundManager, so they test it before use, and GetInstance hands out an empty
// pointer then.
std::shared_ptr<CSoundManager> g_manager;

// A parsed document, or empty when the text is no XML document.
std::shared_ptr<IXMLNode> ParseScript(const std::shared_ptr<IStreamReader>& stream)
{
    auto root = LoadXml(stream);
    // A root with an empty name counts as a parse failure too, so callers have a single null to
    // test.
    if (!root || !root->GetName()[0])
        return nullptr;
    return root;
}

bool EndsWithWavIgnoringCase(const std::string& name)
{
    // A bare ".wav" is refused, since a name must stand before the extension. "A.WAV" has 5
    // characters, so the loop compares indices 1 to 4 after lowering ASCII capitals.
    if (name.size() <= 4)
        return false;
    static const char wav[] = ".wav";
    for (std::size_t i = 0; i < 4; ++i) {
        char c = name[name.size() - 4 + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != wav[i])
            return false;
    }
    return true;
}

} // namespace

void CreateSoundManager()
{
    // A repeated call keeps the existing manager, with its cached scripts and playing list.
    if (!g_manager)
        g_manager = std::make_shared<CSoundManager>();
}

void ReleaseSoundManager()
{
    // Drops only this reference; a caller still holding the pointer from GetInstance keeps the
    // manager alive.
    g_manager.reset();
}

void UpdateSoundManager(float dt)
{
    if (g_manager)
        g_manager->Update(dt);
}

std::shared_ptr<CSoundManager> CSoundManager::GetInstance()
{
    return g_manager;
}

// Prefers the file system the manager answers with and asks the engine directly only while no
// manager exists. The result is null when there is no engine either.
std::shared_ptr<IFileSystem> SoundFileSystem()
{
    if (g_manager)
        return g_manager->Files();
    IZull* engine = GetEngine();
    return engine ? engine->GetFileSystem() : nullptr;
}

bool SoundLogEnabled()
{
    return g_manager && g_manager->GetLogStream();
}

void SoundLog(const char* format, ...)
{
    // Nothing is formatted while no log stream is open. This test also guarantees that g_manager
    // and its stream can be used further down.
    if (!SoundLogEnabled())
        return;
    std::string line;
    va_list args;
    va_start(args, format);
    StringPrintfV(line, format, args);
    va_end(args);
    line += "\r\n";
    const auto& stream = g_manager->GetLogStream();
    stream->Write(line.data(), static_cast<unsigned>(line.size()));
}

std::shared_ptr<IFileSystem> CSoundManager::Files() const
{
    if (m_files)
        return m_files;
    IZull* engine = GetEngine();
    return engine ? engine->GetFileSystem() : nullptr;
}

// ---- scripts ----

CSoundManager::Instance CSoundManager::LoadSoundScript(const std::shared_ptr<IStreamReader>& stream,
                                                       const std::string& name)
{
    if (!stream)
        return nullptr;
    auto root = ParseScript(stream);
    if (!root) {
        SoundLog("E:Failed to create xml for file %s", name.c_str());
        TOVIK_LOG(this, LOG_ERROR, "CSoundManager::LoadSoundScript", "Failed to create xml for file %s",
                  name.c_str());
        return nullptr;
    }
    auto instance = std::make_shared<CSoundInstance>();
    if (!instance->LoadXml(root)) {
        SoundLog("E:Failed to load sound %s", name.c_str());
        TOVIK_LOG(this, LOG_ERROR, "CSoundManager::LoadSoundScript", "Failed to load sound %s", name.c_str());
        return nullptr;
    }
    instance->SetScriptName(name);
    return instance;
}

CSoundManager::Instance CSoundManager::LoadScriptFile(const std::string& name)
{
    auto files = Files();
    if (name.empty() || !files || !files->FileExists(name))
        return nullptr;
    auto stream = files->OpenFile(name);
    if (!stream)
        return nullptr;
    return LoadSoundScript(stream, name);
}

CSoundManager::Instance CSoundManager::FindScript(const std::string& name) const
{
    // An unloaded script keeps its key with an empty pointer, so null means either an unknown name
    // or an unloaded one.
    auto it = m_scripts.find(name);
    return it == m_scripts.end() ? nullptr : it->second;
}

CSoundManager::Instance CSoundManager::GetOrLoadScript(const std::string& name)
{
    if (name.empty())
        return nullptr;
    if (auto found = FindScript(name))
        return found;
    auto loaded = LoadScriptFile(name);
    // Only a successful load is cached; after a failure the next request tries the file again.
    if (loaded)
        m_scripts[name] = loaded;
    return loaded;
}

bool CSoundManager::UnloadScript(const std::string& name)
{
    if (!FindScript(name))
        return false;
    // The key stays in the map on purpose of the lookups: FindScript then answers null,
    // GetOrLoadScript fills the entry again, and ReloadAllScripts still sees the name.
    m_scripts[name].reset();
    return true;
}

bool CSoundManager::CanLoadScript(const std::string& name)
{
    // Does a full read and parse and then drops the result; the cache is not touched, but a
    // damaged script still logs its errors.
    return LoadScriptFile(name) != nullptr;
}

CSoundManager::Instance CSoundManager::ReloadScript(const std::string& name)
{
    auto existing = FindScript(name);
    if (!existing)
        return GetOrLoadScript(name);
    auto files = Files();
    auto stream = files ? files->OpenFile(name) : nullptr;
    if (!stream)
        return nullptr;
    // The new text is opened and parsed before the cached script is touched, so a missing file or
    // broken XML leaves the old one as it was. After that the same object is refilled, and
    // pointers to it stay valid.
    auto root = ParseScript(stream);
    if (!root)
        return nullptr;
    existing->UnloadData();
    if (!existing->LoadXml(root))
        return nullptr;
    existing->LoadData();
    return existing;
}

void CSoundManager::ReloadAllScripts()
{
    // Names are copied first because ReloadScript can write to m_scripts through GetOrLoadScript.
    // Unloaded entries are in the list too, so they are loaded again.
    std::vector<std::string> names;
    for (const auto& entry : m_scripts)
        names.push_back(entry.first);
    for (const auto& name : names)
        ReloadScript(name);
}

// ---- playing ----

CSoundManager::Instance CSoundManager::PlayCopy(const std::string& name, bool voiceOver)
{
    if (name.empty())
        return nullptr;
    auto found = FindScript(name);
    // Once sound is disabled no new script is read here, so a name gets past this point only if
    // its script is already cached.
    if (!m_disabled && !found)
        found = GetOrLoadScript(name);
    if (!found)
        return nullptr;
    // The cached script serves as a template: a clone is played, with handles of its own, which is
    // why StartInstance is told to load data. The voice-over mark must be set before that call,
    // which picks the volume category by it.
    auto copy = std::static_pointer_cast<CSoundInstance>(found->Clone(false));
    if (voiceOver)
        copy->SetVoiceOver(true);
    return StartInstance(copy, true);
}

CSoundManager::Instance CSoundManager::PlaySoundByName(const std::string& name)
{
    return PlayCopy(name, false);
}

CSoundManager::Instance CSoundManager::PlayVoiceOver(const std::string& name)
{
    return PlayCopy(name, true);
}

CSoundManager::Instance CSoundManager::PlayInstance(const std::shared_ptr<ISoundInstance>& instance)
{
    // The cast rejects both a null pointer and a node that is not a script root. The clone shares
    // the handles of its source, so no data is loaded for it.
    if (!dynamic_cast<CSoundInstance*>(instance.get()))
        return nullptr;
    return StartInstance(std::static_pointer_cast<CSoundInstance>(instance->Clone(true)), false);
}

CSoundManager::Instance CSoundManager::PlaySoundText(const std::string& text)
{
    auto stream =
        std::make_shared<CMemoryStreamReader>(text.data(), static_cast<unsigned>(text.size()), "Sound");
    return StartInstance(LoadSoundScript(stream, "CustomGivenSound"), true);
}

CSoundManager::Instance CSoundManager::StartInstance(const Instance& instance, bool loadData)
{
    // Common end of all play calls. A null instance, such as the result of a failed parse, is
    // answered with null, as is one whose live count is above the limit.
    if (!instance || instance->GetLiveCount() > kMaxLiveSoundInstances)
        return nullptr;
    // Only the low 16 bits are kept, so serials repeat: 65536 gives 0 again, and 32768 shows up as
    // -32768.
    instance->SetSerial(static_cast<std::int16_t>(m_nextSerial & 0xFFFF));
    ++m_nextSerial;
    if (loadData)
        instance->LoadData();
    // Volumes are handed over before Play so that the sound starts at the current levels.
    instance->SetCategoryVolume(instance->IsVoiceOver() ? m_voiceOverVolume : m_soundVolume);
    instance->SetAmbientVolume(m_ambientVolume);
    instance->Play();
    m_playing.push_back(instance);
    return instance;
}

// ---- stopping and pausing ----

void CSoundManager::StopSound(const std::string& name, bool fadeOut)
{
    // A faded sound stays in the list, because it needs further updates until it ends and Update
    // removes it. A sound stopped at once is erased, and the index stays put since the next entry
    // has moved into its place.
    for (std::size_t i = 0; i < m_playing.size();) {
        auto instance = m_playing[i];
        if (instance->GetScriptName() != name) {
            ++i;
            continue;
        }
        if (fadeOut) {
            instance->ForceEnd();
            ++i;
        } else {
            instance->Stop();
            m_playing.erase(m_playing.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void CSoundManager::StopAllSounds()
{
    // The list is emptied before the first Stop, so the loop runs over a local list that no change
    // to m_playing can disturb.
    auto playing = std::move(m_playing);
    m_playing.clear();
    for (auto& instance : playing)
        instance->Stop();
}

void CSoundManager::FadeOutAllSounds()
{
    for (auto& instance : m_playing)
        instance->ForceEnd();
}

void CSoundManager::PauseAllSounds(bool paused)
{
    for (auto& instance : m_playing)
        instance->SetPausedByCall(paused);
}

void CSoundManager::SetActive(bool active)
{
    // Passes on changes only: with active true and m_inactive false both sides are false and
    // nothing is done.
    if (!active == m_inactive)
        return;
    m_inactive = !active;
    for (auto& instance : m_playing)
        instance->SetPaused(m_inactive);
}

void CSoundManager::DisableSound()
{
    StopAllSounds();
    m_disabled = true;
}

// ---- volumes ----

void CSoundManager::SetSoundVolume(float volume)
{
    // Sounds already playing are told here; later ones take the stored value in StartInstance.
    // Voice-overs are skipped because they follow their own volume.
    m_soundVolume = ClampSoundValue(volume, 0.0f, 1.0f);
    for (auto& instance : m_playing)
        if (!instance->IsVoiceOver())
            instance->SetCategoryVolume(m_soundVolume);
}

void CSoundManager::SetVoiceOverVolume(float volume)
{
    m_voiceOverVolume = ClampSoundValue(volume, 0.0f, 1.0f);
    for (auto& instance : m_playing)
        if (instance->IsVoiceOver())
            instance->SetCategoryVolume(m_voiceOverVolume);
}

void CSoundManager::SetAmbientVolume(float volume)
{
    // Leaves m_ambientRate alone, since Update calls this for each step of a running fade.
    m_ambientVolume = ClampSoundValue(volume, 0.0f, 1.0f);
    for (auto& instance : m_playing)
        instance->SetAmbientVolume(m_ambientVolume);
}

void CSoundManager::FadeAmbientVolume(float target, float seconds)
{
    target = ClampSoundValue(target, 0.0f, 1.0f);
    m_ambientTarget = target;
    // The rate is signed volume per second: from 1.0 to 0.25 in 3 seconds gives -0.25. With a
    // zero, infinite or NaN time, or when already at the target, any running fade is cancelled and
    // the target applies at once.
    if (seconds != 0.0f && std::isfinite(seconds) && m_ambientVolume != target) {
        m_ambientRate = (target - m_ambientVolume) / seconds;
        return;
    }
    m_ambientRate = 0.0f;
    SetAmbientVolume(target);
}

float CSoundManager::GetAmbientVolume() const
{
    // During a fade this answers the volume being approached, not the momentary one.
    return m_ambientRate != 0.0f ? m_ambientTarget : m_ambientVolume;
}

void CSoundManager::Update(float dt)
{
    if (m_inactive)
        return;
    if (!std::isfinite(dt))
        dt = 0.0f;
    if (m_ambientRate != 0.0f) {
        const float step = dt * m_ambientRate;
        float current = m_ambientVolume;
        // A step longer than the remaining distance ends the fade exactly on the target. At 0.3
        // heading for 0.25 with a step of -0.125, 0.125 exceeds 0.05, so the volume becomes 0.25
        // and the rate 0.
        if (std::fabs(step) > std::fabs(m_ambientTarget - current)) {
            current = m_ambientTarget;
            m_ambientRate = 0.0f;
        } else {
            current += step;
        }
        SetAmbientVolume(current);
    }
    for (std::size_t i = 0; i < m_playing.size();) {
        // Held while it updates: a callback below may change the list.
        auto instance = m_playing[i];
        instance->Update(dt);
        // The index may point elsewhere after the update, so an ended instance is erased only if
        // it still sits at i. Otherwise i stays, and the loop goes on with whatever is there now.
        if (instance->IsPlaying())
            ++i;
        else if (i < m_playing.size() && m_playing[i] == instance)
            m_playing.erase(m_playing.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// ---- data ----

void CSoundManager::UnloadAllData()
{
    for (auto& instance : m_playing)
        instance->UnloadData();
    // The null test is needed for names whose script was unloaded but whose key remains.
    for (auto& entry : m_scripts)
        if (entry.second)
            entry.second->UnloadData();
}

void CSoundManager::LoadPlayingData()
{
    // Cached scripts are left out; PlayCopy loads data for each copy it starts.
    for (auto& instance : m_playing)
        instance->LoadData();
}

void CSoundManager::UnloadInstanceData(const std::shared_ptr<ISoundInstance>& instance)
{
    if (instance)
        instance->UnloadData();
}

void CSoundManager::CollectSoundFiles(const std::string& name, std::vector<std::string>& list)
{
    auto found = FindScript(name);
    // An uncached script is read just for this call and not added to the cache.
    if (!found)
        found = LoadScriptFile(name);
    if (!found)
        return;
    // The list may already hold names from the caller; only those added from this index on get the
    // other extension, as "step.WAV" to "step.caf".
    const std::size_t before = list.size();
    found->CollectFileNames(list);
    IZull* engine = GetEngine();
    if (!engine)
        return;
    auto device = engine->GetDevice();
    const char* deviceName = device ? device->GetName() : "";
    const bool cafDevice = engine->GetPlatformType() == 2 || std::strcmp(deviceName, "kindle_fire") == 0 ||
                           std::strcmp(deviceName, "metro") == 0;
    if (!cafDevice)
        return;
    for (std::size_t i = before; i < list.size(); ++i)
        if (EndsWithWavIgnoringCase(list[i]))
            list[i].replace(list[i].size() - 4, 4, ".caf");
}

void CSoundManager::ExecuteConsoleCommand(const std::string& text)
{
    // Only the first word selects the command, in exact lower case; further words and unknown
    // commands are ignored.
    const std::vector<std::string> words = RegexSearch("[.A-Za-z0-9_-]+\\b", text);
    if (words.empty())
        return;
    const std::string& first = words.front();
    if (first == "unloaddata") {
        UnloadAllData();
    } else if (first == "loaddata") {
        LoadPlayingData();
    } else if (first == "teststream") {
        auto files = Files();
        if (files)
            SetLogStream(files->OpenForWrite("SoundDebug.txt", "./", WRITE_OUTSIDE_GAME));
    } else if (first == "disable") {
        DisableSound();
    }
}

} // namespace Tovik
