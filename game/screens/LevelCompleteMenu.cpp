/*
 * Runs the bonus report as a small state machine: Update moves mPhase forward and DrawOverlay
 * draws what the phase allows. mCounter is shared, first as the running points of the counting
 * line and then as the clock of the signature, so a finished line must leave it at zero. No line
 * counts or shows before the card has faded in fully. The bonuses reach the session only in
 * OnDone, before it closes; SaveFinishedHabitat is the other way out and works out the same total
 * without adding it to the session.
 */
#include "game/screens/LevelCompleteMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/SessionPort.h"
#include "game/screens/ReceivingAwardsScreen.h"
#include "game/shell/GameServices.h"
#include "game/shell/ImageSize.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/ProfileList.h"

namespace {

// The format must take exactly one int; a text longer than 47 characters is cut off.
std::string Format(const char* format, int value)
{
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// The rows stand in counting order, and StatOfLine uses the same indexes. A rate must agree with
// the text beside it and with the factors written out in OnDone. Each soundEvery is a multiple of
// its countStep: the sound comes on every tenth update with steps of 5 and on every fifth with
// steps of 100.
const LevelCompleteMenu::Line LevelCompleteMenu::kLines[4] = {
    {CountingSpecies, 160, "LABEL_SPECIESCOLLECTED", "%d x 1", 1, 5, 50},
    {CountingCombos, 200, "LABEL_COMBOSCREATES", "%d x 5", 5, 100, 500},
    {CountingBiggest, 240, "LABEL_BIGGESTCOMBO", "%d x 50", 50, 5, 50},
    {CountingMiniGame, 280, "LABEL_MINIGAMESCORE", "%d x 2", 2, 100, 500},
};

LevelCompleteMenu::LevelCompleteMenu(const SessionStats& stats) : mStats(stats)
{
    mStamp.SetUpFromImage(IMAGE_GAME_EFFECTANIM_001);
    mStamp.mScale = 0.5f;
}

LevelCompleteMenu::~LevelCompleteMenu()
{
    RemoveAndDefer(mManager, mDoneButton);
    mDoneButton = nullptr;
}

void LevelCompleteMenu::OnAttached(Quor::WidgetManager* manager)
{
    // Kept because the done button is added much later, from Update.
    mManager = manager;
    BasicMenu::OnAttached(manager);
}

void LevelCompleteMenu::OnDetached(Quor::WidgetManager* manager)
{
    BasicMenu::OnDetached(manager);
    // The button stands in the manager beside the menu, so it is taken out separately. Clearing
    // the pointer keeps the destructor from removing it a second time.
    RemoveAndDefer(manager, mDoneButton);
    mDoneButton = nullptr;
}

int LevelCompleteMenu::StatOfLine(int line) const
{
    switch (line) {
    case 0:
        return mStats.speciesCollected;
    case 1:
        return mStats.combosCreated;
    case 2:
        return mStats.biggestCombo;
    default:
        return mStats.miniGameScore;
    }
}

int LevelCompleteMenu::LinePoints(int line) const { return StatOfLine(line) * kLines[line].rate; }

int LevelCompleteMenu::TotalPoints() const { return LinePoints(0) + LinePoints(1) + LinePoints(2) + LinePoints(3); }

int LevelCompleteMenu::LineOfPhase(int phase) const
{
    for (int line = 0; line < 4; ++line)
        if (kLines[line].phase == phase)
            return line;
    return -1;
}

int LevelCompleteMenu::ShownValue(int line) const
{
    // Relies on the phase numbers rising from line to line: a smaller phase means that the line is
    // still to come, a greater one that it has finished.
    if (mPhase < kLines[line].phase)
        return -1;
    const int points = LinePoints(line);
    if (mPhase == kLines[line].phase && mCounter < points)
        return mCounter;
    return points;
}

void LevelCompleteMenu::Update()
{
    // Counting waits for the card to stand at full alpha.
    if (mAlpha != 255.0f)
        return;
    const int line = LineOfPhase(mPhase);
    if (line >= 0) {
        const Line& counted = kLines[line];
        // Twelve species are worth 12 points at 5 per update: the line shows 5, then 10, and the
        // third update brings the counter to 15, which ends the phase, so ShownValue then gives
        // the exact 12. A line worth nothing ends on its first update.
        mCounter += counted.countStep;
        if (mCounter % counted.soundEvery == 0)
            PlayGameSound(SOUND_NUMBER_COUNTING);
        if (mCounter >= LinePoints(line)) {
            mCounter = 0;
            mPhase = line < 3 ? kLines[line + 1].phase : SigningIn;
            // One stamp serves all lines. If the next line finishes while it is still playing, it
            // is cut short and starts over there.
            mStamp.Rewind();
            mStamp.mPlayState = AnimatedWidget::Stepping;
        }
    } else if (mPhase == SigningIn) {
        ++mCounter;
        // The counter arrives at 0 from the last line. The value 75 can still be drawn; the 76th
        // update ends the phase, so the slide never runs past its goal.
        if (mCounter > kSignatureUpdates)
            mPhase = ShowingDone;
    } else if (mPhase == ShowingDone) {
        ShowDoneButton();
        PlayGameSound(SOUND_STAMP_DRY);
        mPhase = Finished;
        mStamp.Rewind();
        mStamp.mPlayState = AnimatedWidget::Stepping;
    }
    if (mStamp.mPlayState == AnimatedWidget::Stepping)
        mStamp.Update();
}

void LevelCompleteMenu::ShowDoneButton()
{
    if (mDoneButton)
        return;
    const int buttonWidth = ImageWidth(IMAGE_GAME_BUTTON_LARGE);
    // The button is placed from the menu's own mX and mY because it is a widget beside the menu,
    // not drawn inside it.
    mDoneButton = MakeStandardButton("BTN_DONE", mX + (mWidth - buttonWidth) / 2 - 120, mY + mHeight - 80, 110, false);
    mDoneButton->SetAction(this, &LevelCompleteMenu::OnDone);
    if (mManager)
        mManager->AddWidget(mDoneButton);
}

void LevelCompleteMenu::Draw(Quor::Graphics*) { QueueOverlay(100); }

void LevelCompleteMenu::DrawOnCardFace(Quor::Graphics* g, Quor::Image* image, float x, float y) const
{
    // The signature starts 225 px below and right of its place, off the card and over the
    // level's progress bar: only its part on the card's face is drawn.
    const float left = static_cast<float>(kCardRim), top = static_cast<float>(kCardRim);
    const float right = static_cast<float>(mWidth - kCardRim), bottom = static_cast<float>(mHeight - kCardRim);
    // The visible part is worked out in picture pixels. On a card 500 wide the face ends at 482,
    // so a picture 150 wide at x 400.5 is cut after 81 columns. Rounding up at the left and top
    // and down at the right and bottom keeps part pixels off the rim.
    const int sx = std::max(0, static_cast<int>(std::ceil(left - x)));
    const int sy = std::max(0, static_cast<int>(std::ceil(top - y)));
    const int ex = std::min(image->GetWidth(), static_cast<int>(std::floor(right - x)));
    const int ey = std::min(image->GetHeight(), static_cast<int>(std::floor(bottom - y)));
    if (ex <= sx || ey <= sy)
        return;
    g->DrawImageF(image, x + static_cast<float>(sx), y + static_cast<float>(sy), Quor::Rect(sx, sy, ex - sx, ey - sy));
}

void LevelCompleteMenu::DrawOverlay(Quor::Graphics* g)
{
    const int right = ImageWidth(IMAGE_GAME_SCORE_CARD) - 60;
    const int alpha = static_cast<int>(mAlpha);
    DarkenScreen(g, 75);
    g->SetTintImages(true);
    g->SetColor(Quor::Color(255, 255, 255, alpha));
    if (IMAGE_GAME_SCORE_CARD)
        g->DrawImage(IMAGE_GAME_SCORE_CARD, 0, 0);
    g->SetFont(FONT_IN_GAME_LABELS);
    g->SetColor(GetTextColor());
    if (FONT_IN_GAME_LABELS)
        DrawTaggedString(g, GameText("LABEL_SCIREPORT"), 0, 110, mWidth, 0);

    if (alpha == 255) {
        const Quor::Color text = GetTextColor();
        for (int line = 0; line < 4; ++line) {
            const int shown = ShownValue(line);
            // A line of no points keeps its place but shows nothing.
            if (shown <= 0 || !FONT_IN_GAME_LABELS)
                continue;
            const Line& l = kLines[line];
            g->SetColor(text);
            DrawTaggedString(g, GameText(l.labelId), 80, l.y, mWidth, -1);
            DrawTaggedString(g, Format(l.rateFormat, StatOfLine(line)), 0, l.y, mWidth / 2 + 50, 1);
            DrawTaggedString(g, Format("%d pts", shown), right - 20, l.y, -1, 1);
        }

        // The stamp on the line just finished; the one after line 4 is not drawn.
        const int stampedLine = mPhase == CountingCombos     ? 0
                                : mPhase == CountingBiggest  ? 1
                                : mPhase == CountingMiniGame ? 2
                                                             : -1;
        if (stampedLine >= 0 && mStamp.mPlayState != AnimatedWidget::Finished) {
            g->SetColor(Quor::Color::White);
            const int dy = kLines[stampedLine].y - 65;
            // The origin is moved to the stamp's place and must be moved back, since the drawing
            // below uses the same graphics object.
            g->Translate(right - 130, dy);
            mStamp.Draw(g);
            g->Translate(-(right - 130), -dy);
        }

        if (mPhase == SigningIn && IMAGE_GAME_JANE_SIGNITURE) {
            // The distance left is 225 minus the square of a fifth of the counter: 225 at 0, 125
            // at 50 and 0 at 75. The signature therefore speeds up and stops exactly where the
            // Finished phase draws it. The factor 0.2 and kSignatureUpdates belong together.
            const float slide = 0.2f * static_cast<float>(mCounter);
            const float d = 225.0f - slide * slide;
            g->SetColor(Quor::Color::White);
            DrawOnCardFace(g, IMAGE_GAME_JANE_SIGNITURE, static_cast<float>(right - 180) + d,
                           static_cast<float>(mHeight - 130) + d);
        }

        if (mPhase == Finished) {
            g->SetColor(text);
            if (FONT_IN_GAME_LABELS) {
                DrawTaggedString(g, GameText("LABEL_TOTALBONUS"), 80, 340, mWidth, -1);
                DrawTaggedString(g, Format("%d pts", TotalPoints()), right - 20, 340, -1, 1);
                DrawTaggedString(g, GameText("LBL_SIGNATURE"), right - 150, mHeight - 140, 0, -1);
            }
            g->SetColor(Quor::Color::White);
            if (IMAGE_GAME_JANE_SIGNITURE)
                g->DrawImage(IMAGE_GAME_JANE_SIGNITURE, right - 180, mHeight - 130);
            if (mStamp.mPlayState != AnimatedWidget::Finished) {
                g->Translate(right - 170, 365);
                mStamp.Draw(g);
                g->Translate(-(right - 170), -365);
            }
        }
    }
    DrawScanLines(g);
}

void LevelCompleteMenu::OnDone()
{
    GameServices* services = GetGameServices();
    SessionPort* session = services->GetSessionPort();
    // Without a session the report has already been handed in.
    if (!session)
        return;
    // The lines below still read mStats, so this call must not destroy the menu on the spot.
    session->CloseLevelCompleteMenu();
    session->AddScore(mStats.speciesCollected);
    // The four amounts add up to TotalPoints, but the factors are repeated here; a rate changed in
    // kLines has to change here too.
    session->AddScore(5 * mStats.combosCreated);
    session->AddScore(50 * mStats.biggestCombo);
    session->AddScore(2 * mStats.miniGameScore);
    const int habitatNumber = session->GetHabitatIndex() + 1;
    PlayerProfile* profile = services->GetProfiles().GetCurrentProfile();
    if (profile)
        profile->StoreStats(session->GetStats());
    // The next habitat's session starts from this score.
    services->SetCarriedScore(session->GetScore());
    // The habitat number, the statistics and the score with its bonuses must all be taken from the
    // session before it closes.
    services->CloseGameSession();
    if (profile)
        profile->finishedHabitat = habitatNumber;
    services->ShowReceivingAwardsScreen(habitatNumber);
}

void LevelCompleteMenu::SaveFinishedHabitat()
{
    GameServices* services = GetGameServices();
    SessionPort* session = services->GetSessionPort();
    PlayerProfile* profile = services->GetProfiles().GetCurrentProfile();
    if (!session || !profile)
        return;
    const int habitatNumber = session->GetHabitatIndex() + 1;
    profile->StoreStats(session->GetStats());
    profile->finishedHabitat = habitatNumber;
    ReceivingAwardsScreen::KeepHabitatAward(*profile, habitatNumber);
    // The session's score does not hold the bonuses yet, so they are added here. With 12 species,
    // 4 combos, a biggest combo of 7 and a mini-game score of 30 they are 12 + 20 + 350 + 60 =
    // 442, and a score of 10000 is saved as 10442.
    ReceivingAwardsScreen::SaveNextHabitatStart(*profile, habitatNumber, session->GetScore() + TotalPoints());
}
