// An atlas manager of fixed entries for the tests that draw or test pictures packed into atlases: each
// entry names its atlas texture, its rectangle there, whether it is turned and its size.
#pragma once

#include "renderer/atlas_manager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace TovikTest {

// Tests fill the entries directly and queries read them when called, so a change shows at the next
// call. Init, Clear and Reload leave them alone.
class FakeAtlas : public Tovik::IZullAtlasManager {
public:
    struct Entry {
        std::string texture;
        Tovik::rect uv;
        bool rotated = false;
        int32_t width = 0, height = 0;
    };
    std::map<std::string, Entry> entries;

    void Init() override {}
    void Clear() override {}
    bool Contains(const std::string& name) override { return entries.count(name) != 0; }
    // The reference stays good while other entries are added, as a std::map does not move its
    // elements. Asking for an unknown name adds an empty entry under it, which Contains then
    // finds.
    const std::string& GetAtlasTextureName(const std::string& name) override { return entries[name].texture; }
    const Tovik::rect& GetUVRect(const std::string& name) override { return entries[name].uv; }
    Tovik::rect TransformUV(const std::string&, const Tovik::rect& r) override { return r; }
    std::shared_ptr<Tovik::uv_transformer> CreateUVTransformer(const std::string&) override { return {}; }
    bool IsFlipped(const std::string& name) override { return entries[name].rotated; }
    bool GetTextureInfo(const std::string& name, std::string& atlasTexture, Tovik::rect& uv, bool& flipped,
                        int32_t& width, int32_t& height, int32_t& uniWidth, int32_t& uniHeight) override
    {
        auto found = entries.find(name);
        if (found == entries.end())
            return false;
        // A copy, so that an output argument referring into the entry cannot change what the later
        // lines read.
        const Entry e = found->second;
        atlasTexture = e.texture;
        uv = e.uv;
        flipped = e.rotated;
        width = uniWidth = e.width;
        height = uniHeight = e.height;
        return true;
    }
    void Reload() override {}
    int GetPartCount(const std::string& name) override
    {
        // A whole picture wins over a split one: with both "bar" and "bar_center" present, "bar"
        // counts as one part.
        if (entries.count(name))
            return 1;
        return entries.count(name + "_center") ? 3 : 0;
    }
    bool GetParts(const std::string& name, int count, std::string names[3], Tovik::rect rects[3],
                  int32_t& width, int32_t& height) override
    {
        if (count == 1) {
            names[0] = name;
            rects[0] = {0, 0, float(entries[name].width), float(entries[name].height)};
            width = entries[name].width;
            height = entries[name].height;
            return true;
        }
        const Entry& l = entries[name + "_left"];
        const Entry& r = entries[name + "_right"];
        const Entry& c = entries[name + "_center"];
        // Neighbouring parts overlap by 2, so a side narrower than that cannot be laid out; a
        // missing side has width 0 and ends here too.
        if (l.width < 2 || r.width < 2)
            return false;
        names[0] = name + "_left";
        names[1] = name + "_right";
        names[2] = name + "_center";
        const float wl = float(l.width), wc = float(c.width), wr = float(r.width), h = float(c.height);
        rects[0] = {0, 0, wl, h};
        // With widths 10, 20 and 10 for left, centre and right, the left covers 0 to 10, the
        // centre 8 to 28 and the right 26 to 36, giving a total width of 36. The height is the
        // centre's alone.
        rects[1] = {wl + wc - 4, 0, wl + wc + wr - 4, h};
        rects[2] = {wl - 2, 0, wl - 2 + wc, h};
        width = int32_t(wl + wc + wr - 4);
        height = int32_t(h);
        return true;
    }
};

} // namespace TovikTest
