// The first screen: the title picture with a loading bar while the game's resources load on the
// loading thread, then a click-here button; a click fades the title out (the logo sound starts
// during the fade), the company logo fades in and stays, then up to two optional splash pictures
// ("fsdata//splash2.jpg", then "fsdata//splash1.jpg") fade in, stay and fade out, and the main
// menu takes over. It hands over only once the game's resources are in place.
#pragma once

#include <memory>

#include "framework/widgets/Widget.h"

class MenuItem;

namespace Quor {
class Image;
class WidgetManager;
}  // namespace Quor

class TitleScreen : public Quor::Widget {
public:
    enum TitleState : int { FadeIn = 0, Title = 1, Hold = 2, FadeOut = 3, LogoStart = 4, Logo = 5, Done = 6 };
    // Which picture the screen shows (the splash pictures are its own, the others bound).
    enum Picture : int { TitlePicture, LogoPicture, Splash1Picture, Splash2Picture };

    static constexpr const char* kSplash1File = "fsdata//splash1.jpg";
    static constexpr const char* kSplash2File = "fsdata//splash2.jpg";

    TitleScreen();
    ~TitleScreen() override;

    void OnAttached(Quor::WidgetManager* manager) override;
    void OnDetached(Quor::WidgetManager* manager) override;
    void UpdateSmooth(float steps) override;
    void Draw(Quor::Graphics* g) override;

    void ShowClickHere();
    void OnClickHere();

    Quor::Image* GetPicture() const;

    int mFrameCounter = 0;
    int mState = Title;
    int mPicture = TitlePicture;
    int mAlpha = 255;
    bool mLogoSoundPlayed = false;
    MenuItem* mClickHere = nullptr;
    Quor::WidgetManager* mManager = nullptr;
    std::unique_ptr<Quor::Image> mSplash1;
    std::unique_ptr<Quor::Image> mSplash2;
    bool mHandedOver = false;

private:
    // Everything Draw shows depends on; the screen is redrawn only when it changes.
    struct Look {
        bool logo;
        int picture;
        int alpha;
        bool loadingLabel;
        int barWidth;
        bool operator!=(const Look& other) const
        {
            return logo != other.logo || picture != other.picture || alpha != other.alpha ||
                   loadingLabel != other.loadingLabel || barWidth != other.barWidth;
        }
    };
    Look CurrentLook() const;
    // The loading bar's shown width in pixels.
    int LoadingBarWidth() const;
    // Loading in whole percent; 100 only once the loaded resources were handed over.
    int LoadingPercent() const;
    void ReleaseClickHere(Quor::WidgetManager* manager);

    Look mMarkedLook{false, -1, -1, false, -1};  // as last marked for drawing
};
