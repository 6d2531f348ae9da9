// Stand-in pictures, font and sound ids bound for screen tests (the real ones need the data
// set), put back to unbound when the test ends.
#pragma once

#include "game/shell/content/ResourceBinding.h"
#include "tests/support/ImageFakes.h"

// Points the global resource variables at this object's own members, so it must outlive whatever
// uses those globals. Two must not be alive at once: the second takes over the globals, and
// whichever ends first unbinds them for both.
struct BoundScreenResources {
    BoundScreenResources()
    {
        IMAGE_GAME_BUTTON_LARGE = &button;
        IMAGE_GAME_BUTTON_LARGE_OVER = &buttonOver;
        IMAGE_GAME_SUBMENU = &panel;
        IMAGE_GAME_SLIDER_RAIL = &rail;
        IMAGE_GAME_SLIDER_THUMB = &thumb;
        IMAGE_GAME_CHECKBOX_CHECKED = &boxChecked;
        IMAGE_GAME_CHECKBOX_UNCHECKED = &boxUnchecked;
        IMAGE_GAME_SCAN_LINES = &scanLines;
        IMAGE_MENU_BACKGROUND = &menuBackground;
        IMAGE_MENU_NEW_PLAYER = &newPlayer;
        FONT_IN_GAME_LABELS = &labels;
        FONT_LEGALS = &legals;
        // The ids differ from each other and from the unbound 0, so a logged sound can be told
        // apart.
        SOUND_BUTTON_ACTION = 41;
        SOUND_BUTTON_ROLLOVER = 42;
        SOUND_CHECKBOX_CHECK = 43;
    }
    ~BoundScreenResources()
    {
        // Runs before the members are destroyed, so the globals never point at dead pictures. A
        // picture added to the constructor must be added here too.
        for (Quor::Image** image :
             {&IMAGE_GAME_BUTTON_LARGE, &IMAGE_GAME_BUTTON_LARGE_OVER, &IMAGE_GAME_SUBMENU, &IMAGE_GAME_SLIDER_RAIL,
              &IMAGE_GAME_SLIDER_THUMB, &IMAGE_GAME_CHECKBOX_CHECKED, &IMAGE_GAME_CHECKBOX_UNCHECKED,
              &IMAGE_GAME_SCAN_LINES, &IMAGE_MENU_BACKGROUND, &IMAGE_MENU_NEW_PLAYER})
            *image = nullptr;
        FONT_IN_GAME_LABELS = nullptr;
        FONT_LEGALS = nullptr;
        SOUND_BUTTON_ACTION = SOUND_BUTTON_ROLLOVER = SOUND_CHECKBOX_CHECK = 0;
    }

    // Members are built before the constructor's body runs, so the addresses bound there are of
    // finished objects.
    RecordingImage button{176, 40};
    RecordingImage buttonOver{176, 40};
    RecordingImage panel{415, 500};
    RecordingImage rail{240, 16};
    RecordingImage thumb{20, 30};
    RecordingImage boxChecked{24, 24};
    RecordingImage boxUnchecked{24, 24};
    RecordingImage scanLines{800, 600};
    RecordingImage menuBackground{800, 600};
    RecordingImage newPlayer{150, 30};
    FixedFont labels;
    FixedFont legals;
};
