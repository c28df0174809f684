// Fixture of the label tests: the panel fixture's renderer and hierarchy with DejaVu Sans Mono fonts
// defined in memory ("Default": ascender 16, descender -4, line height 20).
#pragma once

#include "panel_test_support.h"

#include "filesystem/font_desc.h"
#include "gfx/font.h"
#include "gfx/text_drawable.h"
#include "widgets/label.h"

#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace TovikTest {

// SetUp puts the font file into the in-memory file store and gives the font manager two callbacks
// that answer from the definitions map. The callbacks read the map when they are called, so a
// derived fixture can Define more fonts after this SetUp has run.
class LabelFontTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure is
        // checked here before files and renderer are used.
        if (HasFatalFailure())
            return;
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
        ASSERT_TRUE(in.good()) << "DejaVuSansMono.ttf is missing (Debian's fonts-dejavu-core)";
        files->Put("mono.ttf", std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                                          std::istreambuf_iterator<char>()));
        Define("Default", 16, 16.0f, -4.0f, 20.0f);
        Tovik::SGfxFontServices services;
        services.getFontDefinition = [this](const std::string& name, Tovik::SFontDesc& out) {
            auto found = definitions.find(name);
            if (found == definitions.end())
                return false;
            out = found->second;
            return true;
        };
        // Collects the union of the characters of the definitions with the same source and
        // generation size. Sizes 16 and 32 of mono.ttf therefore stay apart, while two fonts
        // generated at 16 would each get the characters of both.
        services.getFontCharacters = [this](const std::string& source, int genSize, std::set<uint32_t>& out) {
            for (auto& entry : definitions)
                if (entry.second.source == source && entry.second.gensize == genSize)
                    out.insert(entry.second.characters.begin(), entry.second.characters.end());
            return true;
        };
        renderer->GetFontManager()->SetServices(services);
    }

    // Defines a font of the monospaced face with fixed metrics, every printable ASCII character made.
    void Define(const std::string& name, int size, float ascender, float descender, float lineHeight)
    {
        Tovik::SFontDesc desc;
        desc.source = "mono.ttf";
        // One size serves as both the display and the generation size.
        desc.size = desc.gensize = size;
        desc.dynamic = true;
        desc.ascender = int(ascender);
        desc.descender = int(descender);
        desc.lineHeight = int(lineHeight);
        desc.hasAscender = desc.hasDescender = desc.hasLineHeight = true;
        // Codes 32 to 126, which is 95 characters; 127 is a control code and is left out.
        for (uint32_t c = 32; c < 127; ++c)
            desc.characters.insert(c);
        definitions[name] = desc;
    }

    // The advance of one character of a monospaced font.
    float Advance(const std::string& font = "Default")
    {
        return renderer->GetFont(font)->MeasureText("a", nullptr, nullptr);
    }

    static std::vector<std::string> Texts(const Tovik::CBaseLabel& label)
    {
        std::vector<std::string> out;
        for (const auto& line : label.GetLines())
            out.push_back(line->GetText());
        return out;
    }
    static Tovik::vec2 Offset(const Tovik::IGfxObject2D& drawable)
    {
        // GetMatrix is not const, hence the cast. Elements 12 and 13 hold the x and y translation.
        const Tovik::matrix4& m = const_cast<Tovik::IGfxObject2D&>(drawable).GetMatrix();
        return Tovik::vec2{m.m[12], m.m[13]};
    }

    std::map<std::string, Tovik::SFontDesc> definitions;
};

} // namespace TovikTest
