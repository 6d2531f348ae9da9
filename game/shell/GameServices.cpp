/*
 * Keeps the pointer to the installed application object and offers shortcuts that work without
 * one: each reads the pointer once, tests it, then calls through it or falls back.
 */
#include "game/shell/GameServices.h"

#include <atomic>

#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/content/StringLookup.h"

namespace {
std::atomic<GameServices*> gGameServices{nullptr};
}

GameServices* GetGameServices() { return gGameServices.load(std::memory_order_acquire); }

void SetGameServices(GameServices* services) { gGameServices.store(services, std::memory_order_release); }

void PlayGameSound(int soundId)
{
    if (GameServices* services = GetGameServices())
        services->PlaySoundById(soundId);
}

std::string GameText(const char* id)
{
    GameServices* services = GetGameServices();
    return services != nullptr ? services->GetStrings().GetString(id) : std::string();
}

void RemoveAndDefer(Quor::WidgetManager* manager, Quor::Widget* widget)
{
    if (!widget)
        return;
    // The tree has to let go of the widget first, or the manager would still hold a pointer to it
    // after the deletion below.
    if (manager && manager->HasWidget(widget))
        manager->RemoveWidget(widget);
    if (GameServices* services = GetGameServices())
        services->DeferDelete(widget);
    else
        delete widget;
}
