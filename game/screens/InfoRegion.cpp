/*
 * Shows one creature's cell and, while the mouse is over it, the panel that explains the creature.
 * The chains are worked out once, in the constructor, and drawing only reads them. The mouse
 * events set the pressed flag and report hovering to the screen; Draw queues the overlay, and
 * DrawOverlay decides from the two flags how much to show. The screen pointer is used unchecked
 * and also supplies the fade.
 */
#include "game/screens/InfoRegion.h"

#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Matrix3.h"
#include "game/screens/FoodWebInfoScreen.h"
#include "game/shell/GameServices.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"

namespace {

// Keeps the order of the links, so front() on the result is the food whose link was added first.
std::vector<const Creature*> FoodsOf(const Creature* creature, const std::vector<FoodLink>& links)
{
    std::vector<const Creature*> foods;
    for (const FoodLink& link : links)
        if (link.eater == creature)
            foods.push_back(link.eaten);
    return foods;
}

}  // namespace

InfoRegion::InfoRegion(const Creature* creature, FoodWebInfoScreen* screen, const Habitat* habitat)
    : mCreature(creature), mScreen(screen), mHabitat(habitat)
{
    if (mCreature && mHabitat)
        mChains = BuildChains(mCreature, mHabitat->GetLinks());
}

// The order inside a chain depends on the food level, and DrawOverlay repeats the test against 3
// to read it back, so both tests must change together. Only the last fallback keeps to
// kShownChains; a longer list is cut when it is drawn.
std::vector<InfoRegion::Chain> InfoRegion::BuildChains(const Creature* creature, const std::vector<FoodLink>& links)
{
    std::vector<Chain> chains;
    const std::vector<const Creature*> eaters = creature->GetEaters();

    if (creature->foodLevel >= 3) {
        const std::vector<const Creature*> foods = FoodsOf(creature, links);
        for (const Creature* food : foods) {
            std::vector<const Creature*> candidate{creature, food};
            // The size test keeps only the first match: if the food eats A and then B, the one
            // chain is [creature, food, A]. A food that eats nothing makes no chain.
            for (const FoodLink& link : links)
                if (link.eater == food && candidate.size() < 3)
                    candidate.push_back(link.eaten);
            if (candidate.size() == 3)
                chains.push_back({candidate[0], candidate[1], candidate[2]});
        }
        // No food eats anything in turn, so the creature goes in the middle, with the eater first
        // to keep the downward order of this level.
        if (chains.empty() && !foods.empty() && !eaters.empty())
            chains.push_back({eaters.front(), creature, foods.front()});
        return chains;
    }

    for (const Creature* eater : eaters) {
        std::vector<const Creature*> candidate{creature, eater};
        for (const FoodLink& link : links)
            if (link.eaten == eater && candidate.size() < 3)
                candidate.push_back(link.eater);
        if (candidate.size() == 3) {
            chains.push_back({candidate[0], candidate[1], candidate[2]});
            continue;
        }
        // Nothing eats this eater, so the chain is extended downwards. The food goes first because
        // chains below level 3 are drawn from the last entry to the first.
        const std::vector<const Creature*> foods = FoodsOf(creature, links);
        if (!foods.empty()) {
            chains.push_back({foods.front(), creature, eater});
            continue;
        }
        // It eats nothing: chains through any eater that is eaten in turn, and no more visits.
        for (const Creature* other : eaters) {
            // Suppose X eats A, nothing eats B, and the eaters are A and B. The outer loop has
            // stored [creature, A, X] before it reaches B; this loop starts again at A and stores
            // the same chain once more if X is A's first eater.
            const std::vector<const Creature*> otherEaters = other->GetEaters();
            if (!otherEaters.empty() && chains.size() < static_cast<size_t>(kShownChains))
                chains.push_back({creature, other, otherEaters.front()});
        }
        break;
    }
    return chains;
}

void InfoRegion::Draw(Quor::Graphics* g)
{
    g->SetTintImages(true);
    g->SetColor(Quor::Color(255, 255, 255, mScreen->GetAlphaByte()));
    if (mCreature && mCreature->tileImage)
        g->DrawImage(mCreature->tileImage, 0, 0);
    QueueOverlay(5);
}

void InfoRegion::DrawScaled(Quor::Graphics* g, Quor::Image* image, float scale, float centreX, float centreY)
{
    if (!image)
        return;
    Quor::Matrix3 matrix;
    matrix.Scale(scale, scale);
    g->DrawImageMatrix(image, matrix, Quor::Rect(0, 0, image->GetWidth(), image->GetHeight()), centreX, centreY);
}

void InfoRegion::DrawOverlay(Quor::Graphics* g)
{
    // This return has to stay ahead of the translation, which is undone only at the end of the
    // method.
    if (!mIsOver || !mCreature)
        return;
    // The panel is laid out in screen positions.
    g->Translate(-mX, -mY);
    const int alpha = mScreen->GetAlphaByte();
    Quor::Image* tile = mCreature->tileImage;

    g->SetTintImages(true);
    g->SetColor(Quor::Color(255, 255, 255, alpha));
    if (IMAGE_GAME_MG_LIGHT)
        g->DrawImage(IMAGE_GAME_MG_LIGHT, 115, 0);
    g->SetLinearBlend(true);
    if (tile) {
        // The centre lies half a tile from x 155. An 80 pixel tile is centred at x 195 and,
        // enlarged to 120 pixels, spans 135 to 255.
        const int half = tile->GetWidth() / 2;
        DrawScaled(g, tile, 1.5f, static_cast<float>(155 + half), static_cast<float>(50 + half));
    }

    g->SetColor(Quor::Color(200, 32, 0, alpha));
    g->DrawLine(12, 190, 262, 190);
    if (FONT_IN_GAME_LABELS) {
        g->SetFont(FONT_IN_GAME_LABELS);
        DrawWrappedText(g, mCreature->GetName(), Quor::Rect(10, 170, 250, 30));
    }
    g->SetColor(GetTextColor());
    if (FONT_STORY_TEXT) {
        g->SetFont(FONT_STORY_TEXT);
        DrawWrappedText(g, mCreature->GetDescription(), Quor::Rect(10, 200, 250, 330));
    }

    if (mPressed) {
        g->SetColor(Quor::Color::White);
        if (IMAGE_GAME_TUTORIAL) {
            // The panel picture is taller than the room under y 135 (the tutorial pages need its
            // height): drawn as a box that ends above the screen's caption line (baseline 555).
            const int height = std::min(IMAGE_GAME_TUTORIAL->GetHeight(), 540 - 135);
            g->DrawBoxFromImage(Quor::Rect(310, 135, IMAGE_GAME_TUTORIAL->GetWidth(), height), IMAGE_GAME_TUTORIAL);
        }
        if (FONT_IN_GAME_LABELS) {
            g->SetFont(FONT_IN_GAME_LABELS);
            const int width = IMAGE_GAME_SUBMENU ? IMAGE_GAME_SUBMENU->GetWidth() : 0;
            const std::string title = GameText("LABEL_VALIDFOODCHAINS");
            DrawTaggedString(g, title, 311, 171, width, 0);
            g->SetColor(Quor::Color(0, 130, 49, 255));
            DrawTaggedString(g, title, 310, 170, width, 0);
        }
        g->SetColor(Quor::Color::White);
        const bool downward = mCreature->foodLevel >= 3;
        const size_t rows = std::min(mChains.size(), static_cast<size_t>(kShownChains));
        for (size_t i = 0; i < rows; ++i) {
            // Below level 3 the entries are taken as 2, 1, 0, so [creature, eater, eater's eater]
            // is shown with the creature at the right.
            for (int k = 0; k < 3; ++k) {
                // Every row reads from eater to eaten, left to right.
                const Creature* shown = mChains[i][static_cast<size_t>(downward ? k : 2 - k)];
                const float x = static_cast<float>(390 + 100 * k);
                const float y = static_cast<float>(335 + 60 * static_cast<int>(i));
                if (shown)
                    DrawScaled(g, shown->tileImage, 0.75f, x, y);
                if (k < 2)
                    DrawScaled(g, IMAGE_GAME_WAVEARROW, 0.75f, x + 50.0f, y);
            }
        }
        g->SetColor(GetTextColor());
        if (FONT_STORY_TEXT) {
            g->SetFont(FONT_STORY_TEXT);
            DrawWrappedText(g, GameText(mChains.empty() ? "HELP_FOODCHAINSEXAMPLE_NONE" : "HELP_FOODCHAINSEXAMPLE"),
                            Quor::Rect(350, 195, 325, 110));
        }
    }
    g->Translate(mX, mY);
}

void InfoRegion::MouseEnter() { mScreen->SetRegionHovered(true); }

void InfoRegion::MouseLeave()
{
    mScreen->SetRegionHovered(false);
    // Without this the chain panel would open at once on the next hover instead of waiting for a
    // click.
    mPressed = false;
}

void InfoRegion::MouseDown(int, int, int, int) { mPressed = true; }
