// Sounds described by scene objects: an ambient sound (a script a location starts on entering and stops on
// leaving, with its own volume, pitch, pan and conditions) and a mechanics sound (one named cue of the
// game's mechanics, a button click for example, and the file it plays).
#pragma once

#include "hierarchy/hierarchy_object.h"

#include <memory>
#include <string>

namespace Tovik {

class CSoundInstance;

// A location starts its ambient sounds when it is entered and stops them when it is left.
class CAmbientSound : public CHierarchyObject {
    TOVIK_CLASS(CAmbientSound, CHierarchyObject)
public:
    static constexpr uint32_t kAllConditions = 1u << 29;

    CAmbientSound();
    ~CAmbientSound() override;

    // Stops the playing sound as Stop does once the object is detached.
    void DetachAll() override;
    // Plays "Sound" with the object's volume, pitch and pan when the conditions hold; a sound still
    // playing is kept (true), and while the project fast-forwards nothing plays (true).
    virtual bool Start();
    // Ends the playing sound through its own fade-out; false when none plays.
    virtual bool Stop();

    bool AllConditionsMustHold() const { return (GetObjectWord() & kAllConditions) != 0; }
    std::shared_ptr<CSoundInstance> GetPlayingSound() const { return m_playing.lock(); }

    std::string m_Sound;
    float m_Pan = 0.0f;
    float m_Pitch = 1.0f;
    float m_Volume = 1.0f;

private:
    std::weak_ptr<CSoundInstance> m_playing;
};

// The cue's name is the object's name.
class CMechanicsSound : public CHierarchyObject {
    TOVIK_CLASS(CMechanicsSound, CHierarchyObject)
public:
    CMechanicsSound();
    ~CMechanicsSound() override;

    // Loads "Sound File" the first time and afterwards starts copies of the instance started last; true
    // when an instance was started.
    virtual bool Play();
    // Loads "Sound File" into the sound manager without playing it, so that the first play does not wait
    // for the file.
    virtual void Preload();

    const std::shared_ptr<CSoundInstance>& GetLastSound() const { return m_last; }

    std::string m_SoundFile;

private:
    std::shared_ptr<CSoundInstance> m_last;
};

} // namespace Tovik
