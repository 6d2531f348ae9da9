/*
 * Turns a manager's image handle into a plain pointer.
 */
#include "game/shell/content/ResourceBinding.h"

#include "framework/graphics/ImageRef.h"

Quor::Image* TakeImage(Quor::ImageRef image)
{
    // Read first, because Release gives up the handle's hold.
    Quor::Image* const pointer = image.GetImage();
    image.Release();
    return pointer;
}
