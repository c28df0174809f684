// ExternalObjectsLibrary, the object library "ExternalObjectsLibrary" through which the title makes its own
// classes known to the engine core: the application registers it at start-up, right after the minigames'
// library, and the title's classes reach the core through it (references by key, the cursor).
#pragma once

#include "core/guid.h"
#include "core/object_library.h"

#include <memory>
#include <string>

namespace Tovik {

class CRttiClass;
class IZull;

class ExternalObjectsLibrary : public IObjectLibrary {
public:
    ExternalObjectsLibrary(const std::string& name, IZull* core);
    ~ExternalObjectsLibrary() override;

    const std::string& GetName() const override { return m_name; }

    // Creates the one library and hands it (empty when one already lives) to the core.
    static void Register(IZull* core);
    // The one library; empty (changing nothing) while an instance already lives.
    static std::shared_ptr<ExternalObjectsLibrary> Create(IZull* core);
    static std::shared_ptr<ExternalObjectsLibrary> GetInstance();
    // The live library's engine core, or null without one.
    static IZull* GetCore();

private:
    static void OnCreated(const std::shared_ptr<ExternalObjectsLibrary>& library);

    std::string m_name;
    IZull* m_core = nullptr;
};

// The object the title library's engine core holds under the key; empty without a library or when nothing
// is registered under the key.
std::shared_ptr<CRttiClass> FindTitleObjectByGuid(const ZULL_GUID& key);

} // namespace Tovik

// Inside the declaration of a title class (after TOVIK_CLASS): references to the class and callers of its
// functions find their targets through the title library's core.
#define TOVIK_TITLE_LOOKUP()                                                                                 \
public:                                                                                                      \
    static std::shared_ptr<::Tovik::CRttiClass> FindReferenceTarget(const ::Tovik::ZULL_GUID& key)           \
    {                                                                                                        \
        return ::Tovik::FindTitleObjectByGuid(key);                                                          \
    }                                                                                                        \
                                                                                                             \
private:
