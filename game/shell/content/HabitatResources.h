// What a habitat needs of the resource layer to load its own picture group. The application
// object implements it over the resource manager and the generated binders; tests script it.
#pragma once

#include <string>

#include "game/shell/content/ContentImage.h"

class HabitatResourceLoader : public ImageResolver {
public:
    virtual bool LoadGroup(const std::string& group) = 0;
    // Copies the loaded group's resources into the bound resource globals.
    virtual bool BindHabitatResources(const std::string& group) = 0;
    virtual void DeleteGroup(const std::string& group) = 0;
    // Marks loading as failed and reports the resource error; in the program this ends it.
    virtual void ReportLoadFailure() = 0;
};
