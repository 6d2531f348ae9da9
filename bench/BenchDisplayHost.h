// The application side of a display for the display benchmarks: an 800 x 600, 32-bit picture
// and nothing else asked of it.
#pragma once

#include "framework/graphics/DDInterface.h"

class BenchDisplayHost : public Quor::DisplayHost {
public:
    BenchDisplayHost()
    {
        settings.width = 800;
        settings.height = 600;
        settings.depth = 32;
    }
    const Quor::DisplaySettings& GetDisplaySettings() const override { return settings; }
    void SetPicturePlacement(const Quor::Rect&) override {}
    void SetVSyncBroken(bool) override {}
    Quor::DisplaySettings settings;
};
