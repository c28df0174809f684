// Animated images (".zullimage" documents): the parser that reads the frame list, sources, timing and
// flags into plain data for the stop-motion panel.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IStreamReader;

struct SAnimatedImageFrame {
    int sourceIndex = 0;
    float duration = 0.0f;
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
    float width = 1.0f;
    float height = 1.0f;
    float dx = 0.0f;
    float dy = 0.0f;
};

class IZullImageParser {
public:
    virtual ~IZullImageParser() = default;
    virtual bool Parse(const std::string& fileName) = 0;
    virtual const std::vector<std::string>& GetSources() const = 0;
    virtual const std::vector<SAnimatedImageFrame>& GetFrames() const = 0;
    virtual bool GetBlendFrames() const = 0;
    virtual bool GetRandomStart() const = 0;
    virtual float GetFps() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
};

class CZullImageParser : public IZullImageParser {
public:
    // Opens a document by name through the engine's file system; empty when it cannot be opened.
    using FileOpener = std::function<std::shared_ptr<IStreamReader>(const std::string& name)>;

    explicit CZullImageParser(FileOpener opener);

    bool Parse(const std::string& fileName) override;
    const std::vector<std::string>& GetSources() const override { return m_sources; }
    const std::vector<SAnimatedImageFrame>& GetFrames() const override { return m_frames; }
    bool GetBlendFrames() const override { return m_blendFrames; }
    bool GetRandomStart() const override { return m_randomStart; }
    float GetFps() const override { return m_fps; }
    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }

private:
    FileOpener m_opener;
    std::vector<std::string> m_sources;
    std::vector<SAnimatedImageFrame> m_frames;
    bool m_blendFrames = false;
    bool m_randomStart = false;
    int m_width = 0;
    int m_height = 0;
    float m_fps = 1.0f;
};

} // namespace Tovik
