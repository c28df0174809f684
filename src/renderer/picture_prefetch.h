// Pictures decoded ahead of their textures: a map about to be entered hands the names of its texture files
// to worker threads, which read and decode them while the old map still plays; the textures themselves are
// still made on the rendering thread, in the order the map asks for them, from the decoded pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

// Decoded pixels in the byte order of the backend's 32-bit textures, rows packed.
struct SDecodedPicture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

class CPicturePrefetch {
public:
    // Decodes one file; false leaves the file to the ordinary load. Called on worker threads (and on the
    // taking thread for a file no worker has begun), so it must only read shared state that is safe there.
    using Decoder = std::function<bool(const std::string& name, SDecodedPicture& picture)>;

    explicit CPicturePrefetch(Decoder decoder);
    ~CPicturePrefetch(); // drops what is queued and waits for the decodes under way
    CPicturePrefetch(const CPicturePrefetch&) = delete;
    CPicturePrefetch& operator=(const CPicturePrefetch&) = delete;

    // Queues the files (duplicates and names already queued once) and starts up to `workers` threads.
    void Start(const std::vector<std::string>& names, unsigned workers);
    // The decoded picture of a queued file: decoded here when no worker has begun it, waited for when one
    // has. False when the file was not queued, or its decoder declined it (then the caller loads it itself).
    bool Take(const std::string& name, SDecodedPicture& picture);
    // Drops every queued and decoded picture; waits for the decodes under way.
    void Clear();
    // Files queued or decoded and not yet taken.
    size_t GetPendingCount() const;

    // Workers for decoding beside a rendering thread that mostly waits for the display: one for each usable
    // processor, at most four.
    static unsigned DefaultWorkerCount();

private:
    struct SState;
    std::shared_ptr<SState> m_state;
};

} // namespace Tovik
