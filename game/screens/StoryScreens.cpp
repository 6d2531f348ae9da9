/*
 * Runs one page as a state machine stepped by UpdateSmooth: Opening brings the panel in, Building
 * creates the controls, Shown waits, Closing takes the panel out and Closed hands control back to
 * the session. Button actions move it on: on page 0 they lead from item to item through
 * mStoryStep, and OnContinue starts the closing. The painters read the same fields, with mPage
 * choosing the content and mTutorialAlpha, mTick and mDemoStep animating it. Buttons, items and
 * the checkbox are separate widgets given to the widget manager, so they are placed in screen
 * coordinates, while everything painted here is relative to the panel's corner.
 */
#include "game/screens/StoryScreens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform2D.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/GameBoard.h"
#include "game/play/PlayTypes.h"
#include "game/play/SessionPort.h"
#include "game/play/TutorialPages.h"
#include "game/shell/GameServices.h"
#include "game/shell/ImageSize.h"
#include "game/shell/OptionsMenu.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/GameOptions.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"

namespace {

// The test is on the font currently set in g, so callers call SetFont first. Without a font the
// words are left out and the rest of the page still draws.
void DrawText(Quor::Graphics* g, const char* id, const Quor::Rect& rect)
{
    if (g->GetFont())
        g->DrawWrappedText(GameText(id), rect);
}

void DrawPicture(Quor::Graphics* g, Quor::Image* image, int x, int y)
{
    if (image)
        g->DrawImage(image, x, y);
}

void DrawScaled(Quor::Graphics* g, Quor::Image* image, float scale, float x, float y)
{
    if (!image)
        return;
    Quor::Transform2D transform;
    transform.Scale(scale, scale);
    g->DrawImageTransformF(image, transform, x, y);
}

// Indexed by the session's habitat index, so the order here must match it: index 2 gives the
// Alaska text. DrawMiniGameStory checks for 0 to 9 before reading.
const char* const kMiniGameStories[10] = {
    "STORY_STRING_AMAZON_BEFORE_MINIGAME",    "STORY_STRING_GRANDCANYON_BEFORE_MINIGAME",
    "STORY_STRING_ALASKA_BEFORE_MINIGAME",    "STORY_STRING_ARCTIC_BEFORE_MINIGAME",
    "STORY_STRING_EUROPE_BEFORE_MINIGAME",    "STORY_STRING_DESERT_BEFORE_MINIGAME",
    "STORY_STRING_AFRICA_BEFORE_MINIGAME",    "STORY_STRING_ASIA_BEFORE_MINIGAME",
    "STORY_STRING_AUSTRALIA_BEFORE_MINIGAME", "STORY_STRING_PACIFIC_BEFORE_MINIGAME",
};

// A still picture of a tutorial page. y counts up from the panel's bottom when fromBottom is
// set; scale 0 draws the picture as it is.
struct TutorialPicture {
    int page;
    // The address of the picture's global and not its value: the tables are filled once, and
    // reading through the address while drawing finds whatever picture is bound by then.
    Quor::Image** image;
    int x;
    int y;
    bool fromBottom;
    float scale;
};

// A page's entries are drawn in table order, so a frame listed after its tiles lies over them.
// With the bottom at 400, a y of -140 counted up from it gives 260. On page 14 the tiles are 332 -
// 190 = 142 apart, which is 2 x 89 x 0.8 rounded down.
const TutorialPicture kPictures[] = {
    {7, &IMAGE_TILE_MACAW, 230, -140, true, 0.8f},
    {7, &IMAGE_TILE_MACAW, 292, -140, true, 0.8f},
    {7, &IMAGE_GAME_FRAMEX2, 261, -140, true, 0.8f},
    {11, &IMAGE_GAME_TUBES_TUTORIAL, 45, 265, false, 0.0f},
    // Scattered frames are never side by side on the board: these two stand with a cell between
    // them (two steps of 89 px at this scale).
    {14, &IMAGE_TILE_COYOTE, 190, -140, true, 0.8f},
    {14, &IMAGE_TILE_COYOTE, 332, -140, true, 0.8f},
    {14, &IMAGE_GAME_FRAMEX1, 190, -145, true, 0.8f},
    {14, &IMAGE_GAME_FRAMEX1, 332, -145, true, 0.8f},
    {16, &IMAGE_GAME_FRAMEX1, 180, -165, true, 0.6f},
    {16, &IMAGE_GAME_WAVEARROW, 240, -175, true, 0.0f},
    {17, &IMAGE_GAME_SHUFFLECOIN_ITEM, 40, -160, true, 0.0f},
    {18, &IMAGE_GAME_BUCKET_ITEM, 40, -160, true, 0.0f},
    {19, &IMAGE_GAME_TORCH_ITEM, 40, -160, true, 0.0f},
    {20, &IMAGE_GAME_HUNTER, 150, -200, true, 0.0f},
    {20, &IMAGE_GAME_CAGE, 280, -200, true, 0.0f},
    {20, &IMAGE_GAME_WAVEARROW, 230, -175, true, 0.0f},
    {21, &IMAGE_GAME_ANIMAL_RESCUED, 200, -160, true, 0.0f},
};

// A row of tiles and, while the demonstration step is at most lastStep, the chain drawn so far
// and the pointer on the next tile. Positions count up from the panel's bottom.
struct ChainDemo {
    int page;
    struct Tile {
        Quor::Image** image;
        int x;
    } tiles[4];
    // Keeps the drawing off the unused {nullptr, 0} place. Page 15 uses all four places for two
    // tiles and two signs, and its spacing of 86 runs from tile to tile (150 to 236), not from
    // picture to picture.
    int tileCount;
    int tileY;
    // The demonstration steps run from 0 to 3, so a lastStep of 2 leaves one step with the bare
    // tiles before the chain starts again, and 1 leaves two.
    int lastStep;
    int elements;  // line pictures per segment, 8 pixels apart
    int lineX;
    int spacing;
    int lineY;
    int pointerX;  // plus spacing x step
    bool goldHint;
    bool mouse;
    int mouseX;  // plus spacing x step
    int mouseY;
};

// Spacing has to equal the distance between the tiles, or line and pointer drift away from them.
// Page 5 at step 2: the tiles at 150, 210 and 270 are 60 apart, the pointer stands at 135 + 2 x 60
// = 255 plus half its width, and the first segment's eight line pictures start at 180 to 236,
// where the second takes over at 240.
const ChainDemo kChainDemos[] = {
    {5,
     {{&IMAGE_TILE_MACAW, 150}, {&IMAGE_TILE_MACAW, 210}, {&IMAGE_TILE_MACAW, 270}, {nullptr, 0}},
     3,
     -185,
     2,
     8,
     180,
     60,
     -142,
     135,
     false,
     true,
     160,
     -135},
    {6,
     {{&IMAGE_TILE_ANACONDA, 65}, {&IMAGE_TILE_MACAW, 151}, {&IMAGE_TILE_FRUITS, 237}, {nullptr, 0}},
     3,
     -55,
     2,
     12,
     95,
     86,
     -12,
     57,
     false,
     true,
     82,
     -5},
    {8,
     {{&IMAGE_TILE_TAPIR, 135}, {&IMAGE_TILE_TAPIR, 215}, {&IMAGE_TILE_TAPIR, 295}, {nullptr, 0}},
     3,
     -175,
     2,
     10,
     175,
     80,
     -132,
     115,
     true,
     false,
     0,
     0},
    {15,
     {{&IMAGE_TILE_BLACKBEAR, 150},
      {&IMAGE_GAME_GENDER_MALE, 220},
      {&IMAGE_TILE_BLACKBEAR, 236},
      {&IMAGE_GAME_GENDER_FEMALE, 306}},
     4,
     -200,
     1,
     12,
     180,
     86,
     -157,
     142,
     false,
     true,
     167,
     -150},
};

}  // namespace

// The size is set before ShowPage because a story page is only moved there; a tutorial page is
// resized again to its own picture.
StoryScreens::StoryScreens(int page)
{
    mItemGlow.SetUpFromImage(IMAGE_GAME_EFFECTANIM_TILE_SHOWING_UP);
    mItemGlow.mPlayMode = AnimatedWidget::LoopForward;
    mItemGlow.mScale = 1.25f;
    mItemGlow.mDrawColor = Quor::Color(255, 155, 0, 128);
    mRainbow.SetUpFromImage(IMAGE_GAME_EFFECTANIM_RAINBOW);
    // Without its picture the rainbow never plays.
    if (!mRainbow.mImage)
        mRainbow.mPlayState = AnimatedWidget::Finished;
    Resize(kStoryX, kStoryY, ImageWidth(IMAGE_GAME_STORY_BACK), ImageHeight(IMAGE_GAME_STORY_BACK));
    ShowPage(page);
}

// Sets the starting position and state; the controls follow later from Build. A story panel starts
// 612 pixels above its resting place, while a tutorial panel stands in place and fades in, so its
// mPanelY stays 0.
void StoryScreens::ShowPage(int page)
{
    GameServices* services = GetGameServices();
    mPage = page;
    if (IsTutorial()) {
        Resize(0, 0, ImageWidth(IMAGE_GAME_TUTORIAL), ImageHeight(IMAGE_GAME_TUTORIAL));
        mPanelY = 0;
        // Its arrow points out of the panel at the board's progress bar.
        if (page == 12)
            Move(236, 0);
        services->PlaySoundById(SOUND_TUTORIAL_APPEAR);
    } else {
        Move(kStoryX, kHiddenY);
        mPanelY = kHiddenY;
        services->PlaySoundById(SOUND_STORY_APPEAR);
    }
    mState = Opening;
}

void StoryScreens::OnAttached(Quor::WidgetManager* manager)
{
    mWidgetManager = manager;
    BasicMenu::OnAttached(manager);
}

// The controls stand in the manager on their own, so they have to be taken out here or they would
// outlast the page.
void StoryScreens::OnDetached(Quor::WidgetManager* manager)
{
    BasicMenu::OnDetached(manager);
    Remove(mIntroContinueButton);
    Remove(mContinueButton);
    Remove(mDiaryItem);
    Remove(mTubesItem);
    Remove(mBackpackItem);
    Remove(mDisableBox);
}

// The pointer is cleared because it also tells whether the control exists, as CollectHintY relies
// on. Several callers run inside the action of the very button they remove, so the button must not
// be destroyed on the spot.
void StoryScreens::Remove(Quor::Widget*& widget)
{
    RemoveAndDefer(mWidgetManager, widget);
    widget = nullptr;
}

// The action is OnContinue unless the caller replaces it, as Build does on page 0, where the first
// press brings the first item instead of closing the page.
MenuItem* StoryScreens::AddContinueButton(int x, int y)
{
    MenuItem* button = MakeStandardButton("BTN_CONTINUE", x, y, 55, false);
    button->SetAction(this, &StoryScreens::OnContinue);
    if (mWidgetManager)
        mWidgetManager->AddWidget(button);
    return button;
}

// Places the item 60 right of the panel's centre and 130 below its top. The glow and the text in
// DrawOpeningStory use fixed positions that suit this place, so they have to change together. The
// caller sets the action.
MenuItem* StoryScreens::AddItem(Quor::Image* image)
{
    auto* item = new MenuItem();
    item->Resize(mX + (mWidth - ImageWidth(image)) / 2 + 60, mY + 130, ImageWidth(image), ImageHeight(image));
    item->SetImage(image);
    item->SetOverImage(image);
    item->mOverlayPriority = 55;
    item->mClickSound = SOUND_COLLECTED_TILE;
    item->mHoverSound = SOUND_BUTTON_ROLLOVER;
    if (mWidgetManager)
        mWidgetManager->AddWidget(item);
    return item;
}

int StoryScreens::IntroButtonX() const { return mX + (mWidth - ImageWidth(IMAGE_GAME_BUTTON_LARGE)) / 2 + 80; }
int StoryScreens::IntroButtonY() const { return mY + mHeight - 70; }

int StoryScreens::ControlsHeight() const { return mPage == 6 ? ImageHeight(IMAGE_GAME_SUBMENU) : mHeight; }

// The line is relative to the panel for tutorial pages, whose mPanelY is 0. A submenu picture 400
// high would put page 6's line at 400 - 110 = 290.
int StoryScreens::PicturesBottom() const
{
    // Page 6 shows the smaller frame: tiles placed up from the panel's bottom would hang below
    // that frame, over the level's buttons. They stand above the page's controls instead.
    if (mPage == 6)
        return mPanelY + ControlsHeight() - kFoodChainDemoLift;
    return mPanelY + mHeight;
}

// Only the slide and the rainbow's sweep are scaled by steps; the fades, mTick and the
// demonstration count calls. A state set in one call is acted on in the next, so Building and
// Closed each take a call of their own.
void StoryScreens::UpdateSmooth(float steps)
{
    ++mTick;
    if (mRainbow.mPlayState == AnimatedWidget::Stepping)
        mRainbow.Update();
    // The rainbow sweeps along the habitat progress bar while the diary is shown.
    if (mStoryStep == StepDiary)
        mRainbowX += 7.5f * steps;

    // At least a pixel a frame: a frame shorter than an eighth of an update would never move.
    const int slide = std::max(1, static_cast<int>(kSlidePerStep * steps));
    switch (mState) {
    case Shown:
        if (mPage == StoryPageOpening)
            mItemGlow.Update();
        // Advances the demonstration every 40 calls. Tick 40 is left out, so the first change
        // comes at 80 and turns the initial 3 into 0: the page opens on the bare tiles, then the
        // chain is drawn from its beginning.
        if (mTick % 40 == 0 && mTick > 40) {
            if (++mDemoStep > 3)
                mDemoStep = 0;
        }
        break;
    case Opening:
        if (IsTutorial()) {
            mTutorialAlpha += kFadePerFrame;
            // The 31st call gives 248 and the 32nd 256, which is cut to 255 because the value is
            // used as a colour's alpha.
            if (mTutorialAlpha > 255) {
                mTutorialAlpha = 255;
                mState = Building;
            }
        } else {
            if (mPanelY < kStoryY) {
                mPanelY += slide;
                Move(kStoryX, mPanelY);
            }
            // Tested after the move and not as its alternative, so the call that arrives also
            // stops. With steps at 1 the panel reaches 16 after 77 calls and is set back to
            // exactly 12, the place Build measures its buttons from.
            if (mPanelY >= kStoryY) {
                Move(kStoryX, kStoryY);
                mPanelY = kStoryY;
                mState = Building;
            }
        }
        break;
    case Building:
        // Has to wait until the panel rests: the controls are placed once from mX and mY.
        Build();
        mState = Shown;
        break;
    case Closing:
        if (IsTutorial()) {
            mTutorialAlpha -= kFadePerFrame;
            if (mTutorialAlpha <= 0) {
                mTutorialAlpha = 0;
                mState = Closed;
            }
        } else {
            if (mPanelY > kHiddenY) {
                mPanelY -= slide;
                Move(kStoryX, mPanelY);
            }
            if (mPanelY <= kHiddenY)
                mState = Closed;
        }
        break;
    case Closed:
        ActOnClose();
        break;
    default:
        break;
    }
}

// Tutorial pages keep their button in mIntroContinueButton and the text pages in mContinueButton,
// which is why OnContinue removes a different one for each kind.
void StoryScreens::Build()
{
    if (mPage == StoryPageOpening) {
        mIntroContinueButton = AddContinueButton(IntroButtonX(), IntroButtonY());
        mIntroContinueButton->SetAction(this, &StoryScreens::OnIntroContinue);
        mStoryStep = StepGreeting;
    } else if (mPage >= StoryPageBeforeMiniGame && mPage <= StoryPageSamplingHelp) {
        mContinueButton = AddContinueButton(IntroButtonX(), IntroButtonY());
        mStoryStep = StepFinalNote;
    } else if (IsTutorial()) {
        mStoryStep = StepGreeting;
        const int h = ControlsHeight();
        mIntroContinueButton = AddContinueButton(mX + 200, mY + h - 60);
        auto* box = new CustomOptionsCheckbox(this, kDisableBoxId);
        box->Resize(mX + 30, mY + h - 60, ImageWidth(IMAGE_GAME_CHECKBOX_UNCHECKED),
                    ImageHeight(IMAGE_GAME_CHECKBOX_UNCHECKED));
        // The box asks the opposite of the stored option, ticked meaning no tips, so the value is
        // inverted here and again in OnCheckboxToggled.
        box->mChecked = !GetGameServices()->GetOptions().tutorialTips;
        box->mOverlayPriority = 55;
        box->mOwner = this;
        mDisableBox = box;
        if (mWidgetManager)
            mWidgetManager->AddWidget(box);
    }
}

// First link of page 0's chain: continue, tubes, diary, backpack, continue. Each handler removes
// the widget just clicked, adds the next with its own action and sets mStoryStep, which selects
// the text, so there is one thing to click at a time.
void StoryScreens::OnIntroContinue()
{
    Remove(mIntroContinueButton);
    mTubesItem = AddItem(IMAGE_GAME_TESTTUBES);
    mTubesItem->SetAction(this, &StoryScreens::OnTubesCollected);
    mStoryStep = StepTubes;
}

// Takes the screen position of the animation's centre, which DrawOverlay converts. The rewind lets
// the one animation start afresh for each item, even if it is still playing for the item before.
void StoryScreens::StartRainbow(float x, float y)
{
    mRainbowX = x;
    mRainbowY = y;
    if (!mRainbow.mImage)
        return;
    mRainbow.Rewind();
    mRainbow.mPlayState = AnimatedWidget::Stepping;
}

// StepDiary also makes UpdateSmooth push the rainbow to the right: from 256 it reaches 331 after
// ten calls with steps at 1. For the other two items it stays where it starts.
void StoryScreens::OnTubesCollected()
{
    mStoryStep = StepGreeting;
    StartRainbow(256.0f, 580.0f);  // over the habitat progress bar
    Remove(mTubesItem);
    mDiaryItem = AddItem(IMAGE_GAME_DIARY);
    mDiaryItem->SetAction(this, &StoryScreens::OnDiaryCollected);
    mStoryStep = StepDiary;
    if (SessionPort* session = GetGameServices()->GetSessionPort())
        session->SetFadeProgressIn(true);
}

void StoryScreens::OnDiaryCollected()
{
    mStoryStep = StepGreeting;
    StartRainbow(120.0f, 150.0f);  // over the left panel
    Remove(mDiaryItem);
    mBackpackItem = AddItem(IMAGE_GAME_BACKPACK_SMALL);
    mBackpackItem->SetAction(this, &StoryScreens::OnBackpackCollected);
    mStoryStep = StepBackpack;
    if (SessionPort* session = GetGameServices()->GetSessionPort())
        session->SetFadePanelIn(true);
}

void StoryScreens::OnBackpackCollected()
{
    mStoryStep = StepGreeting;
    StartRainbow(30.0f, 400.0f);  // over the inventory
    Remove(mBackpackItem);
    // This button keeps the default OnContinue action, so the next press closes the page.
    mContinueButton = AddContinueButton(IntroButtonX(), IntroButtonY());
    mStoryStep = StepFinalNote;
    if (SessionPort* session = GetGameServices()->GetSessionPort())
        session->SetFadeInventoryIn(true);
}

// The controls go at once, before the panel starts to leave, so the page cannot be continued
// twice. A tutorial page is marked as seen here, on the player's press, and not when it is shown.
void StoryScreens::OnContinue()
{
    if (IsTutorial()) {
        Remove(mIntroContinueButton);
        Remove(mDisableBox);
        if (PlayerProfile* profile = GetGameServices()->GetProfiles().GetCurrentProfile())
            TutorialPages::MarkSeen(*profile, mPage);
    } else {
        Remove(mContinueButton);
    }
    mState = Closing;
}

void StoryScreens::OnCheckboxToggled(int id, bool checked)
{
    if (id == kDisableBoxId)
        GetGameServices()->GetOptions().tutorialTips = !checked;
}

void StoryScreens::ActOnClose()
{
    // The application removes the screen now; should it stay a frame longer, it must not act twice.
    if (mCloseHandled)
        return;
    mCloseHandled = true;
    GameServices* services = GetGameServices();
    SessionPort* session = services->GetSessionPort();
    GameBoard* board = session ? session->GetBoard() : nullptr;
    // The page decides both states: the opening story starts a new board filling, the help pages
    // return to an idle board and tutorial pages to a clearing one. Without a session the screen
    // is still taken down below.
    if (session) {
        if (mPage == StoryPageOpening) {
            session->CreateControls();
            session->SetSessionState(SessionNewBoard);
            if (board)
                board->SetBoardState(BoardFilling);
        } else if (mPage == StoryPageBeforeMiniGame) {
            session->SetSessionState(SessionStartMiniGame);
        } else if (mPage == StoryPageInventoryHelp || mPage == StoryPageSamplingHelp) {
            session->SetSessionState(SessionPlaying);
            if (board)
                board->SetBoardState(BoardIdle);
        } else if (IsTutorial()) {
            session->SetSessionState(SessionPlaying);
            if (board)
                board->SetBoardState(BoardClearing);
            session->RefreshBonusPattern();
            const TutorialPage* page = TutorialPages::Find(mPage);
            // A page that Find does not know gives None, so no hint starts to blink.
            const TutorialPulse pulse = page ? page->pulseAfterClose : TutorialPulse::None;
            if (pulse == TutorialPulse::Elements)
                session->SetElementsHintBlink(true);
            else if (pulse == TutorialPulse::Backpack)
                session->SetBackpackHintBlink(true);
            if (mPage == StoryPageSurvivor && board)
                board->InfectRandomTile();
        }
    }
    // The screen may be let go from here on, so nothing below touches a member; session is a local
    // read earlier. Unfreezing comes last so that the session goes on with its new states already
    // set.
    services->HideStoryScreens();
    if (session)
        session->Unfreeze();
}

void StoryScreens::Draw(Quor::Graphics*) { QueueOverlay(55); }

void StoryScreens::DrawOverlay(Quor::Graphics* g)
{
    g->SetColor(Quor::Color::White);
    g->SetTintImages(true);
    if (!IsTutorial())
        DrawPicture(g, IMAGE_GAME_STORY_BACK, 0, 0);
    switch (mPage) {
    case StoryPageOpening:
        DrawOpeningStory(g);
        break;
    case StoryPagePortrait:
        g->SetColor(Quor::Color::White);
        DrawPicture(g, IMAGE_GAME_STORY_JANEPORTRET, 16, 16);
        break;
    case StoryPageBeforeMiniGame:
        DrawMiniGameStory(g);
        break;
    case StoryPageInventoryHelp:
        DrawInventoryHelp(g);
        break;
    case StoryPageSamplingHelp:
        DrawSamplingHelp(g);
        break;
    default:
        DrawTutorial(g);
        break;
    }
    if (mRainbow.mPlayState == AnimatedWidget::Stepping && mRainbow.mImage) {
        g->SetColor(Quor::Color::White);
        g->SetTintImages(true);
        // Turns the centre's screen position into a corner relative to the panel: on a story page
        // resting at 248, 12 the point 256, 580 becomes 8, 568, less half the picture. The shift
        // is undone afterwards, or the scan lines would move with it.
        const float dx = mRainbowX - mX - mRainbow.mWidth / 2;
        const float dy = mRainbowY - mY - mRainbow.mHeight / 2;
        g->TranslateF(dx, dy);
        mRainbow.Draw(g);
        g->TranslateF(-dx, -dy);
    }
    DrawScanLines(g);
}

// The row matching mStoryStep gives the text, its colour and the height of its box. Item rows keep
// to 80, ending at 40 + 80 = 120, because the item stands from 130 down; only they go on to the
// glow and the caption.
void StoryScreens::DrawOpeningStory(Quor::Graphics* g)
{
    struct Step {
        int step;
        const char* textId;
        bool red;
        int height;
        bool item;  // glow and hint
    };
    static const Step kSteps[] = {
        {StepGreeting, "STORY_STRING_GREETINGS", false, 420, false},
        {StepTubes, "STORY_STRING_CONTAINERS", true, 80, true},
        {StepDiary, "STORY_STRING_DIARY", true, 80, true},
        {StepBackpack, "STORY_STRING_BACKPACK", true, 80, true},
        {StepFinalNote, "STORY_STRING_FINALNOTE", true, 80, false},
    };
    const Quor::Color letterRed(128, 0, 0);
    g->SetColor(Quor::Color::White);
    DrawPicture(g, IMAGE_GAME_STORY_JANEPORTRET, 16, 16);
    g->SetFont(FONT_STORY_TEXT);
    for (const Step& s : kSteps) {
        if (s.step != mStoryStep)
            continue;
        g->SetColor(s.red ? letterRed : GetTextColor());
        DrawText(g, s.textId, Quor::Rect(150, 40, 350, s.height));
        if (!s.item)
            break;
        g->SetTintImages(true);
        g->Translate(270, 120);
        mItemGlow.Draw(g);
        g->Translate(-270, -120);
        g->SetColor(letterRed);
        if (g->GetFont())
            g->DrawTaggedString(kCollectHint, 100, CollectHintY(g->GetFont()->GetAscent()), mWidth - 100, 0);
        break;
    }
}

// The item's mY is a screen position, so the panel's is subtracted, which leaves AddItem's 130.
// With an ascent of 15, a picture 80 high gives 225 and the caption stays at 230; one 120 high
// moves it to 265.
int StoryScreens::CollectHintY(int ascent) const
{
    // At 230 under an item of up to about 90 pixels; a taller picture would cover the words, so
    // they move down below it.
    const MenuItem* item = mTubesItem ? mTubesItem : mDiaryItem ? mDiaryItem : mBackpackItem;
    return item ? std::max(230, item->mY - mY + item->mHeight + ascent) : 230;
}

void StoryScreens::DrawMiniGameStory(Quor::Graphics* g)
{
    g->SetColor(Quor::Color::White);
    DrawPicture(g, IMAGE_GAME_STORY_JANEPORTRET, 16, 16);
    g->SetFont(FONT_STORY_TEXT);
    g->SetColor(GetTextColor());
    SessionPort* session = GetGameServices()->GetSessionPort();
    // Without a session the index is -1, and like any index outside the table it leaves the
    // portrait without text.
    const int habitat = session ? session->GetHabitatIndex() : -1;
    if (habitat >= 0 && habitat < 10)
        DrawText(g, kMiniGameStories[habitat], Quor::Rect(150, 40, 350, 420));
}

void StoryScreens::DrawInventoryHelp(Quor::Graphics* g)
{
    g->SetColor(Quor::Color::White);
    DrawPicture(g, IMAGE_GAME_TORCH, 50, 70);
    DrawPicture(g, IMAGE_GAME_BUCKET, 50, 230);
    DrawPicture(g, IMAGE_GAME_SHUFFLECOIN, 50, 350);
    g->SetColor(GetTextColor());
    g->SetFont(FONT_IN_GAME_LABELS);
    DrawText(g, "LBL_HELP_INVENTORY_TITLE", Quor::Rect(150, 45, 350, 420));
    g->SetFont(FONT_STORY_TEXT);
    DrawText(g, "LBL_HELP_TORCH", Quor::Rect(150, 90, 350, 140));
    DrawText(g, "LBL_HELP_WATER", Quor::Rect(150, 225, 350, 140));
    DrawText(g, "LBL_HELP_SHUFFLE", Quor::Rect(150, 350, 350, 140));
}

void StoryScreens::DrawSamplingHelp(Quor::Graphics* g)
{
    struct Row {
        Quor::Image** picture;
        const char* textId;
    };
    static const Row kRows[] = {
        {&IMAGE_GAME_SM_FOODCHAIN, "LBL_HELP_SAMPLING_FOODCHAIN"},
        {&IMAGE_GAME_SM_MATCHSAME, "LBL_HELP_SAMPLING_MATCHSAME"},
        {&IMAGE_GAME_SM_MATCHPAIRS, "LBL_HELP_SAMPLING_MATCHPAIRS"},
        {&IMAGE_GAME_SM_MATCHSEARCH, "LBL_HELP_SAMPLING_FINDINFECTED"},
    };
    g->SetFont(FONT_STORY_TEXT);
    int y = 30;
    for (const Row& row : kRows) {
        g->SetColor(Quor::Color::White);
        DrawPicture(g, IMAGE_GAME_ELEMENTS_HOLDER_ROLLOVER, 25, y);
        DrawPicture(g, *row.picture, 45, y + 25);
        g->SetColor(GetTextColor());
        DrawText(g, row.textId, Quor::Rect(150, y, 350, 140));
        // With a holder picture 90 high the rows would start at 30, 140, 250 and 360.
        y += ImageHeight(IMAGE_GAME_ELEMENTS_HOLDER_ROLLOVER) + 20;
    }
    g->SetFont(FONT_IN_GAME_LABELS);
    g->SetColor(GetTextColor());
    DrawText(g, "LBL_HELP_SAMPLING_TITLE", Quor::Rect(150, 20, 350, 420));
}

// Everything here is drawn with the alpha a, so the page fades as one. The dark backdrop takes a
// quarter of it, at most 63 of 255, and the board stays visible behind.
void StoryScreens::DrawTutorial(Quor::Graphics* g)
{
    const int a = mTutorialAlpha;
    const Quor::Color white(255, 255, 255, a);
    Quor::Color text = GetTextColor();
    text.mAlpha = a;

    g->SetColor(Quor::Color(0, 0, 0, a / 4));
    // The origin is the panel's corner, so the screen begins at -mX, -mY: on page 12, moved to x
    // 236, the fill starts at -236.
    g->FillRect(-mX, -mY, 800, 600);
    g->SetColor(white);
    g->SetTintImages(true);
    DrawPicture(g, mPage == 6 ? IMAGE_GAME_SUBMENU : IMAGE_GAME_TUTORIAL, 0, 0);

    g->SetFont(FONT_IN_GAME_LABELS);
    if (g->GetFont()) {
        const std::string title = GameText("LABEL_TUTORIAL");
        const int width = ImageWidth(IMAGE_GAME_SUBMENU);
        g->SetColor(white);
        g->DrawTaggedString(title, 1, 36, width, 0);
        g->SetColor(Quor::Color(0, 130, 49, a));
        g->DrawTaggedString(title, 0, 35, width, 0);
    }
    g->SetColor(text);
    // Measured from ControlsHeight like the checkbox in Build, so on page 6 the label stays beside
    // its box.
    DrawText(g, "LABEL_TUTORIALDISABLE", Quor::Rect(70, mPanelY + ControlsHeight() - 50, 210, 30));

    g->SetColor(white);
    g->SetTintImages(true);
    DrawPicture(g, IMAGE_GAME_STORY_JANEPORTRET, 30, 60);

    g->SetFont(FONT_STORY_TEXT);
    g->SetColor(text);
    if (const TutorialPage* page = TutorialPages::Find(mPage)) {
        const int y = (mPage == 5 || mPage == 9 || mPage == 10) ? 80 : 60;
        DrawText(g, page->textId, Quor::Rect(150, y, 210, 300));
    }

    g->SetColor(white);
    DrawTutorialPictures(g, PicturesBottom());
}

void StoryScreens::DrawTutorialPictures(Quor::Graphics* g, int bottom)
{
    const Quor::Color white(255, 255, 255, mTutorialAlpha);
    DrawChainDemo(g, bottom);
    if (mPage == 12 && IMAGE_GAME_WAVEARROW) {
        g->SetColor(white);
        // At -50 the arrow lies left of the panel, at screen x 186; ShowPage's move to 236 makes
        // that room.
        g->DrawImageMirror(IMAGE_GAME_WAVEARROW, -50, mHeight / 2);
    }
    if (mPage == 16 && IMAGE_TILE_ORCA) {
        // The orca pulses in size and redness, a degree of the wave per drawn frame.
        const double s = std::sin(mTick * 3.14159265358979323846 / 180.0);
        // At s = 1 the sum is -1, hence the floor of 0: full red at scale 1.1. At s = 0 green is
        // 127 at scale 1.0, and at s = -1 it is 255, the picture's own colours at 0.9.
        const int green = std::max(0, 127 + static_cast<int>(-128.0 * s));
        g->SetColor(Quor::Color(255, green, green, mTutorialAlpha));
        g->SetLinearBlend(true);
        DrawScaled(g, IMAGE_TILE_ORCA, static_cast<float>(1.0 + 0.1 * s), 323.0f, static_cast<float>(bottom - 147));
    }
    for (const TutorialPicture& p : kPictures) {
        if (p.page != mPage || !*p.image)
            continue;
        g->SetColor(white);
        const int y = p.fromBottom ? bottom + p.y : p.y;
        if (p.scale > 0.0f)
            DrawScaled(g, *p.image, p.scale, static_cast<float>(p.x), static_cast<float>(y));
        else
            g->DrawImage(*p.image, p.x, y);
    }
}

// Draws from back to front: gold hint, tiles, line, pointer and mouse picture. A page without an
// entry in the table draws nothing here.
void StoryScreens::DrawChainDemo(Quor::Graphics* g, int bottom)
{
    const ChainDemo* demo = nullptr;
    for (const ChainDemo& d : kChainDemos)
        if (d.page == mPage)
            demo = &d;
    if (!demo)
        return;
    const int d = mDemoStep;
    const int pw = ImageWidth(IMAGE_CUSTOM_POINTER);
    const int ph = ImageHeight(IMAGE_CUSTOM_POINTER);
    g->SetColor(Quor::Color(255, 255, 255, mTutorialAlpha));
    // The hint lies under the tile the pointer has reached: 135 + 80 = 215 and 135 + 160 = 295 are
    // the second and third tile of page 8. The numbers are that page's, so another entry with
    // goldHint would need the same layout.
    if (demo->goldHint && d >= 1 && d <= 2)
        DrawPicture(g, IMAGE_GAME_HINT_GOLD, 135 + 80 * d, bottom + demo->tileY);
    for (int i = 0; i < demo->tileCount; ++i)
        DrawPicture(g, *demo->tiles[i].image, demo->tiles[i].x, bottom + demo->tileY);
    if (d > demo->lastStep)
        return;
    // At step d there are d finished segments, so step 0 draws none and step 2 on page 6 draws 2 x
    // 12 = 24 line pictures.
    for (int j = 0; j < d; ++j)
        for (int e = 0; e < demo->elements; ++e)
            DrawPicture(g, IMAGE_GAME_LINE_ELEMENT, demo->lineX + j * demo->spacing + 8 * e, bottom + demo->lineY);
    DrawPicture(g, IMAGE_CUSTOM_POINTER, demo->pointerX + demo->spacing * d + pw / 2, bottom + demo->tileY + ph / 2);
    if (demo->mouse)
        DrawPicture(g, IMAGE_GAME_MOUSE_LBTN, demo->mouseX + demo->spacing * d + pw / 2,
                    bottom + demo->mouseY + ph / 2);
}
