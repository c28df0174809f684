// The project's table of mechanics sounds: one entry (a CMechanicsSound named like its cue) per cue the
// scene objects declare, filed in the hidden group "Mechanics Sounds". The first table attached to a
// hierarchy is the published one that every object's cues play through while it lives.
#pragma once

#include "hierarchy/hierarchy_object.h"

#include <memory>
#include <string>

namespace Tovik {

class CMechanicsSound;

class CProject_MechanicsSounds : public CHierarchyObject {
    TOVIK_CLASS(CProject_MechanicsSounds, CHierarchyObject)
public:
    CProject_MechanicsSounds();
    ~CProject_MechanicsSounds() override;

    // Publishes the table unless a live one is published already.
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;

    // Adds an entry with an empty "Sound File" for a cue that has none yet (and the hidden group first).
    virtual void RegisterSound(const std::string& cue);
    // Plays the first entry named exactly like the cue; false when there is none.
    virtual bool PlaySound(const std::string& cue);
    // Loads the sound of the first entry named exactly like the cue; nothing when there is none.
    virtual void PreloadSound(const std::string& cue);

    // The published table, or empty once it has gone.
    static std::shared_ptr<CProject_MechanicsSounds> GetInstance();

private:
    std::shared_ptr<CMechanicsSound> FindSound(const std::string& cue);
};

// Declares a cue in the published table; nothing without one. Called on another thread than the one that
// published the table (an object joining a map on the loader thread), the cue waits to be filed there.
void RegisterMechanicsSound(const std::string& cue);
// Files the cues declared on other threads into the published table; on the publishing thread only.
void FilePendingMechanicsSounds();
// Loads a cue's sound ahead of its first play. Called on another thread than the one that published the
// table, the cue waits, as a declared one does, and is loaded there.
void PreloadMechanicsSound(const std::string& cue);
// Plays a cue through the published table; false without one or without an entry for the cue. Cues are
// played on the publishing thread only; elsewhere this answers false.
bool PlayMechanicsSound(const std::string& cue);

} // namespace Tovik
