// CAchievement: progress kept in 0..1 and mirrored to the platforms, registration with the container
// across loading, creation, moves and detaching, the platform object rebuilt from the identifiers, the
// repair of values a damaged progress file brings; UnifiedAchievement's forwarding; the class record.
#include "game/diary/achievement.h"

#include "core/name_tables.h"
#include "core/zull.h"
#include "game/diary/achievement_container.h"
#include "platform/log.h"
#include "project/project_nodes.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <cmath>

namespace Tovik {

namespace {

// These values are what the "Primary Type" field stores and what is passed to
// GetAchievementService, so renumbering them changes the meaning of saved achievements.
constexpr int kPlatformDefault = 0;
constexpr int kPlatformGameCenter = 1;
constexpr int kPlatformFacebook = 2;

constexpr const char* kImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image "
                                     "(*.zullimage);;All image formats (*.dds *.jpg *.jpeg *.png)";

// Null when the engine, its platform services or the service for this type is missing, so callers
// need only one check.
std::shared_ptr<IPlatformAchievementService> PlatformAchievementService(int platformType)
{
    IZull* engine = GetEngine();
    std::shared_ptr<IPlatformServices> services = engine ? engine->GetPlatformServices() : nullptr;
    return services ? services->GetAchievementService(platformType) : nullptr;
}

} // namespace

// ---- UnifiedAchievement -----------------------------------------------------------------------------------

UnifiedAchievement::~UnifiedAchievement()
{
    // Each object goes back to the service that made it. The primary's service may differ from the
    // others', so every object is asked for its own manager.
    for (const auto& object : m_objects)
        if (object)
            if (auto manager = object->GetManager())
                manager->Release(object);
}

bool UnifiedAchievement::Init(const std::vector<std::shared_ptr<IAchievement>>& objects)
{
    // The getters read m_objects.front() without a check, so an object whose Init returned false
    // must not be used. RebuildPlatformAchievement drops it in that case.
    if (objects.empty())
        return false;
    m_objects = objects;
    return true;
}

std::shared_ptr<IPlatformAchievementService> UnifiedAchievement::GetManager()
{
    return m_objects.front()->GetManager();
}

bool UnifiedAchievement::IsCompleted()
{
    return m_objects.front()->IsCompleted();
}

void UnifiedAchievement::SetProgress(float progress)
{
    // All platforms hear the progress, while GetProgress and IsCompleted ask only the first one.
    for (const auto& object : m_objects)
        object->SetProgress(progress);
}

float UnifiedAchievement::GetProgress()
{
    return m_objects.front()->GetProgress();
}

// ---- CAchievement -----------------------------------------------------------------------------------------

CAchievement::CAchievement() = default;
CAchievement::~CAchievement() = default;

int CAchievement::HandleEvent(const std::shared_ptr<CAchievementContainer>&, const SGameEvent&)
{
    // Idle never equals kAchievementCompleted, so the container neither reports nor queues an
    // achievement that keeps this base answer.
    return kAchievementIdle;
}

void CAchievement::SetProgress(float progress)
{
    // A value that is not a number is no progress at all.
    if (!(progress > 0.0f))
        progress = 0.0f;
    if (progress > 1.0f)
        progress = 1.0f;
    // Progress only rises here: with 0.5 stored, 0.3 is ignored and 0.7 is stored and pushed.
    // Lowering it takes ResetProgress, PullProgress or a direct write to m_Progress.
    if (progress <= m_Progress)
        return;
    m_Progress = progress;
    PushProgress();
}

void CAchievement::PushProgress()
{
    if (m_platform)
        m_platform->SetProgress(m_Progress);
}

void CAchievement::PullProgress()
{
    // The platform's value replaces the local one even when it is lower. Without a platform object
    // the value stays, but OnProgressChanged is still called.
    if (m_platform)
        m_Progress = m_platform->GetProgress();
    OnProgressChanged();
}

void CAchievement::ResetProgress()
{
    // A persistent achievement keeps both its local and its platform progress, and
    // OnProgressChanged is not called.
    if (m_Persistent)
        return;
    // Zero goes straight to the platform object, because this class's own SetProgress would refuse
    // a value that is not larger.
    if (m_platform)
        m_platform->SetProgress(0.0f);
    m_Progress = 0.0f;
    OnProgressChanged();
}

bool CAchievement::IsCompleted() const
{
    // When a platform object exists, its answer wins over m_Progress. The exact comparison below
    // works because SetProgress clamps to exactly 1.0f.
    if (m_platform)
        return m_platform->IsCompleted();
    return m_Progress == 1.0f;
}

void CAchievement::MarkPosted(int32_t bits)
{
    // Bits are only added: 1 followed by 4 leaves 5, and repeating a bit changes nothing.
    m_WasPosted |= bits;
    PushProgress();
}

void CAchievement::Activate()
{
    // From here on SetParent moves the registration along with the object. The platform object is
    // built before registering, so the container meets an achievement that can already answer
    // IsCompleted.
    m_activated = true;
    RebuildPlatformAchievement();
    RegisterWithContainer();
}

std::shared_ptr<CAchievementContainer> CAchievement::FindContainer() const
{
    // The walk starts at the parent and stops at the first container, so with nested containers
    // the nearest one wins.
    for (HierarchyObjectPtr object = GetParentObject(); object; object = object->GetParentObject())
        if (auto container = CastByClassDescriptor<CAchievementContainer>(object))
            return container;
    return nullptr;
}

void CAchievement::RegisterWithContainer()
{
    if (auto container = FindContainer())
        container->Register(std::static_pointer_cast<CAchievement>(GetSelfObject()));
}

void CAchievement::UnregisterFromContainer()
{
    // The container is looked up through the current parents, not remembered, so this must run
    // while the old parent chain is still in place.
    if (auto container = FindContainer())
        container->Unregister(this);
}

const std::string& CAchievement::ChosenIdentifier() const
{
    // An explicit primary type returns its own identifier even when that is empty. Only the
    // remaining types fall back: with no GameCenter ID and a Facebook ID of "abc", type 0 gives
    // "abc".
    if (m_PrimaryType == kPlatformGameCenter)
        return m_GameCenterId;
    if (m_PrimaryType == kPlatformFacebook)
        return m_FacebookId;
    return m_GameCenterId.empty() ? m_FacebookId : m_GameCenterId;
}

bool CAchievement::AddPlatformAchievement(int platformType,
                                          std::vector<std::shared_ptr<IAchievement>>& objects)
{
    const std::string& identifier = ChosenIdentifier();
    // The identifier is kept before the service is looked up, so GetIdentifier answers even where
    // no platform object can be made.
    if (m_identifier.empty())
        m_identifier = identifier;
    std::shared_ptr<IPlatformAchievementService> manager = PlatformAchievementService(platformType);
    if (!manager || identifier.empty())
        return false;
    std::shared_ptr<IAchievement> object = manager->CreateAchievement(identifier);
    if (!object)
        return false;
    objects.push_back(std::move(object));
    return true;
}

void CAchievement::RebuildPlatformAchievement()
{
    // Dropping the old object first lets its destructor release the platform objects, if nobody
    // else holds it, before new ones are created.
    m_identifier.clear();
    m_platform.reset();
    std::vector<std::shared_ptr<IAchievement>> objects;
    // The primary type is added first because the first object answers all questions. With primary
    // type 2 the order is 2, 1, 0; if type 2 yields no object, the next one that does takes the
    // front place.
    AddPlatformAchievement(m_PrimaryType, objects);
    for (int type : {kPlatformGameCenter, kPlatformFacebook, kPlatformDefault})
        if (type != m_PrimaryType)
            AddPlatformAchievement(type, objects);
    auto unified = std::make_shared<UnifiedAchievement>();
    // With no platform objects Init fails and m_platform stays null, so the achievement lives on
    // m_Progress alone.
    if (unified->Init(objects))
        m_platform = std::move(unified);
}

float CAchievement::CurrentPlayTime() const
{
    std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
    auto content = project ? project->GetGameContent() : nullptr;
    // A played time of 1500 gives 1.5 seconds. The product is taken in double and narrowed to
    // float last, which keeps long times more exact.
    return content ? float(double(content->GetPlayedTime()) * 0.001) : 0.0f;
}

void CAchievement::Gain()
{
    // A completed achievement is left alone, so the collect event is not reported a second time.
    if (IsCompleted())
        return;
    SetProgress(1.0f);
    ReportGameEvent(kAchSubjectAchievement, kAchVerbCollect, GetSelfObject(), -1.0f);
}

void CAchievement::LogDamagedValue(const char* field, const char* what) const
{
    TOVIK_LOG(this, LOG_ERROR, "CAchievement::PostLoad", "achievement '%s': \"%s\" %s", GetName().c_str(),
              field, what);
}

void CAchievement::RepairLoadedState()
{
    // A value no play can give is refused rather than clamped: an infinite progress must not complete
    // the achievement.
    if (!std::isfinite(m_Progress) || m_Progress < 0.0f) {
        LogDamagedValue("Progress", "is not a progress from 0 to 1; taken as 0");
        // The value is written directly, since SetProgress would ignore a lower one. So -0.2 and
        // infinity become 0, and 1.5 becomes 1 below.
        m_Progress = 0.0f;
    } else if (m_Progress > 1.0f) {
        LogDamagedValue("Progress", "is above 1; taken as 1");
        m_Progress = 1.0f;
    }
}

// ---- hooks ------------------------------------------------------------------------------------------------

void CAchievement::OnCreated(bool loading)
{
    CHierarchyObject::OnCreated(loading);
    // A loaded object is activated by PostLoad instead, after its values have been repaired.
    if (!loading)
        Activate();
}

void CAchievement::PostLoad()
{
    CHierarchyObject::PostLoad();
    // Repair comes before Activate so that the container never sees a damaged progress. In an
    // editor map the values are left as they were loaded.
    if (!IsInEditorMap())
        RepairLoadedState();
    Activate();
}

void CAchievement::SetParent(const HierarchyObjectPtr& parent)
{
    // Before activation there is no registration to move, so only the parent changes.
    if (!m_activated) {
        CHierarchyObject::SetParent(parent);
        return;
    }
    // Order matters: the old container is found through the old parent and the new one through the
    // new parent.
    UnregisterFromContainer();
    CHierarchyObject::SetParent(parent);
    RegisterWithContainer();
}

void CAchievement::OnParentChanged(const HierarchyObjectPtr& parent, int distance)
{
    UnregisterFromContainer();
    CHierarchyObject::OnParentChanged(parent, distance);
    RegisterWithContainer();
}

void CAchievement::DetachAll()
{
    // This must precede the base call, because the container is found through the parents.
    UnregisterFromContainer();
    m_identifier.clear();
    m_platform.reset();
    CHierarchyObject::DetachAll();
}

void CAchievement::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    if (field) {
        const std::string& name = field->GetName();
        // These strings must match the names bound in the class record below; a field renamed only
        // there would no longer rebuild the platform object.
        if (name == "Primary Type" || name == "GameCenter ID" || name == "Facebook ID")
            RebuildPlatformAchievement();
    }
    CHierarchyObject::OnPropertyChanged(field);
}

TOVIK_IMPLEMENT_CLASS(CAchievement, CLASS_NOT_LISTED)
{
    // The bound names also serve as keys elsewhere in this class: OnPropertyChanged compares the
    // identifier names, and the repair log quotes "Progress".
    bind.Group("Identifiers");
    bind.Field("Primary Type", &CAchievement::m_PrimaryType).Flags(FIELD_EDITOR_40);
    bind.Field("GameCenter ID", &CAchievement::m_GameCenterId);
    bind.Field("Facebook ID", &CAchievement::m_FacebookId);
    bind.Group("Description");
    bind.Field("Title", &CAchievement::m_Title).Flags(FIELD_TEXT);
    bind.Field("Description", &CAchievement::m_Description).Flags(FIELD_TEXT);
    bind.Field("Completed Description", &CAchievement::m_CompletedDescription).Flags(FIELD_TEXT);
    bind.Field("Icon Name", &CAchievement::m_IconName).Flags(FIELD_FILE_NAME).FileFilter(kImageFilter);
    bind.Field("Completed Icon Name", &CAchievement::m_CompletedIconName)
        .Flags(FIELD_FILE_NAME)
        .FileFilter(kImageFilter);
    bind.Field("Score", &CAchievement::m_Score);
    bind.Field("Hidden", &CAchievement::m_Hidden);
    bind.Field("Present On Next Enter Event", &CAchievement::m_PresentOnNextEnterEvent);
    bind.Field("Persistent", &CAchievement::m_Persistent)
        .Description("If checked, progress is not reset before starting a new game.");
    bind.Field("Progress", &CAchievement::m_Progress).Flags(FIELD_EDITOR_1);
    bind.Group("");
    bind.Field("WasPosted", &CAchievement::m_WasPosted)
        .Flags(FIELD_EDITOR_1)
        .Description("To which social networks was this achievement posted.");
}

} // namespace Tovik
