// Constants the physics tests share.
#pragma once

namespace physics_test {

constexpr float kPi = 3.14159265f;

}  // namespace physics_test
