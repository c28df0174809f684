// Fixtures of the panel tests: the graphics renderer over the null backend with in-memory files, a
// hierarchy with its graphics made, a scripted animated drawable, and panel classes that show it.
#pragma once

#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "support/function_logic.h"
#include "support/memory_file_system.h"
#include "widgets/panel.h"
#include "widgets/uv_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

// An image drawable whose animation is scripted: each update of a playing, unpaused animation moves one
// frame on; at the end a looped animation wraps (HasLooped), any other stops on its last frame
// (HasFinished). It records the UV rectangles and wrap switches it is given.
class CScriptedAnimation : public CGfxImage2D {
public:
    int frameCount = 10;
    int frame = 0;
    bool playing = false;
    bool paused = false;
    bool looped = false;
    bool wrapped = false;
    bool finished = false;
    // Frame f starts at f * frameTime seconds.
    float frameTime = 0.1f;
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    std::vector<STextureRect> uvRects;
    std::vector<bool> wraps;
    // Every animation call, in order ("Play(1)", "Pause", "SetFrame(5)", ...).
    std::vector<std::string> calls;

    void Update(float seconds) override;
    bool SetUVRect(float x0, float y0, float x1, float y1) override;
    bool SetWrap(bool wrap) override;
    bool Play(bool loop) override;
    bool Stop() override;
    bool Pause() override;
    bool Resume() override;
    bool IsPlaying() override { return playing; }
    bool IsPaused() override { return paused; }
    bool IsLooped() override { return looped; }
    bool SetLooped(bool loop) override;
    int GetFrameCount() override { return frameCount; }
    int GetCurrentFrame() override { return frame; }
    bool SetFrame(int index) override;
    bool HasLooped() override { return wrapped; }
    bool HasFinished() override { return finished; }
    float GetTimeOfFrame(int index) override { return float(index) * frameTime; }
    float GetTextureWidth() override { return textureWidth; }
    float GetTextureHeight() override { return textureHeight; }
    int GetFrameAtTime(float seconds) override { return int(seconds / frameTime); }
};

// The frame count that the next scripted drawable starts with.
int& ScriptedFrameCount();

// Panels that show a scripted drawable, installed when the hierarchy creates them (before any texture
// load, so the panel keeps it), and that record the animation hooks.
class CScriptedPanel : public CPanel {
    TOVIK_CLASS(CScriptedPanel, CPanel)
public:
    void OnCreated(bool loading) override;
    void Update(float dt) override;
    // Records the names of the changed fields in changes.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void OnAnimationStarted() override { hooks.push_back("started"); }
    void OnAnimationEnded() override { hooks.push_back("ended"); }
    void OnAnimationLooped() override { hooks.push_back("looped"); }
    void OnStartTrigger() { hooks.push_back("OnStart"); }
    void OnStopTrigger() { hooks.push_back("OnStop"); }
    void OnLoopTrigger() { hooks.push_back("OnLoop"); }
    void OnEndTrigger() { hooks.push_back("OnEnd"); }

    std::shared_ptr<CScriptedAnimation> animation;
    std::vector<std::string> hooks;
    std::vector<std::string> changes;
};

class CScriptedUVPanel : public CUVPanel {
    TOVIK_CLASS(CScriptedUVPanel, CUVPanel)
public:
    void OnCreated(bool loading) override;

    std::shared_ptr<CScriptedAnimation> animation;
};

} // namespace Tovik

namespace TovikTest {

// A PNG of one colour, width × height.
std::vector<unsigned char> MakeOpaquePng(int width, int height);
// A PNG of the RGBA pixels given, rows top first.
std::vector<unsigned char> MakePng(int width, int height, const std::vector<unsigned char>& rgba);

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T> std::shared_ptr<T> Make(const std::string& className, const std::string& name = "p")
    {
        return Tovik::CastByClassDescriptor<T>(h->CreateObjectByClassName(name, className, h->GetRoot()));
    }
    // The binary map of h loaded into a new hierarchy (with its graphics made).
    std::shared_ptr<Tovik::CHierarchy> RoundTrip();
    // Connects the panel's four animation triggers to its recording functions.
    static void ConnectTriggers(const std::shared_ptr<Tovik::CScriptedPanel>& panel);

    std::shared_ptr<MemoryFileSystem> files =
        std::make_shared<MemoryFileSystem>(MemoryFileSystem::LowerCaseNames, "");
    std::shared_ptr<Tovik::CGfxRenderer> renderer;
    std::shared_ptr<Tovik::CHierarchy> h;
    std::vector<std::shared_ptr<Tovik::CHierarchy>> others;
    // Names of the actions run through the event lists, in order.
    std::vector<std::string> actions;
    TovikTest::KeepLogic keptLogic;
};

} // namespace TovikTest
