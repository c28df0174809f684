// TovikMinigamesObjectsLibrary, the object library "Minigames" the application hands to the engine at
// start-up: creating it makes sure every minigame class is registered before a map loads, and it keeps the
// engine core through which the collected minigames look objects up.
#pragma once

#include "core/guid.h"
#include "core/object_library.h"
#include "minigames/framework/minigame_class_list.h"

#include <memory>
#include <string>

namespace Tovik {

class CRttiClass;
class IZull;

class TovikMinigamesObjectsLibrary : public IObjectLibrary {
public:
    TovikMinigamesObjectsLibrary(const std::string& name, IZull* core);
    ~TovikMinigamesObjectsLibrary() override;

    const std::string& GetName() const override { return m_name; }

    // The one library, which registers the classes of the collections handed to it (the registration list
    // of the folder above, MinigameCollections); empty (changing nothing) while an instance already lives.
    static std::shared_ptr<TovikMinigamesObjectsLibrary>
    Create(IZull* core, std::span<const SMinigameCollection> collections);
    static std::shared_ptr<TovikMinigamesObjectsLibrary> GetInstance();
    // The instance's engine core, or null without an instance.
    static IZull* GetCore();
    // Asks every class of the collections for its class record once, collection by collection in the
    // list's order, so each is registered.
    static void TouchMinigameClasses(std::span<const SMinigameCollection> collections);

private:
    static void OnCreated(const std::shared_ptr<TovikMinigamesObjectsLibrary>& library,
                          std::span<const SMinigameCollection> collections);

    std::string m_name;
    IZull* m_core = nullptr;
};

// The object the minigames library's engine core holds under the key; empty without a library (before it is
// created, after shutdown) or when nothing is registered under the key.
std::shared_ptr<CRttiClass> FindMinigameObjectByGuid(const ZULL_GUID& key);

} // namespace Tovik

// Inside the declaration of a collected minigame class (after TOVIK_CLASS): references to the class and
// callers of its functions find their targets through the minigames library's core.
#define TOVIK_MINIGAME_LOOKUP()                                                                              \
public:                                                                                                      \
    static std::shared_ptr<::Tovik::CRttiClass> FindReferenceTarget(const ::Tovik::ZULL_GUID& key)           \
    {                                                                                                        \
        return ::Tovik::FindMinigameObjectByGuid(key);                                                       \
    }                                                                                                        \
                                                                                                             \
private:
