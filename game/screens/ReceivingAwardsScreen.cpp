/*
 * Leads the player from a finished habitat to the next one, or to the end of the adventure, as a
 * small state machine stepped by a press counter. Attaching saves the next habitat's start before
 * anything is shown; from there OnContinue counts the presses and moves mMode, and DrawOverlay
 * picks the page from mMode, mPresses and mSpeakerFlag. While the awards screen is up it drives
 * this one, through OnContinue or SpawnPlaque. In the plaque scene OnPlaqueLanded only sets state,
 * and UpdateSmooth acts on it by destroying the plaque. EndAdventure enters the score and writes
 * the files when no habitat follows.
 */
#include "game/screens/ReceivingAwardsScreen.h"

#include <string>

#include "BriscaPhysicsSDK.h"
#include "framework/audio/MusicInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform2D.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/SessionPort.h"
#include "game/screens/AwardCatalogue.h"
#include "game/screens/MainMenu.h"
#include "game/shell/GameServices.h"
#include "game/shell/ImageSize.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/HabitatRegistry.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/HighScoreLists.h"
#include "game/shell/save/LevelStartSave.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"

namespace {

// Ordered by habitat number less one, so the order is fixed: DESERT stands at index 5 to match
// kDesertNumber 6.
const char* const kLetterIds[10] = {
    "STORY_WAPO_LETTER_AMAZON_DONE",  "STORY_WAPO_LETTER_GRANDCANYON_DONE", "STORY_WAPO_LETTER_ALASKA_DONE",
    "STORY_WAPO_LETTER_ARCTIC_DONE",  "STORY_WAPO_LETTER_EUROPE_DONE",      "STORY_WAPO_LETTER_DESERT_DONE",
    "STORY_WAPO_LETTER_AFRICA_DONE",  "STORY_WAPO_LETTER_ASIA_DONE",        "STORY_WAPO_LETTER_AUSTRALIA_DONE",
    "STORY_WAPO_LETTER_PACIFIC_DONE",
};

void StopAllMusic()
{
    if (Quor::MusicInterface* music = GetGameServices()->GetMusic())
        music->StopAllMusic();
}

// A missing song leaves the screen silent and the current song as it was.
void FadeInSong(int songId, const char* file, bool once)
{
    GameServices* services = GetGameServices();
    Quor::MusicInterface* music = services->GetMusic();
    // The song is loaded before SetCurrentSong, so a failed load returns with nothing changed.
    if (!music || !music->LoadMusic(songId, file))
        return;
    services->SetCurrentSong(songId);
    music->FadeIn(songId, 0, 0.7, once);
}

// The lowest habitat index 0..10 with a name, -1 before the habitats are built.
int FirstHabitatIndex(const HabitatRegistry& habitats)
{
    // An index without a habitat answers with the name "empty". With 0 and 1 empty and 2 filled
    // the result is 2.
    for (int i = 0; i <= 10; ++i)
        if (habitats.GetHabitatName(i) != "empty")
            return i;
    return -1;
}

// The centre of the hunter's photo, where the plaque lands and the cage closes.
BriscaPHX2D::Vec2 PhotoCentre()
{
    // 330, 150 is where DrawPlaqueScene draws the photo's top left corner; move one and the other
    // must follow. The half is a whole-number division: a photo 141 wide gives 330 + 70 = 400.
    return BriscaPHX2D::Vec2(330.0f + static_cast<float>(ImageWidth(IMAGE_GAME_HUNTER_PHOTO) / 2),
                             150.0f + static_cast<float>(ImageHeight(IMAGE_GAME_HUNTER_PHOTO) / 2));
}

}  // namespace

ReceivingAwardsScreen::ReceivingAwardsScreen(int habitatNumber) : mHabitatNumber(habitatNumber)
{
    Resize(0, 0, 800, 600);
}

// Covers a screen deleted without being detached; after OnDetached the pointer is null and this
// does nothing.
ReceivingAwardsScreen::~ReceivingAwardsScreen() { DestroyPlaque(); }

void ReceivingAwardsScreen::OnAttached(Quor::WidgetManager* manager)
{
    mManager = manager;
    mMenuManager = manager;
    // Saved on arrival, not at the last press, so a player who leaves during the ceremony
    // continues with the next habitat and the carried score.
    if (PlayerProfile* profile = GetGameServices()->GetProfiles().GetCurrentProfile())
        SaveNextHabitatStart(*profile, mHabitatNumber, GetGameServices()->GetCarriedScore());
    mShine.mFrameDelays.clear();
    mShine.SetUpFromImage(IMAGE_GAME_EFFECTANIM_003);
    StopAllMusic();
    mContinueButton = AddStandardButton("BTN_CONTINUE", (800 - ImageWidth(IMAGE_GAME_BUTTON_LARGE)) / 2, 550, 55, this,
                                        &ReceivingAwardsScreen::OnContinueClicked);
    BasicMenu::OnAttached(manager);
    FadeInSong(kFlightSong, kFlightMusic, false);
}

void ReceivingAwardsScreen::OnDetached(Quor::WidgetManager* manager)
{
    BasicMenu::OnDetached(manager);
    mContinueButton = nullptr;
    DestroyPlaque();
}

// Called from the destructor, OnDetached, SpawnPlaque and UpdateSmooth in whatever order they
// come; the null test and the reset below make repeated calls harmless.
void ReceivingAwardsScreen::DestroyPlaque()
{
    if (!mPlaque)
        return;
    // Out of the widget tree first, then the world deletes it.
    DestroyGameEntity(mPlaque);
    mPlaque = nullptr;
}

bool ReceivingAwardsScreen::HasNextHabitat(const int habitatNumber)
{
    HabitatRegistry& habitats = GetGameServices()->GetHabitats();
    // The finished habitat's number is its index plus one, which is also the index of the next
    // habitat. With the first index 0 and 10 habitats, 9 gives 9 < 10 and a next habitat, 10 gives
    // none. This counts on the habitats having consecutive indexes.
    return habitatNumber < FirstHabitatIndex(habitats) + habitats.GetHabitatCount();
}

void ReceivingAwardsScreen::SaveNextHabitatStart(PlayerProfile& profile, const int habitatNumber, const int score)
{
    const std::string next =
        HasNextHabitat(habitatNumber) ? GetGameServices()->GetHabitats().GetHabitatName(habitatNumber) : kNoHabitat;
    SaveLevelStart(profile, next, -1);
    // Set after SaveLevelStart, so the given score stands whatever that call stored.
    profile.score = score;
}

void ReceivingAwardsScreen::KeepHabitatAward(PlayerProfile& profile, const int habitatNumber)
{
    // Numbers count from 1 and the array from 0: habitat 6 sets awards[5]. A number outside the
    // range is ignored, which keeps the index within the array.
    if (habitatNumber >= 1 && habitatNumber <= kHabitatAwardCount)
        profile.awards[static_cast<size_t>(habitatNumber - 1)] = true;
}

void ReceivingAwardsScreen::KeepAwardAtExit()
{
    GameServices* services = GetGameServices();
    PlayerProfile* profile = services->GetProfiles().GetCurrentProfile();
    if (!profile)
        return;
    KeepHabitatAward(*profile, mHabitatNumber);
    // After the last habitat nothing is left to continue: a quit here ends the adventure, and
    // its score goes into the table the exit writes.
    if (!HasNextHabitat(mHabitatNumber))
        services->GetHighScores().GetList().EnterPlayer(*profile);
}

void ReceivingAwardsScreen::OnContinueClicked()
{
    // This test cannot move into OnContinue: the awards screen calls that one directly while the
    // mode is still AwardsShown, and its call must get through.
    if (mMode == AwardsShown)
        return;
    OnContinue();
}

// With 3 pages, press 1 brings the answer, press 2 the letter, press 3 the awards screen, and the
// fourth call, made as that screen closes, leaves for the next habitat. The Desert has 4 pages:
// press 3 turns the letter, press 4 shows the awards and the fifth call leaves.
void ReceivingAwardsScreen::OnContinue()
{
    GameServices* services = GetGameServices();
    // Counted before the tests, so the numbers below include the present press.
    ++mPresses;
    mSpeakerFlag = !mSpeakerFlag;

    // Tested for equality, so the success song starts once and is not restarted by the Desert's
    // extra letter page.
    if (mPresses == 2) {
        mMode = Letter;
        StopAllMusic();
        FadeInSong(kSuccessSong, kSuccessMusic, true);
    }
    const int pages = GetPageCount();
    if (mPresses == pages) {
        mMode = AwardsShown;
        // The awards screen takes the award's index from 0, hence one less than the number.
        services->ShowAwardsScreen(mHabitatNumber - 1);
    }

    // The plaque scene is left out because its presses also exceed the page count; it has its own
    // ending below.
    if (mPresses > pages && mMode != PlaqueScene) {
        // Asked before the screen is hidden, as the answer decides between the next game and the
        // end of the adventure.
        const bool next = HasNextHabitat(mHabitatNumber);
        services->HideReceivingAwardsScreen();
        if (!next) {
            EndAdventure();
            return;
        }
        // The number of the finished habitat serves as the index of the next: finishing index 3
        // gives number 4 and opens index 4. Adding the difference below brings the new session to
        // exactly the carried score: with 12000 carried and 0 in the session, 12000 is added.
        services->OpenGameSession(0, mHabitatNumber);
        // The score runs on from the habitat just finished.
        if (SessionPort* session = services->GetSessionPort())
            session->AddScore(services->GetCarriedScore() - session->GetScore());
        // The award and the finished habitat reach the file now, not at the next level's end.
        services->WriteProfiles();
        return;
    }

    // The last habitat reaches the plaque scene with 3 presses counted, so the first press there
    // makes 4 and ends it, whether or not the plaque has landed. finishedHabitat is set before
    // EndAdventure because that writes the profiles, and the credits come after it because it
    // returns to the main menu first.
    if (mMode == PlaqueScene && mPresses >= 4) {
        services->HideReceivingAwardsScreen();
        if (PlayerProfile* profile = services->GetProfiles().GetCurrentProfile())
            profile->finishedHabitat = 9;
        EndAdventure();
        services->ShowCreditsMenu();
    }
}

void ReceivingAwardsScreen::EndAdventure()
{
    GameServices* services = GetGameServices();
    // Nothing is left to continue, and the next adventure starts from 0: the score is entered
    // now, as a game over enters it, or it would be lost.
    int row = -1;
    if (PlayerProfile* profile = services->GetProfiles().GetCurrentProfile()) {
        // Without a saved habitat SelectGameMenu::HasSavedGame is false, so the start panel offers
        // only a new game.
        profile->habitatName = kNoHabitat;
        row = services->GetHighScores().GetList().EnterPlayer(*profile);
    }
    // Both files now: the new row must not wait for a clean exit.
    services->WriteProfiles();
    services->WriteHighScores();
    services->ReturnToMainMenu();
    // The menu is fetched only after ReturnToMainMenu. Row stays -1 without a profile, and a
    // negative row opens no table.
    if (MainMenu* menu = services->GetMainMenu(); menu && row >= 0)
        menu->ShowNewHighScore(row);
}

void ReceivingAwardsScreen::SpawnPlaque()
{
    mMode = PlaqueScene;
    mPlaqueLanded = false;
    // A second call must not leave an earlier plaque swinging.
    DestroyPlaque();

    const BriscaPHX2D::Vec2 landing = PhotoCentre();
    FeatureCarrierDesc desc;
    desc.dynamic = 1;
    desc.bodyKind = 0;
    desc.shapeKind = xPhysicsPrimitiveEntityDesc::Circle;
    desc.size = BriscaPHX2D::Vec2(12.0f, 0.0f);
    desc.mass = 330.0f;
    desc.materialName = "wood_hard";
    desc.categoryName = "feature_carrier";
    desc.swingScaleFactor = 2.0f;
    desc.carriedImage = IMAGE_GAME_GOLDENMONKEY;
    desc.shadowImage = IMAGE_GAME_GOLDENMONKEY;
    desc.lockImage = nullptr;
    desc.targetTile = nullptr;
    desc.kind = 1;
    desc.side = 0;
    desc.landingPoint = landing;
    // The plaque starts 500 left of the anchor and level with it, and the anchor is 500 above the
    // landing point, so it swings down a quarter circle of radius 500. Landing at (400, 200), the
    // anchor is (400, -300) and the start (-100, -300), both off the screen. Changing one distance
    // alone makes the arc miss the photo.
    desc.placement = BriscaPHX2D::Vec3(landing.x - 500.0f, landing.y - 500.0f, BriscaPHX2D::bscDegToRad(90.0f));
    desc.anchor = BriscaPHX2D::Vec2(landing.x, landing.y - 500.0f);
    desc.plaqueListener = this;
    // If no carrier comes back mPlaque is null and the scene goes on without it; Continue still
    // works, as it looks only at the mode and the presses.
    mPlaque = dynamic_cast<FeatureCarrier*>(CreateGameEntity(desc));
    if (mPlaque) {
        mPlaque->Move(0, 0);
        if (mManager)
            mManager->AddWidget(mPlaque);
        mPlaque->mOwner = this;
    }
    PlayGameSound(SOUND_SWING);
}

// The plaque is not destroyed here, since the call arrives through the listener given to the
// plaque itself; UpdateSmooth does it later. The flag stays set afterwards and keeps the cage on
// the photo.
void ReceivingAwardsScreen::OnPlaqueLanded()
{
    mPlaqueLanded = true;
    PlayGameSound(SOUND_LOCK_BANANA);
    mShine.Rewind();
    mShine.mPlayState = AnimatedWidget::Stepping;
}

void ReceivingAwardsScreen::UpdateSmooth(float frames)
{
    // The step is set anew at each update, at half the elapsed frames: 2 frames advance the
    // physics by 1.
    if (mMode == PlaqueScene) {
        // Slow motion for the swing.
        GetGameServices()->SetPhysicsStep(frames * 0.5f);
        if (mShine.mPlayState != AnimatedWidget::Finished)
            mShine.Update();
    }
    // The plaque goes the frame after it landed; the tree walk survives the removal.
    if (mPlaqueLanded && mPlaque)
        DestroyPlaque();
}

void ReceivingAwardsScreen::Draw(Quor::Graphics*) { QueueOverlay(55); }

void ReceivingAwardsScreen::DrawOverlay(Quor::Graphics* g)
{
    // With tinting on, the current colour shades the images too, so white is set again after text
    // before the next picture.
    g->SetTintImages(true);
    g->SetColor(Quor::Color::White);
    if (IMAGE_GAME_GAMEMAP)
        g->DrawImage(IMAGE_GAME_GAMEMAP, 0, 0);
    if (FONT_IN_GAME_LABELS) {
        g->SetFont(FONT_IN_GAME_LABELS);
        DrawPanelTitle(g, GameText("LABEL_NEWAWARD"), 30);
    }
    g->SetColor(Quor::Color::White);
    if (IMAGE_GAME_JANE_PHONE)
        g->DrawImage(IMAGE_GAME_JANE_PHONE, 10, 120);
    if (IMAGE_GAME_AUGUST_PHONE)
        g->DrawImage(IMAGE_GAME_AUGUST_PHONE, 610, 120);

    switch (mMode) {
    case Dialogue:
        DrawDialogue(g);
        break;
    case Letter:
        DrawLetter(g);
        break;
    case PlaqueScene:
        DrawPlaqueScene(g);
        break;
    default:
        break;  // the awards screen covers it
    }
    // Last, so that the lines lie over whichever page was drawn.
    DrawScanLines(g);
}

void ReceivingAwardsScreen::DrawDialogue(Quor::Graphics* g)
{
    const int cloudX = (800 - ImageWidth(IMAGE_GAME_TEXT_CLOUD)) / 2;
    g->SetFont(FONT_STORY_TEXT);
    // The flag is true before the first press and false after it. The second press makes it true
    // again, but by then the mode is Letter and this method is no longer called.
    if (mSpeakerFlag) {
        g->SetColor(Quor::Color::White);
        if (IMAGE_GAME_TEXT_CLOUD)
            g->DrawImageMirror(IMAGE_GAME_TEXT_CLOUD, cloudX, 100);
        g->SetColor(GetTextColor());
        if (FONT_STORY_TEXT)
            DrawWrappedText(g, GameText("STORY_AUGUST_HELLO"), Quor::Rect(240, 170, 310, 250));
    } else if (mPresses == 1) {
        g->SetColor(Quor::Color::White);
        if (IMAGE_GAME_TEXT_CLOUD)
            g->DrawImage(IMAGE_GAME_TEXT_CLOUD, cloudX, 100);
        g->SetColor(GetTextColor());
        if (FONT_STORY_TEXT)
            DrawWrappedText(g, GameText("STORY_JANE_ANSWERS"), Quor::Rect(260, 170, 310, 250));
    }
}

void ReceivingAwardsScreen::DrawLetter(Quor::Graphics* g)
{
    g->SetColor(Quor::Color::White);
    if (IMAGE_GAME_WAPPO_MEMO)
        g->DrawImage(IMAGE_GAME_WAPPO_MEMO, (800 - ImageWidth(IMAGE_GAME_WAPPO_MEMO)) / 2, 50);
    g->SetFont(FONT_STORY_TEXT);
    const bool fonts = FONT_STORY_TEXT != nullptr;
    // Only the Desert's second page: at press 2 it gets the common page below, with its own letter
    // and award, like the other habitats.
    if (mHabitatNumber == kDesertNumber && mPresses == 3) {
        g->SetColor(GetTextHoverColor());
        if (fonts) {
            DrawWrappedText(g, GameText("STORY_WAPO_LETTER_DESERT_DONE_1"), Quor::Rect(230, 130, 230, 180));
            DrawWrappedText(g, GameText("STORY_WAPO_LETTER_DESERT_DONE_2"), Quor::Rect(230, 260, 330, 140));
        }
        g->SetColor(Quor::Color::White);
        if (IMAGE_GAME_HUNTER_PHOTO)
            g->DrawImage(IMAGE_GAME_HUNTER_PHOTO, 410, 120);
        return;
    }
    g->SetColor(GetTextColor());
    if (fonts)
        DrawWrappedText(g, GameText("STORY_WAPO_LETTER_PART_ONE"), Quor::Rect(230, 150, 230, 180));
    // The range protects the lookup in kLetterIds, which has ten entries.
    if (mHabitatNumber >= 1 && mHabitatNumber <= 10) {
        g->SetColor(GetTextHoverColor());
        if (fonts)
            DrawWrappedText(g, GameText(kLetterIds[mHabitatNumber - 1]), Quor::Rect(230, 340, 330, 140));
        g->SetColor(Quor::Color::White);
        DrawAwardIcon(mHabitatNumber - 1, g, 470.0f, 210.0f, false, Quor::Color(66, 36, 0, 255), true);
    }
}

void ReceivingAwardsScreen::DrawPlaqueScene(Quor::Graphics* g)
{
    const int photoW = ImageWidth(IMAGE_GAME_HUNTER_PHOTO);
    const int photoH = ImageHeight(IMAGE_GAME_HUNTER_PHOTO);
    g->SetColor(Quor::Color::White);
    if (IMAGE_GAME_WAPPO_MEMO)
        g->DrawImage(IMAGE_GAME_WAPPO_MEMO, (800 - ImageWidth(IMAGE_GAME_WAPPO_MEMO)) / 2, 50);
    if (IMAGE_GAME_HUNTER_PHOTO)
        g->DrawImage(IMAGE_GAME_HUNTER_PHOTO, 330, 150);
    g->SetColor(GetTextColor());
    if (FONT_STORY_TEXT) {
        g->SetFont(FONT_STORY_TEXT);
        DrawWrappedText(g, GameText("STORY_JASON_BUSTED_NEWS"), Quor::Rect(230, 310, 330, 140));
    }
    // Tests the flag and not mPlaque, which is already null soon after the landing.
    if (mPlaqueLanded) {
        g->SetColor(Quor::Color(150, 0, 0, 255));
        if (IMAGE_GAME_JASON_BUSTED)
            g->DrawImage(IMAGE_GAME_JASON_BUSTED, 260, 85);
        g->SetColor(Quor::Color::White);
        if (IMAGE_GAME_CAGE) {
            Quor::Transform2D transform;
            transform.Scale(1.4f, 1.4f);
            const BriscaPHX2D::Vec2 centre = PhotoCentre();
            g->DrawImageTransformF(IMAGE_GAME_CAGE, transform, centre.x, centre.y);
        }
    }
    if (mShine.mPlayState != AnimatedWidget::Finished) {
        // Centres the animation on the photo: with a photo 140 wide and a frame 100 wide, dx is
        // 330 + 20 = 350. A frame larger than the photo gives a negative half and overhangs
        // evenly.
        const int dx = 330 + (photoW - mShine.mWidth) / 2;
        const int dy = 150 + (photoH - mShine.mHeight) / 2;
        g->Translate(dx, dy);
        mShine.Draw(g);
        // Undoes the shift, or the scan lines drawn next would be displaced.
        g->Translate(-dx, -dy);
    }
}
