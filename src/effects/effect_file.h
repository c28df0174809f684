// The particle effect file (".tovikeffect"): little-endian, an optional versioned header, then one record
// per emitter (texture, a 108-byte settings block, five curve parameters with their curve records). Every
// count and length is checked against the bytes that remain and a limit before anything is read.
#pragma once

#include "effects/particle_types.h"

#include <cstdint>

namespace Tovik {

class CEffectInstance2D;
class IStreamReader;

// The first word of the versioned header: the tag 0xFFFF37 and version 1.
constexpr uint32_t kEffectFileTag = 0xFFFF3701u;
// The size of an emitter's settings block.
constexpr uint32_t kEmitterSettingsSize = 108;
// The fewest bytes an emitter record can take: an empty texture, the settings, five empty curve lists.
constexpr uint32_t kMinEmitterRecordSize = 4 + kEmitterSettingsSize + 3 * (28 + 4) + (16 + 4) + (52 + 4);
// Limits of what a file may claim.
constexpr uint32_t kMaxEffectEmitters = 256;
constexpr uint32_t kMaxEffectStringLength = 4096;
constexpr int32_t kMaxEffectParticles = 100000;

// Fills the description from the stream: the header, the emitter count and every emitter. A value the
// stream ends before is left as it was (a cut-short file gives defaults from there on). False, with a
// logged error naming the file and the offset, when a count or a length is beyond the bytes that remain
// or its limit, or a curve record is damaged; the description then keeps no emitters and a default
// header.
bool ReadEffectFile(CEffectInstance2D& description, IStreamReader& stream);
// The header in either form; false for a damaged GenMap name.
bool ReadEffectHeader(CEffectInstance2D& description, IStreamReader& stream);
bool ReadEmitterDesc(SEmitterDesc& emitter, IStreamReader& stream);
// The raw part, the curve mask, then one curve record per set bit among the N low bits.
bool ReadCurveParam(SVec2CurveParam& param, IStreamReader& stream);
bool ReadCurveParam(SFloatCurveParam& param, IStreamReader& stream);
bool ReadCurveParam(SColorCurveParam& param, IStreamReader& stream);

} // namespace Tovik
