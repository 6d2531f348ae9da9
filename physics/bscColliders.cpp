// The narrow-phase colliders and the polygon clip of the box colliders.
//
// Each collider reads the envelopes of two primitive shapes at their absolute placements and
// reports every contact at once, normal from the first shape towards the second. Degenerate
// input (coincident centres, a centre on a segment, a zero-length segment, values that are not
// finite) gives no contact: a contact that is not finite is never reported. Clip buffers are
// locals with their capacity passed along, so colliders share no scratch state.
#include "xColliderTable.h"

#include "bscSAT.h"
#include "bscWorldAccess.h"
#include "xCollisionContext.h"
#include "xPrimitive.h"
#include "xShape.h"

#include <cmath>

namespace BriscaPHX2D {

namespace {

// Five clips of a four-point polygon give at most 9 points, one clip at most 5.
constexpr int kClipCapacity = 10;

template <typename T>
constexpr int kindOf();
template <>
constexpr int kindOf<xPrimitiveCircle>()
{
    return ePrimCircle;
}
template <>
constexpr int kindOf<xPrimitiveBox>()
{
    return ePrimBox;
}
template <>
constexpr int kindOf<xPrimitiveLineSeg>()
{
    return ePrimLineSeg;
}

// The envelope of a primitive shape when it has that type, else null. The kind tags answer what
// a dynamic cast would, at a fraction of its cost per pair.
template <typename T>
T* envelopeOf(xShape* shape)
{
    if (!shape->isPrimitiveShape())
        return nullptr;
    xPrimitive* const e = static_cast<xPrimitiveShape*>(shape)->getEnvelope();
    return e != nullptr && e->builtinKind() == kindOf<T>() ? static_cast<T*>(e) : nullptr;
}

xMaterial* materialOf(xShape* shape) { return static_cast<xPrimitiveShape*>(shape)->getMaterial(); }

// Position and axes of a shape's absolute placement.
struct Frame {
    Vec2 p;
    Mtx23 r;
    Vec2 x, y;

    explicit Frame(xShape* shape)
    {
        r = shape->absTransform();
        p = bscGetOriginMtx(r);
        x = bscGetCol23Mtx(r, 0);
        y = bscGetCol23Mtx(r, 1);
    }
    Vec2 toWorldDir(const Vec2& local) const { return bscTransDirMtx23(r, local); }
    Vec2 toWorldPoint(const Vec2& local) const { return bscTransDirMtx23(r, local) + p; }
    Vec2 toLocalPoint(const Vec2& world) const { return bscTransReverseDirMtx23(r, world - p); }
};

Vec2 centreOf(xShape* shape)
{
    const Vec3 placement = shape->absPlacement();
    return Vec2(placement.x, placement.y);
}

void report(xShape* a, xShape* b, const Vec2& point, float depth, const Vec2& normal)
{
    if (!bscFiniteV2(point) || !std::isfinite(depth) || !bscFiniteV2(normal))
        return;
    xCollisionContext* const collision = bscWorldCollisionContext();
    if (collision == nullptr)
        return;
    collision->createTempContact(a, b, materialOf(a), materialOf(b), point, depth, normal);
}

void setTestedBoth(xShape* a, xShape* b)
{
    a->setTested();
    b->setTested();
}

float sign(bool positive) { return positive ? 1.0f : -1.0f; }

}  // namespace

void bscClipPolygonToPlane(const Vec2* in, int inCount, const Plane3& plane, Vec2* out, int outCapacity, int& outCount)
{
    outCount = 0;
    for (int i = 0; i < inCount; ++i) {
        const Vec2& prev = in[i == 0 ? inCount - 1 : i - 1];
        const Vec2& cur = in[i];
        const float dp = bscPointDistance(plane, prev);
        const float dc = bscPointDistance(plane, cur);
        if (dp >= 0.0f && outCount < outCapacity)
            out[outCount++] = prev;
        if (((dp > 0.0f && dc < 0.0f) || (dp < 0.0f && dc > 0.0f)) && outCount < outCapacity) {
            out[outCount++] = prev - (prev - cur) * (dp / (dp - dc));
        }
    }
}

void bscCollideNothing(xShape*, xShape*) {}

void bscCollideCircleCircle(xShape* a, xShape* b)
{
    const xPrimitiveCircle* const ca = envelopeOf<xPrimitiveCircle>(a);
    const xPrimitiveCircle* const cb = envelopeOf<xPrimitiveCircle>(b);
    if (ca == nullptr || cb == nullptr)
        return;
    // Circles need only their centres: no transform to fetch for the many pairs that miss.
    const Vec2 pa = centreOf(a), pb = centreOf(b);
    const float ra = ca->radius, rb = cb->radius;

    const float dist = bscLenV2(pa - pb);
    if (!std::isfinite(dist) || dist > ra + rb)
        return;  // touching still counts
    const Vec2 v = pb - pa;
    const float len = bscLenV2(v);
    if (!std::isfinite(len) || len < 1e-5f)
        return;  // coincident centres: no direction
    const Vec2 n = v / len;
    setTestedBoth(a, b);
    report(a, b, pa + n * ra, ra + rb - dist, n);
}

void bscCollideCircleBox(xShape* a, xShape* b)
{
    const xPrimitiveCircle* const circle = envelopeOf<xPrimitiveCircle>(a);
    const xPrimitiveBox* const box = envelopeOf<xPrimitiveBox>(b);
    if (circle == nullptr || box == nullptr)
        return;
    const Frame fb(b);
    const float r = circle->radius;
    const float hx = box->width * 0.5f, hy = box->height * 0.5f;
    const Vec2 l = fb.toLocalPoint(Frame(a).p);

    // Corner region. Every corner is tried in a fixed order against the same region test, so a box
    // small against the circle can report a farther corner first, with a smaller depth.
    if ((l.x <= -hx || l.x >= hx) && (l.y <= -hy || l.y >= hy)) {
        const Vec2 corners[4] = {Vec2(-hx, -hy), Vec2(hx, -hy), Vec2(hx, hy), Vec2(-hx, hy)};
        for (const Vec2& corner : corners) {
            const Vec2 v = corner - l;
            const float len = bscLenV2(v);
            if (len < r) {
                report(a, b, fb.toWorldPoint(corner), r - len, fb.toWorldDir(v / len));
                return;
            }
        }
    }

    // Faces along y, then along x; a centre inside the box meets one face of each.
    if (l.y >= 0.0f) {
        if (l.y - r < hy && -hx < l.x && l.x < hx) {
            report(a, b, fb.toWorldPoint(Vec2(l.x, l.y - r)), hy - (l.y - r), fb.toWorldDir(Vec2(0.0f, -1.0f)));
        }
    } else if (-hy < l.y + r && -hx < l.x && l.x < hx) {
        report(a, b, fb.toWorldPoint(Vec2(l.x, l.y + r)), (l.y + r) + hy, fb.toWorldDir(Vec2(0.0f, 1.0f)));
    }
    if (l.x >= 0.0f) {
        if (l.x - r < hx && -hy < l.y && l.y < hy) {
            report(a, b, fb.toWorldPoint(Vec2(l.x - r, l.y)), hx - (l.x - r), fb.toWorldDir(Vec2(-1.0f, 0.0f)));
        }
    } else if (-hx < l.x + r && -hy < l.y && l.y < hy) {
        report(a, b, fb.toWorldPoint(Vec2(l.x + r, l.y)), (l.x + r) + hx, fb.toWorldDir(Vec2(1.0f, 0.0f)));
    }
}

void bscCollideCircleLineSeg(xShape* a, xShape* b)
{
    const xPrimitiveCircle* const circle = envelopeOf<xPrimitiveCircle>(a);
    const xPrimitiveLineSeg* const seg = envelopeOf<xPrimitiveLineSeg>(b);
    if (circle == nullptr || seg == nullptr)
        return;
    const Frame fb(b);
    const Vec2 c = Frame(a).p;
    const float r = circle->radius;

    const Vec2 q = bscClosestPointOnLine(fb.toWorldPoint(seg->a), fb.toWorldPoint(seg->b), c);
    const Vec2 v = c - q;
    const float dist = bscLenV2(v);
    if (!(dist >= 1e-5f))
        return;  // centre on the segment, or nothing finite to go by
    setTestedBoth(a, b);
    if (dist > r)
        return;
    const Vec2 n = -v / dist;
    report(a, b, c + n * r, std::fabs(r - dist), n);
}

void bscCollideBoxLineSeg(xShape* a, xShape* b)
{
    const xPrimitiveBox* const box = envelopeOf<xPrimitiveBox>(a);
    const xPrimitiveLineSeg* const seg = envelopeOf<xPrimitiveLineSeg>(b);
    if (box == nullptr || seg == nullptr)
        return;
    const Frame fa(a), fb(b);
    const float hx = box->width * 0.5f, hy = box->height * 0.5f;
    const Vec2 p = fb.toWorldPoint(seg->a);
    const Vec2 q = fb.toWorldPoint(seg->b);

    // The box's own axes as separating axes; the segment's normal is left to the clip.
    const Vec2 lp = fa.toLocalPoint(p), lq = fa.toLocalPoint(q);
    const Vec2 mid = (lp + lq) * 0.5f;
    const Vec2 half = lq - mid;
    if (std::fabs(half.x) + hx < std::fabs(mid.x) || std::fabs(half.y) + hy < std::fabs(mid.y))
        return;

    const Vec2 nearest = bscClosestPointOnLine(p, q, fa.p);
    const float dist = bscLenV2(fa.p - nearest);
    const Vec2 n = (nearest - fa.p) / dist;
    const Vec2 corners[4] = {fa.toWorldDir(Vec2(-hx, -hy)), fa.toWorldDir(Vec2(hx, -hy)), fa.toWorldDir(Vec2(hx, hy)),
                             fa.toWorldDir(Vec2(-hx, hy))};
    Vec2 clipped[kClipCapacity];
    int count = 0;
    // A box centre on the segment leaves no normal: nothing passes the clip.
    if (dist > 0.0f)
        bscClipPolygonToPlane(corners, 4, Plane3(n, -dist), clipped, kClipCapacity, count);
    setTestedBoth(a, b);
    for (int i = 0; i < count; ++i)
        report(a, b, clipped[i] + fa.p, n % clipped[i] - dist, n);
}

void bscSATClipBoxBox(xShape* a, xShape* b, Vec2* points, int capacity, int& pointCount, Vec2& refCenter, Vec2& refHalf,
                      int& refAxis)
{
    pointCount = 0;
    const xPrimitiveBox* const boxA = envelopeOf<xPrimitiveBox>(a);
    const xPrimitiveBox* const boxB = envelopeOf<xPrimitiveBox>(b);
    if (boxA == nullptr || boxB == nullptr)
        return;
    const Frame fa(a), fb(b);
    const int best = bscSATGetBestAxis();
    const bool refIsA = best == 0 || best == 1;
    const Frame& ref = refIsA ? fa : fb;
    const Frame& inc = refIsA ? fb : fa;
    const xPrimitiveBox* const refBox = refIsA ? boxA : boxB;
    const xPrimitiveBox* const incBox = refIsA ? boxB : boxA;
    const Vec2 n = bscSATGetSeparatingAxisVec();
    const Vec2 nRef = refIsA ? n : -n;
    const bool alongX = best == 0 || best == 2;

    refCenter = ref.p;
    refHalf = Vec2(refBox->width * 0.5f, refBox->height * 0.5f);
    refAxis = best;
    const Vec2 axis = alongX ? ref.x : ref.y;
    const Vec2 side = alongX ? ref.y : ref.x;
    const float axisHalf = alongX ? refHalf.x : refHalf.y;
    const float sideHalf = alongX ? refHalf.y : refHalf.x;

    // The incident box's axis closest to the reference normal comes first.
    const float incHx = incBox->width * 0.5f, incHy = incBox->height * 0.5f;
    const bool incAlongX = std::fabs(nRef % inc.x) >= std::fabs(nRef % inc.y);
    const Vec2 ia = incAlongX ? inc.x : inc.y;
    const Vec2 ib = incAlongX ? inc.y : inc.x;
    const float ha = incAlongX ? incHx : incHy;
    const float hb = incAlongX ? incHy : incHx;
    const Vec2 c = inc.p - ref.p;
    const Vec2 incident[4] = {c + ia * ha - ib * hb, c - ia * ha - ib * hb, c - ia * ha + ib * hb,
                              c + ia * ha + ib * hb};
    bscSATSetNormal2(nRef);

    const Plane3 planes[5] = {Plane3(-nRef, axisHalf), Plane3(axis, axisHalf), Plane3(-axis, axisHalf),
                              Plane3(side, sideHalf), Plane3(-side, sideHalf)};
    Vec2 first[kClipCapacity];
    Vec2 second[kClipCapacity];
    int count = 4;
    const Vec2* in = incident;
    for (int stage = 0; stage < 5; ++stage) {
        Vec2* const out = (stage % 2 == 0) ? first : second;
        int outCount = 0;
        bscClipPolygonToPlane(in, count, planes[stage], out, kClipCapacity, outCount);
        in = out;
        count = outCount;
    }
    for (int i = 0; i < count && i < capacity; ++i)
        points[i] = in[i];
    pointCount = count < capacity ? count : capacity;
}

void bscCollideBoxBox(xShape* a, xShape* b)
{
    const xPrimitiveBox* const boxA = envelopeOf<xPrimitiveBox>(a);
    const xPrimitiveBox* const boxB = envelopeOf<xPrimitiveBox>(b);
    if (boxA == nullptr || boxB == nullptr)
        return;
    const Frame fa(a), fb(b);
    const float hxA = boxA->width * 0.5f, hyA = boxA->height * 0.5f;
    const float hxB = boxB->width * 0.5f, hyB = boxB->height * 0.5f;
    const Vec2 d = fb.p - fa.p;

    bscSATReset();
    const float c00 = fa.x % fb.x, c01 = fa.x % fb.y, c10 = fa.y % fb.x, c11 = fa.y % fb.y;
    const float a00 = std::fabs(c00), a01 = std::fabs(c01), a10 = std::fabs(c10), a11 = std::fabs(c11);
    // All four axes are tested, so the record holds the least overlap even when one separates.
    bool separated = bscSAT_TestBoxFaceFace(hxA + a00 * hxB + a01 * hyB, d % fa.x, fa.x, 0);
    separated |= bscSAT_TestBoxFaceFace(hyA + a10 * hxB + a11 * hyB, d % fa.y, fa.y, 1);
    separated |= bscSAT_TestBoxFaceFace(hxB + a00 * hxA + a10 * hyA, d % fb.x, fb.x, 2);
    separated |= bscSAT_TestBoxFaceFace(hyB + a01 * hxA + a11 * hyA, d % fb.y, fb.y, 3);
    if (separated || bscSATGetBestAxis() < 0)
        return;
    const int best = bscSATGetBestAxis();
    const float depth = bscSATGetBestDepth();
    const Vec2 n = bscSATGetSeparatingAxisVec();
    setTestedBoth(a, b);

    // Boxes turned well away from each other meet corner first: one contact at a corner.
    if (0.35f < a11 && a11 < 0.75f) {
        const Vec2 cornerA = fa.p + fa.x * (sign(n % fa.x > 0.0f) * hxA) + fa.y * (sign(n % fa.y > 0.0f) * hyA);
        const Vec2 cornerB = fb.p + fb.x * (-sign(n % fb.x > 0.0f) * hxB) + fb.y * (-sign(n % fb.y > 0.0f) * hyB);
        const Vec2 corner = best <= 1 ? cornerB : cornerA;
        report(a, b, corner + n * (depth * 0.5f), depth, n);
        return;
    }

    Vec2 points[kClipCapacity];
    int count = 0;
    Vec2 refCenter, refHalf;
    int refAxis = -1;
    bscSATClipBoxBox(a, b, points, kClipCapacity, count, refCenter, refHalf, refAxis);
    const Vec2 nRef = bscSATGetNormal2();
    const float axisHalf = (refAxis == 0 || refAxis == 2) ? refHalf.x : refHalf.y;

    float raw[kClipCapacity];
    float lo = 0.0f, hi = 0.0f;
    for (int i = 0; i < count; ++i) {
        raw[i] = axisHalf - nRef % points[i];
        if (i == 0 || raw[i] < lo)
            lo = raw[i];
        if (i == 0 || raw[i] > hi)
            hi = raw[i];
    }
    // Nearly level faces share one depth, so a resting box is pushed evenly.
    if (count > 0 && hi - lo < 0.001f) {
        for (int i = 0; i < count; ++i)
            raw[i] = (hi + lo) * 0.5f;
    }
    for (int i = 0; i < count; ++i) {
        const float pointDepth = raw[i] > 0.0f ? raw[i] : 0.0f;
        report(a, b, refCenter + points[i] + nRef * pointDepth, pointDepth, n);
    }
}

}  // namespace BriscaPHX2D
