#include "game/screens/TitleScreen.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/shell/GameServices.h"
#include "game/shell/ResourceBinding.h"

void TitleScreen::UpdateSmooth(float)
{
    ++mFrameCounter;
    GameServices* services = GetGameServices();
    if (mDone || !services || services->GetLoadingProgress() < 1.0)
        return;
    mDone = true;
    if (mParent)
        mParent->RemoveWidget(this);
    services->DeferDelete(this);
    services->OnTitleScreenDone();
}

void TitleScreen::Draw(Quor::Graphics* g)
{
    g->SetColor(Quor::Color::Black);
    g->FillRect(0, 0, 800, 600);
    g->SetTintImages(true);
    g->SetColor(Quor::Color::White);
    if (IMAGE_TITLE_BACKGROUND) {
        const int w = IMAGE_TITLE_BACKGROUND->GetWidth();
        const int h = IMAGE_TITLE_BACKGROUND->GetHeight();
        g->DrawImage(IMAGE_TITLE_BACKGROUND, (800 - w) / 2, (600 - h) / 2);
    }
    GameServices* services = GetGameServices();
    const double progress = services ? services->GetLoadingProgress() : 0.0;
    if (progress < 1.0 && IMAGE_LOADING_LABEL)
        g->DrawImageF(IMAGE_LOADING_LABEL, (800 - IMAGE_LOADING_LABEL->GetWidth()) * 0.5f, 520.0f);
    if (Quor::Image* bar = IMAGE_LOADING_PROGRESS_BAR) {
        // The bar is revealed from the left as loading proceeds.
        g->SaveState();
        g->ClipRect((800 - bar->GetWidth()) / 2, 450, static_cast<int>(progress * bar->GetWidth()), bar->GetHeight());
        g->DrawImageF(bar, (800 - bar->GetWidth()) * 0.5f, 450.0f);
        g->RestoreState();
    }
}
