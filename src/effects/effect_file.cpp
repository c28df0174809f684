// The particle effect file reader: the header, the emitter records and their curve parameters, with every
// count and length checked before it is used.
#include "effects/effect_file.h"

#include "core/stream.h"
#include "effects/effect_instance.h"
#include "platform/log.h"
#include "scenario/curve.h"
#include "scenario/curve_manager.h"

#include <cstring>

namespace Tovik {

namespace {

// Reads a particle effect from a stream: a header, an emitter count, then for each emitter a
// texture name, a block of settings and five curve parameters. ReadEffectFile fills a scratch
// object and moves its contents to the caller only when the whole read succeeds. In many places a
// stream that ends early is accepted and the fields it lacks keep the values they had, whereas a
// length or count beyond its bounds is logged and fails the read. The readers share the stream's
// position, so they must run in file order.
unsigned EffectBytesLeft(IStreamReader& stream)
{
    const unsigned size = stream.GetSize();
    const unsigned at = stream.Tell();
    return size > at ? size - at : 0;
}

// The result is constantly false, so a caller can log and fail in one return statement. The offset
// is passed in because the stream has usually moved past the faulty field by then.
bool EffectFileError(IStreamReader& stream, unsigned offset, const char* what, unsigned value)
{
    TOVIK_LOG(nullptr, LOG_ERROR, "ReadEffectFile", "'%s' at offset %u: %s (%u)", stream.GetName().c_str(),
              offset, what, value);
    return false;
}

// A string: u32 length, then the bytes. A length of 0 or one the stream ends before leaves the value.
bool ReadEffectString(IStreamReader& stream, std::string& value)
{
    const unsigned at = stream.Tell();
    uint32_t length = 0;
    if (EffectBytesLeft(stream) < 4)
        return true;
    stream.Read(&length, 4);
    if (length == 0)
        return true;
    // Checked before the string is allocated, so a damaged length cannot request a huge buffer.
    if (length > kMaxEffectStringLength || length > EffectBytesLeft(stream))
        return EffectFileError(stream, at, "a string length beyond the bytes that remain or the limit",
                               length);
    std::string text(length, '\0');
    stream.Read(text.data(), length);
    value = std::move(text);
    return true;
}

// Copies the bytes because an offset into a byte buffer need not be aligned for a float; the value
// is taken in the machine's own byte order.
float FloatAt(const unsigned char* bytes, unsigned offset)
{
    float value;
    std::memcpy(&value, bytes + offset, 4);
    return value;
}

int32_t IntAt(const unsigned char* bytes, unsigned offset)
{
    int32_t value;
    std::memcpy(&value, bytes + offset, 4);
    return value;
}

// One raw part of a stored width; bytes past the end of the stream keep the values given in `raw`.
void ReadRawPart(IStreamReader& stream, unsigned char* raw, unsigned width)
{
    stream.Read(raw, width);
}

// The curve list: a u32 mask, then one record per set bit among the N low bits, in ascending order.
template <int N> bool ReadCurveList(IStreamReader& stream, std::array<std::shared_ptr<ICurve>, N>& curves)
{
    // A mask of 5 means records for curves 0 and 2, in that order. Bits from N upwards are
    // ignored. If the mask itself is missing, the curves are left as they were.
    uint32_t mask = 0;
    if (EffectBytesLeft(stream) < 4)
        return true;
    stream.Read(&mask, 4);
    std::shared_ptr<CCurveManager> manager = CCurveManager::GetInstance();
    for (int i = 0; i < N; ++i) {
        // Emptied before the bit is tested, so a clear bit removes a curve left from earlier.
        curves[size_t(i)].reset();
        if ((mask & (1u << i)) == 0)
            continue;
        const unsigned at = stream.Tell();
        const unsigned left = EffectBytesLeft(stream);
        // A stream ending exactly between two records is accepted; a partial record header is an
        // error.
        if (left == 0)
            return true;
        uint32_t header[2] = {0, 0};
        if (left < 8)
            return EffectFileError(stream, at, "a curve record header cut short", left);
        stream.Read(header, 8);
        // A spline's size field is not its body's length (the spline reader checks its own counts); a
        // record of another kind is skipped by its size.
        if (header[0] != uint32_t(CCatmulRomSpline::kType) && header[1] > EffectBytesLeft(stream))
            return EffectFileError(stream, at, "a curve record size beyond the bytes that remain", header[1]);
        // The header was only a look ahead. ReadCurve is given the record from its first byte, so
        // the position has to go back.
        stream.Seek(at);
        std::shared_ptr<ICurve> curve = manager->ReadCurve(stream, std::string());
        // Only a spline has to produce a curve. For another kind a null result is accepted, and
        // the slot stays empty.
        if (header[0] == uint32_t(CCatmulRomSpline::kType) && !curve)
            return EffectFileError(stream, at, "a damaged curve record", header[0]);
        curves[size_t(i)] = std::move(curve);
    }
    return true;
}

// Any nonzero byte counts as set.
template <class P> void StoreFlags(P& param, const unsigned char* flags)
{
    param.useCurve = flags[0] != 0;
    param.useRandom = flags[1] != 0;
    param.proportionalRandom = flags[2] != 0;
}

} // namespace

bool ReadCurveParam(SVec2CurveParam& param, IStreamReader& stream)
{
    unsigned char raw[28];
    const float values[6] = {param.value.x, param.value.y, param.min.x,
                             param.min.y,   param.max.x,   param.max.y};
    // The buffer starts with the current values, so whatever a short read does not overwrite is
    // stored back unchanged. Six floats take 24 bytes, followed by three flags and one unused
    // byte.
    std::memcpy(raw, values, sizeof(values));
    raw[24] = param.useCurve;
    raw[25] = param.useRandom;
    raw[26] = param.proportionalRandom;
    raw[27] = 0;
    ReadRawPart(stream, raw, sizeof(raw));
    param.value = {FloatAt(raw, 0), FloatAt(raw, 4)};
    param.min = {FloatAt(raw, 8), FloatAt(raw, 12)};
    param.max = {FloatAt(raw, 16), FloatAt(raw, 20)};
    StoreFlags(param, raw + 24);
    return ReadCurveList<2>(stream, param.curves);
}

bool ReadCurveParam(SFloatCurveParam& param, IStreamReader& stream)
{
    unsigned char raw[16];
    // The same scheme with three floats: 12 bytes of values, flags from byte 12, and a single
    // curve.
    const float values[3] = {param.value, param.min, param.max};
    std::memcpy(raw, values, sizeof(values));
    raw[12] = param.useCurve;
    raw[13] = param.useRandom;
    raw[14] = param.proportionalRandom;
    raw[15] = 0;
    ReadRawPart(stream, raw, sizeof(raw));
    param.value = FloatAt(raw, 0);
    param.min = FloatAt(raw, 4);
    param.max = FloatAt(raw, 8);
    StoreFlags(param, raw + 12);
    return ReadCurveList<1>(stream, param.curves);
}

bool ReadCurveParam(SColorCurveParam& param, IStreamReader& stream)
{
    unsigned char raw[52];
    // The colours are copied whole, 16 bytes each, so their type must keep that size and a plain
    // layout. The flags follow at 48, and there are up to four curves.
    std::memcpy(raw, &param.value, 16);
    std::memcpy(raw + 16, &param.min, 16);
    std::memcpy(raw + 32, &param.max, 16);
    raw[48] = param.useCurve;
    raw[49] = param.useRandom;
    raw[50] = param.proportionalRandom;
    raw[51] = 0;
    ReadRawPart(stream, raw, sizeof(raw));
    std::memcpy(&param.value, raw, 16);
    std::memcpy(&param.min, raw + 16, 16);
    std::memcpy(&param.max, raw + 32, 16);
    StoreFlags(param, raw + 48);
    return ReadCurveList<4>(stream, param.curves);
}

namespace {

void PutFloat(unsigned char* bytes, unsigned offset, float value)
{
    std::memcpy(bytes + offset, &value, 4);
}
void PutInt(unsigned char* bytes, unsigned offset, int32_t value)
{
    std::memcpy(bytes + offset, &value, 4);
}

// Must mirror RandomParamAt. It fills 14 bytes, and the block's next field starts 16 bytes on,
// leaving two unused.
void PutRandomParam(unsigned char* bytes, unsigned offset, const SRandomParam& p)
{
    PutFloat(bytes, offset, p.value);
    PutFloat(bytes, offset + 4, p.min);
    PutFloat(bytes, offset + 8, p.max);
    bytes[offset + 12] = p.useRandom;
    bytes[offset + 13] = p.proportionalRandom;
}

SRandomParam RandomParamAt(const unsigned char* bytes, unsigned offset)
{
    SRandomParam p;
    p.value = FloatAt(bytes, offset);
    p.min = FloatAt(bytes, offset + 4);
    p.max = FloatAt(bytes, offset + 8);
    p.useRandom = bytes[offset + 12] != 0;
    p.proportionalRandom = bytes[offset + 13] != 0;
    return p;
}

} // namespace

bool ReadEmitterDesc(SEmitterDesc& e, IStreamReader& stream)
{
    if (!ReadEffectString(stream, e.texture))
        return false;
    // The block as it stands, so that bytes the stream ends before keep their values.
    unsigned char s[kEmitterSettingsSize] = {};
    // Each offset written here must match the one read back after stream.Read. A flag takes one
    // byte and the next field starts at a multiple of 4, as with 44 and 48.
    PutRandomParam(s, 0, e.initialSpeed);
    PutRandomParam(s, 16, e.initialDirection);
    PutFloat(s, 32, e.position.x);
    PutFloat(s, 36, e.position.y);
    PutFloat(s, 40, e.rotation);
    s[44] = e.worldSpace;
    PutInt(s, 48, e.alphaBlendMode);
    PutInt(s, 52, e.initialDirectionType);
    PutInt(s, 56, e.shape);
    PutInt(s, 60, e.maxParticles);
    PutFloat(s, 64, e.particleFrequency);
    PutFloat(s, 68, e.startOffset);
    PutFloat(s, 72, e.duration);
    s[76] = e.emitOnEdge;
    PutFloat(s, 80, e.fieldSize.x);
    PutFloat(s, 84, e.fieldSize.y);
    PutRandomParam(s, 88, e.lifeTime);
    s[104] = e.perAxis;
    // Kept from before the read, so that the error can name the particle count's own position, 60
    // bytes into the block.
    const unsigned at = stream.Tell();
    stream.Read(s, kEmitterSettingsSize);
    const int32_t maxParticles = IntAt(s, 60);
    // Tested before the settings are stored, so a rejected block changes none of them; the texture
    // has been replaced already.
    if (maxParticles > kMaxEffectParticles)
        return EffectFileError(stream, at + 60, "\"Max Particles\" beyond the limit", unsigned(maxParticles));
    e.initialSpeed = RandomParamAt(s, 0);
    e.initialDirection = RandomParamAt(s, 16);
    e.position = {FloatAt(s, 32), FloatAt(s, 36)};
    e.rotation = FloatAt(s, 40);
    e.worldSpace = s[44] != 0;
    e.alphaBlendMode = IntAt(s, 48);
    e.initialDirectionType = IntAt(s, 52);
    e.shape = IntAt(s, 56);
    e.maxParticles = maxParticles;
    e.particleFrequency = FloatAt(s, 64);
    e.startOffset = FloatAt(s, 68);
    e.duration = FloatAt(s, 72);
    e.emitOnEdge = s[76] != 0;
    e.fieldSize = {FloatAt(s, 80), FloatAt(s, 84)};
    e.lifeTime = RandomParamAt(s, 88);
    e.perAxis = s[104] != 0;
    // The operands run from left to right, which is the order of the parameters in the file, and
    // the first failure stops the chain.
    return ReadCurveParam(e.size, stream) && ReadCurveParam(e.gravity, stream) &&
           ReadCurveParam(e.dumpForce, stream) && ReadCurveParam(e.rotationSpeed, stream) &&
           ReadCurveParam(e.colour, stream);
}

bool ReadEffectHeader(CEffectInstance2D& d, IStreamReader& stream)
{
    // Too short for even one word: accepted, with the header fields unchanged.
    if (EffectBytesLeft(stream) < 4)
        return true;
    uint32_t first = 0;
    stream.Read(&first, 4);
    // The first word decides the form. Without the tag its bits are taken as a float, not
    // converted from an integer, and no map size or name follows.
    if (first != kEffectFileTag) {
        // The legacy form: the word is the offset itself.
        std::memcpy(&d.m_OffsetStartTime, &first, 4);
        return true;
    }
    stream.Read(d.m_OffsetStartTime);
    stream.Read(d.m_GenMapSize.x);
    stream.Read(d.m_GenMapSize.y);
    return ReadEffectString(stream, d.m_GenMap);
}

bool ReadEffectFile(CEffectInstance2D& d, IStreamReader& stream)
{
    // The scratch object starts from the caller's values, which then serve as defaults for
    // whatever the stream does not reach.
    CEffectInstance2D read;
    read.m_OffsetStartTime = d.m_OffsetStartTime;
    read.m_GenMapSize = d.m_GenMapSize;
    read.m_GenMap = d.m_GenMap;
    read.m_Emitters = d.m_Emitters;
    // A failed read clears the caller's object instead of leaving its old contents, so it ends up
    // with no emitters.
    auto fail = [&d] {
        d.m_OffsetStartTime = 0.0f;
        d.m_GenMapSize = {};
        d.m_GenMap.clear();
        d.m_Emitters.clear();
        return false;
    };
    if (!ReadEffectHeader(read, stream))
        return fail();
    // With fewer than 4 bytes left there is no count, and the emitters copied from the caller
    // remain.
    if (EffectBytesLeft(stream) >= 4) {
        const unsigned at = stream.Tell();
        uint32_t count = 0;
        stream.Read(&count, 4);
        // The comma runs the logging first and then fail(), whose false is returned; without that
        // call the caller's object would keep its old data.
        if (count > kMaxEffectEmitters)
            return EffectFileError(stream, at, "an emitter count beyond the limit", count), fail();
        // Dividing the remaining bytes avoids a product that could wrap. The test precedes the
        // resize, so the count is bounded by the data before memory is taken for it.
        if (count > EffectBytesLeft(stream) / kMinEmitterRecordSize)
            return EffectFileError(stream, at, "an emitter count beyond the bytes that remain", count),
                   fail();
        // Emitters that already exist keep their values as defaults for their records; added ones
        // start from the type's own defaults.
        read.m_Emitters.resize(count);
        for (SEmitterDesc& emitter : read.m_Emitters)
            if (!ReadEmitterDesc(emitter, stream))
                return fail();
    }
    // Nothing can fail from here on, so the caller sees either the complete result or the cleared
    // state.
    d.m_OffsetStartTime = read.m_OffsetStartTime;
    d.m_GenMapSize = read.m_GenMapSize;
    d.m_GenMap = std::move(read.m_GenMap);
    d.m_Emitters = std::move(read.m_Emitters);
    return true;
}

} // namespace Tovik
