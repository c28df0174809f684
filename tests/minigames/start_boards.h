// Small boards that the tables of games share (random starts, starts a field leaves solved, skips):
// one game named "Game" under "Board" with logs of "OnFinished" and "OnSkipped", and the separate game's,
// the rings', the bookcase's and the jigsaw's boards, each with more fields of the game given.
#pragma once

#include "kit/minigame_kit.h"
#include "support/map_xml.h"

#include <string>

namespace MinigameTest::StartBoards {

// The map of one game named "Game" under "Board" (and its events' logs).
inline std::string OneGame(int number, const std::string& cls, const std::string& fields,
                           const std::string& children)
{
    using namespace TovikTest;
    return Map(Object("Board", "CHierarchyRoot", Guid(number, 1), "",
                      Object("Game", cls, Guid(number, 2), fields,
                             children + EventLogs(number, 3, {"OnFinished", "OnSkipped"}))));
}

// Two pieces drawn round two grouping objects far apart in a wide pool: half the draws put them apart.
inline std::string SeparateMap(int number, const std::string& fields = "")
{
    using namespace TovikTest;
    std::string children = Object("Pool", "CSeparateMGGameArea", Guid(number, 10),
                                  SquareAt(512, 384, 600) + Property("Radius", "300"));
    for (int i = 0; i < 2; ++i)
        children += Object("Group" + std::to_string(i), "CSeparateMGGroupingObject", Guid(number, 20 + i),
                           SquareAt(362 + 300 * i, 384, 20));
    for (int i = 0; i < 2; ++i)
        children += Object("Piece" + std::to_string(i), "CSeparateMGFloatingObject", Guid(number, 30 + i),
                           SquareAt(512, 384, 60) + Property("Radius", "30") +
                               Property("Separated Texture", "apart.png") +
                               Property("Grouped Texture", "together.png"));
    return OneGame(number, "CSeparateMinigame",
                   Property("Area Object", Guid(number, 10)) +
                       Property("Grouping Objects", Guid(number, 20) + "|" + Guid(number, 21)) +
                       Property("Floating Objects", Guid(number, 30) + "|" + Guid(number, 31)) + fields,
                   children);
}

// One ring, solved within the tolerance (degrees) either way of its desired angle; more fields of the ring.
inline std::string RingsMap(int number, const std::string& tolerance, const std::string& ringFields = "")
{
    using namespace TovikTest;
    return OneGame(number, "CRingsMinigame", Property("Ring Angle Tolerance", tolerance),
                   Object("Ring", "CMinigameObject", Guid(number, 10),
                          SquareAt(512, 384, 300) + Property("Texture Name", "ring.png") + ringFields));
}

// One shelf of two books and a free place, and a shelf of one book below: every even number of moves can
// bring the books home.
inline std::string BookcaseMap(int number, const std::string& fields = "")
{
    using namespace TovikTest;
    std::string books;
    for (int i = 0; i < 2; ++i)
        books += Object(std::string("Book") + char('A' + i), "CMinigameObject", Guid(number, 30 + i),
                        Property("Position", std::to_string(100 * i) + ":0") + Property("Width", "80") +
                            Property("Height", "100") +
                            Property("Texture Name", "book_" + std::to_string(i) + ".png"));
    // The lower shelf's free place is the second column, so the upper shelf's books can move down.
    books += Object("BookC", "CMinigameObject", Guid(number, 32),
                    Property("Position", "0:150") + Property("Width", "80") + Property("Height", "100") +
                        Property("Texture Name", "book_2.png"));
    return OneGame(number, "CBookCaseMinigame",
                   Property("Position", "100:60") + Property("Width", "400") + Property("Height", "300") +
                       fields,
                   books);
}

// A jigsaw of two pieces in a frame, their home strip below, with the count of real ones given.
inline std::string JigsawMap(int number, const std::string& notFake)
{
    using namespace TovikTest;
    std::string pieces;
    for (int i = 0; i < 2; ++i)
        pieces += Object("Piece" + std::to_string(i), "CMinigameObject", Guid(number, 20 + i),
                         Property("Position", std::to_string(50 + 100 * i) + ":50") +
                             Property("Width", "100") + Property("Height", "100") +
                             Property("Pivot", "50:50") + Property("Texture Name", "jigsaw.png"));
    return OneGame(
        number, "CJigsawMinigame",
        Property("Width", "1024") + Property("Height", "768") + Property("Blocks", Guid(number, 10)) +
            Property("Blocks home parent", Guid(number, 11)) + Property("Not fake blocks count", notFake),
        Object("Homes", "CWidget", Guid(number, 11),
               Property("Position", "100:600") + Property("Width", "600") + Property("Height", "10") +
                   Property("No Input", "1")) +
            Object("Pieces", "CWidget", Guid(number, 10),
                   Property("Position", "300:100") + Property("No Input", "1"), pieces));
}

} // namespace MinigameTest::StartBoards
