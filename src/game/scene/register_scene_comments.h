// The comments' registration: their classes and the services they answer for the folders below.
#pragma once

namespace Tovik {

// Touches the comment, comment-action, waver and clip-window classes and installs the comments' hooks of
// the hierarchy, the profiles, the cutscene invoker and the switchers.
void RegisterSceneCommentClasses();

} // namespace Tovik
