// Game code reaches its images, sounds and fonts through one process-wide variable per resource
// id instead of string lookups. The variables, their ResourceId numbers (manifest order) and one
// binder per group are generated at build time from data/resources.tsv into BoundResources.h
// and its source; this header adds what is written by hand.
//
// A binder copies its group's loaded resources from the manager into the variables, in byte
// order of the ids, and returns false at the first one the manager lacks: the variables bound
// before it keep their new values, the rest their old ones. Images stay owned by the shared
// image cache and fonts by the manager, so a variable is valid only while its group is loaded.
#pragma once

#include <cstdint>
#include <string>

#include "game/shell/content/BoundResources.h"

namespace Quor {
class ImageRef;
class ResourceManager;
}  // namespace Quor

// The value of the variable numbered id: an image or font pointer, or a sound id. Pointers do
// not fit in 32 bits here, hence intptr_t. No range check: callers compute ids from known runs.
intptr_t GetResourceById(ResourceId id);

// Runs the binder of the named group ("Habitat_Asia" -> BindHabitatAsiaResources); false for
// a group without one.
bool BindGroupResources(Quor::ResourceManager& manager, const std::string& group);

// The image a manager's handle points to; the handle's use of the cache entry is dropped, the
// group's own use keeps the image alive.
Quor::Image* TakeImage(Quor::ImageRef image);
