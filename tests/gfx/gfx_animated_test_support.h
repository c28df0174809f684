// Fixture of the animated-element tests: a recording backend whose pixel-less (movie) textures live in
// memory so frames can be read back, animated images cut from a strip, and small test movies.
#pragma once

#include "gfx_test_support.h"
#include "movie_decoder_fixture.h"

#include "gfx/gfx_buffers.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_scene.h"
#include "renderer/renderer.h"

#include <cstring>
#include <sstream>

namespace TovikTest {

// Textures made without pixels (the movie textures) live in memory; a format can be refused.
class MovieBackend : public RecordingRenderer {
public:
    bool refuseVideoFormat = false;
    bool refuseAll = false;
    std::vector<std::shared_ptr<MemoryTexture>> made;

    std::shared_ptr<Tovik::ITexture> CreateTexture(int width, int height, const void* pixels,
                                                   uint32_t format) override
    {
        if (pixels)
            return RecordingRenderer::CreateTexture(width, height, pixels, format);
        if (refuseAll || (refuseVideoFormat && format == Tovik::TEXTURE_FORMAT_YUVA))
            return {};
        auto texture = std::make_shared<MemoryTexture>(width, height, format);
        made.push_back(texture);
        return texture;
    }
    using RecordingRenderer::CreateTexture;
};

class AnimatedFixture : public GfxFixture {
protected:
    void SetUp() override
    {
        GfxFixture::SetUp();
        scene = renderer->CreateScene2D();
    }
    std::shared_ptr<RecordingRenderer> MakeBackend() override { return std::make_shared<MovieBackend>(); }
    MovieBackend& Movies() { return static_cast<MovieBackend&>(Backend()); }

    // An animated image of count frames cut side by side from one strip image (or from the images in turn).
    static std::string StripDocument(int count, float fps, const std::vector<std::string>& sources,
                                     const std::string& rootAttributes = "")
    {
        std::ostringstream out;
        out << "<AnimatedImage fps=\"" << fps << "\" " << rootAttributes << ">";
        for (int i = 0; i < count; ++i) {
            out << "<frame source=\"" << sources[size_t(i) % sources.size()] << "\" left=\""
                << float(i) / float(count) << "\" right=\"" << float(i + 1) / float(count) << "\"/>";
        }
        out << "</AnimatedImage>";
        return out.str();
    }
    // Three frames at 0, 40 and 80 ms with luma 50, 100 and 150.
    void AddWebm(const std::string& name, int width = 32, int height = 24)
    {
        files->Put(name,
                   MakeWebm({{50, 128, 128}, {100, 128, 128}, {150, 128, 128}}, {0, 40, 80}, width, height));
    }
    void AddOgg(const std::string& name) { files->Put(name, MakeOgg({{60}, {120}, {180}}, 32, 24, 25)); }

    // Adds the drawable, renders one frame and returns its draws.
    std::vector<RecordedCall> Frame(const std::shared_ptr<Tovik::IGfxObject>& object = nullptr)
    {
        if (object)
            scene->AddObject(object);
        Backend().calls.clear();
        renderer->RenderScene(nullptr, nullptr, scene);
        renderer->Render();
        return Backend().Draws();
    }
    static std::vector<Tovik::SGfxVertexTex1> ReadVertices(const Tovik::SGfxBufferRange& range, int count)
    {
        std::vector<Tovik::SGfxVertexTex1> out(static_cast<size_t>(count));
        auto buffer = Tovik::GetVertexBuffer(range);
        void* data = buffer ? buffer->Lock(uint32_t(range.Start), uint32_t(count)) : nullptr;
        if (data)
            std::memcpy(out.data(), data, sizeof(Tovik::SGfxVertexTex1) * out.size());
        return out;
    }

    std::shared_ptr<Tovik::IGfxScene2D> scene;
};

} // namespace TovikTest
