// The application object the frame and start-up benchmarks drive: an 800 x 600, 32-bit window,
// with the loading screen already handed over so that nothing waits on a loading thread.
#pragma once

#include <memory>

#include "framework/audio/DSoundManager.h"
#include "framework/core/QuorAppBase.h"
#include "framework/resources/ResourceManager.h"

class BenchApp : public Quor::QuorAppBase {
public:
    BenchApp()
    {
        mWidth = 800;
        mHeight = 600;
        mColorDepth = 32;
        mLoadingHandedOver = true;
    }
    void Pump() { PumpWindowMessages(); }
    // Sounds load without an audio device: the data is read and decoded, nothing is played.
    void UseSilentSounds()
    {
        mSoundManager = std::make_unique<Quor::DSoundManager>(nullptr, false);
        GetResourceManager()->SetSoundManager(mSoundManager.get());
    }
};
