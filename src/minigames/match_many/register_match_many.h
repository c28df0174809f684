// The match-many collection's classes, touched so that maps can make them by class name.
#pragma once

namespace Tovik {

void RegisterMatchManyClasses();

} // namespace Tovik
