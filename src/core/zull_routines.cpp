// Member reads and writes through byte streams, and the millisecond stopwatch.
#include "core/zull_routines.h"

#include "core/guid.h"
#include "core/stream.h"
#include "core/string_utils.h"

namespace Tovik {

// Moves member values to and from byte streams and times scopes in milliseconds. In the raw pair a
// null member moves 0 bytes and leaves the stream untouched. The key pair reports success only
// when the whole key went through.
unsigned int StreamRead(IStreamReader& stream, void* member, unsigned int n)
{
    return member ? stream.Read(member, n) : 0;
}

unsigned int StreamWrite(IStreamWriter& stream, const void* member, unsigned int n)
{
    return member ? stream.Write(member, n) : 0;
}

unsigned int StreamReadString(IStreamReader& stream, std::string& member)
{
    return stream.Read(member);
}

unsigned int StreamWriteString(IStreamWriter& stream, const std::string& member)
{
    return stream.Write(member);
}

bool StreamReadReferenceKey(IStreamReader& stream, ZULL_GUID& key)
{
    // Read into a local first, so a short read never leaves key half filled.
    ZULL_GUID read;
    if (stream.Read(&read, sizeof(read)) != sizeof(read)) {
        key = GetNullGuid();
        return false;
    }
    key = read;
    return true;
}

bool StreamWriteReferenceKey(IStreamWriter& stream, const ZULL_GUID& key)
{
    return stream.Write(&key, sizeof(key)) == sizeof(key);
}

ElapsedMsStopwatch::ElapsedMsStopwatch(int64_t& target) : m_target(target)
{
    m_target = GetPerformanceCounter();
}

ElapsedMsStopwatch::~ElapsedMsStopwatch()
{
    const int64_t frequency = GetPerformanceFrequency();
    // Multiplying before dividing keeps precision: 25000 ticks at 10000000 per second give 2 ms,
    // while dividing first would give 0.
    m_target = frequency > 0 ? (GetPerformanceCounter() - m_target) * 1000 / frequency : 0;
}

} // namespace Tovik
