// Render-to-texture, wallpaper and web-address actions.
#include "logic/actions/export_actions.h"

#include "core/game_variables.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "logic/logic_binding.h"
#include "platform/shell.h"
#include "reflection/engine_strings.h"
#include "renderer/picture_saving.h"
#include "scenario/base_scene_2d.h"

namespace Tovik {

// ---- CRenderToTextureAction ----------------------------------------------------------------------------

bool CRenderToTextureAction::Execute()
{
    // This action answers true on every path, also without an owner or a matching scene, so its
    // result does not tell whether a scene was changed.
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    if (!hierarchy)
        return true;
    auto scenes = hierarchy->FindObjectsOfClass(CBaseScene2D::GetStaticClass());
    // The list may be null, which the loop condition covers. The search stops at the first scene
    // whose render texture name equals m_TextureName exactly; later scenes with the same name keep
    // their downscale.
    for (uint32_t i = 0; scenes && i < scenes->Count(); ++i) {
        auto scene = CastByClassDescriptor<CBaseScene2D>(scenes->GetObjectAt(i));
        if (scene && scene->GetRenderTextureName() == m_TextureName) {
            scene->SetRenderTextureDownscale(m_RenderTextureDownscale);
            break;
        }
    }
    return true;
}

TOVIK_IMPLEMENT_CLASS(CRenderToTextureAction, 0)
{
    bind.Field("Render Texture Downscale", &CRenderToTextureAction::m_RenderTextureDownscale, FIELD_EDITOR_40)
        .Values(nullptr);
    bind.Field("Texture Name", &CRenderToTextureAction::m_TextureName);
}

// ---- CSaveWallpaperAction ------------------------------------------------------------------------------

void CSaveWallpaperAction::GetResolutionSize(int resolution, int& width, int& height)
{
    // The index is the stored "Resolution" value, so reordering the rows would change the size
    // that existing content gets. 3 gives 1024 x 768, while -1 or 5 falls outside the five rows
    // and gives the first, 1920 x 1080.
    static const int kSizes[][2] = {{1920, 1080}, {1400, 1050}, {1366, 768}, {1024, 768}, {1024, 600}};
    if (resolution < 0 || resolution >= int(std::size(kSizes)))
        resolution = 0;
    width = kSizes[resolution][0];
    height = kSizes[resolution][1];
}

bool CSaveWallpaperAction::Execute()
{
    IZull* engine = GetEngine();
    std::shared_ptr<IFileSystem> files = engine ? engine->GetFileSystem() : nullptr;
    if (!files)
        return false;
    // One corner logo is enough to take the composing path, and the empty ones are passed along as
    // they are. "Resolution" matters only here; the plain copy below keeps the picture's own size.
    if (!m_TopLeft.empty() || !m_TopRight.empty() || !m_BottomLeft.empty() || !m_BottomRight.empty()) {
        int width = 0;
        int height = 0;
        GetResolutionSize(m_Resolution, width, height);
        return SaveWallpaper(files.get(), m_WallpaperFile, m_TopLeft, m_TopRight, m_BottomLeft, m_BottomRight,
                             m_SaveToDesktop, width, height);
    }
    // The copy lands directly in the user's folder under the file's own name: a folder part, "..", or an
    // absolute path in the content cannot lead it anywhere else.
    const std::string name = GetFileName(m_WallpaperFile);
    // "." and ".." can be what remains after the folder parts are cut off, and they name folders,
    // not files: "art/.." leaves "..", which is refused, while "art/wall.jpg" leaves "wall.jpg".
    if (name.empty() || name == "." || name == "..")
        return false;
    // The source keeps its full content path so the file can be found; only the destination uses
    // the shortened name.
    return m_SaveToDesktop ? files->CopyToDesktop(m_WallpaperFile, name)
                           : files->CopyToDocuments(m_WallpaperFile, name);
}

TOVIK_IMPLEMENT_CLASS(CSaveWallpaperAction, 0)
{
    bind.Field("Wallpaper file", &CSaveWallpaperAction::m_WallpaperFile, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Group("Logo file");
    bind.Field("Top Left", &CSaveWallpaperAction::m_TopLeft, FIELD_FILE_NAME).FileFilter(kFilterImages);
    bind.Field("Top Right", &CSaveWallpaperAction::m_TopRight, FIELD_FILE_NAME).FileFilter(kFilterImages);
    bind.Field("Bottom Left", &CSaveWallpaperAction::m_BottomLeft, FIELD_FILE_NAME).FileFilter(kFilterImages);
    bind.Field("Bottom Right", &CSaveWallpaperAction::m_BottomRight, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Group("");
    bind.Field("Resolution", &CSaveWallpaperAction::m_Resolution, FIELD_EDITOR_40).Values(nullptr);
    bind.Field("Save to desktop", &CSaveWallpaperAction::m_SaveToDesktop)
        .Description("By default wallpaper is being saved to MyDocuments folder.");
}

// ---- COpenURLAction ------------------------------------------------------------------------------------

bool COpenURLAction::IsWebAddress(const std::string& text)
{
    // Without a colon, find gives npos and substr takes the whole text, so a bare "http" passes
    // the scheme test and is turned down by the length test below. Only this copy is lowered: a
    // scheme in capitals is accepted, and the caller's text stays unchanged.
    std::string scheme = text.substr(0, text.find(':'));
    ToLowerAscii(scheme);
    if (scheme != "http" && scheme != "https")
        return false;
    // Something must follow "scheme://".
    const size_t rest = scheme.size() + 3;
    // For "https" rest is 5 + 3 = 8, so the text needs at least nine characters. The comparison
    // then makes sure that the three characters after the scheme are the separator, which refuses
    // a scheme followed by a colon alone.
    return text.size() > rest && text.compare(scheme.size(), 3, "://") == 0;
}

bool COpenURLAction::Execute()
{
    // "URL" may name a game variable that holds the address (from "game.json").
    IZull* engine = GetEngine();
    // A variable with a value takes precedence over the literal text. If that value is not a web
    // address nothing is opened, and m_URL is not tried in its place. An empty value counts as no
    // variable, and the text itself is then tested.
    if (std::shared_ptr<IJSONManager> variables = engine ? engine->GetJSONManager() : nullptr) {
        const std::string address = variables->GetVariable(m_URL);
        if (!address.empty()) {
            if (IsWebAddress(address))
                ShellOpen(address);
            return true;
        }
    }
    if (IsWebAddress(m_URL))
        ShellOpen(m_URL);
    // True means only that the action ran; it is also the answer when the text was no web address
    // and nothing was opened.
    return true;
}

TOVIK_IMPLEMENT_CLASS(COpenURLAction, 0)
{
    bind.Field("URL", &COpenURLAction::m_URL);
    bind.Field("Internal Browser", &COpenURLAction::m_InternalBrowser);
}

} // namespace Tovik
