/*
 * Shows the survivor event's result as a sequence of phases that Update steps through by counting
 * its own calls in mTick. The final counts are read from the board once, and the shown counts
 * climb towards them while DrawOverlay draws whatever the current phase has reached. When the
 * verdict phase begins ShowButton makes the one button, whose action reports back to the session.
 * With 3 lost and 5 rescued the verdict comes after 60 + 100 + 151 = 311 updates.
 */
#include "game/screens/PanicGameTally.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/GameBoard.h"
#include "game/play/ScorePopup.h"
#include "game/play/SessionPort.h"
#include "game/shell/GameServices.h"
#include "game/shell/ImageSize.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"

namespace {

constexpr int kCountY = 300;

}  // namespace

PanicGameTally::PanicGameTally()
{
    GameServices* services = GetGameServices();
    SessionPort* session = services ? services->GetSessionPort() : nullptr;
    // Without a board both counts stay 0 and the tally still runs through all its phases, so the
    // player gets a button to leave by.
    if (GameBoard* board = session ? session->GetBoard() : nullptr) {
        mRescued = board->CountRescuedCells();
        mLost = board->CountLostTiles();
    }
}

PanicGameTally::~PanicGameTally()
{
    RemoveAndDefer(mManager, mButton);
    mButton = nullptr;
}

void PanicGameTally::OnAttached(Quor::WidgetManager* manager)
{
    mManager = manager;
    BasicMenu::OnAttached(manager);
}

void PanicGameTally::OnDetached(Quor::WidgetManager* manager)
{
    // Detaching and destruction both hand the button over. Clearing the pointer afterwards keeps
    // the destructor from passing on a button that has already been given up here.
    RemoveAndDefer(mManager, mButton);
    mButton = nullptr;
    BasicMenu::OnDetached(manager);
}

void PanicGameTally::Update()
{
    // A count is compared only as it goes up: even a count of 0 takes one period and one sound.
    switch (mPhase) {
    case CountingLost:
        ++mTick;
        if (mTick % kCountPeriod == 0) {
            ++mShownLost;
            PlayGameSound(SOUND_NUMBER_COUNTING);
            // The picture flips between hidden and shown with each counted animal. After 3 animals
            // it would end hidden (0, 255, 0), which is why the end of the count sets the alpha
            // back to 255.
            mLostAlpha = mLostAlpha == 0 ? 255 : 0;
            if (mShownLost >= mLost) {
                // Brings a count of 0 back from the 1 it has just been raised to, before it can be
                // drawn.
                mShownLost = mLost;
                mPhase = CountingRescued;
                mShownRescued = 0;
                mLostAlpha = 255;
                mTick = 0;
            }
        }
        break;
    case CountingRescued:
        ++mTick;
        if (mTick % kCountPeriod == 0) {
            ++mShownRescued;
            PlayGameSound(SOUND_NUMBER_COUNTING);
            mRescuedAlpha = mRescuedAlpha == 0 ? 255 : 0;
            if (mShownRescued >= mRescued) {
                mShownRescued = mRescued;
                mPhase = Waiting;
                mRescuedAlpha = 255;
                // The pause needs its own start: after 10 rescued animals mTick is 200, already
                // past kVerdictPause, and the verdict would follow on the next update.
                mTick = 0;
            }
        }
        break;
    case Waiting:
        ++mTick;
        if (mTick > kVerdictPause) {
            PlayGameSound(mRescued > mLost ? SOUND_AWARD_CONGRATS : SOUND_DECOLLECTED_TILE);
            mPhase = Verdict;
            ShowButton();
        }
        break;
    default:
        break;
    }
}

void PanicGameTally::ShowButton()
{
    if (mButton)
        return;
    // Strictly more lost than rescued. At 5 and 5 this is false and the button continues with the
    // reward, although the sound and the verdict text, which ask for more rescued than lost, take
    // their other choice.
    const bool failed = mLost > mRescued;
    const int buttonWidth = ImageWidth(IMAGE_GAME_BUTTON_LARGE);
    // Placed by the panel's height alone: the panel's y is not added.
    mButton = MakeStandardButton(failed ? "BTN_DONE" : "BTN_CONTINUEADV", mX + (mWidth - buttonWidth) / 2, mHeight - 40,
                                 51, false);
    if (failed)
        mButton->SetAction(this, &PanicGameTally::OnSecondButton);
    else
        mButton->SetAction(this, &PanicGameTally::OnFirstButton);
    // The button is made during an update, long after the panel entered the tree, so it has to be
    // added to the manager here.
    if (mManager)
        mManager->AddWidget(mButton);
}

void PanicGameTally::OnFirstButton()
{
    // The argument is how the session tells the two buttons apart: 0 from continue, 1 from done.
    if (SessionPort* session = GetGameServices()->GetSessionPort())
        session->OnSurvivorTallyClosed(0);
}

void PanicGameTally::OnSecondButton()
{
    if (SessionPort* session = GetGameServices()->GetSessionPort())
        session->OnSurvivorTallyClosed(1);
}

void PanicGameTally::Draw(Quor::Graphics*) { QueueOverlay(50); }

// Works from the last digit to the first, so the ones come first in the result and the tens lie to
// their left. With pictures 40 wide and base 80, 27 gives the 7 at 80 + 80 - 40 = 120 and the 2 at
// 80 + 40 - 40 = 80. A single 5 gets the extra 30 and lands at 80 + 30 + 40 - 20 = 130.
std::vector<PanicGameTally::DigitPlace> PanicGameTally::PlaceCountDigits(int value, int baseX,
                                                                         const std::function<int(int)>& widthOf)
{
    const int n = value >= 10 && value <= 99 ? 2 : 1;
    const int offset = value < 10 ? 30 : 0;
    std::vector<DigitPlace> places;
    int rest = value < 0 ? -value : value;
    for (int k = n; k >= 1; --k) {
        const int digit = rest % 10;
        rest /= 10;
        // The step uses the width of the digit being placed, so pictures of unequal width do not
        // sit exactly edge to edge.
        const float wd = static_cast<float>(widthOf(digit));
        places.push_back({digit, static_cast<float>(baseX + offset) + wd * static_cast<float>(k) -
                                     wd * static_cast<float>(n) * 0.5f});
    }
    return places;
}

void PanicGameTally::DrawCount(Quor::Graphics* g, int value, int baseX)
{
    const auto widthOf = [](int digit) { return ImageWidth(ScoreDigits::DigitImage(digit)); };
    const auto places = PlaceCountDigits(value, baseX, widthOf);
    for (const DigitPlace& place : places)
        if (Quor::Image* image = ScoreDigits::DigitImage(place.digit))
            g->DrawImageF(image, place.x, static_cast<float>(kCountY));
}

void PanicGameTally::DrawOverlay(Quor::Graphics* g)
{
    DarkenScreen(g, 75);
    g->SetTintImages(false);
    g->SetColor(Quor::Color::White);
    if (IMAGE_GAME_SUBMENU)
        g->DrawImage(IMAGE_GAME_SUBMENU, 0, 0);
    if (FONT_IN_GAME_LABELS) {
        g->SetFont(FONT_IN_GAME_LABELS);
        DrawPanelTitle(g, GameText("LABEL_SURVIVORGAME"), 35);
    }

    // The verdict takes the place of the animals and counts, hence the early return.
    if (mPhase == Verdict) {
        g->SetColor(Quor::Color::White);
        if (IMAGE_GAME_STORY_JANEPORTRET)
            g->DrawImage(IMAGE_GAME_STORY_JANEPORTRET, 30, 60);
        if (FONT_STORY_TEXT) {
            g->SetFont(FONT_STORY_TEXT);
            g->SetColor(GetTextColor());
            DrawWrappedText(g, GameText(mRescued > mLost ? "SURVIVOR_SUCCESS" : "SURVIVOR_FAILED"),
                            Quor::Rect(170, 80, 170, 300));
        }
        return;
    }

    // Tinting is switched on again because the blinking alpha and the red of the counts reach the
    // pictures through the colour.
    g->SetTintImages(true);
    const int rescuedWidth = ImageWidth(IMAGE_GAME_ANIMAL_RESCUED);
    g->SetColor(Quor::Color(255, 255, 255, mRescuedAlpha));
    if (IMAGE_GAME_ANIMAL_RESCUED)
        g->DrawImage(IMAGE_GAME_ANIMAL_RESCUED, mWidth - rescuedWidth - 80, 150);
    g->SetColor(Quor::Color(255, 255, 255, mLostAlpha));
    if (IMAGE_GAME_ANIMAL_DEAD)
        g->DrawImage(IMAGE_GAME_ANIMAL_DEAD, 80, 150);

    g->SetColor(Quor::Color(255, 0, 0, 255));
    DrawCount(g, mShownLost, 80);
    // The lost count is final by the time this one climbs. With 4 lost the rescued count stays red
    // up to 4 and turns white at 5.
    g->SetColor(mShownRescued > mShownLost ? Quor::Color::White : Quor::Color(255, 0, 0, 255));
    DrawCount(g, mShownRescued, mWidth - rescuedWidth - 80);
}
