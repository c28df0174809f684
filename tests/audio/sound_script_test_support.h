// Shared set-up of the sound script and sound manager tests: sample files get real sound handles over the
// fixture's audio system, scripts come from a memory file system, and the manager's debug log is kept.
#pragma once

#include "audio/sample.h"
#include "audio/sound.h"
#include "audio/sound_instance.h"
#include "audio/sound_manager.h"
#include "audio_test_support.h"
#include "core/xml.h"
#include "support/memory_file_system.h"

#include <cstdlib>

namespace AudioTest {

class SoundScriptFixture : public AudioSystemFixture {
protected:
    std::shared_ptr<TovikTest::MemoryFileSystem> files = std::make_shared<TovikTest::MemoryFileSystem>();
    std::vector<unsigned char> logBytes;
    std::shared_ptr<Tovik::CSoundManager> manager;
    std::string tone;      // 1 s of tone
    std::string shortTone; // 0.1 s of tone

    void SetUp() override
    {
        AudioSystemFixture::SetUp();
        std::weak_ptr<Tovik::IAudioSystem> weak(system);
        Tovik::SetSoundHandleSource([weak] { return std::make_shared<Tovik::CAudio2Sound>(weak); });
        Tovik::CreateSoundManager();
        manager = Tovik::CSoundManager::GetInstance();
        manager->SetFileSystem(files);
        manager->SetLogStream(std::make_shared<Tovik::CMemoryStreamWriter>(logBytes));
        tone = Put("tone.wav", MakeToneWave(44100, 2, 44100, 440.0));
        shortTone = Put("short.wav", MakeToneWave(4410, 2, 44100, 440.0));
        std::srand(7);
    }
    void TearDown() override
    {
        manager.reset();
        Tovik::ReleaseSoundManager();
        Tovik::SetSoundHandleSource(nullptr);
        AudioSystemFixture::TearDown();
    }
    std::string LogText() const { return std::string(logBytes.begin(), logBytes.end()); }
    bool Logged(const std::string& line) const { return LogText().find(line) != std::string::npos; }

    static std::shared_ptr<Tovik::IXMLNode> Xml(const std::string& text)
    {
        std::vector<unsigned char> bytes(text.begin(), text.end());
        return Tovik::LoadXml(
            std::make_shared<Tovik::CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), "t.snd"));
    }
    // A root read from the text, or empty when the read fails.
    static std::shared_ptr<Tovik::CSoundInstance> Read(const std::string& text)
    {
        auto instance = std::make_shared<Tovik::CSoundInstance>();
        return instance->LoadXml(Xml(text)) ? instance : nullptr;
    }
    // The sample files of a tree in tree order.
    static std::vector<std::shared_ptr<Tovik::CSampleFile>>
    Files(const std::shared_ptr<Tovik::ISoundComponent>& node)
    {
        std::vector<std::shared_ptr<Tovik::CSampleFile>> out;
        if (auto sample = std::dynamic_pointer_cast<Tovik::CSample>(node))
            out = sample->GetFiles();
        for (unsigned i = 0; i < node->GetChildCount(); ++i) {
            auto below = Files(node->GetChild(i));
            out.insert(out.end(), below.begin(), below.end());
        }
        return out;
    }
    static float HandleVolume(const std::shared_ptr<Tovik::CSampleFile>& file)
    {
        return file->GetHandle()->GetVolume();
    }
};

} // namespace AudioTest
