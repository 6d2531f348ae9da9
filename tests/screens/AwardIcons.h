// Stand-in award icons (84 x 80, as the real ones), bound for a test's lifetime.
#pragma once

#include "game/shell/content/ResourceBinding.h"
#include "game/shell/save/PlayerProfile.h"
#include "tests/support/ImageFakes.h"

// One icon per award, the awards screen's background and tooltip paper, the tick and the story font.
struct BoundAwardIcons {
    // Points the program's global image and font pointers at this object's members, so it has to
    // outlive whatever draws with them.
    BoundAwardIcons()
    {
        for (int id = 0; id < kAwardCount; ++id)
            Slot(id) = &icons[id];
        IMAGE_AWARD_BACKGROUND = &background;
        IMAGE_AWARD_PAPER = &paper;
        IMAGE_GAME_GOAL_CHECK = &tick;
        FONT_STORY_TEXT = &story;
    }
    // Sets the globals to null rather than to earlier values, so two of these must not overlap:
    // the first to go would unbind the other.
    ~BoundAwardIcons()
    {
        for (int id = 0; id < kAwardCount; ++id)
            Slot(id) = nullptr;
        IMAGE_AWARD_BACKGROUND = IMAGE_AWARD_PAPER = IMAGE_GAME_GOAL_CHECK = nullptr;
        FONT_STORY_TEXT = nullptr;
    }
    // Returns a reference to the global pointer itself, which lets the constructor and destructor
    // assign through it.
    static Quor::Image*& Slot(int id);
    // The index is the award id, so a test can recognise an icon by its address.
    RecordingImage icons[kAwardCount] = {{84, 80}, {84, 80}, {84, 80}, {84, 80}, {84, 80}, {84, 80}, {84, 80},
                                         {84, 80}, {84, 80}, {84, 80}, {84, 80}, {84, 80}, {84, 80}, {84, 80},
                                         {84, 80}, {84, 80}, {84, 80}, {84, 80}, {84, 80}, {84, 80}};
    RecordingImage background{760, 580};
    RecordingImage paper{200, 150};
    RecordingImage tick{32, 32};
    FixedFont story;
};

inline Quor::Image*& BoundAwardIcons::Slot(int id)
{
    // The order is the id order: entry 0 is the Amazon and entry 19 the mini-game award. The id is
    // not checked, so it must lie from 0 to kAwardCount - 1.
    Quor::Image** const slots[kAwardCount] = {
        &IMAGE_AWARD_AMAZON,      &IMAGE_AWARD_CANYON,         &IMAGE_AWARD_ALASKA,        &IMAGE_AWARD_ARCTIC,
        &IMAGE_AWARD_EUROPE,      &IMAGE_AWARD_DESERT,         &IMAGE_AWARD_AFRICA,        &IMAGE_AWARD_ASIA,
        &IMAGE_AWARD_AUSTRALIA,   &IMAGE_AWARD_PACIFIC,        &IMAGE_AWARD_COMBO_FREAK,   &IMAGE_AWARD_COMBO_KINGPIN,
        &IMAGE_AWARD_COLL_ROOKIE, &IMAGE_AWARD_COLL_PRO,       &IMAGE_AWARD_COLL_EXPERT,   &IMAGE_AWARD_GREATWALL,
        &IMAGE_AWARD_SKYSCRAPER,  &IMAGE_AWARD_BANANASPLITTER, &IMAGE_AWARD_ARACHNOBUSTER, &IMAGE_AWARD_MINIGAME};

    return *slots[id];
}
