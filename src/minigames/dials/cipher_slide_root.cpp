// The cipher root: the collection of the subtree's fields and their connections at load, the whole-cipher
// test and its "OnSolve", the solve of every field, the hint answers and font reports, and the binding block.
#include "minigames/dials/cipher_slide_root.h"

#include "game/scene/comment.h"
#include "hierarchy/hierarchy.h"
#include "logic/logic_binding.h"
#include "minigames/dials/cipher_rotate_field.h"
#include "minigames/dials/cipher_slide_field2.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/cipher_slide_field.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"

namespace Tovik {

namespace CipherSlideRoot {

// Gathers three kinds of cipher fields below the root as weak references and joins them into one
// puzzle. At load the "OnSolved" of the fields found is connected by name to CiphersHasBeenSolved,
// so a report from one field tests them all. Solve only sets the fields going; their own reports
// then lead to "OnSolve". This text must equal the function name bound at the end.
constexpr const char* kCheck = "CiphersHasBeenSolved";

template <class T> void CollectAndConnect(CCipherSlideRoot& root, std::vector<std::weak_ptr<T>>& fields)
{
    const size_t first = fields.size();
    CollectInSubtreeOfClass(std::static_pointer_cast<CHierarchyObject>(root.GetSelf()), fields);
    std::shared_ptr<CRttiClass> self = root.GetSelf();
    // Starts at the size the list had before collecting, so entries already in it are not
    // connected here again.
    for (size_t i = first; i < fields.size(); ++i)
        if (std::shared_ptr<T> field = fields[i].lock())
            field->ConnectTriggerOnce("OnSolved", self, kCheck);
}

template <class T, class Test> bool AllLive(const std::vector<std::weak_ptr<T>>& fields, Test&& right)
{
    // Fields that are gone are skipped and an empty list passes, so a cipher that lacks one kind
    // of field can still be solved.
    for (const std::weak_ptr<T>& entry : fields)
        if (std::shared_ptr<T> field = entry.lock(); field && !right(*field))
            return false;
    return true;
}

template <class T> void SolveAll(const std::vector<std::weak_ptr<T>>& fields)
{
    for (const std::weak_ptr<T>& entry : fields)
        if (std::shared_ptr<T> field = entry.lock())
            field->Solve();
}

} // namespace CipherSlideRoot

CCipherSlideRoot::CCipherSlideRoot() = default;
CCipherSlideRoot::~CCipherSlideRoot() = default;

void CCipherSlideRoot::PostLoad()
{
    CGameObject::PostLoad();
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    // In the editor the three lists stay empty and no trigger is connected.
    if (map && map->IsEditorMode())
        return;
    CipherSlideRoot::CollectAndConnect(*this, m_slideFields);
    CipherSlideRoot::CollectAndConnect(*this, m_rotateFields);
    CipherSlideRoot::CollectAndConnect(*this, m_slideFields2);
}

bool CCipherSlideRoot::IsSolved() const
{
    return CipherSlideRoot::AllLive(m_slideFields,
                                    [](const CCipherSlideField& field) { return field.IsAtSolution(); }) &&
           CipherSlideRoot::AllLive(m_rotateFields,
                                    [](const CCipherRotateField& field) { return field.IsCorrect(); }) &&
           CipherSlideRoot::AllLive(m_slideFields2,
                                    [](const CCipherSlideField2& field) { return field.IsAtValidRest(); });
}

void CCipherSlideRoot::CiphersHasBeenSolved()
{
    // With three fields solved one after another, the first two reports find the test false and
    // the third fires the event. No flag is kept, so a further call while all are right fires it
    // again.
    if (IsSolved())
        FireEvent("OnSolve");
}

void CCipherSlideRoot::Solve()
{
    CipherSlideRoot::SolveAll(m_slideFields);
    CipherSlideRoot::SolveAll(m_rotateFields);
    CipherSlideRoot::SolveAll(m_slideFields2);
}

bool CCipherSlideRoot::HasHintAction() const
{
    // Once the cipher is solved the hint is withdrawn, even if showing it is allowed.
    return m_CanShowHint && !IsSolved();
}

bool CCipherSlideRoot::CollectFontNames(const std::string& fieldName, int contentPart,
                                        std::vector<std::string>& fonts, std::string& extraCharacters)
{
    if (fieldName != "Hint text")
        return CGameObject::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
    fonts.push_back("BlackBar" + GetContentTypeSuffix(contentPart));
    return true;
}

void CCipherSlideRoot::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CGameObject::CollectFontUsage(records);
    std::string font;
    // If no font name is obtained, the hint text is not recorded.
    if (CComment::GetMinorCommentFontName(font))
        records.emplace_back(font, m_HintText);
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CCipherSlideRoot, 0)
{
    // CollectFontNames compares this name as plain text, so the two must stay the same.
    bind.Field("Hint text", &CCipherSlideRoot::m_HintText, FIELD_TEXT);
    bind.Field("Can show hint", &CCipherSlideRoot::m_CanShowHint);
    ActionList(bind, "OnSolve");
    bind.Function(MakeFunctionDef("SetCanShowHint", &CCipherSlideRoot::SetCanShowHint));
    bind.Function(MakeFunctionDef("CiphersHasBeenSolved", &CCipherSlideRoot::CiphersHasBeenSolved));
    bind.Function(
        MakeFunctionDef("Solve", &CCipherSlideRoot::Solve, FUNCTION_STORY_STEP | FUNCTION_STEP_BELOW));
    bind.Function(MakeFunctionDef("IsSolved", &CCipherSlideRoot::IsSolvedScript));
}

} // namespace Tovik
