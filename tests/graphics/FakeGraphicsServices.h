// A stand-in for the application object's image services: records the live-image set and
// the requests, and lets a test choose the display format, the 3D flag and texture read-back.
#pragma once

#include <functional>
#include <set>

#include "framework/graphics/GraphicsServices.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/NativeDisplay.h"

class FakeGraphicsServices : public Quor::GraphicsServices {
public:
    FakeGraphicsServices() : mPrevious(Get()) {
        mDisplay.SetPixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
        Set(this);
    }
    ~FakeGraphicsServices() override { Set(mPrevious); }

    void AddMemoryImage(Quor::MemoryImage* image) override { mLive.insert(image); }
    void RemoveMemoryImage(Quor::MemoryImage* image) override {
        mLive.erase(image);
        ForgetImageOnDisplay(image);
    }
    void ForgetImageOnDisplay(Quor::MemoryImage*) override { ++mForgotten; }
    bool IsHardware3DOn() const override { return mHardware3D; }
    const Quor::NativeDisplay* GetNativeDisplay() const override { return mHasDisplay ? &mDisplay : nullptr; }
    bool RecoverBits(Quor::MemoryImage* image) override { return mRecover ? mRecover(image) : false; }
    void RequestSharedImagePrune() override { ++mPruneRequests; }

    std::set<Quor::MemoryImage*> mLive;
    int mForgotten = 0;
    int mPruneRequests = 0;
    bool mHardware3D = false;
    bool mHasDisplay = true;
    Quor::NativeDisplay mDisplay;
    std::function<bool(Quor::MemoryImage*)> mRecover;

private:
    Quor::GraphicsServices* mPrevious;
};
