// A display without a device for image tests: installed while it lives, with a chosen pixel
// format and 3D flag, counting forgotten textures and reading bits back as the test says.
#pragma once

#include <functional>

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/NativeDisplay.h"

class FakeDisplay : public Quor::NativeDisplay {
public:
    FakeDisplay() : mPrevious(Quor::GetNativeDisplay())
    {
        SetPixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
        Quor::SetNativeDisplay(this);
    }
    ~FakeDisplay() override { Quor::SetNativeDisplay(mPrevious); }

    void RemoveImageTexture(Quor::MemoryImage*) override { ++mForgotten; }
    bool RecoverBits(Quor::MemoryImage* image) override { return mRecover ? mRecover(image) : false; }
    // As before the primary surface reported its format.
    void ForgetPixelFormat() { mRGBBits = 0; }

    int mForgotten = 0;
    std::function<bool(Quor::MemoryImage*)> mRecover;

private:
    Quor::NativeDisplay* mPrevious;
};
