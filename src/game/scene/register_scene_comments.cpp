// The comments' registration: the comment, preset, comment-action, waver and clip-window classes, and the
// comments' answers to the folders below (hiding every comment, the speech switches, the lip-sync
// comment's speech on leaving a map and its documents for the reports), and the comments that the scene
// elements show.
#include "game/scene/register_scene_comments.h"

#include "game/scene/clip_window.h"
#include "game/scene/comment.h"
#include "game/scene/comment_actions.h"
#include "game/scene/scene_comments.h"
#include "game/scene/subtitle.h"
#include "game/scene/waver.h"
#include "game/scene/waver_actions.h"
#include "hierarchy/hierarchy_services.h"
#include "profiles/profile_manager.h"

namespace Tovik {

namespace {

// The scene elements' remarks and wrong-use reactions go to the global comment list.
class CSceneCommentList : public ISceneComments {
public:
    bool ShowCommentOfType(const std::string& type, const std::string& presetName, const std::string& textKey,
                           float seconds) override
    {
        return CComment::ShowCommentOfType(type, presetName, textKey, seconds);
    }
    void HideAllComments() override { CComment::HideAllComments(); }
    bool GetMinorCommentFontName(std::string& fontName) override
    {
        return CComment::GetMinorCommentFontName(fontName);
    }
};

} // namespace

void RegisterSceneCommentClasses()
{
    CComment::GetStaticClass();
    CCommentPreset::GetStaticClass();
    CProject_CommentPresets::GetStaticClass();
    CInvokeCommentAction::GetStaticClass();
    CInvokeSubtitleCommentAction::GetStaticClass();
    CInvokeLipsyncCommentAction::GetStaticClass();
    CInvokeMajorCommentAction::GetStaticClass();
    CInvokeLipsyncMajorCommentAction::GetStaticClass();
    CWaverElement::GetStaticClass();
    CWaver::GetStaticClass();
    CWaver2::GetStaticClass();
    CTriggerWaverAction::GetStaticClass();
    CClipWindow::GetStaticClass();

    SetSceneComments(std::make_shared<CSceneCommentList>());
}

} // namespace Tovik
