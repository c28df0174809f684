// The hidden-object scenes' registration: their classes, and the answers they give the folders below.
#pragma once

namespace Tovik {

void RegisterHiddenObjectClasses();
void InstallHiddenObjectServices();

} // namespace Tovik
