// Shared by the stream tests: one value of every type, written and read back in a fixed order, with the
// exact bytes they take on disk, and a log sink that counts errors.
#pragma once

#include "core/stream.h"
#include "platform/log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace StreamTest {

// One of each typed value, chosen so that a swapped or shortened byte shows.
struct Values {
    unsigned int u32 = 0;
    unsigned short u16 = 0;
    char c = 0;
    unsigned char u8 = 0;
    std::string text;
    double f64 = 0;
    float f32 = 0;
    int i32 = 0;
    bool flag = false;
};

inline Values Sample()
{
    Values v;
    v.u32 = 0x89ABCDEFu;
    v.u16 = 0xBEEF;
    v.c = 'z';
    v.u8 = 0xFE;
    v.text = std::string("h\0llo\xff", 6);
    v.f64 = -1234.5625;
    v.f32 = 3.25f;
    v.i32 = -2;
    v.flag = true;
    return v;
}

// Everything but the char (which has no write) in the order Read reads it; the char goes as an unsigned char.
inline unsigned int WriteAll(Tovik::IStreamWriter& w, const Values& v)
{
    unsigned int n = 0;
    n += w.Write(v.u32);
    n += w.Write(v.u16);
    n += w.Write(static_cast<unsigned char>(v.c));
    n += w.Write(v.u8);
    n += w.Write(v.text);
    n += w.Write(v.f64);
    n += w.Write(v.f32);
    n += w.Write(v.i32);
    n += w.Write(v.flag);
    return n;
}

// Bytes of WriteAll(Sample()), spelled out.
inline std::vector<unsigned char> SampleBytes()
{
    return {0xEF, 0xCD, 0xAB, 0x89,                                    // u32
            0xEF, 0xBE,                                                // u16
            'z',  0xFE,                                                // char, u8
            0x06, 0x00, 0x00, 0x00, 'h',  0x00, 'l',  'l',  'o', 0xFF, // string
            0x00, 0x00, 0x00, 0x00, 0x40, 0x4A, 0x93, 0xC0,            // double -1234.5625
            0x00, 0x00, 0x50, 0x40,                                    // float 3.25
            0xFE, 0xFF, 0xFF, 0xFF,                                    // int -2
            0x01};                                                     // bool
}

// Reads the values in WriteAll's order; returns the bytes consumed.
inline unsigned int ReadAll(Tovik::IStreamReader& r, Values& v)
{
    unsigned int n = 0;
    n += r.Read(v.u32);
    n += r.Read(v.u16);
    n += r.Read(v.c);
    n += r.Read(v.u8);
    n += r.Read(v.text);
    n += r.Read(v.f64);
    n += r.Read(v.f32);
    n += r.Read(v.i32);
    n += r.Read(v.flag);
    return n;
}

inline void ExpectSame(const Values& a, const Values& b)
{
    EXPECT_EQ(a.u32, b.u32);
    EXPECT_EQ(a.u16, b.u16);
    EXPECT_EQ(a.c, b.c);
    EXPECT_EQ(a.u8, b.u8);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.f64, b.f64);
    EXPECT_EQ(a.f32, b.f32);
    EXPECT_EQ(a.i32, b.i32);
    EXPECT_EQ(a.flag, b.flag);
}

// Installs a sink that counts logged errors for the lifetime of the object.
class ErrorCounter {
public:
    ErrorCounter() : m_previous(Tovik::SetLogSink(&Sink)) { Count() = 0; }
    ~ErrorCounter() { Tovik::SetLogSink(m_previous); }
    int Errors() const { return Count(); }

private:
    static int& Count()
    {
        static int count = 0;
        return count;
    }
    static void Sink(const void*, int level, const char*, int, const char*, const char*)
    {
        if (level >= Tovik::LOG_ERROR) {
            ++Count();
        }
    }
    Tovik::LogSinkFn m_previous;
};

} // namespace StreamTest
