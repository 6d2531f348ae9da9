// The start-up test of the 3D hardware: identifies the adapter, measures its video memory,
// checks the blocked and allowed adapter lists beside the program, and runs five small render
// tests on a device of its own, read back and judged. The verdict (a failure reason and a
// warning) is kept in the settings' subkey "Test3D" with what it was made for, so later starts
// on the same adapter reuse a passing verdict without testing again.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/graphics/DDInterface.h"
#include "platform/Device3D.h"

namespace plat {
class SettingsStore;
}

namespace Quor {

// The pixels read back from the test's render target, and the pictures it draws.
class D3DTestImage {
public:
    virtual ~D3DTestImage() = default;
    // Frees and allocates width x height pixels (none for a size that is not positive).
    void Resize(int width, int height);
    void Free();
    void FillRect(int x, int y, int width, int height, uint32_t color);
    // Even columns opaque black, odd columns opaque white.
    void FillStripes();
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    uint32_t* GetPixels() { return mPixels.get(); }
    const uint32_t* GetPixels() const { return mPixels.get(); }

private:
    std::unique_ptr<uint32_t[]> mPixels;
    int mWidth = 0;
    int mHeight = 0;
};

// How the verdict passes through demo recording and playback (the application provides it).
class VerdictSync {
public:
    virtual ~VerdictSync() = default;
    virtual bool IsPlayingBack() const = 0;
    // Recording writes the value into the demo; playing back replaces it with the recorded one.
    virtual void SyncString(std::string& value) = 0;
    virtual void SyncBool(bool& value) = 0;
};

class D3DTester : public Renderer3DTester {
public:
    class TestException : public std::runtime_error {
    public:
        explicit TestException(const std::string& message) : std::runtime_error(message) {}
    };

    // The settings and the demo hook may be null; the hardware lists are read from listFolder.
    D3DTester(plat::SettingsStore* settings, std::string listFolder, VerdictSync* sync = nullptr);
    ~D3DTester() override;
    D3DTester(const D3DTester&) = delete;
    D3DTester& operator=(const D3DTester&) = delete;

    void SetMemoryLimits(int minimumMB, int recommendedMB) override;
    void TestD3D(plat::VideoDevice* device, plat::VideoWindow* window) override;
    bool HasFreshVerdict() const override { return mFresh; }
    bool HasFailureReason() const override { return !mFailureReason.empty(); }
    bool HasWarning() const override { return !mWarning.empty(); }

    const std::string& GetFailureReason() const { return mFailureReason; }
    const std::string& GetWarning() const { return mWarning; }
    bool SetFailure(const std::string& text);
    bool SetWarning(const std::string& text);
    static void ThrowIfFailed(const char* label, plat::VideoResult result);

    // Judging a read-back: the top-left 10 x 10 pixels against the expected 0xRRGGBB colour.
    bool CheckBlock(const D3DTestImage& image, uint32_t expected, const char* failure, const char* warning);
    // Pixels of the top-left 62 x 62 that are not the stripes they should be.
    static int CountStripeErrors(const D3DTestImage& image);
    // The adapter list rules, given the description and driver year.
    bool IsHardwareAllowed(const std::string& description);
    void SetDriverYear(int year) { mDriverYear = year; }

private:
    bool DoTest(plat::VideoDevice* device, plat::VideoWindow* window);
    bool ReadCachedResults();
    void WriteResults();
    void ReleaseObjects();
    bool FileHasMatchingLine(const std::string& name, const std::string& description, bool& opened) const;
    bool RunRenderTests();
    bool RunOneTest(int test);
    void CopyPrimary();
    void DrawTestImage(const D3DTestImage& image, float x, float y, uint32_t color);
    void UploadTile(const D3DTestImage& image, int tileX, int tileY);

    plat::SettingsStore* mSettings;
    std::string mListFolder;
    VerdictSync* mSync;
    std::unique_ptr<plat::VideoDevice> mOwnDevice;
    std::shared_ptr<plat::VideoSurface> mRenderTarget;
    std::shared_ptr<plat::Texture3D> mTexture1;
    std::shared_ptr<plat::Texture3D> mTexture2;
    std::unique_ptr<plat::Device3D> mDevice;
    bool mHasKey = false;
    plat::AdapterIdentity mIdentity;
    D3DTestImage mTestImage;
    std::string mFailureReason;
    std::string mWarning;
    unsigned mMinVideoMemory = 0;
    unsigned mRecVideoMemory = 0;
    bool mWriteResults = false;
    bool mFresh = false;
    int mDriverYear = 0;
    bool mTextures4444 = false;
};

}  // namespace Quor
