/*
 * Keeps one shared registry of materials that are looked up by label. Its constructor files a
 * default-constructed material first and then a fixed set of named ones, so index 0 serves as the
 * default. Registration hands ownership to the registry, whose destructor deletes what it holds,
 * while a refused material stays with the caller. Labels act as keys, so a material needs its
 * label before it is registered.
 */
#include "xMaterial.h"

#include <new>

namespace BriscaPHX2D {

xMaterialDispatcher* xMaterialDispatcher::mdp_ptrInstance = nullptr;

xMaterialDispatcher* xMaterialDispatcher::Instance()
{
    // A function-local static: creation is guarded and the registry is never destroyed.
    static xMaterialDispatcher* const registry = mdp_ptrInstance = new (std::nothrow) xMaterialDispatcher();
    return registry;
}

xMaterialDispatcher::xMaterialDispatcher()
{
    // Goes in ahead of the named materials because defaultMaterial() returns whatever sits at
    // index 0.
    xMaterial* const first = new (std::nothrow) xMaterial();
    if (first != nullptr && !registerMaterial(first))
        delete first;
    createMaterial("water", 1000.0f, 0.0f, 0.5f, 0.5f, 0.5f);
    createMaterial("wood_hard", 800.0f, 0.603f, 0.5f, 0.5f, 0.5f);
    createMaterial("wood_light", 300.0f, 0.603f, 0.5f, 0.5f, 0.5f);
    createMaterial("stiropor", 100.0f, 0.0f, 0.5f, 0.5f, 0.5f);
    createMaterial("glass", 2500.0f, 0.658f, 0.5f, 0.5f, 0.5f);
    createMaterial("plastic", 1500.0f, 0.688f, 0.5f, 0.5f, 0.5f);
}

xMaterialDispatcher::~xMaterialDispatcher() { m_materials.deleteAll(); }

bool xMaterialDispatcher::registerMaterial(xMaterial* m)
{
    if (m == nullptr || m_materials.contains(m) || obtainMaterialByName(m->label()) != nullptr)
        return false;
    // Success is read from the size, so an append that stores nothing gives false and m still
    // belongs to the caller.
    const int before = m_materials.size();
    m_materials.append(m);
    return m_materials.size() > before;
}

void xMaterialDispatcher::createMaterial(const std::string& name, float density, float restitution,
                                         float dynamicFriction, float rollingFriction, float reflection)
{
    // A label already present keeps its material and values; the new figures are dropped.
    if (obtainMaterialByName(name) != nullptr)
        return;
    xMaterial* const m = new (std::nothrow) xMaterial();
    if (m == nullptr)
        return;
    m->setLabel(name);
    m->setDensity(density);
    m->setRestitution(restitution);
    m->setDynamicFriction(dynamicFriction);
    m->setRollingFriction(rollingFriction);
    m->setReflection(reflection);
    if (!registerMaterial(m))
        delete m;
}

xMaterial* xMaterialDispatcher::obtainMaterialByName(const std::string& name) const
{
    for (int i = 0; i < m_materials.size(); ++i) {
        if (m_materials[i]->label() == name)
            return m_materials[i];
    }
    return nullptr;
}

xMaterial* xMaterialDispatcher::defaultMaterial() const { return m_materials.size() > 0 ? m_materials[0] : nullptr; }

}  // namespace BriscaPHX2D
