// IProjectGameMap: what the project's key handling asks of the game map of its active hierarchy (is it
// shown, hide it). The game map class implements it and the scene room installs the lookup that finds it.
#pragma once

#include <functional>
#include <memory>

namespace Tovik {

class CHierarchy;

class IProjectGameMap {
public:
    virtual ~IProjectGameMap() = default;
    virtual bool IsMapShown() const = 0;
    virtual void HideMap(bool instant) = 0;
};

// Finds the game map of a hierarchy; none when it holds none.
using ProjectGameMapLookup =
    std::function<std::shared_ptr<IProjectGameMap>(const std::shared_ptr<CHierarchy>&)>;

// Installs the lookup (empty uninstalls it).
void SetProjectGameMapLookup(ProjectGameMapLookup lookup);
// The game map of the hierarchy through the installed lookup; none without a lookup or a map.
std::shared_ptr<IProjectGameMap> FindProjectGameMap(const std::shared_ptr<CHierarchy>& hierarchy);
bool HasProjectGameMapLookup();

} // namespace Tovik
