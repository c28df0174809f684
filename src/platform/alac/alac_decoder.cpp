// The Apple Lossless decoder: element parsing, the adaptive Golomb-Rice entropy decoder, the adaptive
// linear predictor, stereo decorrelation and the output packing at 16, 20, 24 and 32 bits.
#include "platform/alac/alac_decoder.h"

#include <cstring>

namespace Tovik::Alac {
namespace {

// Element tags.
enum : std::uint32_t {
    ID_SCE = 0, // single channel
    ID_CPE = 1, // channel pair
    ID_CCE = 2,
    ID_LFE = 3,
    ID_DSE = 4, // data stream
    ID_PCE = 5,
    ID_FIL = 6, // fill
    ID_END = 7,
};

// Entropy coder constants.
constexpr std::uint32_t QBSHIFT = 9;
// The running mean of the residuals is kept in fixed point with 9 fractional bits, so QB (512)
// stands for a mean of 1.0.
constexpr std::uint32_t QB = 1u << QBSHIFT;
constexpr std::uint32_t MMULSHIFT = 2;
// Works out to 6, which makes MOFF 16; both serve to pick the width of a zero run's code in
// DecodeResiduals.
constexpr std::uint32_t MDENSHIFT = QBSHIFT - MMULSHIFT - 1;
constexpr std::uint32_t MOFF = 1u << (MDENSHIFT - 2);
constexpr std::uint32_t BITOFF = 24;
// Nine one bits in a row announce an escape, so an ordinary code has a prefix of 0 to 8.
constexpr std::uint32_t MAX_PREFIX_16 = 9;
constexpr std::uint32_t MAX_PREFIX_32 = 9;
constexpr std::uint32_t MAX_DATATYPE_BITS_16 = 16;
constexpr std::uint32_t N_MAX_MEAN_CLAMP = 0xffff;
constexpr std::uint32_t N_MEAN_CLAMP_VAL = 0xffff;

std::uint32_t Be32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

inline std::uint32_t LeadingZeros(std::uint32_t x)
{
    // __builtin_clz is undefined for 0, and 0 does occur: an all-ones stream inverted by the code
    // readers, or a mean of 0 in zero mode.
    return x == 0 ? 32u : static_cast<std::uint32_t>(__builtin_clz(x));
}

// MSB-first bit access over one packet; bits past its end read as zeros and mark the reader overrun.
class CBits {
public:
    // The bit count is computed in 64 bits, since bytes * 8 can exceed 32 bits.
    CBits(const std::uint8_t* data, std::uint32_t bytes)
        : m_data(data), m_bytes(bytes), m_bitCount(bytes * 8ull)
    {
    }

    // The 32 bits that start at bit position pos.
    std::uint32_t Peek32At(std::uint64_t pos) const
    {
        // 32 bits that start inside a byte can touch five bytes, so a 40-bit window is built and
        // shifted down. For pos 13, byte is 1 and shift is 5; the window moves right by 3 and the
        // cast drops the five leading bits that come before pos.
        const std::uint64_t byte = pos >> 3;
        const unsigned shift = static_cast<unsigned>(pos & 7);
        std::uint64_t window;
        if (byte + 5 <= m_bytes) {
            const std::uint8_t* p = m_data + byte;
            window = (std::uint64_t(Be32(p)) << 8) | p[4];
        } else {
            // Near the end the window is filled byte by byte, with zeros for the bytes the packet
            // does not have.
            window = 0;
            for (int i = 0; i < 5; ++i)
                window = (window << 8) | (byte + i < m_bytes ? m_data[byte + i] : 0u);
        }
        return static_cast<std::uint32_t>(window >> (8 - shift));
    }

    // Reads n bits (0..32).
    std::uint32_t Read(unsigned n)
    {
        // Needed on its own, because the shift by 32 - n below would be undefined for n = 0.
        if (n == 0)
            return 0;
        const std::uint32_t value = Peek32At(m_pos) >> (32 - n);
        Advance(n);
        return value;
    }
    void Advance(std::uint64_t n)
    {
        // The position may run past the end; callers are not stopped here and must ask Overrun()
        // before they trust what was read.
        m_pos += n;
        if (m_pos > m_bitCount)
            m_overrun = true;
    }
    void ByteAlign() { m_pos = (m_pos + 7) & ~std::uint64_t(7); }

    std::uint64_t Position() const { return m_pos; }
    // Does not clear m_overrun, so an overrun noted by Advance survives a jump back. A jump past
    // the end is caught by the position test in Overrun().
    void SetPosition(std::uint64_t pos) { m_pos = pos; }
    std::uint64_t BitCount() const { return m_bitCount; }
    bool Overrun() const { return m_overrun || m_pos > m_bitCount; }

private:
    const std::uint8_t* m_data;
    std::uint32_t m_bytes;
    std::uint64_t m_bitCount;
    std::uint64_t m_pos = 0;
    bool m_overrun = false;
};

struct SRiceParams {
    // The starting mean, in the fixed point of QB.
    std::uint32_t mb;
    // The weight, in 512ths, of each new value in the running mean.
    std::uint32_t pb;
    // The upper limit for the remainder width k of a residual.
    std::uint32_t kb;
    // A mask of kb one bits that limits the multiplier of a zero run's prefix.
    std::uint32_t wb;
};

// A run length of the zero mode: a unary prefix, then k bits, with a 16-bit escape.
std::uint32_t ReadRunLength(const CBits& bits, std::uint64_t& pos, std::uint32_t m, std::uint32_t k)
{
    // Works on the caller's position, not the reader's own, so nothing here marks an overrun;
    // DecodeResiduals compares the position with the packet's end.
    std::uint32_t stream = bits.Peek32At(pos);
    std::uint32_t prefix = LeadingZeros(~stream);
    if (prefix >= MAX_PREFIX_16) {
        pos += MAX_PREFIX_16;
        const std::uint32_t result = bits.Peek32At(pos) >> (32 - MAX_DATATYPE_BITS_16);
        pos += MAX_DATATYPE_BITS_16;
        return result;
    }
    pos += prefix + 1;
    const std::uint32_t v = k == 0 ? 0 : bits.Peek32At(pos) >> (32 - k);
    pos += k;
    std::uint32_t result = prefix * m + v - 1;
    // A remainder of 0 or 1 means the first k - 1 bits were all zero: that shorter code stands for
    // exactly prefix * m, and the last bit belongs to the next code and is given back. With k = 3,
    // m = 7 and prefix 2, bits 101 give 14 + 5 - 1 = 18, while 00 gives 14. For prefix 0 and v = 0
    // the unsigned result wraps below zero and this correction brings it back to 0.
    if (v < 2) {
        result -= (v - 1);
        pos -= 1;
    }
    return result;
}

// One residual: a unary prefix, then k bits, with an escape of maxBits raw bits.
std::uint32_t ReadResidual(const CBits& bits, std::uint64_t& pos, std::uint32_t m, std::uint32_t k,
                           std::uint32_t maxBits)
{
    const std::uint32_t stream = bits.Peek32At(pos);
    std::uint32_t result = LeadingZeros(~stream);
    if (result >= MAX_PREFIX_32) {
        pos += MAX_PREFIX_32;
        // The escaped value is as wide as the channel's samples; a width of 0 is kept away from
        // the undefined shift by 32.
        result = maxBits == 0 ? 0 : bits.Peek32At(pos) >> (32 - maxBits);
        pos += maxBits;
        return result;
    }
    // With k = 1 the multiplier m is 1, so the prefix alone is the value and no remainder bits
    // follow its closing zero.
    if (k != 1) {
        pos += result + 1;
        const std::uint32_t v = k == 0 ? 0 : bits.Peek32At(pos) >> (32 - k);
        pos += k;
        result *= m;
        // Same short form as in ReadRunLength: remainders 0 and 1 take k - 1 bits and add nothing,
        // so one bit is handed back.
        if (v >= 2)
            result += v - 1;
        else
            pos -= 1;
    } else {
        pos += result + 1;
    }
    return result;
}

// The adaptive Golomb-Rice decoder of one channel's residuals.
bool DecodeResiduals(const SRiceParams& params, CBits& bits, std::int32_t* out, std::uint32_t numSamples,
                     std::uint32_t maxBits)
{
    std::uint32_t mb = params.mb;
    std::uint32_t zmode = 0;
    // Decoding runs on a local position, which is written back to the reader only once all samples
    // are decoded.
    std::uint64_t pos = bits.Position();
    const std::uint64_t end = bits.BitCount();
    std::uint32_t c = 0;
    while (c < numSamples) {
        // Stops a truncated packet before a further code is read from the zeros past its end. A
        // code that starts inside the packet but ends outside is caught by the test after the
        // loop.
        if (pos >= end)
            return false;
        // The code width follows the mean: mb = 5120 is a mean of 10, k = 31 - LeadingZeros(13) =
        // 3, and the multiplier becomes 7. Encoder and decoder stay in step only if this and the
        // update of mb match bit for bit.
        std::uint32_t m = mb >> QBSHIFT;
        std::uint32_t k = 31 - LeadingZeros(m + 3);
        if (k > params.kb)
            k = params.kb;
        m = (1u << k) - 1;
        const std::uint32_t n = ReadResidual(bits, pos, m, k, maxBits);
        // After a zero run the next residual cannot be zero, so it is coded one lower and zmode
        // adds the one back.
        const std::uint32_t coded = n + zmode;
        // Signs are folded into the low bit: coded 0, 1, 2, 3, 4 become 0, -1, 1, -2, 2.
        const std::int32_t magnitude = static_cast<std::int32_t>((coded + 1) >> 1);
        out[c++] = (coded & 1) ? -magnitude : magnitude;
        // A decaying average that settles near coded * 512. With pb = 40, mb = 512 and a coded
        // value of 3 it becomes 120 + 512 - 40 = 592.
        mb = params.pb * (n + zmode) + mb - ((params.pb * mb) >> QBSHIFT);
        // An outsized value sets the mean to a fixed ceiling in place of the sum just computed.
        if (n > N_MAX_MEAN_CLAMP)
            mb = N_MEAN_CLAMP_VAL;
        zmode = 0;
        // Zero mode starts when mb falls below 128, a mean under one quarter. After the last
        // sample no run is read, since none is present in the stream then.
        if ((mb << MMULSHIFT) < QB && c < numSamples) {
            zmode = 1;
            // The lower the mean, the wider the run code tends to be: mb = 0 gives 32 - 24 + 0 = 8
            // bits, mb = 100 gives 25 - 24 + 1 = 2. As mb is below 128 here, LeadingZeros is at
            // least 25 and the subtraction cannot wrap.
            const std::uint32_t runK = LeadingZeros(mb) - BITOFF + ((mb + MOFF) >> MDENSHIFT);
            const std::uint32_t mz = ((1u << runK) - 1) & params.wb;
            const std::uint32_t run = ReadRunLength(bits, pos, mz, runK);
            // The run comes from the packet, so it is checked against the room left in out before
            // any zero is written.
            if (run > numSamples - c)
                return false;
            for (std::uint32_t j = 0; j < run; ++j)
                out[c++] = 0;
            // A run of 65535 is the largest the 16-bit escape can hold and may have been cut
            // there, so the next residual may be zero again and must not be raised by one.
            if (run >= 65535)
                zmode = 0;
            // The mean restarts from zero after a run, so the next residual is read with k = 1, or
            // less if kb is lower.
            mb = 0;
        }
    }
    if (pos > end)
        return false;
    bits.SetPosition(pos);
    return true;
}

// Returns -1, 0 or 1 without a branch. The negation is done in 64 bits because the smallest 32-bit
// value has no 32-bit counterpart.
inline std::int32_t SignOf(std::int32_t i)
{
    const std::int32_t negative =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(-static_cast<std::int64_t>(i)) >> 31);
    return negative | (i >> 31);
}

// Sign-extends the low chanBits of a wrapped 32-bit value.
inline std::int32_t Wrap(std::uint32_t value, std::uint32_t chanShift)
{
    // With 16-bit samples chanShift is 16, and 0x18000 becomes -32768: an overflowing sum wraps as
    // it would in a 16-bit register.
    return static_cast<std::int32_t>(value << chanShift) >> chanShift;
}

// The adaptive FIR predictor: rebuilds the samples of one channel from its residuals in place of out.
// Arithmetic wraps at 32 bits as the encoder's does.
void Predict(const std::int32_t* residuals, std::int32_t* out, std::uint32_t num, std::int16_t* coefs,
             std::uint32_t numActive, std::uint32_t chanBits, std::uint32_t denShift)
{
    const std::uint32_t chanShift = 32 - chanBits;
    // Half of the divisor, added before the shift so the prediction is rounded; denShift 0 needs
    // no rounding and would make the shift count negative.
    const std::int32_t denHalf = denShift == 0 ? 0 : 1 << (denShift - 1);
    if (num == 0)
        return;
    out[0] = residuals[0];
    // Without coefficients the residuals are the samples themselves.
    if (numActive == 0) {
        if (num > 1 && residuals != out)
            std::memmove(&out[1], &residuals[1], (num - 1) * sizeof(std::int32_t));
        return;
    }
    // A count of 31 is not a filter length but selects a plain running sum. The coefficients are
    // not touched here, which is why DecodeChannel may pass a null pointer. Each residual is read
    // before its slot is written, so residuals and out may be the same buffer.
    if (numActive == 31) {
        std::int32_t previous = out[0];
        for (std::uint32_t j = 1; j < num; ++j) {
            previous = Wrap(static_cast<std::uint32_t>(residuals[j]) + static_cast<std::uint32_t>(previous),
                            chanShift);
            out[j] = previous;
        }
        return;
    }
    // The filter needs numActive + 1 earlier samples, so the first ones are rebuilt as differences
    // from their predecessor.
    for (std::uint32_t j = 1; j <= numActive && j < num; ++j)
        out[j] = Wrap(static_cast<std::uint32_t>(residuals[j]) + static_cast<std::uint32_t>(out[j - 1]),
                      chanShift);
    const std::uint32_t lim = numActive + 1;
    for (std::uint32_t j = lim; j < num; ++j) {
        const std::int32_t* previous = out + j - 1;
        // The sample just before the filter's window serves as its base: the filter sees the
        // differences from it, and it is added back to the prediction.
        const std::int32_t top = out[j - lim];
        // Summed unsigned, since wrapping is defined there and signed overflow is not.
        std::uint32_t sum = 0;
        for (std::uint32_t k = 0; k < numActive; ++k)
            sum += static_cast<std::uint32_t>(coefs[k]) *
                   (static_cast<std::uint32_t>(previous[-static_cast<std::int32_t>(k)]) -
                    static_cast<std::uint32_t>(top));
        std::int32_t del = residuals[j];
        std::int32_t del0 = del;
        const std::int32_t sign = SignOf(del);
        const std::int32_t predicted =
            static_cast<std::int32_t>(sum + static_cast<std::uint32_t>(denHalf)) >> denShift;
        out[j] = Wrap(static_cast<std::uint32_t>(del) + static_cast<std::uint32_t>(top) +
                          static_cast<std::uint32_t>(predicted),
                      chanShift);
        // Each coefficient moves by one step towards a smaller error, from the oldest sample (k =
        // numActive - 1) to the newest, until the residual is used up. With 4 coefficients,
        // denShift 9, a residual of 5 and differences of 1024, the oldest takes 1 * 2 and leaves
        // 3, the next takes 2 * 2 and leaves -1, so two coefficients change. The order and the
        // early stop are part of the format.
        if (sign > 0) {
            for (std::int32_t k = static_cast<std::int32_t>(numActive) - 1; k >= 0; --k) {
                const std::int32_t dd = static_cast<std::int32_t>(static_cast<std::uint32_t>(top) -
                                                                  static_cast<std::uint32_t>(previous[-k]));
                const std::int32_t sgn = SignOf(dd);
                coefs[k] = static_cast<std::int16_t>(coefs[k] - sgn);
                del0 -= (static_cast<std::int32_t>(numActive) - k) *
                        static_cast<std::int32_t>(static_cast<std::int64_t>(sgn) * dd >> denShift);
                if (del0 <= 0)
                    break;
            }
        } else if (sign < 0) {
            for (std::int32_t k = static_cast<std::int32_t>(numActive) - 1; k >= 0; --k) {
                const std::int32_t dd = static_cast<std::int32_t>(static_cast<std::uint32_t>(top) -
                                                                  static_cast<std::uint32_t>(previous[-k]));
                const std::int32_t sgn = SignOf(dd);
                coefs[k] = static_cast<std::int16_t>(coefs[k] + sgn);
                // The difference is negated before the shift, which rounds downwards: a difference
                // of 1 still counts as -1 here but as 0 in the positive branch. Merging the two
                // branches through an absolute value would change the output.
                del0 -= (static_cast<std::int32_t>(numActive) - k) *
                        static_cast<std::int32_t>(static_cast<std::int64_t>(-sgn) * dd >> denShift);
                if (del0 >= 0)
                    break;
            }
        }
    }
}

// The predictor parameters of one channel, as the element header gives them.
struct SChannelHeader {
    // Zero runs the predictor once; any other value adds a running-sum pass before it.
    std::uint32_t mode = 0;
    std::uint32_t denShift = 0;
    // Scales the cookie's pb in quarters, so 4 leaves it as it is.
    std::uint32_t pbFactor = 0;
    std::uint32_t numCoefs = 0;
    // The count comes from five bits and is at most 31, so the array holds whatever a header can
    // announce.
    std::int16_t coefs[32] = {};
};

void ReadChannelHeader(CBits& bits, SChannelHeader& header)
{
    // Two packed bytes, then the coefficients. A second byte of 0x88, for example, gives a
    // pbFactor of 4 and 8 coefficients.
    std::uint32_t byte = bits.Read(8);
    header.mode = byte >> 4;
    header.denShift = byte & 0xf;
    byte = bits.Read(8);
    header.pbFactor = byte >> 5;
    header.numCoefs = byte & 0x1f;
    for (std::uint32_t i = 0; i < header.numCoefs; ++i)
        header.coefs[i] = static_cast<std::int16_t>(bits.Read(16));
}

// Entropy decoding and prediction of one channel into samples.
bool DecodeChannel(CBits& bits, const SConfig& config, SChannelHeader& header, std::int32_t* predictor,
                   std::int32_t* samples, std::uint32_t numSamples, std::uint32_t chanBits)
{
    SRiceParams params;
    params.mb = config.mb;
    // With pb = 40, a factor of 4 keeps 40 and a factor of 6 gives 60.
    params.pb = (config.pb * header.pbFactor) / 4;
    params.kb = config.kb;
    // ParseCookie keeps kb at 24 or below, so this shift stays within 32 bits.
    params.wb = (1u << config.kb) - 1;
    if (!DecodeResiduals(params, bits, predictor, numSamples, chanBits))
        return false;
    // Predict adapts header.coefs as it goes, so a header serves for one channel of one element
    // and must be read anew for the next.
    if (header.mode == 0) {
        Predict(predictor, samples, numSamples, header.coefs, header.numCoefs, chanBits, header.denShift);
    } else {
        // The extra pass runs in place over the residuals, and its result is the residual input of
        // the real filter below.
        Predict(predictor, predictor, numSamples, nullptr, 31, chanBits, 0);
        Predict(predictor, samples, numSamples, header.coefs, header.numCoefs, chanBits, header.denShift);
    }
    return true;
}

// Reads an uncompressed sample of bits bits (sign-extended).
std::int32_t ReadRawSample(CBits& bits, std::uint32_t bitCount)
{
    const std::uint32_t shift = 32 - bitCount;
    if (bitCount <= 16)
        return static_cast<std::int32_t>(bits.Read(bitCount) << shift) >> shift;
    const std::uint32_t extra = bitCount - 16;
    // The upper 16 bits are read first and carry the sign; the rest is then placed below them. For
    // the 20-bit value 0xFFFFE they give -16, and the low four bits 0xE turn that into -2.
    std::int32_t value = static_cast<std::int32_t>(bits.Read(16) << 16) >> shift;
    value |= static_cast<std::int32_t>(bits.Read(extra));
    return value;
}

// Writes the low byte first whatever the host's byte order.
void StoreSample(std::uint8_t* out, std::int32_t value, std::uint32_t bitDepth)
{
    const std::uint32_t v = static_cast<std::uint32_t>(value);
    switch (bitDepth) {
    case 16:
        out[0] = static_cast<std::uint8_t>(v);
        out[1] = static_cast<std::uint8_t>(v >> 8);
        break;
    case 20: {
        // A 20-bit sample fills the upper bits of three bytes, so the value 1 is stored as 16.
        const std::uint32_t w = v << 4;
        out[0] = static_cast<std::uint8_t>(w);
        out[1] = static_cast<std::uint8_t>(w >> 8);
        out[2] = static_cast<std::uint8_t>(w >> 16);
        break;
    }
    case 24:
        out[0] = static_cast<std::uint8_t>(v);
        out[1] = static_cast<std::uint8_t>(v >> 8);
        out[2] = static_cast<std::uint8_t>(v >> 16);
        break;
    default:
        out[0] = static_cast<std::uint8_t>(v);
        out[1] = static_cast<std::uint8_t>(v >> 8);
        out[2] = static_cast<std::uint8_t>(v >> 16);
        out[3] = static_cast<std::uint8_t>(v >> 24);
        break;
    }
}

std::uint32_t SampleBytes(std::uint32_t bitDepth)
{
    // Rounds up to whole bytes: 20 bits take 3.
    return (bitDepth + 7) / 8;
}

} // namespace

int ParseCookie(const void* cookie, std::uint32_t size, SConfig& config)
{
    if (!cookie)
        return ALAC_PARAM_ERROR;
    const auto* p = static_cast<const std::uint8_t*>(cookie);
    // An optional "frma" atom (12 bytes), then an optional "alac" atom header (size, type, version/flags).
    if (size >= 12 && std::memcmp(p + 4, "frma", 4) == 0) {
        // The size is reduced along with the pointer, so the later length tests still measure what
        // is left.
        p += 12;
        size -= 12;
    }
    if (size >= 12 && std::memcmp(p + 4, "alac", 4) == 0) {
        p += 12;
        size -= 12;
    }
    if (size < 24)
        return ALAC_PARAM_ERROR;
    // Fields are big-endian and are gathered in a local copy, so a rejected cookie leaves the
    // caller's config as it was.
    SConfig parsed;
    parsed.frameLength = Be32(p);
    parsed.compatibleVersion = p[4];
    parsed.bitDepth = p[5];
    parsed.pb = p[6];
    parsed.mb = p[7];
    parsed.kb = p[8];
    parsed.numChannels = p[9];
    parsed.maxRun = static_cast<std::uint16_t>((p[10] << 8) | p[11]);
    parsed.maxFrameBytes = Be32(p + 12);
    parsed.avgBitRate = Be32(p + 16);
    parsed.sampleRate = Be32(p + 20);
    if (parsed.compatibleVersion != 0)
        return ALAC_PARAM_ERROR;
    if (parsed.bitDepth != 16 && parsed.bitDepth != 20 && parsed.bitDepth != 24 && parsed.bitDepth != 32)
        return ALAC_PARAM_ERROR;
    if (parsed.numChannels == 0 || parsed.numChannels > 8)
        return ALAC_PARAM_ERROR;
    if (parsed.frameLength == 0 || parsed.frameLength > kMaxFrameLength)
        return ALAC_PARAM_ERROR;
    // A rice limit beyond the 32-bit window the entropy decoder reads cannot come from an encoder.
    if (parsed.kb > 24)
        return ALAC_PARAM_ERROR;
    config = parsed;
    return ALAC_OK;
}

int CDecoder::Init(const void* cookie, std::uint32_t size)
{
    // Cleared first, so after a failed Init the decoder refuses to decode even if an earlier Init
    // had succeeded.
    m_ready = false;
    if (ParseCookie(cookie, size, m_config) != ALAC_OK)
        return ALAC_PARAM_ERROR;
    m_ready = true;
    return ALAC_OK;
}

int CDecoder::Decode(const std::uint8_t* packet, std::uint32_t packetBytes, std::uint8_t* out,
                     std::uint32_t numSamples, std::uint32_t numChannels, std::uint32_t& frames, void* work,
                     std::uint32_t workBytes) const
{
    // Stays 0 on every error return, although out may by then hold samples of elements already
    // decoded.
    frames = 0;
    if (!m_ready || !packet || !out || !work || numChannels == 0)
        return ALAC_PARAM_ERROR;
    if (numSamples > m_config.frameLength)
        numSamples = m_config.frameLength;
    const std::uint32_t frameLength = m_config.frameLength;
    // Three buffers of frameLength 32-bit words. The size is tied to the configured frame length,
    // even when fewer samples are asked for.
    if (workBytes < frameLength * 12u)
        return ALAC_PARAM_ERROR;
    // Work layout: mix buffer U, mix buffer V, predictor (reused for the shift bytes), each frameLength
    // words.
    auto* mixU = static_cast<std::int32_t*>(work);
    std::int32_t* mixV = mixU + frameLength;
    std::int32_t* predictor = mixV + frameLength;
    // As 16-bit units this buffer has room for 2 * frameLength values, enough for both channels of
    // a pair. It may be filled only after the last DecodeChannel of the element, which still uses
    // the same memory for residuals.
    auto* shiftBuffer = reinterpret_cast<std::uint16_t*>(predictor);

    const std::uint32_t bitDepth = m_config.bitDepth;
    const std::uint32_t sampleBytes = SampleBytes(bitDepth);
    const std::uint32_t stride = numChannels * sampleBytes;
    CBits bits(packet, packetBytes);
    std::uint32_t channelIndex = 0;
    std::uint32_t produced = numSamples;
    bool any = false;

    while (channelIndex < numChannels) {
        // Past the end the tag would read as 0, which is a single channel element, so a truncated
        // packet must be stopped here.
        if (bits.Overrun())
            return ALAC_PARAM_ERROR;
        const std::uint32_t tag = bits.Read(3);
        if (tag == ID_END) {
            bits.ByteAlign();
            break;
        }
        if (tag == ID_SCE || tag == ID_LFE || tag == ID_CPE) {
            const bool pair = tag == ID_CPE;
            // An element with more channels than the caller has left ends the packet; the
            // remaining output channels are filled with silence below.
            if (channelIndex + (pair ? 2u : 1u) > numChannels)
                break;
            bits.Read(4); // element instance tag
            if (bits.Read(12) != 0)
                return ALAC_PARAM_ERROR;
            // Four flag bits: 1010, for example, means an explicit sample count, one shifted byte
            // and compressed data.
            const std::uint32_t header = bits.Read(4);
            const bool partialFrame = (header >> 3) != 0;
            const std::uint32_t bytesShifted = (header >> 1) & 3;
            const bool escape = (header & 1) != 0;
            if (bytesShifted == 3)
                return ALAC_PARAM_ERROR;
            std::uint32_t count = numSamples;
            if (partialFrame) {
                count = bits.Read(16) << 16;
                count |= bits.Read(16);
            }
            // The bound by numSamples keeps the work buffers and out from being overrun. Later
            // elements must match the first one's count, as all channels share one interleaved
            // output.
            if (count > numSamples || (any && count != produced))
                return ALAC_PARAM_ERROR;
            // Uncompressed elements carry whole samples: nothing is shifted out.
            const std::uint32_t shift = escape ? 0 : bytesShifted * 8;
            // At 16 bits, two shifted bytes would leave nothing for the predictor.
            if (shift >= bitDepth)
                return ALAC_PARAM_ERROR;
            std::int32_t mixBits = 0;
            std::int32_t mixRes = 0;
            if (!escape) {
                // A pair gets one more bit because the difference of two samples needs it: 24 bits
                // with one shifted byte give 17. A 32-bit pair with nothing shifted would need 33
                // and is refused.
                const std::uint32_t chanBits = bitDepth - shift + (pair ? 1 : 0);
                if (chanBits > 32)
                    return ALAC_PARAM_ERROR;
                mixBits = static_cast<std::int32_t>(bits.Read(8));
                mixRes = static_cast<std::int8_t>(bits.Read(8));
                SChannelHeader u;
                SChannelHeader v;
                ReadChannelHeader(bits, u);
                if (pair)
                    ReadChannelHeader(bits, v);
                // The split-off low bytes lie ahead of the entropy coded data. They are skipped
                // now and read once both channels are decoded, when the shared buffer is free.
                const std::uint64_t shiftStart = bits.Position();
                if (shift != 0)
                    bits.Advance(std::uint64_t(shift) * (pair ? 2 : 1) * count);
                if (bits.Overrun())
                    return ALAC_PARAM_ERROR;
                if (!DecodeChannel(bits, m_config, u, predictor, mixU, count, chanBits))
                    return ALAC_PARAM_ERROR;
                if (pair && !DecodeChannel(bits, m_config, v, predictor, mixV, count, chanBits))
                    return ALAC_PARAM_ERROR;
                if (shift != 0) {
                    const std::uint64_t after = bits.Position();
                    bits.SetPosition(shiftStart);
                    for (std::uint32_t i = 0; i < count * (pair ? 2u : 1u); ++i)
                        shiftBuffer[i] = static_cast<std::uint16_t>(bits.Read(shift));
                    // Returns to the end of the residuals, where the next element starts.
                    bits.SetPosition(after);
                }
            } else {
                // The raw samples of a pair alternate, left then right.
                for (std::uint32_t i = 0; i < count; ++i) {
                    mixU[i] = ReadRawSample(bits, bitDepth);
                    if (pair)
                        mixV[i] = ReadRawSample(bits, bitDepth);
                }
            }
            if (bits.Overrun())
                return ALAC_PARAM_ERROR;
            // Checked before the unmixing below uses it as a shift count; it is read as a full
            // byte and could be up to 255.
            if (mixBits > 31)
                return ALAC_PARAM_ERROR;

            // Each element writes its own channels into the interleaved frames, stepping over the
            // others by stride.
            std::uint8_t* target = out + channelIndex * sampleBytes;
            for (std::uint32_t i = 0; i < count; ++i, target += stride) {
                std::int32_t left = mixU[i];
                if (!pair) {
                    if (shift != 0)
                        left = static_cast<std::int32_t>((static_cast<std::uint32_t>(left) << shift) |
                                                         shiftBuffer[i]);
                    StoreSample(target, left, bitDepth);
                    continue;
                }
                std::int32_t right = mixV[i];
                // With a nonzero mixRes, mixU holds a weighted mix and mixV the difference left -
                // right. For left 10, right 4, mixRes 1 and mixBits 1 they are 7 and 6: 7 + 6 - (6
                // >> 1) gives 10 and 10 - 6 gives 4. The product is taken in 64 bits because it
                // can exceed 32. With mixRes 0, as in uncompressed elements, the buffers already
                // hold left and right.
                if (mixRes != 0) {
                    const std::uint32_t l =
                        static_cast<std::uint32_t>(left) + static_cast<std::uint32_t>(right) -
                        static_cast<std::uint32_t>(
                            static_cast<std::int32_t>(static_cast<std::int64_t>(mixRes) * right >> mixBits));
                    left = static_cast<std::int32_t>(l);
                    right = static_cast<std::int32_t>(l - static_cast<std::uint32_t>(mixV[i]));
                }
                // The low bytes go back in after the unmixing, since the mix was made from the
                // upper parts alone.
                if (shift != 0) {
                    left = static_cast<std::int32_t>((static_cast<std::uint32_t>(left) << shift) |
                                                     shiftBuffer[2 * i]);
                    right = static_cast<std::int32_t>((static_cast<std::uint32_t>(right) << shift) |
                                                      shiftBuffer[2 * i + 1]);
                }
                StoreSample(target, left, bitDepth);
                StoreSample(target + sampleBytes, right, bitDepth);
            }
            produced = count;
            any = true;
            channelIndex += pair ? 2 : 1;
            continue;
        }
        if (tag == ID_DSE) {
            bits.Read(4); // element instance tag
            const bool align = bits.Read(1) != 0;
            std::uint32_t count = bits.Read(8);
            // A length byte of 255 is extended by a second one, so up to 510 bytes can be skipped.
            if (count == 255)
                count += bits.Read(8);
            // The alignment comes after the length and before the data; in another order the skip
            // would end at the wrong bit.
            if (align)
                bits.ByteAlign();
            bits.Advance(std::uint64_t(count) * 8);
            continue;
        }
        if (tag == ID_FIL) {
            std::uint32_t count = bits.Read(4);
            // A length of 15 is extended by the next byte less one: a following 10 gives 24 bytes.
            if (count == 15)
                count += bits.Read(8) - 1;
            bits.Advance(std::uint64_t(count) * 8);
            continue;
        }
        // Coupling and program-configuration elements are not part of the format's streams.
        return ALAC_PARAM_ERROR;
    }
    if (!any)
        produced = numSamples;
    // Channels the packet did not carry stay silent.
    for (std::uint32_t ch = channelIndex; ch < numChannels; ++ch) {
        std::uint8_t* target = out + ch * sampleBytes;
        for (std::uint32_t i = 0; i < produced; ++i, target += stride)
            std::memset(target, 0, sampleBytes);
    }
    // A packet without audio elements still reports numSamples frames, all of them silence.
    frames = produced;
    return ALAC_OK;
}

} // namespace Tovik::Alac
