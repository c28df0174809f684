// Registration of the diary classes and actions, and the project's lookup of the current diary.
#pragma once

namespace Tovik {

void RegisterDiaryClasses();

} // namespace Tovik
