// Random pairs of primitive shapes through the collider table and contact generation: whatever
// their sizes and placements (zero, huge, not a number), every contact told to an owner or kept
// for the step is finite, and nothing crashes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "BriscaPhysicsSDK.h"
#include "xBody.h"
#include "xColliderTable.h"
#include "xCollisionContext.h"
#include "xEntity.h"
#include "xPhysicsContext.h"
#include "xPrimitive.h"
#include "xShape.h"

using namespace BriscaPHX2D;

namespace {

// Hands out the input bytes in order and zeros once they run out, so even an empty input builds a
// complete pair of shapes.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // Mostly values of a playing field; now and then any bit pattern at all.
    float value(float scale)
    {
        const uint8_t mode = byte();
        if (mode == 0xFF) {
            uint32_t bits = 0;
            for (int i = 0; i < 4; ++i)
                bits = (bits << 8) | byte();
            // Copying the bits can give infinities, denormals and NaN, which the scaled path below
            // never makes from a finite scale.
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
        // Two bytes, high one first, as a signed number: 0x01 0xF4 is 500, which a scale of 0.01
        // turns into 5. That scale covers about -327.68 to 327.67.
        const int16_t raw = static_cast<int16_t>((byte() << 8) | byte());
        return static_cast<float>(raw) * scale;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

bool finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

class Checker : public xEntity {
public:
    bool notifyCollision(xShape*, xShape*, const Vec2& point, float depth, const Vec2& normal) override
    {
        if (!finite(point) || !finite(normal) || !std::isfinite(depth))
            std::abort();
        return true;
    }
};

// Sizes lose their sign through fabs, but zero, infinity and NaN still pass.
xPrimitive* envelope(Reader& in)
{
    switch (in.byte() % 3) {
    case 0:
        return new xPrimitiveCircle(std::fabs(in.value(0.01f)));
    case 1:
        return new xPrimitiveBox(std::fabs(in.value(0.01f)), std::fabs(in.value(0.01f)));
    default: {
        const float ax = in.value(0.01f), ay = in.value(0.01f);
        // Zero-length segments come often.
        if (in.byte() & 1)
            return new xPrimitiveLineSeg(Vec2(ax, ay), Vec2(ax, ay));
        return new xPrimitiveLineSeg(Vec2(ax, ay), Vec2(in.value(0.01f), in.value(0.01f)));
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made once and kept for the whole process, so anything left in its contexts would carry over
    // into the next input.
    static BriscaPhysicsSDK* const sdk = bscCreateBriscaSDK();
    if (sdk == nullptr)
        return 0;
    static Checker owner;
    Reader in(data, size);

    xShape* shapes[2] = {nullptr, nullptr};
    xBody* bodies[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        xPrimitiveShapeDesc desc;
        desc.setEnvelope(envelope(in));
        shapes[i] = desc.createShape();
        shapes[i]->setOwner(&owner);
        shapes[i]->initialize();
        const Vec3 at(in.value(0.01f), in.value(0.01f), in.value(0.001f));
        shapes[i]->setAbsPlacement(at);
        // About half the shapes get a body, placed where the shape is, so pairs with two, one or
        // no bodies all occur.
        if (in.byte() & 1) {
            xBody3DOFDesc bodyDesc;
            bodies[i] = bodyDesc.createBody();
            bodies[i]->initialize();
            bodies[i]->setAbsPlacement(at);
            shapes[i]->setBody(bodies[i]);
            shapes[i]->setAscendant(bodies[i]);
        }
    }

    xArray<xTempContact>& contacts = sdk->physicsContext()->tempContacts();
    contacts.clear();
    // Both orders are tried, since the table is given the two shapes as an ordered pair.
    xColliderTable::Instance()->collide(shapes[0], shapes[1]);
    xColliderTable::Instance()->collide(shapes[1], shapes[0]);
    sdk->collisionContext()->generateContacts();
    for (int i = 0; i < contacts.size(); ++i) {
        const xTempContact& c = contacts[i];
        // A contact kept for the step must also name a body, even when one of the shapes has none.
        if (c.body == nullptr || !finite(c.point) || !finite(c.normal) || !std::isfinite(c.depth))
            std::abort();
    }
    // The list outlives this run and its contacts point at bodies deleted below, so it is emptied
    // first.
    contacts.clear();

    // Shapes go before bodies, because each shape was handed a pointer to its body and must not
    // outlive it.
    for (int i = 0; i < 2; ++i)
        delete shapes[i];
    for (int i = 0; i < 2; ++i)
        delete bodies[i];
    return 0;
}
