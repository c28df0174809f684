// The effect file reader against the demo's effect files (written by demo/art/make_effects.py), the format's
// edge cases built byte by byte, and damaged files: every count and length beyond the bytes that remain or
// its limit is refused with a logged error naming the file, and the description keeps no emitters.
#include "core/stream_memory.h"
#include "effects/effect_file.h"
#include "effects/effect_instance.h"
#include "platform/log.h"
#include "scenario/curve.h"
#include "support/log_counter.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ParticleFileTest {

using namespace Tovik;
using namespace TovikTest;

using Bytes = std::vector<unsigned char>;

Bytes DemoEffect(const std::string& name)
{
    const std::string text = ReadFile(DataPath("../../demo/Game/effects/" + name + ".tovikeffect"));
    return Bytes(text.begin(), text.end());
}

void PutU32(Bytes& b, uint32_t v)
{
    const size_t at = b.size();
    b.resize(at + 4);
    std::memcpy(b.data() + at, &v, 4);
}
void PutF32(Bytes& b, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    PutU32(b, bits);
}
void PutString(Bytes& b, const std::string& s)
{
    PutU32(b, uint32_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}
void SetU32(Bytes& b, size_t at, uint32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

bool Read(const Bytes& bytes, CEffectInstance2D& out, const char* name = "test.tovikeffect")
{
    CMemoryStreamReader stream(bytes.data(), unsigned(bytes.size()), name);
    return ReadEffectFile(out, stream);
}

// Offsets into the demo's fireflies file: one emitter whose texture is "particle_dot.png", an alpha curve.
constexpr size_t kCountAt = 20, kTextureLengthAt = 24, kMaxParticlesAt = 104, kSizeMaskAt = 180;
constexpr size_t kColourMaskAt = 320, kCurveKindAt = 324, kCurvePointCountAt = 356;

TEST(ParticleFile, ReadsTheDemoEffects)
{
    CEffectInstance2D fireflies;
    ASSERT_TRUE(Read(DemoEffect("fireflies"), fireflies));
    ASSERT_EQ(fireflies.GetEmitterCount(), 1u);
    const SEmitterDesc& e = fireflies.m_Emitters[0];
    EXPECT_EQ(e.texture, "particle_dot.png");
    EXPECT_EQ(e.shape, kShapeRectangle);
    EXPECT_EQ(e.maxParticles, 24);
    EXPECT_FLOAT_EQ(e.particleFrequency, 6.0f);
    EXPECT_FLOAT_EQ(e.duration, 0.0f);
    EXPECT_TRUE(e.initialSpeed.useRandom);
    EXPECT_FLOAT_EQ(e.fieldSize.x, 400.0f);
    EXPECT_TRUE(e.colour.useCurve);
    EXPECT_FALSE(e.colour.curves[0]);
    ASSERT_TRUE(e.colour.curves[3]);
    EXPECT_EQ(e.colour.curves[3]->GetPointCount(), 4u);
    EXPECT_FLOAT_EQ(e.colour.curves[3]->Evaluate(0.2f), 1.0f);

    CEffectInstance2D burst, glow;
    ASSERT_TRUE(Read(DemoEffect("sparkle_burst"), burst));
    ASSERT_EQ(burst.GetEmitterCount(), 1u);
    EXPECT_FLOAT_EQ(burst.m_Emitters[0].duration, 0.1f);
    EXPECT_TRUE(burst.m_Emitters[0].size.curves[0] && burst.m_Emitters[0].size.curves[1]);
    EXPECT_FALSE(burst.m_Emitters[0].perAxis);
    ASSERT_TRUE(Read(DemoEffect("glow"), glow));
    EXPECT_FLOAT_EQ(glow.m_OffsetStartTime, 1.5f);
    EXPECT_EQ(glow.m_Emitters.at(0).shape, kShapePoint);
}

TEST(ParticleFile, HeaderForms)
{
    // The versioned header: offset, GenMap size and an 8-byte GenMap name, then no emitters.
    Bytes versioned;
    PutU32(versioned, kEffectFileTag);
    PutF32(versioned, 1.5f);
    PutF32(versioned, 200.0f);
    PutF32(versioned, 100.0f);
    PutString(versioned, "hits.bmp");
    PutU32(versioned, 0);
    CEffectInstance2D a;
    ASSERT_TRUE(Read(versioned, a));
    EXPECT_FLOAT_EQ(a.m_OffsetStartTime, 1.5f);
    EXPECT_EQ(a.m_GenMapSize, (vec2{200.0f, 100.0f}));
    EXPECT_EQ(a.m_GenMap, "hits.bmp");
    EXPECT_EQ(a.GetEmitterCount(), 0u);

    // The legacy form: the first word is the offset itself; the next is the emitter count.
    Bytes legacy;
    PutF32(legacy, 2.0f);
    PutU32(legacy, 0);
    CEffectInstance2D b;
    ASSERT_TRUE(Read(legacy, b));
    EXPECT_FLOAT_EQ(b.m_OffsetStartTime, 2.0f);
    EXPECT_TRUE(b.m_GenMap.empty());

    // The same tag with another version byte is a legacy offset too.
    Bytes otherVersion;
    PutU32(otherVersion, 0xFFFF3702u);
    CEffectInstance2D c;
    ASSERT_TRUE(Read(otherVersion, c));
    EXPECT_EQ(c.GetEmitterCount(), 0u);
}

TEST(ParticleFile, CurveMasksAndSkippedKinds)
{
    Bytes file = DemoEffect("fireflies");
    // Size with mask 2: one record, which becomes the y curve; a record of kind 2 and size 40 before the
    // alpha curve is skipped by its size and reading goes on after it.
    Bytes spline(file.begin() + long(kCurveKindAt), file.end());
    Bytes patched(file.begin(), file.begin() + long(kSizeMaskAt));
    PutU32(patched, 2);
    patched.insert(patched.end(), spline.begin(), spline.end());
    patched.insert(patched.end(), file.begin() + long(kSizeMaskAt) + 4, file.begin() + long(kColourMaskAt));
    PutU32(patched, 0x9); // red and alpha
    PutU32(patched, 2);
    PutU32(patched, 40);
    patched.resize(patched.size() + 40, 0xAB);
    patched.insert(patched.end(), spline.begin(), spline.end());
    CEffectInstance2D d;
    ASSERT_TRUE(Read(patched, d));
    const SEmitterDesc& e = d.m_Emitters.at(0);
    EXPECT_FALSE(e.size.curves[0]);
    EXPECT_TRUE(e.size.curves[1]);
    EXPECT_FALSE(e.colour.curves[0]);
    EXPECT_TRUE(e.colour.curves[3]);
}

TEST(ParticleFile, CutShortFilesKeepDefaults)
{
    // Every length of the demo file that ends inside a value reads what is there; what is missing keeps its
    // default, and no cut gives more than the file's one emitter.
    const Bytes file = DemoEffect("fireflies");
    for (size_t length = 0; length < file.size(); ++length) {
        SCOPED_TRACE(length);
        LogLineCapture log(LOG_ERROR);
        Bytes cut(file.begin(), file.begin() + long(length));
        CEffectInstance2D d;
        Read(cut, d);
        EXPECT_LE(d.GetEmitterCount(), 1u);
    }
    // A missing emitter count means no emitters. A cut that leaves less than one emitter record needs is a
    // count beyond the bytes that remain; a cut after the colour's raw part keeps its curves empty.
    CEffectInstance2D header;
    EXPECT_TRUE(Read(Bytes(file.begin(), file.begin() + long(kCountAt)), header));
    EXPECT_EQ(header.GetEmitterCount(), 0u);
    LogLineCapture log(LOG_ERROR);
    CEffectInstance2D settings;
    EXPECT_FALSE(Read(Bytes(file.begin(), file.begin() + long(kMaxParticlesAt)), settings));
    EXPECT_EQ(settings.GetEmitterCount(), 0u);
    CEffectInstance2D curves;
    EXPECT_TRUE(Read(Bytes(file.begin(), file.begin() + long(kColourMaskAt)), curves));
    ASSERT_EQ(curves.GetEmitterCount(), 1u);
    EXPECT_EQ(curves.m_Emitters[0].maxParticles, 24);
    EXPECT_TRUE(curves.m_Emitters[0].colour.useCurve);
    EXPECT_FALSE(curves.m_Emitters[0].colour.curves[3]);
}

TEST(ParticleFile, DamagedCountsAndLengthsAreRefused)
{
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    const Case cases[] = {
        {"an emitter count far beyond the file", kCountAt, 0x7FFFFFFFu},
        {"an emitter count just beyond the bytes left", kCountAt, 2},
        {"an emitter count beyond the limit", kCountAt, kMaxEffectEmitters + 1},
        {"a texture length beyond the file", kTextureLengthAt, 0xFFFFFFF0u},
        {"a texture length beyond the limit", kTextureLengthAt, kMaxEffectStringLength + 1},
        {"Max Particles beyond the limit", kMaxParticlesAt, uint32_t(kMaxEffectParticles) + 1},
        {"a curve's point count beyond the file", kCurvePointCountAt, 0x10000000u},
        {"a curve record of another kind longer than the file", kCurveKindAt, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = DemoEffect("fireflies");
        SetU32(file, c.at, c.value);
        if (c.at == kCurveKindAt)
            SetU32(file, kCurveKindAt + 4, 0x00FFFFFFu);
        LogLineCapture log(LOG_ERROR);
        CEffectInstance2D d;
        d.m_GenMap = "kept.bmp";
        d.m_Emitters.resize(3);
        EXPECT_FALSE(Read(file, d, "damaged.tovikeffect"));
        EXPECT_EQ(d.GetEmitterCount(), 0u);
        EXPECT_TRUE(d.m_GenMap.empty());
        EXPECT_GE(int(log.lines().size()), 1);
        EXPECT_TRUE(log.Has({"damaged.tovikeffect"}));
    }
}

TEST(ParticleFile, IgnoredBytesChangeNothing)
{
    const Bytes file = DemoEffect("sparkle_burst");
    Bytes noisy = file;
    // The padding of the settings block (after the texture, at 14, 30, 45, 77, 102, 105) and of the raw
    // parts.
    const size_t settings = kTextureLengthAt + 4 + 16;
    for (size_t pad : {14u, 15u, 30u, 31u, 45u, 46u, 47u, 77u, 78u, 79u, 102u, 103u, 105u, 106u, 107u})
        noisy[settings + pad] = 0xEE;
    noisy[settings + 108 + 27] = 0xEE;
    CEffectInstance2D a, b;
    ASSERT_TRUE(Read(file, a));
    ASSERT_TRUE(Read(noisy, b));
    const SEmitterDesc &x = a.m_Emitters.at(0), &y = b.m_Emitters.at(0);
    EXPECT_EQ(x.maxParticles, y.maxParticles);
    EXPECT_EQ(x.emitOnEdge, y.emitOnEdge);
    EXPECT_EQ(x.worldSpace, y.worldSpace);
    EXPECT_EQ(x.perAxis, y.perAxis);
    EXPECT_EQ(x.lifeTime.useRandom, y.lifeTime.useRandom);
    EXPECT_EQ(x.size.value, y.size.value);
    EXPECT_EQ(x.size.proportionalRandom, y.size.proportionalRandom);
}

} // namespace ParticleFileTest
