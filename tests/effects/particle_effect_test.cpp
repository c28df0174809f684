// The particle effect object in a map of the running engine, with the demo's effect files in its pack:
// playback and its events, looping, draining, automatic deletion, the start offset, the flight answer,
// the drawables of its emitters, the play and stop actions reached through event lists, the effect cache
// (shared descriptions, letter case, missing files, two threads) and the editor form of an effect.
#include "core/particle_system_file.h"
#include "core/stream_memory.h"
#include "core/xml.h"

#include "effects/effect_instance.h"
#include "effects/effect_manager.h"
#include "effects/particle_actions.h"
#include "effects/particle_effect.h"
#include "effects/particle_system.h"
#include "filesystem/file_system.h"
#include "gfx/gfx_particle_emitter.h"
#include "hierarchy/hierarchy.h"
#include "platform/random.h"
#include "reflection/property.h"
#include "scenario/curve.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ParticleEffectTest {

using namespace Tovik;
using namespace TovikTest;

std::string DemoEffectBytes(const std::string& name)
{
    return ReadFile(DataPath("../../demo/Game/effects/" + name + ".tovikeffect"));
}

std::string G(int n)
{
    return Guid(36, n, 9100);
}

std::shared_ptr<CHierarchy> LoadMap(const std::string& body)
{
    const std::string text = Map(body);
    std::vector<unsigned char> bytes(text.begin(), text.end());
    auto document =
        LoadXml(std::make_shared<CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), "fx.xml"));
    if (!document)
        return nullptr;
    auto map = CHierarchy::Create(false);
    map->LoadXmlDocument(document, true);
    return map;
}

class ParticleEffectTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CHierarchy> map;

    void SetUp() override
    {
        engine.Start({{"fireflies.tovikeffect", DemoEffectBytes("fireflies")},
                      {"sparkle_burst.tovikeffect", DemoEffectBytes("sparkle_burst")},
                      {"glow.tovikeffect", DemoEffectBytes("glow")}});
        SeedRandomNumbers(36);
    }
    void TearDown() override
    {
        if (map)
            map->Shutdown();
    }
    void Load(const std::string& body)
    {
        map = LoadMap(body);
        ASSERT_TRUE(map);
        map->Activate();
    }
    std::shared_ptr<CParticleEffect2D> Effect(const std::string& name)
    {
        return CastByClassDescriptor<CParticleEffect2D>(map->FindObjectByPath(name));
    }
    void Frames(int n, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < n; ++i)
            map->Update(dt);
    }
};

std::string EffectObject(const std::string& name, int n, const std::string& file,
                         const std::string& extra = "", const std::string& children = "")
{
    return Object(name, "CParticleEffect2D", G(n), Property("Effect File", file) + extra, children);
}

TEST_F(ParticleEffectTest, AutostartPlaysUntilTheBurstHasDiedThenStopsAndDeletesItself)
{
    Load(EffectObject("Burst", 1, "sparkle_burst.tovikeffect",
                      Property("Autostart", "1") + Property("Auto Delete", "1") +
                          Property("Position", "200:100")));
    std::shared_ptr<CParticleEffect2D> burst = Effect("Burst");
    ASSERT_TRUE(burst);
    EXPECT_TRUE(burst->IsPlaying());
    // Autostart Once (on by default) clears Autostart after the first start.
    EXPECT_EQ(burst->GetObjectWord() & CParticleEffect2D::kAutostart, 0u);
    ASSERT_TRUE(burst->GetDescription());
    EXPECT_EQ(burst->GetEmitterDrawables().size(), 1u);
    float remaining = 0.0f;
    EXPECT_TRUE(burst->IsInFlight(remaining));
    Frames(12);
    // Thirty sparks in the tenth of a second of emission.
    EXPECT_EQ(burst->GetParticleCount(), 30u);
    const std::weak_ptr<CParticleEffect2D> watched = burst;
    burst.reset();
    Frames(90);
    EXPECT_FALSE(map->FindObjectByPath("Burst"));
    EXPECT_TRUE(watched.expired());
}

TEST_F(ParticleEffectTest, PlayAndStopRaiseTheirEventsOnce)
{
    // Each effect's "OnPlay" and "OnStop" start a witness effect, so the events are seen through the
    // real action lists.
    Load(EffectObject("Main", 1, "fireflies.tovikeffect", "",
                      Object("OnPlay", "CHierarchyObject", G(2), "",
                             Object("PlayWitness", "CPlayFXAction", G(3), Property("Particle", G(10)))) +
                          Object("OnStop", "CHierarchyObject", G(4), "",
                                 Object("StopWitness", "CPlayFXAction", G(5), Property("Particle", G(11))))) +
         EffectObject("PlayedWitness", 10, "fireflies.tovikeffect") +
         EffectObject("StoppedWitness", 11, "fireflies.tovikeffect"));
    auto main = Effect("Main"), played = Effect("PlayedWitness"), stopped = Effect("StoppedWitness");
    ASSERT_TRUE(main && played && stopped);
    main->Stop();
    EXPECT_FALSE(stopped->IsPlaying());
    main->Play();
    EXPECT_TRUE(played->IsPlaying());
    played->Stop();
    main->Play();
    EXPECT_FALSE(played->IsPlaying());
    Frames(30);
    EXPECT_GT(main->GetParticleCount(), 0u);
    main->Stop();
    EXPECT_TRUE(stopped->IsPlaying());
    EXPECT_EQ(main->GetParticleCount(), 0u);
    // The drawables keep the now empty arrays.
    EXPECT_EQ(main->GetEmitterDrawables().size(), 1u);
}

TEST_F(ParticleEffectTest, LoopingDrainingAndTheStartOffset)
{
    Load(EffectObject("Loop", 1, "sparkle_burst.tovikeffect", Property("Looped", "1")) +
         EffectObject("Glow", 2, "glow.tovikeffect", Property("Offset Start", "1")) +
         EffectObject("Drain", 3, "fireflies.tovikeffect"));
    auto loop = Effect("Loop"), glow = Effect("Glow"), drain = Effect("Drain");
    ASSERT_TRUE(loop && glow && drain);

    // A looped burst restarts in the frame it is found over; its time starts again.
    loop->Play();
    float longest = 0.0f;
    bool restarted = false;
    for (int i = 0; i < 200 && !restarted; ++i) {
        map->Update(1.0f / 60.0f);
        restarted = loop->GetRunState().time < longest;
        longest = std::max(longest, loop->GetRunState().time);
    }
    EXPECT_TRUE(restarted);
    EXPECT_TRUE(loop->IsPlaying());
    // Draining a looped effect: the live particles finish, then it stops instead of restarting.
    Frames(3);
    loop->StopEmitters();
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_FALSE(loop->IsEmitting());
    Frames(120);
    EXPECT_FALSE(loop->IsPlaying());

    // With "Offset Start" the glow begins 1.5 s into its run, its particles already there.
    glow->Play();
    EXPECT_NEAR(glow->GetRunState().time, 1.5f, 1e-3f);
    EXPECT_GT(glow->GetParticleCount(), 3u);

    // An endless effect is no flight.
    drain->Play();
    float remaining = 0.0f;
    EXPECT_TRUE(drain->IsInFlight(remaining));
    drain->GetDescription()->m_Emitters[0].duration = -1.0f;
    EXPECT_FALSE(drain->IsInFlight(remaining));
    drain->GetDescription()->m_Emitters[0].duration = 0.0f;
}

TEST_F(ParticleEffectTest, ActionsThroughTheirTargets)
{
    Load(EffectObject("Fx", 1, "fireflies.tovikeffect") +
         Object("Play", "CPlayFXAction", G(2), Property("Particle", G(1))) +
         Object("Drain", "CStopFXAction", G(3),
                Property("Particle", G(1)) + Property("Stop only emitters", "1")) +
         Object("End", "CStopFXAction", G(4), Property("Particle", G(1))) +
         Object("Nothing", "CPlayFXAction", G(5), ""));
    auto fx = Effect("Fx");
    auto play = CastByClassDescriptor<CPlayFXAction>(map->FindObjectByPath("Play"));
    auto drain = CastByClassDescriptor<CStopFXAction>(map->FindObjectByPath("Drain"));
    auto end = CastByClassDescriptor<CStopFXAction>(map->FindObjectByPath("End"));
    auto nothing = CastByClassDescriptor<CPlayFXAction>(map->FindObjectByPath("Nothing"));
    ASSERT_TRUE(fx && play && drain && end && nothing);
    EXPECT_FALSE(nothing->Execute());

    EXPECT_TRUE(play->Execute());
    EXPECT_TRUE(fx->IsEmitting());
    Frames(60);
    const size_t live = fx->GetParticleCount();
    ASSERT_GT(live, 0u);
    EXPECT_TRUE(drain->Execute());
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_FALSE(fx->IsEmitting());
    Frames(2);
    EXPECT_GT(fx->GetParticleCount(), 0u);
    // Playing an effect whose emitters stopped lets it emit again without a restart.
    const float time = fx->GetRunState().time;
    EXPECT_TRUE(play->Execute());
    EXPECT_TRUE(fx->IsEmitting());
    EXPECT_FLOAT_EQ(fx->GetRunState().time, time);
    EXPECT_TRUE(end->Execute());
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_EQ(fx->GetParticleCount(), 0u);
}

TEST_F(ParticleEffectTest, TheCacheSharesDescriptionsByBaseName)
{
    std::shared_ptr<CEffectManager> cache = GetEffectManager();
    ASSERT_TRUE(cache);
    auto a = cache->GetEffect("fireflies.tovikeffect", true);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetEmitterCount(), 1u);
    EXPECT_EQ(cache->GetEffect("FireFlies.zull_effect", true), a);
    EXPECT_EQ(cache->GetEffect("fireflies", false), a);
    EXPECT_FALSE(cache->GetEffect("", true));
    const size_t entries = cache->GetEntryCount();
    EXPECT_FALSE(cache->GetEffect(".tovikeffect", true));
    EXPECT_EQ(cache->GetEntryCount(), entries);
    // "a.b.tovikeffect" and "a.b.x" share "a.b"; "a.b" alone is "a".
    EXPECT_EQ(cache->GetEffect("a.b.tovikeffect", false), cache->GetEffect("a.b.x", true));
    EXPECT_EQ(cache->GetEffect("a.b", false)->m_BaseName, "a");
    // A missing file gives an empty description, kept as it is.
    auto missing = cache->GetEffect("none.tovikeffect", true);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->GetEmitterCount(), 0u);
    EXPECT_EQ(cache->GetEffect("none.tovikeffect", true), missing);
    // Loading off, then on: the first, still empty, description.
    auto unloaded = cache->GetEffect("glow", false);
    EXPECT_EQ(cache->GetEffect("glow.tovikeffect", true), unloaded);
    EXPECT_EQ(unloaded->GetEmitterCount(), 0u);
    // The engine lists an effect's textures through the cache.
    std::vector<std::string> files;
    EXPECT_TRUE(GetEngine()->GetResourceFiles("sparkle_burst.tovikeffect", files));
    EXPECT_EQ(files, std::vector<std::string>{"particle_dot.png"});
}

TEST_F(ParticleEffectTest, TheCacheServesTwoThreadsAtOnce)
{
    // The loader thread and the main thread ask for the same names at once: each name gets one description,
    // filled before either thread sees it.
    std::shared_ptr<CEffectManager> cache = GetEffectManager();
    ASSERT_TRUE(cache);
    std::vector<std::shared_ptr<CEffectInstance2D>> seen[2];
    std::atomic<bool> go{false};
    auto ask = [&](int side) {
        while (!go.load())
            std::this_thread::yield();
        for (int i = 0; i < 300; ++i) {
            const char* names[] = {"fireflies", "sparkle_burst", "glow"};
            auto effect = cache->GetEffect(
                std::string(names[i % 3]) + "_" + std::to_string(i / 3) + ".tovikeffect", true);
            seen[side].push_back(effect);
            auto real = cache->GetEffect(std::string(names[i % 3]) + ".tovikeffect", true);
            EXPECT_EQ(real->GetEmitterCount(), 1u);
        }
    };
    std::thread loader(ask, 0);
    go = true;
    ask(1);
    loader.join();
    ASSERT_EQ(seen[0].size(), seen[1].size());
    for (size_t i = 0; i < seen[0].size(); ++i)
        EXPECT_EQ(seen[0][i], seen[1][i]);
}

TEST_F(ParticleEffectTest, AnEffectWithoutAFileStopsAtOnce)
{
    Load(EffectObject("Missing", 1, "nowhere.tovikeffect") + EffectObject("Unnamed", 2, ""));
    auto missing = Effect("Missing"), unnamed = Effect("Unnamed");
    ASSERT_TRUE(missing && unnamed);
    missing->Play();
    Frames(1);
    EXPECT_FALSE(missing->IsPlaying());
    // Without a description the effect only switches "Playing".
    EXPECT_FALSE(unnamed->GetDescription());
    unnamed->Play();
    Frames(3);
    EXPECT_TRUE(unnamed->IsPlaying());
    EXPECT_TRUE(unnamed->GetEmitterDrawables().empty());
    unnamed->Stop();
    EXPECT_FALSE(unnamed->IsPlaying());
}

TEST_F(ParticleEffectTest, EditorFormMirrorsTheDescription)
{
    Load(Object("spark", "CParticleSystem", G(1), Property("Offset Start Time", "0.5"),
                Object("A", "CEmitter2D", G(2), Property("Max Particles", "7"),
                       Object("A", "CParticle2D", G(3), Property("Size.Value", "3:4"))) +
                    Object("B", "CEmitter2D", G(4), Property("Shape", "2")) +
                    Object("C", "CEmitter2D", G(5), "")));
    std::shared_ptr<CEffectInstance2D> description = GetEffectManager()->GetEffect("spark", false);
    ASSERT_TRUE(description);
    ASSERT_EQ(description->GetEmitterCount(), 3u);
    EXPECT_EQ(description->m_Revision, 4);
    EXPECT_FLOAT_EQ(description->m_OffsetStartTime, 0.5f);
    EXPECT_EQ(description->m_Emitters[0].maxParticles, 7);
    EXPECT_EQ(description->m_Emitters[0].size.value, (vec2{3.0f, 4.0f}));
    EXPECT_EQ(description->m_Emitters[1].shape, kShapeCircle);

    // A change of one emitter field is written at once and raises the revision.
    auto b = CastByClassDescriptor<CEmitter2D>(map->FindObjectByPath("spark.B"));
    ASSERT_TRUE(b);
    auto frequency = b->FindProperty("Particle Frequency", "");
    ASSERT_TRUE(frequency);
    frequency->SetFloat(42.0f);
    EXPECT_FLOAT_EQ(description->m_Emitters[1].particleFrequency, 42.0f);
    EXPECT_EQ(description->m_Revision, 5);
    // Moving the second emitter up moves its description to the front.
    auto root = CastByClassDescriptor<CParticleSystem>(map->GetRoot());
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->MoveChildUp(b));
    EXPECT_EQ(description->m_Emitters[0].shape, kShapeCircle);
    EXPECT_EQ(description->m_Emitters[1].maxParticles, 7);
    // The particle template's curve slots: five parameters; the missing curves are made.
    auto particle = CastByClassDescriptor<CParticle2D>(map->FindObjectByPath("spark.A.A"));
    ASSERT_TRUE(particle);
    EXPECT_EQ(particle->GetCurveParamCount(), 5u);
    EXPECT_TRUE(particle->GetCurves("Life Time").empty());
    EXPECT_EQ(particle->GetCurves("Color").size(), 4u);
    particle->CreateMissingCurves();
    EXPECT_TRUE(description->m_Emitters[1].colour.curves[3]);
    EXPECT_TRUE(description->m_Emitters[1].dumpForce.curves[1]);
}

} // namespace ParticleEffectTest

namespace ParticleEffectTest {

TEST_F(ParticleEffectTest, TheParticleSystemFileCarriesTheTemplatesCurves)
{
    // An editor form with one emitter whose template has an alpha curve, written as a particle-system file
    // and read back under another name: the curve comes back into the new description.
    Load(Object("flame", "CParticleSystem", G(1), "",
                Object("E", "CEmitter2D", G(2), "",
                       Object("E", "CParticle2D", G(3), Property("Color.Use Curve", "1")))));
    auto particle = CastByClassDescriptor<CParticle2D>(map->FindObjectByPath("flame.E.E"));
    ASSERT_TRUE(particle);
    auto fade = std::make_shared<CCatmulRomSpline>("", "");
    fade->AddPoint({0.0f, 1.0f});
    fade->AddPoint({1.0f, 0.25f});
    particle->SetCurves("Color", {nullptr, nullptr, nullptr, fade});
    std::vector<unsigned char> bytes;
    GetEngine()->WriteParticleSystem(map, std::make_shared<CMemoryStreamWriter>(bytes));
    ASSERT_GT(bytes.size(), 8u);

    auto copy = GetEngine()->LoadParticleSystem(std::make_shared<CMemoryStreamReader>(bytes, "copy.tovikps"),
                                                0, false);
    ASSERT_TRUE(copy);
    std::shared_ptr<CEffectInstance2D> description = GetEffectManager()->GetEffect("copy", false);
    ASSERT_EQ(description->GetEmitterCount(), 1u);
    const SEmitterDesc& e = description->m_Emitters[0];
    EXPECT_TRUE(e.colour.useCurve);
    EXPECT_FALSE(e.colour.curves[0]);
    ASSERT_TRUE(e.colour.curves[3]);
    EXPECT_EQ(e.colour.curves[3]->GetPointCount(), 2u);
    EXPECT_FLOAT_EQ(e.colour.curves[3]->Evaluate(1.0f), 0.25f);
    if (auto loaded = std::dynamic_pointer_cast<CHierarchy>(copy))
        loaded->Shutdown();
}

// An effect shipped as its editor form, written as a particle-system file, in place of its binary file: the
// effect object that names it plays what the form describes.
class ParticleEditorFormFileTest : public ParticleEffectTest {
protected:
    void SetUp() override
    {
        const std::string form = Map(
            Object("cinder", "CParticleSystem", G(1), Property("Offset Start Time", "0.25"),
                   Object("E", "CEmitter2D", G(2), Property("Max Particles", "7") + Property("Shape", "2"),
                          Object("E", "CParticle2D", G(3), Property("Size.Value", "3:4")))));
        auto document =
            LoadXml(std::make_shared<CMemoryStreamReader>(form.data(), unsigned(form.size()), "cinder.xml"));
        ASSERT_TRUE(document);
        std::vector<unsigned char> bytes;
        WriteParticleSystemDocument(std::make_shared<CMemoryStreamWriter>(bytes), document.get());
        engine.Start({{"cinder.tovikps", std::string(bytes.begin(), bytes.end())}});
        SeedRandomNumbers(36);
    }
};

TEST_F(ParticleEditorFormFileTest, AnEffectWithoutItsBinaryFileIsPlayedFromItsEditorForm)
{
    Load(EffectObject("Embers", 4, "cinder.tovikps"));
    std::shared_ptr<CParticleEffect2D> embers = Effect("Embers");
    ASSERT_TRUE(embers);
    embers->Play();
    Frames(30);
    EXPECT_TRUE(embers->IsPlaying());
    std::shared_ptr<CEffectInstance2D> description = embers->GetDescription();
    ASSERT_TRUE(description);
    ASSERT_EQ(description->GetEmitterCount(), 1u);
    EXPECT_FLOAT_EQ(description->m_OffsetStartTime, 0.25f);
    EXPECT_EQ(description->m_Emitters[0].maxParticles, 7);
    EXPECT_EQ(description->m_Emitters[0].shape, kShapeCircle);
    EXPECT_EQ(description->m_Emitters[0].size.value, (vec2{3.0f, 4.0f}));
}

} // namespace ParticleEffectTest
