// The physics world as the game wants it: the settings record, the collision categories and
// pairs of the game's entities and the material "rubber". Each session runs it before any entity
// of its level exists; the registries keep the first registration, so a repeat changes nothing.
#pragma once

void ConfigureGamePhysics();
