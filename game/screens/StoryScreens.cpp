#include "game/screens/StoryScreens.h"

#include "framework/graphics/Image.h"
#include "game/shell/GameServices.h"
#include "game/shell/ResourceBinding.h"

StoryScreens::StoryScreens(int page)
    : PlaceholderScreen("", [] { GetGameServices()->HideStoryScreens(); }, IMAGE_GAME_STORY_BACK),
      mPage(page)
{
    const int w = IMAGE_GAME_STORY_BACK ? IMAGE_GAME_STORY_BACK->GetWidth() : 0;
    const int h = IMAGE_GAME_STORY_BACK ? IMAGE_GAME_STORY_BACK->GetHeight() : 0;
    Resize(248, 12, w, h);
}
