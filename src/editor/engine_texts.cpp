// The engine's own text keys, gathered from the parts that ask for them, and the check of a language's texts
// against them.
#include "editor/engine_texts.h"

#include "core/mistake_text.h"
#include "platform/log.h"
#include "profiles/profile.h"
#include "project/save.h"

namespace Tovik {

// Builds the key list afresh on every call, from fixed names and from the save code's own tables,
// so a save failure added there appears here too. WarnOfEngineTextsALanguageLacks walks the same
// list and logs one warning per missing key.
std::vector<std::string> GetEngineTextKeys()
{
    std::vector<std::string> keys;
    for (const char* key : {"GAME_TITLE", "GAME_TITLE_SE", "GAME_ALREADY_RUN", "GAME_LOCK_UNUSABLE",
                            CProfile::kDamagedNameKey, "CORRUPTED_PROFILE_NAME"})
        keys.emplace_back(key);
    for (const std::string& key : CSave::GetFailureBoxTextKeys())
        keys.push_back(key);
    // These are the variants for the system box of a quit: the failure's own key with the ending
    // appended.
    for (ESaveFailure failure : kToldSaveFailures)
        keys.push_back(std::string(GetSaveFailureTextKey(failure)) + CSave::kAtQuitEnding);
    for (const char* key : {"SAVE_TRY_AGAIN", "SAVE_QUIT_WITHOUT"})
        keys.emplace_back(key);
    return keys;
}

int WarnOfEngineTextsALanguageLacks(const TextTable& texts, const std::string& file,
                                    const std::string& language)
{
    int warned = 0;
    for (const std::string& key : GetEngineTextKeys()) {
        // Only the key's presence counts, so an entry with empty text raises no warning. A table
        // lacking just "GAME_TITLE" and "SAVE_TRY_AGAIN" gives 2.
        if (key == "GAME_TITLE_SE" || texts.count(key))
            continue;
        TOVIK_LOG(nullptr, LOG_WARNING, "WarnOfEngineTextsALanguageLacks", "%s",
                  FormatMistake({file, "", "", ""},
                                "the texts of the language \"" + language + "\" lack the key \"" + key +
                                    "\", which the engine asks for itself",
                                GuideSection::kTexts)
                      .c_str());
        ++warned;
    }
    return warned;
}

} // namespace Tovik
