// CLipsync: the widget that animates a speaking character's mouth by showing the image of the phoneme that
// the playing lip-sync document gives for the current time, and the readers and writers of its files.
#pragma once

#include "widgets/widget.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IGfxImage2D;
class CSoundInstance;

// A phoneme name reduced to its first two bytes: low byte the first, high byte the second (0 when
// missing). "x" is the rest position (mouth closed).
uint16_t MakePhonemeCode(const std::string& name);

class CLipsync : public CWidget {
    TOVIK_CLASS(CLipsync, CWidget)
public:
    // Time in milliseconds -> phoneme code.
    using Timeline = std::map<int, uint16_t>;
    // Phoneme code -> image name.
    using MouthImages = std::map<uint16_t, std::string>;

    static constexpr uint16_t kRestPhoneme = 0x0078; // "x"

    CLipsync();
    ~CLipsync() override;

    // Overrides of the bases.
    // The widget update, then the playback step.
    void Update(float dt) override;
    // Makes the image drawable, sized to the widget and with its blend mode.
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    // Loads the character file and shows the rest position.
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;

    // Starts playing the document of that name, following the voice sound when one is given.
    void Play(const std::string& documentName, const std::shared_ptr<CSoundInstance>& voice);
    // Shows the mouth image of the code (that of "x" when the code has none, else no image). False when
    // there is no image drawable.
    bool SetPhoneme(uint16_t code);
    // Shows the image exactly when the widget is visible in the tree and it is not hidden for being idle.
    void UpdateImageVisibility();
    // Converts the document's text form beside itself, and the character file beside itself when its
    // binary form does not exist yet. Nothing without a document name or a "Character File".
    void PrepareBinaryFiles(const std::string& documentName);

    // The file services, through the engine's file system (or, without an engine, the graphics
    // renderer's). Each reports a damaged file in the log and answers false.
    // Clears the timeline; reads name + ".lipbtex", or name + ".liptext" when that is missing or damaged.
    static bool LoadLipsyncDocument(const std::string& documentName, Timeline& timeline);
    // Clears the map; reads the character file's ".lipbcha" form, or the text form at the path.
    static bool LoadCharacterFile(const std::string& path, MouthImages& images);
    // Loads the document of the source name (its extension dropped) and writes its binary form into the
    // folder.
    static bool ConvertLipsyncDocument(const std::string& sourceName, const std::string& outputFolder);
    // Loads the character file and writes its binary form into the folder.
    static bool ConvertCharacterFile(const std::string& path, const std::string& outputFolder);
    // The distinct image names of the character file, ascending.
    static bool ListCharacterImages(const std::string& path, std::vector<std::string>& list);
    // The path up to its last "." (the whole path without one) + ".lipbcha".
    static std::string GetCharacterBinaryName(const std::string& path);

    bool IsPlaying() const { return m_Playing; }
    int GetPlaybackTime() const { return m_PlaybackTime; }
    const Timeline& GetTimeline() const { return m_Timeline; }
    const MouthImages& GetMouthImages() const { return m_MouthImages; }
    const std::shared_ptr<IGfxImage2D>& GetImage() const { return m_Image; }

    // Fields.
    int32_t m_BlendMode = 1;
    bool m_AutoHide = false;
    std::string m_CharacterFile;

private:
    void ApplyImageGeometry();

    MouthImages m_MouthImages;
    Timeline m_Timeline;
    std::shared_ptr<IGfxImage2D> m_Image;
    int m_PlaybackTime = 0;
    bool m_Playing = false;
    bool m_HasSound = false;
    std::weak_ptr<CSoundInstance> m_Voice;
};

} // namespace Tovik
