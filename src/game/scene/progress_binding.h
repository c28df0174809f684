// The field registrations the progress controllers and the open behaviours share: one binding per kind
// serves the controller and the behaviour of that kind ("Active" comes from the two bases).
#pragma once

#include "reflection/class_binder.h"

namespace Tovik {

template <class T> void BindProgressActive(ClassBinder<T>& bind)
{
    bind.Field("Active", &T::m_Active);
}

template <class T> void BindProgressScenario(ClassBinder<T>& bind)
{
    bind.Field("Scenario", &T::m_Scenario);
}

template <class T> void BindProgressColor(ClassBinder<T>& bind)
{
    bind.Field("Time", &T::m_Time);
    bind.Field("Start", &T::m_Start);
    bind.Field("End", &T::m_End);
}

} // namespace Tovik
