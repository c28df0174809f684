// The slots of the comment system and the inventory as the scene elements see them, with the calls
// that answer "nothing" while a slot is empty.
#include "game/scene/scene_comments.h"
#include "game/scene/scene_inventory.h"

namespace Tovik {

namespace {
std::shared_ptr<ISceneComments> s_sceneComments;
std::shared_ptr<ISceneInventory> s_sceneInventory;
} // namespace

void SetSceneComments(std::shared_ptr<ISceneComments> comments)
{
    s_sceneComments = std::move(comments);
}

std::shared_ptr<ISceneComments> GetSceneComments()
{
    return s_sceneComments;
}

bool ShowSceneCommentOfType(const std::string& type, const std::string& presetName,
                            const std::string& textKey, float seconds)
{
    std::shared_ptr<ISceneComments> comments = s_sceneComments;
    return comments && comments->ShowCommentOfType(type, presetName, textKey, seconds);
}

void HideAllSceneComments()
{
    if (std::shared_ptr<ISceneComments> comments = s_sceneComments)
        comments->HideAllComments();
}

bool GetMinorSceneCommentFontName(std::string& fontName)
{
    std::shared_ptr<ISceneComments> comments = s_sceneComments;
    return comments && comments->GetMinorCommentFontName(fontName);
}

void SetSceneInventory(std::shared_ptr<ISceneInventory> inventory)
{
    s_sceneInventory = std::move(inventory);
}

std::shared_ptr<ISceneInventory> GetSceneInventory()
{
    return s_sceneInventory;
}

} // namespace Tovik
