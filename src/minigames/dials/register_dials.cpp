// The dials collection's class list: one line a class.
#include "minigames/dials/register_dials.h"

#include "minigames/dials/cipher_rotate_field.h"
#include "minigames/dials/cipher_slide_field2.h"
#include "minigames/dials/cipher_slide_root.h"
#include "minigames/dials/dial_safe_lock.h"
#include "minigames/dials/grog_minigame.h"
#include "minigames/dials/number_adder.h"
#include "minigames/dials/safe_lock.h"

namespace Tovik {

// Hands out a fixed table of static-class getters and passes that table to the framework's list
// toucher. The table is a function-local static, so the returned span stays valid after the call,
// where a plain local array would leave it dangling. Entries are function addresses: building the
// table calls none of the getters.
std::span<const MinigameClassGetter> DialsClasses()
{
    // One line a class.
    // clang-format off
    static const MinigameClassGetter classes[] = {
        &CAdderElement::GetStaticClass,
        &CAdderConnector::GetStaticClass,
        &CNewSafeLockMinigame::GetStaticClass,
        &CSafeLock::GetStaticClass,
        &CCipherSlideField2::GetStaticClass,
        &CCipherRotateField::GetStaticClass,
        &CCipherSlideRoot::GetStaticClass,
        &CGrogMinigame::GetStaticClass,
        &CGrogFocusObject::GetStaticClass,
        &CGrogLadleObject::GetStaticClass,
    };
    // clang-format on
    return classes;
}

void RegisterDialsClasses()
{
    TouchMinigameClassList(DialsClasses());
}

} // namespace Tovik
