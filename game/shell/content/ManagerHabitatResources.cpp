/*
 * Adapts the framework's resource manager to the loader interface the habitats use: group loads,
 * binds and deletes are forwarded, and pictures are looked up by id in the manager's image map.
 */
#include "game/shell/content/ManagerHabitatResources.h"

#include "framework/resources/ResourceManager.h"
#include "game/shell/content/ResourceBinding.h"

ManagerHabitatResources::ManagerHabitatResources(Quor::ResourceManager& manager, std::function<void()> onFailure)
    : mManager(manager), mOnFailure(std::move(onFailure))
{
}

bool ManagerHabitatResources::LoadGroup(const std::string& group) { return mManager.LoadGroup(group); }

bool ManagerHabitatResources::BindHabitatResources(const std::string& group)
{
    return BindGroupResources(mManager, group);
}

void ManagerHabitatResources::DeleteGroup(const std::string& group) { mManager.DeleteGroup(group); }

void ManagerHabitatResources::ReportLoadFailure()
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (mOnFailure)
        mOnFailure();
}

ImageHandle ManagerHabitatResources::FindImage(const std::string& resourceName) const
{
    const auto& images = mManager.GetImages();
    const auto it = images.find(resourceName);
    // The type test has to come before the static_cast below, which would otherwise read an entry
    // of another kind as an ImageRes.
    if (it == images.end() || it->second->mType != Quor::ResourceManager::ResType_Image)
        return nullptr;
    return static_cast<const Quor::ResourceManager::ImageRes*>(it->second.get())->mImage.GetImage();
}
