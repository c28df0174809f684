// Fuzz target for the memory stream reader: the input drives a sequence of typed reads, string reads and
// seeks over itself; every value read is written to a memory writer and must read back the same, through a
// reader over the writer's vector and through one over its bytes in place.
#include "core/stream_memory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Tovik;

namespace {

void CheckStream(bool ok)
{
    if (!ok) {
        std::abort();
    }
}

template <typename T> void ReadValue(IStreamReader& r, IStreamWriter& w)
{
    T value{};
    const unsigned int before = r.Tell();
    const unsigned int n = r.Read(value);
    CheckStream(n <= sizeof(T));
    CheckStream(r.Tell() == before + n);
    if (n == sizeof(T)) {
        w.Write(value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (1u << 20)) {
        return 0;
    }
    // The first byte seeds the choice of operations; the whole input is the stream.
    const unsigned int total = static_cast<unsigned int>(size);
    CMemoryStreamReader r(data, total, "fuzz");
    CMemoryStreamWriter w;
    unsigned int choice = data[0];
    unsigned char op = 0;
    for (int step = 0; step < 256 && !r.IsEof(); ++step) {
        op = static_cast<unsigned char>((choice >> (step % 8)) ^ op ^ static_cast<unsigned char>(step));
        CheckStream(r.Tell() <= r.GetSize());
        switch (op % 12) {
        case 0:
            ReadValue<unsigned int>(r, w);
            break;
        case 1:
            ReadValue<unsigned short>(r, w);
            break;
        case 2:
            ReadValue<unsigned char>(r, w);
            break;
        case 3:
            ReadValue<double>(r, w);
            break;
        case 4:
            ReadValue<float>(r, w);
            break;
        case 5:
            ReadValue<int>(r, w);
            break;
        case 6:
            ReadValue<bool>(r, w);
            break;
        case 7: {
            char c = 0;
            CheckStream(r.Read(c) <= 1);
            break;
        }
        case 8:
        case 9: {
            std::string s;
            const unsigned int before = r.Tell();
            const unsigned int n = r.Read(s);
            CheckStream(n <= total - before);
            CheckStream(s.size() <= total);
            CheckStream(r.Tell() == before + n);
            // Round trip through a writer and a reader over the written bytes.
            CMemoryStreamWriter copy;
            copy.Write(s);
            CMemoryStreamReader back(copy.GetData(), nullptr);
            std::string again;
            CheckStream(back.Read(again) == 4 + s.size());
            CheckStream(again == s);
            break;
        }
        case 10: {
            unsigned char offset = 0;
            r.Read(offset);
            r.SeekRelative(static_cast<int>(static_cast<signed char>(offset)));
            break;
        }
        case 11: {
            // Copy a slice into a second reader, as the file system does for whole files.
            unsigned short count = 0;
            r.Read(count);
            CMemoryStreamReader slice(r, count);
            CheckStream(slice.GetSize() <= count);
            unsigned int u = 0;
            slice.Read(u);
            break;
        }
        }
        choice = choice * 1103515245u + 12345u;
    }
    CheckStream(r.Tell() <= r.GetSize());

    // Whatever was written reads back byte for byte (an input that wrote nothing has no bytes to compare:
    // the writer's empty vector has no storage at all).
    const std::vector<unsigned char>& bytes = w.GetData();
    CMemoryStreamReader written(bytes, nullptr);
    std::string all(bytes.size(), '\0');
    CheckStream(written.Read(all.data(), static_cast<unsigned int>(all.size())) == all.size());
    CheckStream(bytes.empty() || std::memcmp(all.data(), bytes.data(), all.size()) == 0);

    // The same bytes read in place, with no copy, through the typed reads and the in-place take.
    CMemoryStreamReader inPlace(nullptr, bytes.data(), static_cast<unsigned int>(bytes.size()), "fuzz");
    unsigned int position = 0;
    while (!inPlace.IsEof()) {
        const unsigned int width = 1u + position % 8u;
        const unsigned char* taken = inPlace.Take(width, static_cast<unsigned int>(bytes.size()));
        if (!taken) {
            unsigned char last = 0;
            CheckStream(inPlace.Read(last) == 1);
            CheckStream(last == bytes[position]);
            ++position;
            continue;
        }
        CheckStream(std::memcmp(taken, bytes.data() + position, width) == 0);
        position += width;
        CheckStream(inPlace.Tell() == position);
    }
    CheckStream(position == bytes.size());
    return 0;
}
