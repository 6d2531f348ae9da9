// What the scripted game flows ask of the widget tree and the board before their next step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/widgets/WidgetManager.h"
#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/shell/BasicMenu.h"
#include "game/shell/MenuItem.h"
#include "game/shell/content/Habitat.h"
#include "platform/EventPump.h"

// The topmost visible, fully shown button with that label; with an empty label, the topmost
// picture button without one (an item a page offers). Null when there is none.
inline MenuItem* TopIdleButton(Quor::WidgetManager* manager, const std::string& label)
{
    const Quor::WidgetContainer::WidgetList& widgets = manager->GetChildren();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->mVisible && item->mFadeState == FadeIdle && item->mLabel == label &&
            (!label.empty() || item->mImage))
            return item;
    }
    return nullptr;
}

// A click at the button's centre, pushed as input to the window; false without a button.
inline bool PushClickOn(uint32_t window, const MenuItem* item)
{
    if (!item)
        return false;
    const int x = item->mX + item->mWidth / 2;
    const int y = item->mY + item->mHeight / 2;
    plat::PushMouseMoveEvent(window, x, y);
    plat::PushMouseButtonEvent(window, x, y, 1, true);
    plat::PushMouseButtonEvent(window, x, y, 1, false);
    return true;
}

// The topmost screen (buttons and stock controls aside) is of that kind.
template <typename Screen>
bool TopScreenIs(Quor::WidgetManager* manager)
{
    const Quor::WidgetContainer::WidgetList& widgets = manager->GetChildren();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if (dynamic_cast<MenuItem*>(*it) || !dynamic_cast<BasicMenu*>(*it))
            continue;
        return dynamic_cast<Screen*>(*it) != nullptr;
    }
    return false;
}

// Every visible button has faded in and every screen is fully shown.
inline bool ScreensSettled(Quor::WidgetManager* manager)
{
    for (Quor::Widget* widget : manager->GetChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(widget)) {
            if (item->mVisible && item->mFadeState != FadeIdle)
                return false;
        } else if (auto* menu = dynamic_cast<BasicMenu*>(widget)) {
            if (menu->mFadeState != FadeIdle)
                return false;
        }
    }
    return true;
}

// Screen centre of a cell's tile, where a press picks it.
inline int CellScreenX(int cell)
{
    return BoardGeometry::kBoardX + BoardGeometry::kCellPitch * BoardGeometry::Column(cell) +
           BoardGeometry::kTileOffsetX + 43;
}
inline int CellScreenY(int cell)
{
    return BoardGeometry::kBoardY + BoardGeometry::kCellPitch * BoardGeometry::Row(cell) + 43;
}

namespace flowprobes {

// A tile at rest that a player's chain may take.
inline bool Chainable(const BoardTile* tile)
{
    return tile && tile->GetState() == TileIdle && !tile->IsAppearing() && tile->mLock == LockNone &&
           tile->mFoodLevel > 0 && !tile->mLost && !tile->mInfected && tile->mDropRows == 0;
}

// b may follow a in a player's chain by the level's rule.
inline bool Follows(const GameSession& session, const BoardTile* a, const BoardTile* b)
{
    switch (session.GetGameMode()) {
    case MatchSame:
        return a->mCreature == b->mCreature;
    case MatchPairs:
        return a->mCreature == b->mCreature && a->mVariant != b->mVariant;
    case FoodChain:
        return session.GetHabitat()->AreLinked(a->mCreature, b->mCreature) && a->mFoodLevel > b->mFoodLevel;
    default:
        return false;
    }
}

inline std::vector<int> Neighbours(int cell)
{
    std::vector<int> cells;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            const int c = BoardGeometry::Column(cell) + dc, r = BoardGeometry::Row(cell) + dr;
            if ((dc || dr) && BoardGeometry::InGrid(c, r))
                cells.push_back(BoardGeometry::Cell(c, r));
        }
    return cells;
}

}  // namespace flowprobes

// The cells of the shortest chain the level scores (a pair in a pairs level, three tiles
// otherwise, the hidden target alone in a search level); empty when the board offers none.
inline std::vector<int> FindScoringChain(GameSession& session)
{
    using namespace flowprobes;
    GameBoard& board = *session.GetBoard();
    if (session.GetGameMode() == MatchSearch) {
        for (int a = 0; a < BoardGeometry::kCells; ++a)
            if (const BoardTile* tile = board.TileAtIndex(a); tile && tile->mSearchTarget)
                return {a};
        return {};
    }
    const bool pairs = session.GetGameMode() == MatchPairs;
    for (int a = 0; a < BoardGeometry::kCells; ++a) {
        const BoardTile* ta = board.TileAtIndex(a);
        if (!Chainable(ta))
            continue;
        for (int b : Neighbours(a)) {
            const BoardTile* tb = board.TileAtIndex(b);
            if (!Chainable(tb) || !Follows(session, ta, tb))
                continue;
            if (pairs)
                return {a, b};
            for (int c : Neighbours(b)) {
                const BoardTile* tc = board.TileAtIndex(c);
                if (c != a && Chainable(tc) && Follows(session, tb, tc))
                    return {a, b, c};
            }
        }
    }
    return {};
}
