// A warm world step asks the heap for nothing: every list, stream and constraint is reused.
// The count covers operator new of the whole test program; only the steps are measured.
#include "WorldTestSupport.h"
#include "xJoints.h"
#include "xPrimitive.h"
#include "xShape.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long> g_newCalls{0};
}  // namespace

// Every single-object form is replaced, so that what one form allocates another may free.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    g_newCalls.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n == 0 ? 1 : n);
}
void* operator new(std::size_t n)
{
    if (void* const p = operator new(n, std::nothrow))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace BriscaPHX2D;

namespace {

using WarmStep = WorldTest;

TEST_F(WarmStep, AllocatesNothing)
{
    settings().subSteppingEnabled = true;  // sub-steps as well
    std::vector<xConstraintSet*> joints;
    xBody* previous = nullptr;
    for (int i = 0; i < 12; ++i) {
        xBody* const b = makeBody(i % 2 == 0, 1.0f, 1.0f, Vec3(static_cast<float>(i), 0.0f, 0.0f));
        xBallSocketDesc socket;
        socket.bodySrc = b;
        socket.bodyDst = previous;
        socket.placement = Vec3(i - 0.5f, 0.0f, 0.0f);
        joints.push_back(socket.createJoint());
        previous = b;
    }
    xSpringDesc spring;
    spring.bodySrc = makeBody(true, 2.0f, 1.0f, Vec3(0.0f, 5.0f, 0.0f));
    joints.push_back(spring.createJoint());
    // Boxes resting on a floor: contacts and their constraints every step.
    std::vector<xShape*> shapes;
    auto shapeOf = [&](xPrimitive* envelope) {
        xPrimitiveShapeDesc desc;
        desc.setEnvelope(envelope);
        shapes.push_back(desc.createShape());
        shapes.back()->initialize();
        return shapes.back();
    };
    shapeOf(new xPrimitiveBox(40.0f, 1.0f))->setAbsPlacement(Vec3(0.0f, 20.5f, 0.0f));
    for (int i = 0; i < 4; ++i) {
        xBody* const b = makeBody(true, 1.0f, 1.0f / 6.0f, Vec3(1.5f * i, 19.5f, 0.0f));
        xShape* const s = shapeOf(new xPrimitiveBox(1.0f, 1.0f));
        s->setBody(b);
        s->setAscendant(b);
        s->setAbsPlacement(b->absPlacement());
        s->activate();
    }

    step(0.02f, 3);
    const long before = g_newCalls.load();
    step(0.02f, 20);
    EXPECT_EQ(g_newCalls.load() - before, 0);
    EXPECT_GT(world().tempContacts().size(), 0);
    EXPECT_EQ(world().groups(), 6);
    for (xConstraintSet* j : joints) {
        j->release();
        delete j;
    }
    for (xShape* s : shapes)
        delete s;
}

}  // namespace
