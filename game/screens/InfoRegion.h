// One creature's cell on the food web screen: its tile picture; while the mouse rests on it, its
// name, an enlarged picture and its description; after a click, up to three example food chains
// of three creatures in which it takes part. The regions stand in the widget manager beside the
// screen, which owns them.
#pragma once

#include <array>
#include <vector>

#include "framework/widgets/Widget.h"
#include "game/shell/content/Creature.h"

class FoodWebInfoScreen;
class Habitat;

class InfoRegion : public Quor::Widget {
public:
    using Chain = std::array<const Creature*, 3>;
    static constexpr int kShownChains = 3;

    InfoRegion(const Creature* creature, FoodWebInfoScreen* screen, const Habitat* habitat);
    ~InfoRegion() override = default;

    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using Quor::Widget::DrawOverlay;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    using Quor::Widget::MouseDown;

    // The example chains of a creature in a web (links in the order added). From level 3 up a
    // chain runs down from the creature as [creature, food, food's food]; below level 3 it runs
    // up as [creature, eater, eater's eater], with fallbacks that may repeat a chain.
    static std::vector<Chain> BuildChains(const Creature* creature, const std::vector<FoodLink>& links);

    const Creature* GetCreature() const { return mCreature; }
    const std::vector<Chain>& GetChains() const { return mChains; }
    bool IsPressed() const { return mPressed; }

private:
    void DrawScaled(Quor::Graphics* g, Quor::Image* image, float scale, float centreX, float centreY);

    const Creature* mCreature;
    FoodWebInfoScreen* mScreen;
    const Habitat* mHabitat;
    std::vector<Chain> mChains;
    bool mPressed = false;
};
