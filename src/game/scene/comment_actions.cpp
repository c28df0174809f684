// The comment actions: choosing the text, showing it on a comment or typing it into a label with a preset's
// style, the speech and lip-sync that follow, and the fonts the reports collect.
#include "game/scene/comment_actions.h"

#include "core/zull.h"
#include "game/scene/comment.h"
#include "game/scene/subtitle.h"
#include "logic/logic_binding.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "reflection/class_binder.h"
#include "reflection/reference_family.h"
#include "widgets/label_variants.h"
#include "widgets/lipsync.h"

#include <algorithm>

namespace Tovik {

// Lets scene logic put a comment on screen by two routes. Minor actions pick a text and pass it to
// the first loaded comment of a type; major actions style a label themselves and type the text
// into it. Both start the speech as part of showing, and the lipsync variants run the base Execute
// first so that they can attach to that speech. Execute returns false when nothing was shown,
// which also stops the lipsync. The font collectors follow the same preset lookup without showing
// anything.
TOVIK_REFERENCE_FAMILY(CLipsync);

namespace {

int CurrentDifficulty()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<IProfile> profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    // Without a profile manager or a current profile the difficulty is 0, for which ChooseText
    // takes the normal text.
    return profile ? profile->GetDifficulty() : 0;
}

void StartCommentLipsync(const reference_ptr<CLipsync>& reference, const std::string& key)
{
    // Lock is not callable on a const reference, hence the cast. An unset lipsync is skipped
    // silently. GetCurrentSpeech is read at this moment, so the comment's speech must have been
    // started before.
    if (std::shared_ptr<CLipsync> lipsync = const_cast<reference_ptr<CLipsync>&>(reference).Lock())
        lipsync->Play(key, GetCurrentSpeech());
}

void ConvertCommentLipsync(const reference_ptr<CLipsync>& reference, const std::string& key)
{
    if (std::shared_ptr<CLipsync> lipsync = const_cast<reference_ptr<CLipsync>&>(reference).Lock())
        lipsync->PrepareBinaryFiles(key);
}

} // namespace

// ---- minor comments ------------------------------------------------------------------------------------

void CInvokeCommentAction::RewriteLegacyType()
{
    // Changes the stored member, so a repeated call does nothing more. It has to run before each
    // lookup by type, because the comment list compares types exactly.
    if (m_Type == kLegacyDefaultType)
        m_Type = CComment::kMinorType;
}

const std::string& CInvokeCommentAction::ChooseText() const
{
    if (m_ExpertComment.empty())
        return m_Comment;
    const int difficulty = CurrentDifficulty();
    // Expert text is used for difficulties 1 to 3 only. With both texts set, difficulty 2 gives
    // the expert text, while 0 or 4 gives the normal one.
    return difficulty >= 1 && difficulty <= 3 ? m_ExpertComment : m_Comment;
}

bool CInvokeCommentAction::Execute()
{
    RewriteLegacyType();
    // m_Type selects the comment object, whereas m_MinorCommentType is the name of the preset that
    // styles it. m_FadeOutDelay is passed as the display time in seconds. The result is false if
    // no loaded comment has the type.
    return CComment::ShowCommentOfType(m_Type, m_MinorCommentType, ChooseText(), m_FadeOutDelay);
}

bool CInvokeCommentAction::CollectFontNames(const std::string& fieldName, int contentPart,
                                            std::vector<std::string>& fonts, std::string& extraCharacters)
{
    // Other fields belong to the base class; these two names must match the bound ones.
    if (fieldName != "Comment" && fieldName != "Expert Comment")
        return CActionLogic::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
    // Works from the preset table alone and needs no loaded comment, unlike CollectFontUsage
    // below.
    if (std::shared_ptr<CCommentPreset> preset = CProject_CommentPresets::FindPreset(m_MinorCommentType))
        fonts.push_back(preset->m_FontName);
    else
        fonts.push_back("BlackBar" + GetContentTypeSuffix(contentPart));
    return true;
}

void CInvokeCommentAction::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CActionLogic::CollectFontUsage(records);
    RewriteLegacyType();
    std::string font;
    // Needs a loaded comment of the type with a label. Without one, only the base class's records
    // are added.
    if (!CComment::FindCommentFontName(m_Type, m_MinorCommentType, font))
        return;
    // Both texts are recorded, since the difficulty at run time decides which one is shown.
    records.emplace_back(font, m_Comment);
    records.emplace_back(font, m_ExpertComment);
}

bool CInvokeSubtitleCommentAction::Execute()
{
    IZull* engine = GetEngine();
    const std::string language = engine ? engine->GetCurrentLanguage() : std::string();
    // An ignored language returns before the base class runs, so there is neither text nor speech,
    // and the caller gets false as if no comment had been found.
    if (std::find(m_IgnoredLanguages.begin(), m_IgnoredLanguages.end(), language) != m_IgnoredLanguages.end())
        return false;
    return CInvokeCommentAction::Execute();
}

bool CInvokeLipsyncCommentAction::Execute()
{
    // The base call starts the speech that the lipsync is then given, so the order cannot be
    // swapped.
    if (!CInvokeCommentAction::Execute())
        return false;
    StartCommentLipsync(m_Lipsync, m_Comment);
    return true;
}

void CInvokeLipsyncCommentAction::ConvertLipsyncDocuments()
{
    ConvertCommentLipsync(m_Lipsync, m_Comment);
}

// ---- major comments ------------------------------------------------------------------------------------

bool CInvokeMajorCommentAction::Execute()
{
    std::shared_ptr<CLabel> label = m_Label.Lock();
    if (!label)
        return false;
    std::shared_ptr<CCommentPreset> preset = CProject_CommentPresets::FindPreset(m_MajorCommentType);
    // A CCommentLabel carries its own default font and colour, so each call sets both and no
    // earlier preset lingers. Another kind of label has no stored defaults: only what the preset
    // names is changed, and the rest stays as it was.
    if (std::shared_ptr<CCommentLabel> commentLabel = CastByClassDescriptor<CCommentLabel>(label)) {
        label->SetFontName(preset && preset->SetsFont() ? preset->m_FontName : commentLabel->m_DefaultFont);
        label->SetColor(preset && preset->SetsColor() ? preset->m_FontColor : commentLabel->m_DefaultColor);
    } else if (preset) {
        if (preset->SetsFont())
            label->SetFontName(preset->m_FontName);
        if (preset->SetsColor())
            label->SetColor(preset->m_FontColor);
    }
    label->SetTextKey("");
    label->MakeVisible();
    // Typing comes after the styling above, so the text is typed in the chosen font and colour.
    label->TypeText(m_Comment, m_TypingTime, m_FadeOutDelay);
    // The speech is running by the time this returns, which CInvokeLipsyncMajorCommentAction
    // relies on.
    PlayCommentSpeech(m_Comment);
    return true;
}

bool CInvokeMajorCommentAction::CollectFontNames(const std::string& fieldName, int contentPart,
                                                 std::vector<std::string>& fonts,
                                                 std::string& extraCharacters)
{
    if (fieldName != "Comment")
        return CActionLogic::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
    std::shared_ptr<CLabel> label = m_Label.Lock();
    if (!label)
        return false;
    // Reports the font the label has now and does not consult the preset.
    fonts.push_back(label->GetFontName());
    return true;
}

void CInvokeMajorCommentAction::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CActionLogic::CollectFontUsage(records);
    std::shared_ptr<CLabel> label = m_Label.Lock();
    if (!label)
        return;
    std::shared_ptr<CCommentPreset> preset = CProject_CommentPresets::FindPreset(m_MajorCommentType);
    std::string font;
    // Follows the same order as Execute: the preset's font, then a CCommentLabel's default, then
    // the label's present font. A change to one must be made in the other, or the report names a
    // font that is not used.
    if (preset && preset->SetsFont())
        font = preset->m_FontName;
    else if (std::shared_ptr<CCommentLabel> commentLabel = CastByClassDescriptor<CCommentLabel>(label))
        font = commentLabel->m_DefaultFont;
    else
        font = label->GetFontName();
    records.emplace_back(font, m_Comment);
}

bool CInvokeLipsyncMajorCommentAction::Execute()
{
    if (!CInvokeMajorCommentAction::Execute())
        return false;
    StartCommentLipsync(m_Lipsync, m_Comment);
    return true;
}

void CInvokeLipsyncMajorCommentAction::ConvertLipsyncDocuments()
{
    ConvertCommentLipsync(m_Lipsync, m_Comment);
}

void PrepareLipsyncCommentDocuments(const std::shared_ptr<CHierarchyObject>& object)
{
    // The two lipsync actions come from separate bases, so each is tried in turn. An object of
    // neither class is left alone.
    if (std::shared_ptr<CInvokeLipsyncCommentAction> minor =
            CastByClassDescriptor<CInvokeLipsyncCommentAction>(object))
        minor->ConvertLipsyncDocuments();
    else if (std::shared_ptr<CInvokeLipsyncMajorCommentAction> major =
                 CastByClassDescriptor<CInvokeLipsyncMajorCommentAction>(object))
        major->ConvertLipsyncDocuments();
}

// ---- bindings ------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CInvokeCommentAction, 0)
{
    bind.Field("Comment", &CInvokeCommentAction::m_Comment, FIELD_TEXT);
    // Holds a preset name, not a comment type; the type is the field "type" below.
    bind.Field("Minor Comment Type", &CInvokeCommentAction::m_MinorCommentType);
    bind.Field("Expert Comment", &CInvokeCommentAction::m_ExpertComment, FIELD_TEXT);
    bind.Field("type", &CInvokeCommentAction::m_Type, FIELD_EDITOR_1);
    // For a minor comment this is how long it stays up before it fades.
    bind.Field("Fade out delay", &CInvokeCommentAction::m_FadeOutDelay);
}

TOVIK_IMPLEMENT_CLASS(CInvokeSubtitleCommentAction, 0)
{
    bind.Field("Ignored Languages", &CInvokeSubtitleCommentAction::m_IgnoredLanguages)
        .Description("Defines list of languages for which this comment will NOT be invoked");
}

TOVIK_IMPLEMENT_CLASS(CInvokeLipsyncCommentAction, 0)
{
    bind.Field("Lipsync", &CInvokeLipsyncCommentAction::m_Lipsync);
}

TOVIK_IMPLEMENT_CLASS(CInvokeMajorCommentAction, 0)
{
    bind.Field("Label", &CInvokeMajorCommentAction::m_Label);
    bind.Field("Comment", &CInvokeMajorCommentAction::m_Comment, FIELD_TEXT);
    bind.Field("Typing time", &CInvokeMajorCommentAction::m_TypingTime);
    bind.Field("Fade out delay", &CInvokeMajorCommentAction::m_FadeOutDelay);
    // Names the preset looked up by Execute and CollectFontUsage; if no preset has that name, the
    // label keeps its own style.
    bind.Field("Major Comment Type", &CInvokeMajorCommentAction::m_MajorCommentType);
}

TOVIK_IMPLEMENT_CLASS(CInvokeLipsyncMajorCommentAction, 0)
{
    bind.Field("Lipsync", &CInvokeLipsyncMajorCommentAction::m_Lipsync);
}

} // namespace Tovik
