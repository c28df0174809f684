// IObjectLibrary: a package of reflected classes that the application hands to the engine at start-up
// (the minigame collections are one); the engine keeps the libraries until it shuts down.
#pragma once

#include <string>

namespace Tovik {

class IObjectLibrary {
public:
    virtual ~IObjectLibrary() = default;
    virtual const std::string& GetName() const = 0;
};

} // namespace Tovik
