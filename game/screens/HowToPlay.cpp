/*
 * Shows the help as a table of pages and plays small looping demonstrations on some of them.
 * DrawOverlay walks the current page's elements in order, so later ones cover earlier ones, and
 * calls DrawDemonstration where the page's Demo element stands. Two values drive the movement:
 * mTickCounter counts frames since the page last changed, and UpdateSmooth advances mDemoStep from
 * it. The demonstrations are chosen by page number, so the table's order and that switch must be
 * changed together.
 */
#include "game/screens/HowToPlay.h"

#include <cmath>
#include <utility>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform2D.h"
#include "game/screens/MainMenu.h"
#include "game/shell/GameServices.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/GameOptions.h"

using BriscaPHX2D::Vec2;

namespace {

// One thing a page draws, in page order: a wrapped text, a picture, or the page's demonstration.
struct HelpElement {
    // Decides which fields count: Text reads textId, the point, width and height; Picture reads
    // image, the point, fromBottom and scale; Demo reads none of them.
    enum Kind { Text, Picture, Demo } kind;
    const char* textId;
    // An id and not a picture pointer, because kHelpPages is filled at program start; ImageOf
    // looks the picture up at each draw.
    ResourceId image;
    float x, y;       // a picture's top-left corner, or its centre when scaled
    bool fromBottom;  // y counts up from the screen's bottom line
    float scale;      // 0: drawn as it is, top-left at the point
    int width, height;
};

constexpr HelpElement TextAt(const char* id, int x, int y, int w, int h)
{
    return {HelpElement::Text, id, ResourceId(0), float(x), float(y), false, 0.0f, w, h};
}
constexpr HelpElement PictureAt(ResourceId image, float x, float y)
{
    return {HelpElement::Picture, nullptr, image, x, y, false, 0.0f, 0, 0};
}
// The height is stored negated because DrawOverlay adds y to the bottom line: 270 up from a bottom
// line at 600 is drawn at 330.
constexpr HelpElement PictureUp(ResourceId image, float x, float upFromBottom)
{
    return {HelpElement::Picture, nullptr, image, x, -upFromBottom, true, 0.0f, 0, 0};
}
// The scale must be above 0. At 0 DrawOverlay would take the point as the top-left corner and draw
// the picture at its own size.
constexpr HelpElement ScaledAt(ResourceId image, float scale, float x, float y)
{
    return {HelpElement::Picture, nullptr, image, x, y, false, scale, 0, 0};
}
// Here the height leads to the picture's centre: 275 up from a bottom line at 600 puts the centre
// at 325.
constexpr HelpElement ScaledUp(ResourceId image, float scale, float x, float upFromBottom)
{
    return {HelpElement::Picture, nullptr, image, x, -upFromBottom, true, scale, 0, 0};
}
// Its place in a page's list decides what the demonstration covers. On page 4 it comes after the
// three animals in a row, so the lines lie over them, but before the two jaguars and their frame.
constexpr HelpElement kDemo{HelpElement::Demo, nullptr, ResourceId(0), 0, 0, false, 0.0f, 0, 0};

struct HelpPage {
    const char* titleId;
    std::vector<HelpElement> elements;
    // Applies to the whole page; a page can't mix white pictures with pictures in the text colour.
    bool picturesInTextColour;
};

// A page's place here is its number in mPage, counted from 0. The pages holding kDemo are 0, 3, 4,
// 5, 6 and 16, and DrawDemonstration has a case for each; inserting, removing or moving a page
// means renumbering those cases. With fewer entries than kPageCount, the remaining pages would be
// empty and have a null title.
const HelpPage kHelpPages[HowToPlay::kPageCount] = {
    {"HTP_LABEL_0",
     {TextAt("HTP_PAGE_BASIC", 140, 55, 360, 160), ScaledAt(IMAGE_TILE_MACAW_ID, 0.6f, 250, 215),
      ScaledAt(IMAGE_TILE_MACAW_ID, 0.6f, 300, 215), ScaledAt(IMAGE_TILE_MACAW_ID, 0.6f, 350, 215),
      ScaledAt(IMAGE_TILE_MACAW_ID, 0.6f, 250, 265), ScaledAt(IMAGE_TILE_MACAW_ID, 0.6f, 300, 265),
      ScaledAt(IMAGE_TILE_MACAW_ID, 0.6f, 350, 265), kDemo},  // the demonstration draws the row below
     false},
    {"HTP_LABEL_0_1",
     {TextAt("HTP_PAGE_JANESFILES_0", 140, 55, 360, 160), TextAt("HTP_PAGE_JANESFILES_1", 335, 105, 165, 250),
      ScaledAt(IMAGE_GAME_HELP_FILES_ID, 0.8f, 235, 233)},
     false},
    {"HTP_LABEL_0_2",
     {TextAt("HTP_PAGE_GLOBALPROGRESS", 140, 55, 360, 160), ScaledAt(IMAGE_GAME_PROGRESS_BAR_BASE_ID, 0.6f, 315, 140)},
     false},
    {"HTP_LABEL_1",
     {TextAt("LBL_HELP_SAMPLING_MATCHSAME", 140, 35, 360, 160), TextAt("HTP_PAGE_MATCHSAME", 260, 130, 250, 100),
      TextAt("HTP_PAGE_MATCHSAME_0", 135, 240, 360, 100), PictureAt(IMAGE_GAME_ELEMENTS_HOLDER_ROLLOVER_ID, 135, 130),
      PictureAt(IMAGE_GAME_SM_MATCHSAME_ID, 155, 155), PictureUp(IMAGE_TILE_MACAW_ID, 200, 270),
      PictureUp(IMAGE_TILE_MACAW_ID, 260, 270), PictureUp(IMAGE_TILE_MACAW_ID, 320, 270), kDemo},
     false},
    {"HTP_LABEL_2",
     {TextAt("LBL_HELP_SAMPLING_FOODCHAIN", 140, 35, 360, 160), TextAt("HTP_PAGE_FOODCHAIN", 260, 130, 250, 100),
      TextAt("HTP_PAGE_FOODCHAIN_0", 135, 235, 360, 100), TextAt("HTP_PAGE_FOODCHAIN_1", 135, 325, 360, 100),
      PictureAt(IMAGE_GAME_ELEMENTS_HOLDER_ROLLOVER_ID, 135, 130), PictureAt(IMAGE_GAME_SM_FOODCHAIN_ID, 155, 155),
      ScaledUp(IMAGE_TILE_ANACONDA_ID, 0.8f, 185, 275), ScaledUp(IMAGE_TILE_JAGUAR_ID, 0.8f, 271, 275),
      ScaledUp(IMAGE_TILE_CAPYBARA_ID, 0.8f, 357, 275), kDemo, ScaledUp(IMAGE_TILE_JAGUAR_ID, 0.8f, 300, 170),
      ScaledUp(IMAGE_TILE_JAGUAR_ID, 0.8f, 362, 170), ScaledUp(IMAGE_GAME_FRAMEX2_ID, 0.8f, 331, 170)},
     false},
    {"HTP_LABEL_3",
     {TextAt("LBL_HELP_SAMPLING_MATCHPAIRS", 140, 35, 360, 160), TextAt("HTP_PAGE_MATCHPAIRS", 260, 140, 250, 100),
      PictureAt(IMAGE_GAME_ELEMENTS_HOLDER_ROLLOVER_ID, 135, 140), PictureAt(IMAGE_GAME_SM_MATCHPAIRS_ID, 155, 165),
      PictureUp(IMAGE_TILE_BLACKBEAR_ID, 200, 290), PictureUp(IMAGE_GAME_GENDER_MALE_ID, 270, 290),
      PictureUp(IMAGE_TILE_BLACKBEAR_ID, 286, 290), PictureUp(IMAGE_GAME_GENDER_FEMALE_ID, 356, 290), kDemo},
     false},
    {"HTP_LABEL_4",
     {TextAt("LBL_HELP_SAMPLING_FINDINFECTED", 140, 35, 360, 160), TextAt("HTP_PAGE_FINDINFECTED", 260, 140, 250, 100),
      PictureAt(IMAGE_GAME_ELEMENTS_HOLDER_ROLLOVER_ID, 135, 140), PictureAt(IMAGE_GAME_SM_MATCHSEARCH_ID, 155, 165),
      kDemo, ScaledUp(IMAGE_GAME_FRAMEX1_ID, 1.0f, 220, 245), PictureUp(IMAGE_GAME_WAVEARROW_ID, 280, 255)},
     false},
    {"HTP_LABEL_4_1",
     {TextAt("HTP_PAGE_INVENTORY", 140, 55, 360, 160), PictureAt(IMAGE_GAME_BACKPACK_SMALL_ID, 170, 250),
      PictureAt(IMAGE_GAME_ITEMROCKS_ID, 300, 250), PictureAt(IMAGE_GAME_TORCH_ID, 300, 187),
      PictureAt(IMAGE_GAME_ITEMROCKS_ID, 365, 240), PictureAt(IMAGE_GAME_BUCKET_ID, 365, 215),
      PictureAt(IMAGE_GAME_ITEMROCKS_ID, 380, 300), PictureAt(IMAGE_GAME_SHUFFLECOIN_ID, 384, 275)},
     false},
    {"HTP_LABEL_MONKEY",
     {TextAt("HTP_PAGE_MONKEY", 140, 55, 360, 160), PictureUp(IMAGE_GAME_GOLDENMONKEY_ID, 185, 355),
      PictureUp(IMAGE_GAME_BANANAS_ID, 330, 360), PictureUp(IMAGE_GAME_WAVEARROW_ID, 280, 335)},
     true},
    {"HTP_LABEL_SPIDER",
     {TextAt("HTP_PAGE_SPIDER", 140, 55, 360, 160), PictureUp(IMAGE_GAME_GOLDENSPIDER_ID, 215, 340),
      PictureUp(IMAGE_GAME_SPIDERWEB_ID, 330, 360), PictureUp(IMAGE_GAME_WAVEARROW_ID, 280, 335)},
     true},
    {"HTP_LABEL_HUNTER",
     {TextAt("HTP_PAGE_HUNTER", 140, 55, 360, 160), PictureUp(IMAGE_GAME_HUNTER_ID, 185, 365),
      PictureUp(IMAGE_GAME_CAGE_ID, 330, 360), PictureUp(IMAGE_GAME_WAVEARROW_ID, 280, 335)},
     true},
    {"HTP_LABEL_5",
     {TextAt("LBL_HELP_TORCH", 140, 35, 360, 160), TextAt("HTP_PAGE_TORCH", 140, 105, 360, 160),
      TextAt("HTP_USING_POWER_ITEM", 140, 155, 360, 160), PictureUp(IMAGE_GAME_TORCH_ITEM_ID, 200, 255),
      PictureUp(IMAGE_GAME_SPIDERWEB_ID, 330, 260), PictureUp(IMAGE_GAME_WAVEARROW_ID, 280, 235)},
     false},
    {"HTP_LABEL_6",
     {TextAt("LBL_HELP_WATER", 140, 35, 360, 160), TextAt("HTP_PAGE_WATER", 140, 105, 360, 160),
      TextAt("HTP_USING_POWER_ITEM", 140, 155, 360, 160), PictureUp(IMAGE_GAME_BUCKET_ITEM_ID, 200, 255),
      PictureUp(IMAGE_GAME_BANANAS_ID, 330, 260), PictureUp(IMAGE_GAME_WAVEARROW_ID, 280, 235)},
     false},
    {"HTP_LABEL_7",
     {TextAt("LBL_HELP_SHUFFLE", 140, 35, 360, 160), TextAt("HTP_PAGE_SHUFFLE", 140, 105, 360, 160),
      TextAt("HTP_USING_SHUFFLE", 140, 175, 360, 160), PictureUp(IMAGE_GAME_SHUFFLECOIN_ITEM_ID, 265, 295)},
     false},
    {"HTP_LABEL_BONUSMOVES", {TextAt("HTP_PAGE_BONUSMOVES", 140, 55, 360, 160)}, false},
    // Each plate and its animal come before their text.
    {"HTP_LABEL_8",
     {PictureAt(IMAGE_GAME_PLATE_COPPPER_ID, 140, 60), PictureAt(IMAGE_TILE_REDFOX_ID, 140, 60),
      TextAt("HTP_COPPER_PLATES", 240, 70, 250, 60), PictureAt(IMAGE_GAME_PLATE_SILVER_ID, 140, 160),
      PictureAt(IMAGE_TILE_REDFOX_ID, 140, 160), TextAt("HTP_SILVER_PLATES", 240, 170, 250, 60),
      PictureAt(IMAGE_GAME_PLATE_GOLDEN_ID, 140, 260), PictureAt(IMAGE_TILE_REDFOX_ID, 140, 260),
      TextAt("HTP_GOLDEN_PLATES", 240, 270, 250, 60)},
     false},
    {"HTP_LABEL_9", {TextAt("HTP_HABITAT_AWARDS", 140, 60, 360, 80), kDemo}, false},
    {"HTP_LABEL_10",
     {TextAt("HTP_RESTART_LEVEL", 140, 60, 360, 80), PictureAt(IMAGE_GAME_JANE_SIGNITURE_ID, 290, 250)},
     false},
};

// The cast checks nothing, so the id must belong to an image. Both drawing helpers below skip a
// null result.
Quor::Image* ImageOf(ResourceId id) { return reinterpret_cast<Quor::Image*>(GetResourceById(id)); }

// Through a matrix scaled about the picture's centre, placed at the point, smoothed.
void DrawCentred(Quor::Graphics* g, Quor::Image* image, float scale, float x, float y)
{
    if (!image)
        return;
    Quor::Transform2D transform;
    transform.Scale(scale, scale);
    // Blending stays on after the call; nothing here switches it back.
    g->SetLinearBlend(true);
    g->DrawImageTransformF(image, transform, x, y);
}

void DrawPicture(Quor::Graphics* g, Quor::Image* image, float x, float y)
{
    if (image)
        g->DrawImageF(image, x, y);
}

// Draws a level line only, with pieces 8 px apart from x to the right: 8 pieces start at offsets 0
// to 56, 12 at 0 to 88. The scale also chooses the placement: above 0 the point is a piece's
// centre, at 0 its top-left corner. Slanted lines go through DrawDemoLine.
void DrawLinePieces(Quor::Graphics* g, int count, float x, float y, float scale)
{
    g->SetTintImages(true);
    g->SetColor(Quor::Color::White);
    for (int k = 0; k < count; ++k) {
        if (scale > 0.0f)
            DrawCentred(g, IMAGE_GAME_LINE_ELEMENT, scale, x + 8.0f * k, y);
        else
            DrawPicture(g, IMAGE_GAME_LINE_ELEMENT, x + 8.0f * k, y);
    }
}

}  // namespace

// The pieces run from b towards a, although a is the first parameter.
void DrawDemoLine(const Vec2& a, Quor::Graphics* g, const Vec2& b)
{
    Quor::Image* piece = IMAGE_GAME_LINE_ELEMENT;
    if (!piece)
        return;
    const Vec2 d = a - b;
    const float length = BriscaPHX2D::bscLenV2(d);
    // One piece for each full 8 px and one for the start. A 50 px line gives 6 + 1 = 7 pieces, at
    // 0 to 48 px from b; a diagonal between grid neighbours, about 70.7 px, gives 9.
    const int pieces = static_cast<int>(length * 0.125f) + 1;
    // With x first the angle is measured from straight down, so a line to the right gives 90 + 90
    // = 180 degrees.
    const double angle = std::atan2(d.x, d.y) + BriscaPHX2D::bscDegToRad(90.0f);
    // A line of no length is its one piece at b.
    const Vec2 along = length > 0.0f ? BriscaPHX2D::bscNormalizeV2(d) : Vec2(0.0f, 0.0f);
    g->SetTintImages(true);
    g->SetColor(Quor::Color::White);
    // Half a piece is taken off each point, so that the piece's middle and not its corner lies on
    // the line.
    const float halfWidth = static_cast<float>(piece->GetWidth() / 2);
    const float halfHeight = static_cast<float>(piece->GetHeight() / 2);
    for (int i = 0; i < pieces; ++i) {
        const Vec2 p = b + along * (8.0f * i);
        g->DrawImageRotatedF(piece, p.x - halfWidth, p.y - halfHeight, angle);
    }
}

HowToPlay::HowToPlay()
{
    // Top row left to right, bottom row right to left, then the middle two swapped.
    mDemoPath = {Vec2(250, 215), Vec2(300, 215), Vec2(350, 215), Vec2(350, 265), Vec2(300, 265), Vec2(250, 265)};
    // The chain then goes right, diagonally down to the lower right corner, up, diagonally down to
    // the lower middle and left. It still visits each of the six tiles once, and shows that a
    // chain may run slantwise.
    std::swap(mDemoPath[2], mDemoPath[3]);
    // Centred on the 800 by 600 screen: a picture of 600 by 500 puts the corner at 100, 50. The
    // size is taken once, here, so the picture has to be loaded before this screen is built.
    if (Quor::Image* back = IMAGE_GAME_STORY_BACK)
        Resize((800 - back->GetWidth()) / 2, (600 - back->GetHeight()) / 2, back->GetWidth(), back->GetHeight());
    else
        Resize(0, 0, 800, 600);
}

void HowToPlay::OnAttached(Quor::WidgetManager* manager)
{
    mMenuManager = manager;
    const int buttonWidth = IMAGE_GAME_BUTTON_LARGE ? IMAGE_GAME_BUTTON_LARGE->GetWidth() : 0;
    // The buttons hang from the lower edge, so they follow the height of the background picture.
    // Next begins 5 px after the end of Previous, and Done stands 40 px below Previous.
    const int bottom = mY + mHeight;
    AddStandardButton("BTN_DONE", mX + 135, bottom - 50, 55, this, &HowToPlay::OnDone, true);
    AddStandardButton("BTN_NEXT", mX + 140 + buttonWidth, bottom - 90, 55, this, &HowToPlay::OnNext);
    AddStandardButton("BTN_PREVIOUS", mX + 135, bottom - 90, 55, this, &HowToPlay::OnPrevious, true);
    BasicMenu::OnAttached(manager);
}

void HowToPlay::OnNext()
{
    // After the last page comes the first. Only the frame counter restarts: mDemoStep is kept, so
    // a new page opens at the step the old one had reached.
    mPage = mPage + 1 < kPageCount ? mPage + 1 : 0;
    mTickCounter = 0;
}

void HowToPlay::OnPrevious()
{
    // Before the first page comes the last; the counter restarts as in OnNext.
    mPage = mPage > 0 ? mPage - 1 : kPageCount - 1;
    mTickCounter = 0;
}

void HowToPlay::OnDone()
{
    GameServices* services = GetGameServices();
    // The main menu is reached through the local pointer, so nothing after the hiding needs this
    // screen.
    services->HideHowToPlay();
    if (MainMenu* menu = services->GetMainMenu())
        menu->RestoreButtonImages();
}

// A page change holds the step for 80 frames; after that it moves every 40: ..., 5, 6, 0, 1, ...
void HowToPlay::UpdateSmooth(float)
{
    ++mTickCounter;
    if (mTickCounter % 40 == 0 && mTickCounter > 40) {
        ++mDemoStep;
        // The step equal to kDemoPathLength is still shown, because page 0 draws its last segment
        // there. A higher limit would make that page read past the six points of mDemoPath.
        if (mDemoStep > kDemoPathLength)
            mDemoStep = 0;
    }
}

void HowToPlay::Draw(Quor::Graphics*) { QueueOverlay(55); }

void HowToPlay::DrawOverlay(Quor::Graphics* g)
{
    GameServices* services = GetGameServices();
    const StringLookup& strings = services->GetStrings();
    DarkenScreen(g, 75);
    g->SetColor(Quor::Color::White);
    if (IMAGE_GAME_STORY_BACK)
        g->DrawImage(IMAGE_GAME_STORY_BACK, 0, 0);
    if (IMAGE_GAME_STORY_JANEPORTRET)
        g->DrawImage(IMAGE_GAME_STORY_JANEPORTRET, 16, 16);

    const HelpPage& page = kHelpPages[mPage];
    const Quor::Color textColor = GetTextColor();
    if (FONT_IN_GAME_LABELS) {
        g->SetFont(FONT_IN_GAME_LABELS);
        g->SetColor(textColor);
        DrawTaggedString(g, strings.GetString(page.titleId), 140, 35, 0, -1);
    }

    // The screen's bottom line on the display, used as a coordinate of the page.
    const float bottom = static_cast<float>(mY + mHeight);
    for (const HelpElement& element : page.elements) {
        switch (element.kind) {
        case HelpElement::Text:
            if (FONT_STORY_TEXT) {
                g->SetFont(FONT_STORY_TEXT);
                g->SetColor(textColor);
                DrawWrappedText(g, strings.GetString(element.textId),
                                Quor::Rect(int(element.x), int(element.y), element.width, element.height));
            }
            break;
        case HelpElement::Picture: {
            // Set for each picture, since a text or the demonstration before it may have left
            // another colour.
            g->SetColor(page.picturesInTextColour ? textColor : Quor::Color::White);
            // Without a background picture the bottom line is 600; with one 500 px high it is 50 +
            // 500 = 550. Pictures measured from the bottom move with it, while those measured from
            // the top keep their y.
            const float y = element.fromBottom ? bottom + element.y : element.y;
            if (element.scale > 0.0f)
                DrawCentred(g, ImageOf(element.image), element.scale, element.x, y);
            else
                DrawPicture(g, ImageOf(element.image), element.x, y);
            break;
        }
        case HelpElement::Demo:
            DrawDemonstration(g, bottom);
            break;
        }
    }
    DrawScanLines(g);
}

void HowToPlay::DrawDemonstration(Quor::Graphics* g, float bottom)
{
    const int s = mDemoStep;
    Quor::Image* pointer = IMAGE_CUSTOM_POINTER;
    // Half the pointer's size shifts both the pointer and the mouse button picture. Without a
    // pointer picture the shift is 0 and the mouse button is still drawn.
    const float pw = pointer ? static_cast<float>(pointer->GetWidth() / 2) : 0.0f;
    const float ph = pointer ? static_cast<float>(pointer->GetHeight() / 2) : 0.0f;
    switch (mPage) {
    case 0: {
        // The traced chain grows one segment per step, over the grid and along the row.
        for (int r = 0; r <= s - 2; ++r)
            DrawDemoLine(mDemoPath[r + 1], g, mDemoPath[r]);
        g->SetColor(Quor::Color::White);
        // Marks the tile of the row that the chain reaches next, and is drawn before the tiles so
        // that it lies behind them. At step 3 the line covers 200 to 300 and the mark stands at
        // 350; at step 6 the row is complete and no tile is left to mark.
        if (s > 1 && s <= 5)
            DrawCentred(g, IMAGE_GAME_HINT_GOLD, 0.6f, 200.0f + 50.0f * s, 385.0f);
        for (int i = 0; i < 6; ++i)
            DrawCentred(g, IMAGE_TILE_MACAW, 0.6f, 200.0f + 50.0f * i, 385.0f);
        // As many segments as in the grid above, one fewer than the step, so both chains grow
        // together. Steps 0 and 1 show no line.
        for (int a = 0; a <= s - 2; ++a)
            DrawDemoLine(Vec2(200.0f + 50.0f * (a + 1), 385.0f), g, Vec2(200.0f + 50.0f * a, 385.0f));
        break;
    }
    case 3:
        // The three macaws stand 60 px apart, and the pointer moves on by one at each of the steps
        // 0 to 2. The later steps draw nothing, which makes a pause before the movement starts
        // again.
        if (s > 2)
            break;
        // One line for each tile left behind: none at step 0, two at step 2. Eight pieces at 8 px
        // make 64 px, enough to bridge the 60 px to the next tile.
        for (int a = 0; a < s; ++a)
            DrawLinePieces(g, 8, 230.0f + 60.0f * a, bottom - 227.0f, 0.0f);
        DrawPicture(g, pointer, 60.0f * s + 185.0f + pw, bottom - 270.0f + ph);
        DrawPicture(g, IMAGE_GAME_MOUSE_LBTN, 60.0f * s + 210.0f + pw, bottom - 220.0f + ph);
        break;
    case 4:
        // The same movement as on page 3, but along animals 86 px apart and drawn at 0.8 of their
        // size. The lines start at the first animal's centre, 185, and 12 pieces bridge the
        // distance.
        if (s > 2)
            break;
        for (int a = 0; a < s; ++a)
            DrawLinePieces(g, 12, 185.0f + 86.0f * a, bottom - 275.0f, 0.8f);
        // The pointer is drawn about its centre here, so adding half its unscaled size makes the
        // given point roughly its top-left corner, as on the other pages.
        DrawCentred(g, pointer, 0.8f, 86.0f * s + 159.0f + pw, bottom - 305.0f + ph);
        DrawCentred(g, IMAGE_GAME_MOUSE_LBTN, 0.8f, 86.0f * s + 174.0f + pw, bottom - 275.0f + ph);
        break;
    case 5:
        // A pair needs a single move, so only steps 0 and 1 draw: first the pointer at the left
        // bear, then one line and the pointer at the right bear.
        if (s > 1)
            break;
        for (int a = 0; a < s; ++a)
            DrawLinePieces(g, 12, 230.0f + 86.0f * a, bottom - 247.0f, 0.0f);
        DrawPicture(g, pointer, 86.0f * s + 192.0f + pw, bottom - 290.0f + ph);
        DrawPicture(g, IMAGE_GAME_MOUSE_LBTN, 86.0f * s + 217.0f + pw, bottom - 240.0f + ph);
        break;
    // This page follows mTickCounter and not the step, so the pulse starts from its middle state
    // whenever the page is changed. One full pulse takes 360 frames.
    case 6: {
        // The search target's pulse: reddening and swelling with the frame count.
        const double c = std::sin(mTickCounter * 3.14159265358979 / 180.0);
        // Green and blue fall as the sine rises, which leaves the red. At frame 45 the sine is
        // about 0.71, so v is 37 and the scale about 1.07; at frame 270 it is -1, so v is 255,
        // which is plain white, and the scale 0.9.
        const int v = static_cast<int>(-128.0 * c) + 127;
        g->SetTintImages(true);
        g->SetColor(Quor::Color(255, v, v));
        DrawCentred(g, IMAGE_TILE_REDFOX, static_cast<float>(1.0 + 0.1 * c), 383.0f, bottom - 237.0f);
        // Put back to white, so that the red doesn't carry over to what is drawn next.
        g->SetColor(Quor::Color::White);
        break;
    }
    case 16:
        // The ten habitat awards on a ring that turns a tenth of a degree per frame.
        g->SetColor(Quor::Color::White);
        for (int k = 0; k < 10; ++k) {
            // The awards stand 36 degrees apart, and a full turn takes 3600 frames. At frame 0 the
            // first award is at 410, 300 and the sixth opposite it at 230, 300; y grows downwards,
            // so the ring turns clockwise.
            const float angle = BriscaPHX2D::bscDegToRad(0.1f * mTickCounter + 36.0f * k);
            // Adding k to the first id works only while the ten award ids follow each other
            // without a gap.
            DrawCentred(g, ImageOf(static_cast<ResourceId>(IMAGE_AWARD_AMAZON_ID + k)), 0.5f,
                        320.0f + 90.0f * std::cos(angle), 300.0f + 90.0f * std::sin(angle));
        }
        break;
    default:
        break;
    }
}
