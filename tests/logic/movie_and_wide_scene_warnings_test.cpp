// What a map written by hand gets wrong in silence around movies and wide places, warned of as the map loads
// (in play and in the pack tool), in both map forms: a cutscene step whose movie panel is hidden, which the
// cutscene plays without showing, and a scene whose visible rect is not of the screen's shape while
// "Allow deformation" squeezes all of it into the window, with no room to pan. The right forms give no word.
#include "core/stream_memory.h"
#include "core/xml.h"
#include "logic/logic_fixture.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace MovieAndWideSceneWarningsTest {

constexpr const char* kCinemaMap = "rooms/cinema.zullmap";

struct SWarningCase {
    const char* what;
    std::string body; // the objects under the map's root
    // Texts that the one warning holds besides the file's name; empty: the map loads without a warning.
    std::vector<std::string> warning;
};

class MovieAndWideSceneWarnings : public TovikTest::LogicTest {
protected:
    // Loads the map from its XML form, then from the binary form saved from it; each warns once with all
    // the texts, or not at all.
    void ExpectWarnings(const SWarningCase& c)
    {
        const std::string text = Map(Object("Cinema", "CHierarchyRoot", Guid(60, 1), "", c.body));
        for (const char* form : {"xml", "bin"}) {
            SCOPED_TRACE(form);
            std::vector<unsigned char> bytes;
            if (std::string(form) == "bin") {
                ASSERT_TRUE(h->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes)));
            }
            TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
            if (bytes.empty())
                h->LoadXmlDocument(LoadXml(std::make_shared<CMemoryStreamReader>(
                                       text.data(), unsigned(text.size()), kCinemaMap)),
                                   true, kCinemaMap);
            else
                h->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "rooms/cinema.zullbin"),
                                    true);
            ASSERT_TRUE(h->HasRoot());
            EXPECT_EQ(log.errors(), c.warning.empty() ? 0 : 1) << log.last();
            int found = 0;
            for (const std::string& message : log.messages()) {
                bool all = message.find("rooms/cinema") != std::string::npos;
                for (const std::string& part : c.warning)
                    all = all && message.find(part) != std::string::npos;
                found += all;
            }
            if (!c.warning.empty()) {
                EXPECT_EQ(found, 1) << log.last();
            }
        }
    }
};

// A cutscene invoker (hidden, as it waits in a map) whose one step plays the movie panel "Film".
std::string Cutscene(const std::string& film, const std::string& lists = "", bool filmInside = true,
                     const std::string& stepField = "Movie")
{
    const std::string step =
        Object("FilmStep", "CInvokeCutsceneAction", Guid(60, 12),
               Property(stepField, Guid(60, 20)) + Property("Treat as full screen element", "1"));
    return Object("Intro", "CCutsceneInvoker", Guid(60, 10),
                  Property("Visible", "0") + Property("No Input", "1"),
                  Object("Scenarios", "CHierarchyObject", Guid(60, 11), "", step) + lists +
                      (filmInside ? film : "")) +
           (filmInside ? "" : film);
}

std::string Film(bool visible)
{
    return Object("Film", "CPanel", Guid(60, 20),
                  Property("Visible", visible ? "1" : "0") + Property("Width", "1024") +
                      Property("Height", "768") + Property("Texture Name", "intro.webm"));
}

std::string Scene(const std::string& fields)
{
    return Object("Wide", "CScene2D", Guid(60, 40), fields);
}

TEST_F(MovieAndWideSceneWarnings, AHiddenMoviePanelAndASqueezedPlaceAreWarnedOfInBothForms)
{
    const std::string showFilm =
        Object("OnCutscenePlay", "CHierarchyObject", Guid(60, 30), "",
               Object("ShowTheFilm", "CShowAction", Guid(60, 31), Property("Target", Guid(60, 20))));
    const std::string hiddenFolder =
        Object("Reel", "CHierarchyObject2D", Guid(60, 25), Property("Visible", "0"), Film(true));
    const std::vector<std::string> hiddenFilm = {
        "object 'FilmStep' (CInvokeCutsceneAction), field \"Movie\": the movie panel 'Film' it plays is "
        "hidden "
        "(\"Visible\" 0), and a cutscene plays a movie without showing it",
        "see docs/making-a-game.md, 'A movie cutscene'"};
    const SWarningCase cases[] = {
        {"a movie panel shown inside the invoker", Cutscene(Film(true)), {}},
        {"a hidden movie panel inside the invoker", Cutscene(Film(false)), hiddenFilm},
        {"a hidden movie panel elsewhere in the map", Cutscene(Film(false), "", false), hiddenFilm},
        {"a hidden movie panel named as the step's target",
         Cutscene(Film(false), "", true, "Target"),
         {"object 'FilmStep' (CInvokeCutsceneAction), field \"Target\": the movie panel 'Film' it plays is "
          "hidden"}},
        {"a hidden movie panel that the invoker shows as it starts", Cutscene(Film(false), showFilm), {}},
        {"a movie panel in a hidden folder",
         Cutscene(hiddenFolder),
         {"field \"Movie\": the movie panel 'Film' it plays lies in 'Reel', which is hidden"}},
        {"a place of the screen's shape", Scene(""), {}},
        {"a place twice the screen's width, squeezed",
         Scene(Property("Top left", "0:0") + Property("Bottom right", "2048:768")),
         {"object 'Wide' (CNonWideScene2D), field \"Allow deformation\": its \"Top left\" and \"Bottom "
          "right\" "
          "span 2048 x 768, not the screen's shape, and with \"Allow deformation\" 1 the whole of it is "
          "squeezed into the window, so the player cannot pan it either",
          "see docs/making-a-game.md, 'A place wider than the screen'"}},
        {"a place twice the screen's width, shown a screen at a time",
         Scene(Property("Top left", "0:0") + Property("Bottom right", "2048:768") +
               Property("Allow deformation", "0")),
         {}},
    };
    for (const SWarningCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectWarnings(c);
    }
}

} // namespace MovieAndWideSceneWarningsTest
