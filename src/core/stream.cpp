// Default typed reads and writes of the stream interfaces, built on each stream's raw read and write.
// Values are stored by copying their bytes, which is the little-endian layout on the machines we run on.
#include "core/stream.h"

#include "platform/log.h"

#include <bit>
#include <cstring>

// Turns each typed call into calls on the raw Read or Write that a derived stream supplies, so
// position and failures are those of that stream. Numeric and bool reads go through ReadValue,
// which reports a value cut short, while a string read handles its count itself and checks it
// against GetSize and Tell before sizing the buffer. Results are byte counts, so a caller notices
// the end or a failure by comparing them with the width it expected.
static_assert(std::endian::native == std::endian::little, "stream values are stored little-endian");

namespace Tovik {

unsigned int IStreamReader::ReadValue(void* value, unsigned int width, const char* function)
{
    const unsigned int n = Read(value, width);
    // Zero bytes is the plain end of the data and stays silent. With width 4 and only 2 bytes left
    // at offset 10, n is 2, Tell gives 12 and the message names offset 10, where the value began.
    if (n != 0 && n < width) {
        TOVIK_LOG(this, LOG_ERROR, function, "'%s': value cut short at offset %u (%u of %u bytes)",
                  GetName().c_str(), Tell() - n, n, width);
    }
    return n;
}

unsigned int IStreamReader::Read(unsigned int& value)
{
    return ReadValue(&value, sizeof(value), "IStreamReader::Read");
}

unsigned int IStreamReader::Read(unsigned short& value)
{
    return ReadValue(&value, sizeof(value), "IStreamReader::Read");
}

unsigned int IStreamReader::Read(char& value)
{
    return ReadValue(&value, sizeof(value), "IStreamReader::Read");
}

unsigned int IStreamReader::Read(unsigned char& value)
{
    return ReadValue(&value, sizeof(value), "IStreamReader::Read");
}

unsigned int IStreamReader::Read(double& value)
{
    return ReadValue(&value, sizeof(value), "IStreamReader::Read");
}

unsigned int IStreamReader::Read(float& value)
{
    return ReadValue(&value, sizeof(value), "IStreamReader::Read");
}

unsigned int IStreamReader::Read(int& value)
{
    return ReadValue(&value, sizeof(value), "IStreamReader::Read");
}

unsigned int IStreamReader::Read(bool& value)
{
    // Any byte other than 0 reads as true; a bool never receives a raw byte pattern.
    unsigned char byte = 0;
    const unsigned int n = ReadValue(&byte, 1, "IStreamReader::Read");
    // At the end of the stream the caller's value keeps what it held.
    if (n == 1) {
        value = byte != 0;
    }
    return n;
}

unsigned int IStreamReader::Read(std::string& value)
{
    const unsigned int start = Tell();
    unsigned int count = 0;
    // The raw read is used so that a short count is logged once, as a string's count.
    const unsigned int countBytes = Read(&count, sizeof(count));
    // Cleared before the first return, so no failure leaves old text in the target.
    value.clear();
    if (countBytes < sizeof(count)) {
        if (countBytes != 0) {
            TOVIK_LOG(this, LOG_ERROR, "IStreamReader::Read", "'%s': string count cut short at offset %u",
                      GetName().c_str(), start);
        }
        return countBytes;
    }
    if (count == 0) {
        return countBytes;
    }
    // Never allocate more than the stream can still deliver, nor more than the sane limit.
    const unsigned int size = GetSize();
    const unsigned int position = Tell();
    // The comparison keeps the unsigned subtraction from wrapping when the position is past the
    // size.
    const unsigned int remaining = position < size ? size - position : 0;
    unsigned int n = count;
    // With a count of 100 and 10 bytes remaining, n becomes 10 and the call returns 14.
    if (n > remaining) {
        TOVIK_LOG(this, LOG_ERROR, "IStreamReader::Read",
                  "'%s': string at offset %u claims %u bytes, only %u remain", GetName().c_str(), start,
                  count, remaining);
        n = remaining;
    }
    // Tested after the cut, so it limits what would really be allocated. The position stays just
    // behind the count.
    if (n > kMaxStreamStringLength) {
        TOVIK_LOG(this, LOG_ERROR, "IStreamReader::Read", "'%s': string at offset %u is too long (%u bytes)",
                  GetName().c_str(), start, n);
        return countBytes;
    }
    if (n == 0) {
        return countBytes;
    }
    value.resize(n);
    const unsigned int got = Read(value.data(), n);
    // Drops the zero filler left by resize when the raw read delivers less than asked.
    value.resize(got < n ? got : n);
    return countBytes + static_cast<unsigned int>(value.size());
}

unsigned int IStreamWriter::Write(const std::string& value)
{
    const unsigned int count = static_cast<unsigned int>(value.size());
    const unsigned int countBytes = Write(count);
    // Characters never follow a count that was not written whole. An empty string is just its four
    // count bytes.
    if (countBytes != sizeof(count) || count == 0) {
        return countBytes;
    }
    return countBytes + Write(value.data(), count);
}

unsigned int IStreamWriter::Write(double value)
{
    return Write(&value, sizeof(value));
}

unsigned int IStreamWriter::Write(float value)
{
    return Write(&value, sizeof(value));
}

unsigned int IStreamWriter::Write(unsigned char value)
{
    return Write(&value, sizeof(value));
}

unsigned int IStreamWriter::Write(unsigned short value)
{
    return Write(&value, sizeof(value));
}

unsigned int IStreamWriter::Write(unsigned int value)
{
    return Write(&value, sizeof(value));
}

unsigned int IStreamWriter::Write(int value)
{
    return Write(&value, sizeof(value));
}

unsigned int IStreamWriter::Write(bool value)
{
    // Stored as exactly one byte, the width Read(bool&) takes back, whatever sizeof(bool) is.
    const unsigned char byte = value ? 1 : 0;
    return Write(&byte, 1);
}

unsigned int IStreamWriter::WriteText(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    return Write(text, static_cast<unsigned int>(std::strlen(text)));
}

unsigned int IStreamWriter::WriteText(const std::string& text)
{
    // Uses the string's own size, so embedded zero bytes are written too, where the C string form
    // stops at the first.
    return Write(text.data(), static_cast<unsigned int>(text.size()));
}

} // namespace Tovik
