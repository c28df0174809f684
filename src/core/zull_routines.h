// Small routines of the engine unit: raw, string and reference-key reads and writes of a member through a
// byte stream (for the reflection field serialisers), and a scope guard that measures milliseconds.
#pragma once

#include <cstdint>
#include <string>

namespace Tovik {

class IStreamReader;
class IStreamWriter;
struct ZULL_GUID;

// n raw bytes of a member; the number of bytes moved.
unsigned int StreamRead(IStreamReader& stream, void* member, unsigned int n);
unsigned int StreamWrite(IStreamWriter& stream, const void* member, unsigned int n);
// A string member through the stream's length-prefixed string form.
unsigned int StreamReadString(IStreamReader& stream, std::string& member);
unsigned int StreamWriteString(IStreamWriter& stream, const std::string& member);
// The 20-byte key of a reference member. A key cut short by the end of the stream reads as the null key.
bool StreamReadReferenceKey(IStreamReader& stream, ZULL_GUID& key);
bool StreamWriteReferenceKey(IStreamWriter& stream, const ZULL_GUID& key);

// Holds the start counter in *target; when the guard ends, *target becomes the whole milliseconds elapsed.
class ElapsedMsStopwatch {
public:
    explicit ElapsedMsStopwatch(int64_t& target);
    ~ElapsedMsStopwatch();
    ElapsedMsStopwatch(const ElapsedMsStopwatch&) = delete;
    ElapsedMsStopwatch& operator=(const ElapsedMsStopwatch&) = delete;

private:
    int64_t& m_target;
};

} // namespace Tovik
