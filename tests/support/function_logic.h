// The hierarchy's actions and conditions answered by functions, for the tests of the folders that fire
// events and check lists without the logic folder's own classes.
#pragma once

#include "hierarchy/hierarchy_services.h"

#include <functional>
#include <memory>
#include <utility>

namespace TovikTest {

using LogicAnswer = std::function<int(const std::shared_ptr<Tovik::CHierarchyObject>&)>;

// The functions' answers; a function left empty asks the logic that was installed before, if any.
class FunctionLogic : public Tovik::IHierarchyLogic {
public:
    FunctionLogic(LogicAnswer fire, LogicAnswer check, std::shared_ptr<Tovik::IHierarchyLogic> before)
        : m_fire(std::move(fire)), m_check(std::move(check)), m_before(std::move(before))
    {
    }
    int FireAction(const std::shared_ptr<Tovik::CHierarchyObject>& action) override
    {
        if (m_fire)
            return m_fire(action);
        return m_before ? m_before->FireAction(action) : Tovik::LOGIC_NOT_APPLICABLE;
    }
    int CheckCondition(const std::shared_ptr<Tovik::CHierarchyObject>& condition) override
    {
        if (m_check)
            return m_check(condition);
        return m_before ? m_before->CheckCondition(condition) : Tovik::LOGIC_NOT_APPLICABLE;
    }

private:
    LogicAnswer m_fire, m_check;
    std::shared_ptr<Tovik::IHierarchyLogic> m_before;
};

// Installs the functions as the hierarchy's logic; gives back the logic they replace, for the test to put
// back.
inline std::shared_ptr<Tovik::IHierarchyLogic> InstallFunctionLogic(LogicAnswer fire, LogicAnswer check = {})
{
    std::shared_ptr<Tovik::IHierarchyLogic> before = Tovik::InstallHierarchyLogic(nullptr);
    Tovik::InstallHierarchyLogic(std::make_shared<FunctionLogic>(std::move(fire), std::move(check), before));
    return before;
}

// Puts back, when it goes, the logic that was installed when it came.
class KeepLogic {
public:
    KeepLogic() : m_logic(Tovik::InstallHierarchyLogic(nullptr)) { Tovik::InstallHierarchyLogic(m_logic); }
    ~KeepLogic() { Tovik::InstallHierarchyLogic(m_logic); }
    KeepLogic(const KeepLogic&) = delete;
    KeepLogic& operator=(const KeepLogic&) = delete;

private:
    std::shared_ptr<Tovik::IHierarchyLogic> m_logic;
};

} // namespace TovikTest
