// Byte stream interfaces: typed little-endian values, strings as a u32 byte count followed by the bytes,
// plain text for reports, and positioning for formats that patch a size placeholder afterwards.
#pragma once

#include <string>

namespace Tovik {

// The longest string a stream reader accepts (256 MiB). A count beyond it, or beyond the bytes left in the
// stream, marks damaged data: it is never allocated.
constexpr unsigned int kMaxStreamStringLength = 0x10000000u;

// Input stream. The raw read and the positioning are what an implementation must provide; the typed reads
// default to one raw read of the value's bytes, so a stream over any byte source gets them for free.
// A typed read at the end of the stream reads what is left into the low-order bytes of the target, leaves
// the rest of it unchanged and returns the bytes that came.
class IStreamReader {
public:
    virtual ~IStreamReader() = default;

    virtual unsigned int Read(unsigned int& value);
    virtual unsigned int Read(unsigned short& value);
    virtual unsigned int Read(char& value);
    virtual unsigned int Read(unsigned char& value);
    // Reads the u32 count, then that many bytes (cut to what remains). Returns the bytes consumed, count
    // included. A damaged count gives the bytes that remain, or an empty string, and a logged error.
    virtual unsigned int Read(std::string& value);
    virtual unsigned int Read(double& value);
    virtual unsigned int Read(float& value);
    virtual unsigned int Read(int& value);
    virtual unsigned int Read(bool& value);
    // Reads up to size bytes into data; returns the number read (0 at the end).
    virtual unsigned int Read(void* data, unsigned int size) = 0;

    virtual void SeekRelative(int offset) = 0;
    virtual void Seek(unsigned int position) = 0;
    virtual unsigned int Tell() = 0;
    virtual bool IsEof() = 0;
    virtual unsigned int GetSize() = 0;
    virtual const std::string& GetName() = 0;

protected:
    // Shared by the typed reads: reads width bytes over the value's bytes; logs a value cut short.
    unsigned int ReadValue(void* value, unsigned int width, const char* function);
};

// Output stream. The raw write, Tell and WriteAt are what an implementation must provide; the typed writes
// and the text writes default to raw writes of the value's bytes.
class IStreamWriter {
public:
    virtual ~IStreamWriter() = default;

    // Writes the u32 count, then the bytes; returns the bytes written, count included.
    virtual unsigned int Write(const std::string& value);
    virtual unsigned int Write(double value);
    virtual unsigned int Write(float value);
    virtual unsigned int Write(unsigned char value);
    virtual unsigned int Write(unsigned short value);
    virtual unsigned int Write(unsigned int value);
    virtual unsigned int Write(int value);
    virtual unsigned int Write(bool value);
    // Writes size bytes from data; returns the number written.
    virtual unsigned int Write(const void* data, unsigned int size) = 0;
    // A C string would otherwise silently pick the bool overload; write a std::string or use WriteText.
    unsigned int Write(const char* value) = delete;

    // Writes the characters only, without a count or a terminator. A null pointer writes nothing.
    virtual unsigned int WriteText(const char* text);
    virtual unsigned int WriteText(const std::string& text);

    virtual unsigned int Tell() = 0;
    // Overwrites size bytes at an absolute position; the write position afterwards is what it was before.
    virtual unsigned int WriteAt(const void* data, unsigned int size, unsigned int position) = 0;
};

} // namespace Tovik
