// Sound script trees: the node interfaces, the state every node shares, the containers that play their
// children together, by weighted chance or one after another, and the root of a loaded script.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IXMLNode;
class ISoundLow;

using SoundHandleList = std::vector<std::shared_ptr<ISoundLow>>;
using SoundFileNameList = std::vector<std::string>;

// Pans combined pairwise: symmetric, a when b is 0, always inside [-1, 1].
float CombinePan(float a, float b);
// Clamps to [low, high]; infinity becomes the bound it points to and NaN the lower bound, so no NaN
// reaches a sound handle.
float ClampSoundValue(float v, float low, float high);
// (RandomNumber() % 10000) / 10000: the draw every random choice of a script uses.
float SoundRandom();
// The debug log line of a node: "I:" or "E:", then "[serial,depth]" padded by two spaces per depth.
void SoundNodeLog(char kind, int serial, int depth, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Limits of one script read: deeper trees or more nodes make the script damaged.
constexpr int kMaxSoundScriptDepth = 32;
constexpr int kMaxSoundScriptNodes = 4096;
// Counts one node of the script being read at the given depth; false (logged once) past the limits.
bool CountSoundScriptNode(int depth);

// Attribute forms of a script: floats by atof, bools true for a first character '1', 'T' or 't'; an
// absent attribute gives the fallback.
float ReadScriptFloat(const IXMLNode& element, const char* name, float fallback);
bool ReadScriptBool(const IXMLNode& element, const char* name, bool fallback);
void WriteScriptFloat(IXMLNode& element, const char* name, float value);

class ISoundComponent {
public:
    virtual ~ISoundComponent() = default;
    virtual unsigned GetChildCount() const = 0;
    virtual std::shared_ptr<ISoundComponent> GetChild(unsigned index) const = 0;
    virtual const char* GetClassName() const = 0;
};

class ISoundInstance : public ISoundComponent {
public:
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void ForceEnd() = 0;
    virtual bool IsPlaying() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void SetPan(float pan) = 0;
    virtual void CollectHandles(SoundHandleList& list) = 0;
    virtual void CollectFileNames(SoundFileNameList& list) = 0;
    virtual int GetWeight() = 0;
    virtual void Update(float dt) = 0;
    virtual void LoadData() = 0;
    virtual void UnloadData() = 0;
    virtual std::shared_ptr<ISoundInstance> Clone(bool shareHandles) = 0;
    virtual bool LoadXml(const std::shared_ptr<IXMLNode>& element) = 0;
    virtual bool SaveXml(const std::shared_ptr<IXMLNode>& element) = 0;
    virtual void SetParentVolume(float volume) = 0;
    virtual void SetParentPitch(float pitch) = 0;
    virtual void SetParentPan(float pan) = 0;
    virtual void StopLooping() = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual void SetFadeInTime(float seconds) = 0;
    virtual void SetFadeOutTime(float seconds) = 0;
    virtual void SetForcedEndTime(float seconds) = 0;
    virtual void SetCategoryVolume(float volume) = 0;
    virtual void SetAmbientVolume(float volume) = 0;
    virtual void SetSerial(std::int16_t serial) = 0;
};

// The state every node shares, and the operations that work alike on every node.
class CContainerContent : public ISoundInstance {
public:
    unsigned GetChildCount() const override { return 0; }
    std::shared_ptr<ISoundComponent> GetChild(unsigned) const override { return nullptr; }
    void Play() override {}
    void Update(float) override {}
    bool IsPlaying() override { return m_playing; }
    int GetWeight() override { return m_weight; }
    void SetParentVolume(float volume) override;
    void SetParentPitch(float pitch) override;
    void SetParentPan(float pan) override;
    void SetFadeInTime(float seconds) override;
    void SetFadeOutTime(float seconds) override;
    void SetForcedEndTime(float seconds) override;
    void SetAmbientVolume(float) override {}
    void SetSerial(std::int16_t serial) override { m_serial = serial; }
    // Appends the handles of the sample files that play now, in tree order; loads nothing.
    virtual void CollectPlayingHandles(SoundHandleList&) {}

    float GetOwnVolume() const { return m_volume; }
    float GetOwnPan() const { return m_pan; }
    float GetOwnPitch() const { return m_pitch; }
    float GetParentVolume() const { return m_parentVolume; }
    float GetParentPan() const { return m_parentPan; }
    float GetParentPitch() const { return m_parentPitch; }
    float GetFadeInTime() const { return m_fadeInTime; }
    float GetFadeOutTime() const { return m_fadeOutTime; }
    float GetForcedEndTime() const { return m_forcedEndTime; }
    bool IsLooped() const { return m_looped; }
    std::int16_t GetDepth() const { return m_depth; }
    void SetDepth(std::int16_t depth) { m_depth = depth; }

protected:
    // Reads "Pan", "Pitch", "Volume", "Weight", "Looped" and the three fade times (noting which were given).
    void ReadNodeAttributes(const IXMLNode& element);
    void WriteNodeAttributes(IXMLNode& element) const;
    void CopyCommon(const CContainerContent& from);
    // Hands the three fade times to the node's children; each node class says who they are.
    virtual void PassFadeInTime() = 0;
    virtual void PassFadeOutTime() = 0;
    virtual void PassForcedEndTime() = 0;

    float m_pitch = 1.0f;
    float m_pan = 0.0f;
    float m_volume = 1.0f;
    float m_parentPitch = 1.0f;
    float m_parentPan = 0.0f;
    float m_parentVolume = 1.0f;
    float m_fadeInTime = 0.0f;
    float m_fadeOutTime = 0.0f;
    float m_forcedEndTime = 2.0f;
    bool m_looped = false;
    bool m_playing = false;
    bool m_fadeInGiven = false;
    bool m_fadeOutGiven = false;
    bool m_forcedEndGiven = false;
    int m_weight = 1;
    std::int16_t m_depth = 0;
    std::int16_t m_serial = -1;
};

class CSoundContainer;

// One step of a container's queue: true while it goes on.
class CSoundAction {
public:
    virtual ~CSoundAction() = default;
    virtual bool Run(float dt) = 0;
};

class CSoundActionPlay : public CSoundAction {
public:
    explicit CSoundActionPlay(CSoundContainer* container) : m_container(container) {}
    bool Run(float dt) override;
    bool IsPlayStep() const { return true; }
    bool HasStarted() const { return m_started; }

private:
    CSoundContainer* m_container;
    bool m_started = false;
};

class CSoundActionWait : public CSoundAction {
public:
    explicit CSoundActionWait(float seconds) : m_secondsLeft(seconds) {}
    bool Run(float dt) override;

private:
    float m_secondsLeft;
};

// Plays all its children together, after an optional random delay, with an optional wait after.
class CSoundContainer : public CContainerContent {
public:
    unsigned GetChildCount() const override { return static_cast<unsigned>(m_children.size()); }
    std::shared_ptr<ISoundComponent> GetChild(unsigned index) const override;
    const char* GetClassName() const override { return "CSoundContainer"; }
    void Play() override;
    void Stop() override;
    void ForceEnd() override;
    void SetVolume(float volume) override;
    void SetPitch(float pitch) override;
    void SetPan(float pan) override;
    void CollectHandles(SoundHandleList& list) override;
    void CollectPlayingHandles(SoundHandleList& list) override;
    void CollectFileNames(SoundFileNameList& list) override;
    void Update(float dt) override;
    void LoadData() override;
    void UnloadData() override;
    std::shared_ptr<ISoundInstance> Clone(bool shareHandles) override;
    bool LoadXml(const std::shared_ptr<IXMLNode>& element) override;
    bool SaveXml(const std::shared_ptr<IXMLNode>& element) override;
    void StopLooping() override;
    void SetPaused(bool paused) override;
    void SetCategoryVolume(float volume) override;
    void SetSerial(std::int16_t serial) override;

    virtual void SetPausedByCall(bool) {}
    virtual void OnActionsFinished();
    virtual void ExecutePlay();
    virtual bool UpdateChildren(float dt);

    float GetDelayMin() const { return m_delayMin; }
    float GetDelayMax() const { return m_delayMax; }
    float GetWaitAfterMin() const { return m_waitAfterMin; }
    float GetWaitAfterMax() const { return m_waitAfterMax; }
    std::size_t GetQueueLength() const { return m_queue.size(); }

protected:
    void PassFadeInTime() override;
    void PassFadeOutTime() override;
    void PassForcedEndTime() override;
    // Creates an empty node of the same class.
    virtual std::shared_ptr<CSoundContainer> MakeEmpty() const { return std::make_shared<CSoundContainer>(); }
    void CopyContainer(const CSoundContainer& from, bool shareHandles);
    // The container steps of a play: the delay, one play step, the wait after.
    void QueuePlay();
    // Queues a wait drawn between the wait-after bounds when it is not 0; answers the wait.
    float QueueWaitAfter();
    bool ReadContainer(const std::shared_ptr<IXMLNode>& element);
    void PauseChildren(bool paused);

    float m_delayMin = 0.0f;
    float m_delayMax = 0.0f;
    float m_waitAfterMin = 0.0f;
    float m_waitAfterMax = 0.0f;
    std::list<std::shared_ptr<CSoundAction>> m_queue;
    std::vector<std::shared_ptr<ISoundInstance>> m_children;
};

// Plays one child, chosen by weight.
class CRandomContainer : public CSoundContainer {
public:
    const char* GetClassName() const override { return "CRandomContainer"; }
    void ExecutePlay() override;

protected:
    std::shared_ptr<CSoundContainer> MakeEmpty() const override
    {
        return std::make_shared<CRandomContainer>();
    }
};

// Plays its children one after another, each followed by its own wait.
class CSequenceContainer : public CSoundContainer {
public:
    const char* GetClassName() const override { return "CSequenceContainer"; }
    void Play() override;
    void ExecutePlay() override;

protected:
    std::shared_ptr<CSoundContainer> MakeEmpty() const override
    {
        return std::make_shared<CSequenceContainer>();
    }

private:
    std::uint32_t m_nextChild = 0;
};

// The root of a loaded script.
class CSoundInstance : public CSoundContainer {
public:
    CSoundInstance();
    CSoundInstance(const CSoundInstance&) = delete;
    CSoundInstance& operator=(const CSoundInstance&) = delete;
    ~CSoundInstance() override;

    const char* GetClassName() const override { return "CSoundInstance"; }
    void Play() override;
    void Update(float dt) override;
    std::shared_ptr<ISoundInstance> Clone(bool shareHandles) override;
    bool LoadXml(const std::shared_ptr<IXMLNode>& element) override;
    bool SaveXml(const std::shared_ptr<IXMLNode>& element) override;
    void SetPaused(bool paused) override;
    void SetCategoryVolume(float volume) override;
    void SetAmbientVolume(float volume) override;
    void SetPausedByCall(bool paused) override;

    const std::string& GetScriptName() const { return m_scriptName; }
    void SetScriptName(const std::string& name) { m_scriptName = name; }
    int GetLiveCount() const { return *m_liveCount; }
    void SetVoiceOver(bool voiceOver) { m_voiceOver = voiceOver; }
    bool IsVoiceOver() const { return m_voiceOver; }
    bool IsAmbient() const { return m_ambient; }
    bool IsPausedByCall() const { return m_pausedByCall; }

private:
    explicit CSoundInstance(std::shared_ptr<int> liveCount);

    std::shared_ptr<int> m_liveCount;
    std::string m_scriptName;
    bool m_pausedByCall = false;
    bool m_ambient = false;
    bool m_voiceOver = false;
    float m_categoryVolume = 1.0f;
    float m_ambientFactor = 1.0f;
};

} // namespace Tovik
