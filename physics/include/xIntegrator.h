// Advances an island's bodies by one sub-step in the solver's body stream, and stamps the time a
// body last moved. Stateless.
#pragma once

#include "BriscaExport.h"
#include "xArray.h"

namespace BriscaPHX2D {

class xBody;
class xBodyStream;

class BSC_API xIntegrator {
public:
    virtual ~xIntegrator();
    virtual void integrate(xArray<xBody*>& bodies, xBodyStream& stream, float h) = 0;
    virtual int getOrder() = 0;
};

// Semi-implicit Euler: the new velocities move the bodies.
class BSC_API xEuler1stOrder : public xIntegrator {
public:
    void integrate(xArray<xBody*>& bodies, xBodyStream& stream, float h) override;
    int getOrder() override;
};

}  // namespace BriscaPHX2D
