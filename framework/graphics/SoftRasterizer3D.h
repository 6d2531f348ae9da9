// The scan-line fillers of the software 2D drawing, handed to the 3D device of the stand-in so
// that both paths fill triangles the same way.
#pragma once

#include "platform/Device3D.h"

namespace Quor {

class SoftRasterizer3D : public plat::Rasterizer3D {
public:
    void DrawTriangles(const plat::RasterJob& job, const plat::Vertex3D* vertices, int count) const override;
    // The one the renderer and the 3D test share.
    static const SoftRasterizer3D& Instance();
};

}  // namespace Quor
