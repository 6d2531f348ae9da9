/*
 * Judges whether the display adapter can do the 3D drawing, leaving two strings: a failure reason
 * and a warning, either possibly empty. TestD3D drives a run: DoTest checks memory, the stored
 * verdict and the adapter lists and builds the device, then RunRenderTests draws a table of cases,
 * copies the target back and compares colours. Device errors travel as TestException, which DoTest
 * and RunOneTest turn into the failure reason. DoTest returns false both for a failure and for a
 * reusable stored verdict; mWriteResults tells whether it got past the lookup. Results are written
 * before ReleaseObjects, which clears mHasKey.
 */
#include "framework/graphics/D3DTester.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "framework/core/TextUtils.h"
#include "framework/graphics/SoftRasterizer3D.h"
#include "framework/graphics/TextureData.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#include "platform/VideoDevice.h"
#include "platform/VideoWindow.h"

namespace Quor {

namespace {

constexpr const char* kSubkey = "Test3D";
constexpr uint32_t kVerdictVersion = 2;
constexpr size_t kMaxStoredText = 4096;
constexpr int kTestSize = 100;
constexpr int kTileSize = 64;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Sums the squared differences of the three low bytes and leaves the alpha byte out, so an
// expected colour may be written as 0xRRGGBB and compared with an opaque pixel.
int ColorDistanceSq(uint32_t a, uint32_t b)
{
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

// The channel's bits moved so that the mask's highest bit lands on `top`.
uint32_t Place(uint32_t pixel, uint32_t mask, int top)
{
    // An empty mask has no highest bit; without this exit the search below would run past bit 0
    // into a negative shift.
    if (mask == 0)
        return 0;
    int high = 31;
    while (!(mask & (1u << high)))
        --high;
    const uint32_t channel = pixel & mask;
    // For a 5-bit red mask of 0xF800 the highest bit is 15; with top 23 the channel moves left by
    // 8, so full red 0xF800 becomes 0xF80000. The low bits stay zero instead of being filled up.
    return high >= top ? channel >> (high - top) : channel << (top - high);
}

// One case of the table: a first layer drawn in white, a second drawn over it with its own vertex
// colour, and the colour that should result. A null failure marks the clipping case, which draws
// stripes instead and can give only a warning about its pixels.
struct RenderTest {
    uint32_t source, dest;
    bool modulate;
    uint32_t first, second, secondColor;  // second 0: drawn once
    uint32_t expected;
    const char* failure;
    const char* warning;
    const char* sourceLabel;
    const char* destLabel;
};

// The expected colours follow from the blend factors. Half-transparent red over blue gives 255 *
// 128/255 = 128 red and about 127 blue, within one step of 0x7F007F. Adding 0x40 to 0x40 gives
// 0x80, and 0x80 scaled by alpha 0x80 is again 0x40 before it is added. The fourth case takes its
// half alpha from the vertex colour, so it works only with the alpha operation set to modulate.
const RenderTest kRenderTests[] = {
    {plat::kBlendSrcAlpha, plat::kBlendInvSrcAlpha, false, 0xFF0000FF, 0x80FF0000, kWhite, 0x7F007F,
     "Alpha blend Not Supported", "Alpha blend test not uniform.", "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA",
     "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA"},
    {plat::kBlendOne, plat::kBlendOne, false, 0xFF404040, 0xFF404040, kWhite, 0x808080, "Additive blend not supported.",
     "Additive blend test not uniform.", "D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE",
     "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE"},
    {plat::kBlendSrcAlpha, plat::kBlendOne, false, 0xFF404040, 0x80808080, kWhite, 0x808080,
     "AlphaAdd blend not supported.", "AlphaAdd blend test not uniform.", "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA",
     "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE"},
    {plat::kBlendSrcAlpha, plat::kBlendInvSrcAlpha, true, 0xFF0000FF, 0xFFFF0000, 0x80FFFFFF, 0x7F007F,
     "AlphaModulated blend not supported.", "AlphaModulated blend test not uniform.",
     "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA", "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA"},
    // The clipping test: stripes at (-2, -2).
    {plat::kBlendSrcAlpha, plat::kBlendInvSrcAlpha, false, 0, 0, kWhite, 0, nullptr, "Clip problem detected.",
     "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA", "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA"},
};

}  // namespace

void D3DTestImage::Resize(int width, int height)
{
    // Freed first, so a size that is not positive leaves an empty image with both dimensions zero.
    // The new dimensions are set only after the allocation has succeeded.
    Free();
    if (width <= 0 || height <= 0)
        return;
    mPixels.reset(new uint32_t[size_t(width) * size_t(height)]());
    mWidth = width;
    mHeight = height;
}

void D3DTestImage::Free()
{
    mPixels.reset();
    mWidth = 0;
    mHeight = 0;
}

void D3DTestImage::FillRect(int x, int y, int width, int height, uint32_t color)
{
    // The edges are cut to the image, so x = -2 with width 64 fills columns 0 to 61.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, mWidth), y1 = std::min(y + height, mHeight);
    for (int row = y0; row < y1; ++row)
        std::fill(&mPixels[size_t(row) * size_t(mWidth) + size_t(x0)], &mPixels[size_t(row) * size_t(mWidth)] + x1,
                  color);
}

void D3DTestImage::FillStripes()
{
    // Both colours carry full alpha because the clipping case draws them with source-alpha
    // blending over black; a lower alpha would darken the white columns.
    for (int row = 0; row < mHeight; ++row)
        for (int column = 0; column < mWidth; ++column)
            mPixels[size_t(row) * size_t(mWidth) + size_t(column)] = (column % 2 != 0) ? 0xFFFFFFFFu : 0xFF000000u;
}

// Settings and sync are borrowed pointers: nothing here deletes them, so they must stay valid for
// as long as TestD3D may be called.
D3DTester::D3DTester(plat::SettingsStore* settings, std::string listFolder, VerdictSync* sync)
    : mSettings(settings), mListFolder(std::move(listFolder)), mSync(sync)
{
}

D3DTester::~D3DTester() { ReleaseObjects(); }

// Limits are in megabytes. Negative values become 0, which no amount of memory falls below, so 0
// switches that check off. Both limits are stored with the verdict, and changing either makes a
// stored one unusable.
void D3DTester::SetMemoryLimits(int minimumMB, int recommendedMB)
{
    mMinVideoMemory = unsigned(std::max(minimumMB, 0));
    mRecVideoMemory = unsigned(std::max(recommendedMB, 0));
}

// Returns false so that a test can end with "return SetFailure(...)". A later reason replaces an
// earlier one.
bool D3DTester::SetFailure(const std::string& text)
{
    mFailureReason = text;
    return false;
}

// Returns true because a warning still counts as a pass. Only the latest text is kept: an
// unsupported card's warning, for example, replaces the one about low memory.
bool D3DTester::SetWarning(const std::string& text)
{
    mWarning = text;
    return true;
}

void D3DTester::ThrowIfFailed(const char* label, plat::VideoResult result)
{
    // The label names the failed step in the text that ends up as the failure reason, in the form
    // "DXError - Clear: " followed by the error's name.
    if (plat::VideoFailed(result))
        throw TestException(std::string("DXError - ") + label + ": " + HResultToErrorName(result));
}

void D3DTester::TestD3D(plat::VideoDevice* device, plat::VideoWindow* window)
{
    // While a demo plays back nothing is tested; the reason, warning and fresh flag come from the
    // recording through the sync calls below.
    if (!(mSync && mSync->IsPlayingBack())) {
        mWriteResults = false;
        const bool passed = DoTest(device, window);
        if (passed) {
            // The result can be ignored, since a failed render test has already set
            // mFailureReason.
            RunRenderTests();
        } else if (!mWriteResults) {
            uint32_t type = 0;
            std::vector<uint8_t> data;
            // DoTest ended before or at the lookup: too little memory, an early device error or a
            // stored pass. The verdict counts as fresh only if the settings hold no earlier
            // failure reason, not even an empty one.
            mFresh = !(mHasKey && mSettings->ReadValue(kSubkey, "FailureReason", type, data));
            mWriteResults = true;
        }
        if (mWriteResults)
            WriteResults();
        ReleaseObjects();
    }
    if (mSync) {
        // Recording and playback run through these same three calls, so their order is the order
        // of the values in the demo and must not differ between the two.
        mSync->SyncString(mFailureReason);
        mSync->SyncString(mWarning);
        mSync->SyncBool(mFresh);
    }
}

// Lets go of the textures before the 3D device, and of the render target before the device that
// may have created it.
void D3DTester::ReleaseObjects()
{
    mTexture1.reset();
    mTexture2.reset();
    mDevice.reset();
    mRenderTarget.reset();
    mOwnDevice.reset();
    // The flag holds only during a run. WriteResults does nothing without it, so it has to be
    // called before this method.
    mHasKey = false;
}

// Returns true when the device and textures are ready for the render tests. On false, either
// mFailureReason says why or a stored pass has been loaded and no test is needed.
bool D3DTester::DoTest(plat::VideoDevice* device, plat::VideoWindow* window)
{
    try {
        ReleaseObjects();
        mDriverYear = 0;
        mHasKey = mSettings && !mSettings->Key().empty();

        // A device passed in stays the caller's; only one created here is kept in mOwnDevice and
        // released after the run.
        if (!device) {
            ThrowIfFailed("DirectDrawCreateEx", plat::VideoDevice::Create(mOwnDevice));
            device = mOwnDevice.get();
        }
        ThrowIfFailed("GetDeviceIdentifier", plat::GetAdapterIdentity(mIdentity));

        uint32_t total = 0;
        const plat::VideoResult memoryResult = plat::GetAvailableVideoMemory(total);
        // Unknown memory is no reason to fail: the run goes on with a warning and both limits go
        // unchecked.
        if (plat::VideoFailed(memoryResult)) {
            SetWarning(Format("GetAvailableVidMem failed: %s", HResultToErrorName(memoryResult).c_str()));
        } else {
            int width = 0, height = 0;
            plat::GetDesktopSize(width, height);
            // The desktop's own pixels are added to the available memory before the limits are
            // applied. A 1024 x 768 desktop at 32 bits adds 3,145,728 bytes, so 5 MB available
            // counts as 8. The 64-bit arithmetic keeps the sum from wrapping, and the shift rounds
            // down to whole megabytes.
            const uint64_t screen = uint64_t(plat::GetScreenOverrides().screenFormat.depth / 8) *
                                    uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0));
            const uint64_t megabytes = (screen + total) >> 20;
            if (megabytes < mMinVideoMemory)
                return SetFailure("Not enough video memory.");
            if (megabytes < mRecVideoMemory)
                SetWarning("Low video memory.");
        }

        // The lookup may overwrite mWarning with a stored text even when it then asks for a new
        // test, so this run's memory warning is kept aside and put back.
        const std::string warningNow = mWarning;
        // True means a stored pass for this adapter and these limits. Returning false skips the
        // render tests, and with mWriteResults still unset TestD3D can tell this from a completed
        // attempt.
        if (ReadCachedResults())
            return false;
        mWriteResults = true;
        mFailureReason.clear();
        mWarning = warningNow;

        // The driver file's age; the software device names the program itself as its driver.
        const int64_t modified = plat::FileModifiedTime(mIdentity.driver);
        // Without a usable file time the year stays 0, and the year rule in IsHardwareAllowed
        // cannot apply.
        if (modified > 0) {
            const std::time_t seconds = std::time_t(modified);
            std::tm parts{};
            if (gmtime_r(&seconds, &parts))
                mDriverYear = parts.tm_year + 1900;
        }
        // Has to follow the year calculation above, which the check uses. A card that is not
        // allowed gets a warning, and the tests still run.
        if (!IsHardwareAllowed(mIdentity.description))
            SetWarning(Format("Unsupported video card: %s", mIdentity.description.c_str()));

        if (window)
            ThrowIfFailed("SetCooperativeLevel", device->SetCooperativeLevel(window, plat::CooperativeLevel::Normal));
        plat::SurfaceDesc desc;
        desc.caps = plat::kCapsOffscreenPlain | plat::kCaps3DDevice;
        desc.width = kTestSize;
        desc.height = kTestSize;
        ThrowIfFailed("CreateSurface (Primary)", device->CreateSurface(desc, mRenderTarget));
        // The read-back image has the target's size. At 100 x 100 the target is larger than one 64
        // x 64 tile, so a tile drawn at the origin fits whole.
        mTestImage.Resize(kTestSize, kTestSize);
        ThrowIfFailed("CreateDevice",
                      plat::Device3D::Create(mRenderTarget.get(), SoftRasterizer3D::Instance(), mDevice));

        std::vector<plat::TextureLayout> formats;
        ThrowIfFailed("EnumTextureFormats", mDevice->EnumTextureFormats(formats));
        const auto offered = [&formats](const plat::TextureLayout& layout) {
            return std::find(formats.begin(), formats.end(), layout) != formats.end();
        };
        mTextures4444 = false;
        if (!offered(plat::TextureLayout::Argb8888())) {
            SetWarning("A8R8G8B8 texture format not supported.");
            if (!offered(plat::TextureLayout::Argb4444()))
                return SetFailure("A4R4G4B4 and A8R8G8B8 texture formats not supported.");
            // This flag selects the layout of the textures and also how UploadTile packs pixels;
            // the two must agree or the upload would write the wrong number of bytes per pixel.
            mTextures4444 = true;
        }
        const plat::TextureLayout layout =
            mTextures4444 ? plat::TextureLayout::Argb4444() : plat::TextureLayout::Argb8888();
        ThrowIfFailed("CreateSurface (TextureSurface1)",
                      mDevice->CreateTexture(kTileSize, kTileSize, layout, mTexture1));
        ThrowIfFailed("CreateSurface (TextureSurfacd2)",
                      mDevice->CreateTexture(kTileSize, kTileSize, layout, mTexture2));
        return true;
    } catch (const TestException& e) {
        return SetFailure(e.what());
    }
}

bool D3DTester::IsHardwareAllowed(const std::string& description)
{
    bool opened = false;
    // A match in this list refuses the card before the other one is looked at. If the second list
    // exists it decides alone; the year and the names count only when it does not.
    if (FileHasMatchingLine("vhwb.dat", description, opened))
        return false;
    const bool allowed = FileHasMatchingLine("vhw.dat", description, opened);
    // Each call resets opened, so here it speaks of the second list only.
    if (opened)
        return allowed;
    // The blank after the last name keeps it from matching inside words such as "compatible".
    return mDriverYear >= 2002 || FindNoCase(description, "nvidia") >= 0 || FindNoCase(description, "radeon") >= 0 ||
           FindNoCase(description, "ati ") >= 0;
}

bool D3DTester::FileHasMatchingLine(const std::string& name, const std::string& description, bool& opened) const
{
    opened = false;
    const std::string path = plat::FindExistingPath(mListFolder + name);
    if (path.empty())
        return false;
    std::FILE* file = plat::OpenStreamForReading(path);
    if (!file) {
        // Something other than a file in the list's place (a folder, a FIFO, never waited on)
        // is a list that matches nothing; only an unreadable file counts as no list.
        opened = !plat::FileExists(path);
        return false;
    }
    opened = true;
    // A line is read 3999 characters at a time; a longer one counts as several.
    char line[4000];
    bool match = false;
    while (!match && std::fgets(line, sizeof line, file)) {
        // Trimming also removes the line end that fgets keeps. The entry is looked for anywhere in
        // the description, ignoring case, so a short entry covers a whole family of cards; blank
        // lines are skipped.
        const std::string entry = TrimWhitespace(std::string(line, std::strlen(line)));
        match = !entry.empty() && FindNoCase(description, entry) >= 0;
    }
    std::fclose(file);
    return match;
}

// Returns true only when the stored verdict fits this adapter and these limits and has no failure
// reason. A fitting failure is loaded too and marks the verdict as not fresh, but returns false,
// so the hardware is tested again.
bool D3DTester::ReadCachedResults()
{
    mFresh = true;
    if (!mHasKey)
        return false;
    uint32_t number = 0;
    if (!mSettings->ReadNumber(kSubkey, "Version", number) || number != kVerdictVersion)
        return false;
    if (!mSettings->ReadNumber(kSubkey, "MinVidMemory", number) || number != mMinVideoMemory)
        return false;
    if (!mSettings->ReadNumber(kSubkey, "RecVidMemory", number) || number != mRecVideoMemory)
        return false;
    uint32_t type = 0;
    std::vector<uint8_t> guid;
    // The size is compared first, so memcmp cannot read past a stored value that is too short.
    if (!mSettings->ReadValue(kSubkey, "DisplayGUID", type, guid) || guid.size() != sizeof mIdentity.guid ||
        std::memcmp(guid.data(), mIdentity.guid, guid.size()) != 0)
        return false;
    std::string failure, warning;
    // Texts of 4096 characters or more are refused, and the whole stored verdict with them.
    if (!mSettings->ReadString(kSubkey, "FailureReason", failure) || failure.size() >= kMaxStoredText ||
        !mSettings->ReadString(kSubkey, "Warning", warning) || warning.size() >= kMaxStoredText)
        return false;
    mFailureReason = failure;
    mWarning = warning;
    mFresh = false;
    return mFailureReason.empty();
}

// Writes the same values that ReadCachedResults compares. A new condition for reuse has to be
// added to both, with a new kVerdictVersion so that older entries are refused.
void D3DTester::WriteResults()
{
    if (!mHasKey)
        return;
    mSettings->WriteNumber(kSubkey, "Version", kVerdictVersion);
    mSettings->WriteNumber(kSubkey, "MinVidMemory", mMinVideoMemory);
    mSettings->WriteNumber(kSubkey, "RecVidMemory", mRecVideoMemory);
    mSettings->WriteValue(kSubkey, "DisplayGUID", plat::REG_BINARY, mIdentity.guid, sizeof mIdentity.guid);
    mSettings->WriteString(kSubkey, "FailureReason", mFailureReason);
    mSettings->WriteString(kSubkey, "Warning", mWarning);
}

bool D3DTester::RunRenderTests()
{
    // Stops at the first failure, so its reason is not replaced by a later one and the clipping
    // case at the end runs only after the blend cases have passed.
    for (int test = 0; test < int(std::size(kRenderTests)); ++test)
        if (!RunOneTest(test))
            return false;
    return true;
}

bool D3DTester::RunOneTest(int index)
{
    const RenderTest& test = kRenderTests[index];
    const bool clipping = test.failure == nullptr;
    try {
        // Outside the inner try on purpose: if the scene cannot begin, the handler that ends it
        // must not run.
        ThrowIfFailed("", mDevice->BeginScene());
        try {
            // Black is the base for the first layer: the additive case relies on 0 + 0x40 leaving
            // exactly 0x40.
            ThrowIfFailed("Clear", mDevice->Clear(0xFF000000u));
            using plat::RenderState;
            ThrowIfFailed("D3DRENDERSTATE_ALPHABLENDENABLE, TRUE",
                          mDevice->SetRenderState(RenderState::AlphaBlendEnable, 1));
            ThrowIfFailed(test.sourceLabel, mDevice->SetRenderState(RenderState::SrcBlend, test.source));
            ThrowIfFailed(test.destLabel, mDevice->SetRenderState(RenderState::DestBlend, test.dest));
            ThrowIfFailed("D3DRENDERSTATE_CULLMODE, D3DCULL_NONE",
                          mDevice->SetRenderState(RenderState::CullMode, plat::kCullNone));
            // The stage state is not set back here. The clipping case that follows draws with
            // white, whose full alpha leaves a modulated texture alpha unchanged.
            if (test.modulate)
                ThrowIfFailed("D3DTSS_ALPHAOP, D3DTOP_MODULATE",
                              mDevice->SetTextureStageState(0, plat::TextureStageState::AlphaOp, plat::kTopModulate));
            D3DTestImage image;
            image.Resize(kTileSize, kTileSize);
            if (clipping) {
                image.FillStripes();
                // Two columns and rows fall outside the target. Texture column 2 lands on screen
                // column 0, and as the shift is even, black columns still fall on even positions.
                DrawTestImage(image, -2.0f, -2.0f, kWhite);
            } else {
                image.FillRect(0, 0, kTileSize, kTileSize, test.first);
                DrawTestImage(image, 0.0f, 0.0f, kWhite);
                image.FillRect(0, 0, kTileSize, kTileSize, test.second);
                DrawTestImage(image, 0.0f, 0.0f, test.secondColor);
            }
        } catch (const TestException&) {
            // The scene is ended on the error path too. Its result is ignored so that the first
            // error remains the one reported.
            mDevice->EndScene();
            throw;
        }
        mDevice->EndScene();
        CopyPrimary();
    } catch (const TestException& e) {
        return SetFailure(e.what());
    }
    if (clipping) {
        // Misplaced stripes give a warning and not a failure; this case can fail only through a
        // device error above.
        if (CountStripeErrors(mTestImage) > 0)
            SetWarning(test.warning);
        return true;
    }
    return CheckBlock(mTestImage, test.expected, test.failure, test.warning);
}

bool D3DTester::CheckBlock(const D3DTestImage& image, uint32_t expected, const char* failure, const char* warning)
{
    if (image.GetWidth() < 10 || image.GetHeight() < 10)
        return SetFailure(failure);
    const uint32_t* pixels = image.GetPixels();
    const uint32_t first = pixels[0];
    bool uniform = true, wrong = false;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const uint32_t p = pixels[size_t(y) * size_t(image.GetWidth()) + size_t(x)];
            // 768 is 3 * 16 * 16, so each channel may be off by 16 at once. That leaves room for
            // 16-bit targets: white reads back as 0xF8FCF8, a distance of 49 + 9 + 49 = 107.
            wrong = wrong || ColorDistanceSq(p, expected) > 768;
            uniform = uniform && p == first;
        }
    }
    // A wrong colour outranks an uneven one. The second check catches blocks that are close enough
    // everywhere but not identical, for example through dithering.
    if (wrong)
        return SetFailure(failure);
    if (!uniform)
        return SetWarning(warning);
    return true;
}

int D3DTester::CountStripeErrors(const D3DTestImage& image)
{
    // The 64-pixel tile is drawn at -2, so 62 columns and rows of it remain visible; beyond them
    // lies the cleared background.
    const int width = std::min(62, image.GetWidth()), height = std::min(62, image.GetHeight());
    int errors = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t expected = (x % 2 != 0) ? 0xFFFFFFu : 0u;
            if (ColorDistanceSq(image.GetPixels()[size_t(y) * size_t(image.GetWidth()) + size_t(x)], expected) > 768)
                ++errors;
        }
    return errors;
}

void D3DTester::UploadTile(const D3DTestImage& image, int tileX, int tileY)
{
    plat::SurfaceLock lock;
    ThrowIfFailed("Lock Texture", mTexture1->Lock(plat::kLockWriteOnly | plat::kLockWait, lock));
    const int width = std::min(kTileSize, image.GetWidth() - tileX);
    const int height = std::min(kTileSize, image.GetHeight() - tileY);
    // A tile at the image's edge does not fill the texture. Clearing it first keeps pixels of the
    // previous tile from being drawn, as the quad covers the full 64 x 64. Rows are stepped by
    // pitch, which may be larger than the pixels' width.
    if (width < kTileSize || height < kTileSize)
        for (int row = 0; row < lock.height; ++row)
            std::memset(lock.bits + size_t(row) * size_t(lock.pitch), 0, size_t(lock.width) * (mTextures4444 ? 2 : 4));
    for (int row = 0; row < height; ++row) {
        const uint32_t* in = image.GetPixels() + size_t(tileY + row) * size_t(image.GetWidth()) + size_t(tileX);
        uint8_t* out = lock.bits + size_t(row) * size_t(lock.pitch);
        for (int column = 0; column < width; ++column) {
            const uint32_t c = in[column];
            if (mTextures4444) {
                const uint16_t packed = ToA4R4G4B4(c);
                std::memcpy(out + column * 2, &packed, 2);
            } else {
                std::memcpy(out + column * 4, &c, 4);
            }
        }
    }
    ThrowIfFailed("Texture Unlock", mTexture1->Unlock());
}

// Cuts the image into 64-pixel tiles, all sent through the same texture, so each tile must be
// uploaded and drawn before the next upload.
void D3DTester::DrawTestImage(const D3DTestImage& image, float x, float y, uint32_t color)
{
    for (int tileY = 0; tileY < image.GetHeight(); tileY += kTileSize) {
        for (int tileX = 0; tileX < image.GetWidth(); tileX += kTileSize) {
            UploadTile(image, tileX, tileY);
            // Direct3D of this generation puts pixel centres at whole coordinates. Moving the quad
            // by half a pixel, from -0.5 to 63.5 for the first tile, lines texels up with pixels
            // one to one; otherwise the stripes could blur.
            const float left = x + float(tileX) - 0.5f, top = y + float(tileY) - 0.5f;
            const float size = float(kTileSize);
            plat::Vertex3D strip[4];
            // Strip order: top left, bottom left, top right, bottom right, with the texture
            // coordinates below in the same order.
            const float xs[4] = {left, left, left + size, left + size};
            const float ys[4] = {top, top + size, top, top + size};
            const float us[4] = {0, 0, 1, 1};
            const float vs[4] = {0, 1, 0, 1};
            for (int k = 0; k < 4; ++k) {
                strip[k].x = xs[k];
                strip[k].y = ys[k];
                strip[k].diffuse = color;
                strip[k].tu = us[k];
                strip[k].tv = vs[k];
            }
            ThrowIfFailed("SetTexture theTexture", mDevice->SetTexture(0, mTexture1));
            ThrowIfFailed("DrawPrimitive", mDevice->DrawPrimitive(plat::PrimitiveType::TriangleStrip, strip, 4));
            ThrowIfFailed("SetTexture NULL", mDevice->SetTexture(0, nullptr));
        }
    }
}

// Copies the render target into mTestImage as opaque 0xAARRGGBB pixels, whatever the target's
// channel masks. Call it after EndScene, when the drawing is complete.
void D3DTester::CopyPrimary()
{
    plat::SurfaceLock lock;
    ThrowIfFailed("CopyPrimary Lock", mRenderTarget->Lock(plat::kLockWait | plat::kLockReadOnly, lock));
    const int depth = lock.format.depth;
    if (depth != 16 && depth != 32) {
        // The lock is released by hand because nothing else does so when the exception leaves.
        mRenderTarget->Unlock();
        throw TestException(depth == 24 ? "Can't test 24-bit mode." : "Invalid Color Depth");
    }
    const int width = std::min(mTestImage.GetWidth(), lock.width);
    const int height = std::min(mTestImage.GetHeight(), lock.height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = lock.bits + size_t(y) * size_t(lock.pitch);
        for (int x = 0; x < width; ++x) {
            uint32_t p = 0;
            if (depth == 32) {
                std::memcpy(&p, row + x * 4, 4);
            } else {
                uint16_t p16;
                std::memcpy(&p16, row + x * 2, 2);
                p = p16;
            }
            // Each channel is moved to the top of its byte and alpha is set to 255, so pixels can
            // be compared for exact equality in CheckBlock.
            mTestImage.GetPixels()[size_t(y) * size_t(mTestImage.GetWidth()) + size_t(x)] =
                0xFF000000u | Place(p, lock.format.red, 23) | Place(p, lock.format.green, 15) |
                Place(p, lock.format.blue, 7);
        }
    }
    mRenderTarget->Unlock();
}

}  // namespace Quor
