// The habitats' picture groups over the framework's resource manager and the generated binders:
// what the application gives the habitats to load, bind and free their groups and to find their
// pictures by resource id.
#pragma once

#include <functional>
#include <string>

#include "game/shell/content/HabitatResources.h"

namespace Quor {
class ResourceManager;
}

class ManagerHabitatResources : public HabitatResourceLoader {
public:
    // onFailure: shows the manager's error and ends the program.
    ManagerHabitatResources(Quor::ResourceManager& manager, std::function<void()> onFailure);

    bool LoadGroup(const std::string& group) override;
    bool BindHabitatResources(const std::string& group) override;
    void DeleteGroup(const std::string& group) override;
    void ReportLoadFailure() override;
    // The loaded image of the id; null when it is unknown or its group is not loaded.
    ImageHandle FindImage(const std::string& resourceName) const override;

private:
    Quor::ResourceManager& mManager;
    std::function<void()> mOnFailure;
};
