// ISceneComments: what the scene elements ask of the comments (show one by type, hide them all, the
// font of the minor comment), installed by the comment system; until then nothing shows.
#pragma once

#include <memory>
#include <string>

namespace Tovik {

class ISceneComments {
public:
    virtual ~ISceneComments() = default;
    // Shows the first comment of that type with the preset and text for the time; false when none has it.
    virtual bool ShowCommentOfType(const std::string& type, const std::string& presetName,
                                   const std::string& textKey, float seconds) = 0;
    // Hides every comment that shows.
    virtual void HideAllComments() = 0;
    // The font the minor comment shows its "Default" preset in; false when there is no such comment.
    virtual bool GetMinorCommentFontName(std::string& fontName) = 0;
};

// Installs the comment system (empty uninstalls it).
void SetSceneComments(std::shared_ptr<ISceneComments> comments);
std::shared_ptr<ISceneComments> GetSceneComments();

// The calls through the installed comment system; without one they answer false and do nothing.
bool ShowSceneCommentOfType(const std::string& type, const std::string& presetName,
                            const std::string& textKey, float seconds);
void HideAllSceneComments();
bool GetMinorSceneCommentFontName(std::string& fontName);

} // namespace Tovik
