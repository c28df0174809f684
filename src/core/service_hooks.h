// The one-place form of a service record: a list macro names each hook once, with its signature and the
// folder (or the subsystem not built yet) that answers it; the record's members and its waiting list are
// both made from that list.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A list macro takes one parameter, X, and calls X(name, signature, "answered by") for each hook, for
// example
//     #define TOVIK_EXAMPLE_HOOKS(X) X(isReady, bool(), "project") X(playSound, void(int id), "audio")
// Inside the record, TOVIK_EXAMPLE_HOOKS(TOVIK_DECLARE_HOOK) declares one std::function member per hook.
// The answer is a name of src/subsystems.txt; scripts/check-waits keeps it on that list.
#define TOVIK_DECLARE_HOOK(name, signature, answeredBy) std::function<signature> name;

// Appends "hook (answered by)" to names for every hook of the list that is unset in record.
#define TOVIK_LIST_WAITING_HOOKS(LIST, record, names)                                                        \
    do {                                                                                                     \
        const auto& tovikHookRecord = (record);                                                              \
        std::vector<std::string>& tovikWaitingNames = (names);                                               \
        LIST(TOVIK_APPEND_IF_WAITING_)                                                                       \
    } while (false)
#define TOVIK_APPEND_IF_WAITING_(name, signature, answeredBy)                                                \
    if (!tovikHookRecord.name)                                                                               \
        tovikWaitingNames.push_back(std::string(#name " (") + answeredBy + ")");
