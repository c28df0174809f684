// The comment actions: a minor comment shown on the first comment object of a type (with its subtitle and
// lip-sync variants), and a major comment typed into a named label; each speaks its text.
#pragma once

#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"

#include <string>
#include <vector>

namespace Tovik {

class CLabel;
class CLipsync;

class CInvokeCommentAction : public CActionLogic {
    TOVIK_CLASS(CInvokeCommentAction, CActionLogic)
public:
    // A remark is no step of the story.
    bool IsStoryStep() override { return false; }
    // The type that older maps name "DEFAULT" and that is read as "Minor".
    static constexpr char kLegacyDefaultType[] = "DEFAULT";

    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    // A comment action is never a hint target.
    bool ProbeTest() override { return false; }
    // Shows the chosen text on the first comment of "type"; false when there is none.
    bool Execute() override;

    // "Expert Comment" on difficulties 1 to 3 when it is set, else "Comment".
    const std::string& ChooseText() const;

    std::string m_Comment;
    std::string m_MinorCommentType = "Default";
    std::string m_ExpertComment;
    std::string m_Type = "Minor";
    float m_FadeOutDelay = 10.0f;

protected:
    void RewriteLegacyType();
};

class CInvokeSubtitleCommentAction : public CInvokeCommentAction {
    TOVIK_CLASS(CInvokeSubtitleCommentAction, CInvokeCommentAction)
public:
    // False while the current language is one of "Ignored Languages".
    bool Execute() override;

    std::vector<std::string> m_IgnoredLanguages;
};

class CInvokeLipsyncCommentAction : public CInvokeCommentAction {
    TOVIK_CLASS(CInvokeLipsyncCommentAction, CInvokeCommentAction)
public:
    // The comment, then the lip-sync widget on the "Comment" key following the speech.
    bool Execute() override;
    void ConvertLipsyncDocuments();

    reference_ptr<CLipsync> m_Lipsync;
};

class CInvokeMajorCommentAction : public CActionLogic {
    TOVIK_CLASS(CInvokeMajorCommentAction, CActionLogic)
public:
    // A remark is no step of the story.
    bool IsStoryStep() override { return false; }
    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    bool ProbeTest() override { return false; }
    // Styles "Label" with the preset, types the text into it and speaks it; false without a label.
    bool Execute() override;

    reference_ptr<CLabel> m_Label;
    std::string m_Comment;
    float m_TypingTime = 1.0f;
    float m_FadeOutDelay = 10.0f;
    std::string m_MajorCommentType;
};

class CInvokeLipsyncMajorCommentAction : public CInvokeMajorCommentAction {
    TOVIK_CLASS(CInvokeLipsyncMajorCommentAction, CInvokeMajorCommentAction)
public:
    bool Execute() override;
    void ConvertLipsyncDocuments();

    reference_ptr<CLipsync> m_Lipsync;
};

// The reports' preparation of a lip-sync comment action's documents (either lip-sync class; others are
// left alone).
void PrepareLipsyncCommentDocuments(const std::shared_ptr<CHierarchyObject>& object);

} // namespace Tovik
