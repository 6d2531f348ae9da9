// How bodies, shapes and joints reach the world they register with.
//
// They find it through g_ptrSDK. Making, initialising or deleting them without a world, or while
// a step runs (from inside a collision callback), is a caller's error: it is asserted in debug
// builds, and in release builds the registration is skipped instead of touching freed or absent
// objects.
#pragma once

#include "BriscaPhysicsSDK.h"

#include <cassert>

namespace BriscaPHX2D {

// The world's physics context, or null (asserted) when there is no world.
inline xPhysicsContext* bscWorldPhysicsContext()
{
    xPhysicsContext* const context = g_ptrSDK != nullptr ? g_ptrSDK->physicsContext() : nullptr;
    assert(context != nullptr && "physics object used without a world");
    return context;
}

// The world's collision context, or null (asserted) when there is no world.
inline xCollisionContext* bscWorldCollisionContext()
{
    xCollisionContext* const context = g_ptrSDK != nullptr ? g_ptrSDK->collisionContext() : nullptr;
    assert(context != nullptr && "physics object used without a world");
    return context;
}

// False (asserted) while a step runs: objects must not be created or deleted then.
inline bool bscWorldMayChange()
{
    const bool stepping = g_ptrSDK != nullptr && g_ptrSDK->isStepping();
    assert(!stepping && "physics object created or deleted during a world step");
    return !stepping;
}

}  // namespace BriscaPHX2D
