// Surface materials by name. A contact reads the restitution and dynamic friction of both
// shapes' materials; the other values are only stored. The registry is a singleton made on
// first use that lives until the process ends; materials are never removed.
#pragma once

#include "BriscaExport.h"
#include "xArray.h"

#include <string>

namespace BriscaPHX2D {

class BSC_API xMaterial {
public:
    xMaterial() = default;
    xMaterial(const xMaterial&) = default;
    xMaterial& operator=(const xMaterial&) = default;
    ~xMaterial() = default;

    void setLabel(const std::string& label) { m_label = label; }
    void setDensity(float v) { m_density = v; }
    void setRestitution(float v) { m_restitution = v; }
    void setDynamicFriction(float v) { m_dynamicFriction = v; }
    void setRollingFriction(float v) { m_rollingFriction = v; }
    void setReflection(float v) { m_reflection = v; }
    std::string label() const { return m_label; }
    float density() const { return m_density; }
    float restitution() const { return m_restitution; }
    float dynamicFriction() const { return m_dynamicFriction; }
    float rollingFriction() const { return m_rollingFriction; }
    float reflection() const { return m_reflection; }

private:
    std::string m_label = "default_Material";
    float m_density = 1000.0f;
    float m_restitution = 0.70710677f;  // 1/sqrt(2)
    float m_dynamicFriction = 0.70710677f;
    float m_rollingFriction = 0.70710677f;
    float m_reflection = 0.5f;
};

class BSC_API xMaterialDispatcher {
public:
    // The registry, created with its built-in materials on the first call.
    static xMaterialDispatcher* Instance();
    // Null until the registry exists.
    static xMaterialDispatcher* mdp_ptrInstance;

    void init() {}

    // Takes ownership of m and lists it, unless m is null, already listed, or its label is taken
    // (then m is left to the caller).
    bool registerMaterial(xMaterial* m);
    // Makes and lists a material unless the name is taken (the existing one keeps its values).
    void createMaterial(const std::string& name, float density, float restitution, float dynamicFriction,
                        float rollingFriction, float reflection);
    // Exact, case-sensitive lookup; null for an unknown name.
    xMaterial* obtainMaterialByName(const std::string& name) const;
    // The first registered material, "default_Material".
    xMaterial* defaultMaterial() const;
    int materialCount() const { return m_materials.size(); }

private:
    xMaterialDispatcher();
    ~xMaterialDispatcher();  // never called
    xMaterialDispatcher(const xMaterialDispatcher&) = delete;
    xMaterialDispatcher& operator=(const xMaterialDispatcher&) = delete;

    xArray<xMaterial*> m_materials;  // registration order; owned
};

}  // namespace BriscaPHX2D
