// The library's one record of tunable settings.
//
// The library reads it on every step and the program writes some fields between steps; a change
// takes effect at the next step. The library itself writes only subStepCount. The record is made
// on first use (or by the SDK's constructor) and lives until the process ends.
#pragma once

#include "BriscaExport.h"
#include "bscMath.h"

#include <cstdint>

namespace BriscaPHX2D {

class BSC_API xConfigurator {
public:
    // The record, created with its defaults on the first call.
    static xConfigurator* Instance();
    // Null until the record exists; afterwards always the record Instance() returns.
    static xConfigurator* cfg_ptrInstance;

    void init() {}

    xConfigurator(const xConfigurator&) = default;
    xConfigurator& operator=(const xConfigurator&) = default;

    int32_t reservedInt = 0;
    Vec2 gravity{0.0f, 9.81f};          // +y is down in the game's screen frame
    float maxSubStep = 0.01f;           // seconds, when sub-stepping is on
    float allowedPenetration = 0.025f;  // contact depth left uncorrected
    float solverTolerance = 0.1f;
    float linearRestThreshold = 0.0031622f;   // speed above which a body counts as moving
    float angularRestThreshold = 0.0031622f;  // angular speed above which a body counts as moving
    float reservedFloat1 = 0.5f;
    float reservedFloat2 = 0.0f;
    float reservedFloat3 = 0.8f;
    float angularDamping = 0.997f;  // factor per sub-step on rotating bodies
    bool sleepEnabled = false;
    bool subSteppingEnabled = false;
    bool tunnellingCheckEnabled = false;
    bool skipSeparatingContacts = true;
    bool frictionEnabled = true;
    bool restitutionEnabled = true;
    bool relativeTolerance = true;
    bool inertialTorqueEnabled = false;
    bool fullStepPerSubStep = false;
    bool storeSolutions = false;
    bool reservedSwitch1 = false;
    bool showRestingBodies = false;  // read by the program only
    bool reservedSwitch2 = false;
    int32_t subStepCount = 0;  // written by the solver; meaningful only after the first solve
    int32_t maxIterations = 50;

private:
    xConfigurator() = default;
    ~xConfigurator() = default;  // never called: the record lives until the process ends
};

}  // namespace BriscaPHX2D
