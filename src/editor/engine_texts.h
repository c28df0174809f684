// The text keys the engine asks for itself, which no map names: the window's title, the messages of a second
// copy and of a lock file no copy can use, the names of a damaged player, each save failure's words (in the
// box, in the box when nothing was kept, in the system box of a quit) and the quit box's two buttons. The
// resource tool lists them among the used texts, so that the translators get them too; the pack tool names
// those a language's texts lack.
#pragma once

#include "filesystem/spreadsheet.h"

#include <string>
#include <vector>

namespace Tovik {

std::vector<std::string> GetEngineTextKeys();

// Warns of each of the engine's keys that the texts of the language (read from the file named) lack, naming
// the file, the key and the language. The title of a game that is no collector's edition ("GAME_TITLE_SE")
// is left out: the project file that tells the edition lies in another folder than the language's texts.
// Returns the number of warnings.
int WarnOfEngineTextsALanguageLacks(const TextTable& texts, const std::string& file,
                                    const std::string& language);

} // namespace Tovik
