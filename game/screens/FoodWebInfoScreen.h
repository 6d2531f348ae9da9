// The food web of the habitat being played: one cell per animal and plant, in rows by food level
// with the highest level on top, over a fixed background. Resting on a cell tells about the
// creature; clicking it adds example food chains. The session opens it from the level's food web
// button and closes it through the back button.
#pragma once

#include <vector>

#include "game/shell/BasicMenu.h"

class Habitat;
class InfoRegion;

class FoodWebInfoScreen : public BasicMenu {
public:
    static constexpr int kFirstLevel = 1;  // the food levels laid out
    static constexpr int kLastLevel = 5;
    static constexpr int kCellSize = 90;

    explicit FoodWebInfoScreen(const Habitat* habitat);
    ~FoodWebInfoScreen() override;

    // Lays out the cells and the back button.
    void OnAttached(Quor::WidgetManager* manager) override;
    // The back button and every cell leave the tree and are deferred for deletion.
    void OnDetached(Quor::WidgetManager* manager) override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using BasicMenu::DrawOverlay;

    // Ignored while the level's pause menu is open.
    void OnBack();

    int GetAlphaByte() const { return static_cast<int>(mAlpha); }
    void SetRegionHovered(bool hovered) { mRegionHovered = hovered; }
    bool IsRegionHovered() const { return mRegionHovered; }
    const std::vector<InfoRegion*>& GetRegions() const { return mRegions; }
    MenuItem* GetBackButton() const { return mBackButton; }

private:
    void ReleaseRegions(Quor::WidgetManager* manager);

    Quor::WidgetManager* mDetachManager = nullptr;  // the manager it last left
    std::vector<InfoRegion*> mRegions;              // an entry is null once handed for deletion
    MenuItem* mBackButton = nullptr;
    const Habitat* mHabitat;  // not owned
    bool mRegionHovered = false;
};
