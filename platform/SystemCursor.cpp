/*
 * Makes, applies and frees mouse cursors through SDL. Both factories need StartVideo to succeed
 * and return null when SDL makes no cursor; otherwise the Cursor returned owns the SDL handle
 * until its destructor frees it.
 */
#include "platform/SystemCursor.h"

#include <SDL.h>

#include "platform/VideoWindow.h"

namespace plat {
namespace {

SDL_SystemCursor ToSdl(const CursorShape shape)
{
    switch (shape) {
    case CursorShape::IBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case CursorShape::Wait:
        return SDL_SYSTEM_CURSOR_WAIT;
    case CursorShape::No:
        return SDL_SYSTEM_CURSOR_NO;
    case CursorShape::SizeAll:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case CursorShape::SizeNeSw:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case CursorShape::SizeNS:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case CursorShape::SizeNwSe:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case CursorShape::SizeWE:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case CursorShape::Hand:
        return SDL_SYSTEM_CURSOR_HAND;
    // Arrow shares the final return with any value outside the list, so SDL is always given a
    // valid shape.
    case CursorShape::Arrow:
        break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

}  // namespace

Cursor::~Cursor()
{
    // SDL goes back to its default cursor when the one in use is freed, so a Cursor must live as
    // long as it is to be shown.
    if (handle_)
        SDL_FreeCursor(static_cast<SDL_Cursor*>(handle_));
}

std::unique_ptr<Cursor> Cursor::MakeSystem(const CursorShape shape)
{
    if (!StartVideo())
        return nullptr;
    SDL_Cursor* const cursor = SDL_CreateSystemCursor(ToSdl(shape));
    return cursor ? std::unique_ptr<Cursor>(new Cursor(cursor)) : nullptr;
}

std::unique_ptr<Cursor> Cursor::MakeMonochrome(const uint8_t* data, const uint8_t* mask, const int width,
                                               const int height, const int hotX, const int hotY)
{
    // SDL packs eight pixels into a byte, hence the width rule. A 32 by 32 cursor takes 4 bytes a
    // row, so data and mask must each hold 128 bytes; no length is passed to check that.
    if (!data || !mask || width <= 0 || width % 8 != 0 || height <= 0 || !StartVideo())
        return nullptr;
    SDL_Cursor* const cursor = SDL_CreateCursor(data, mask, width, height, hotX, hotY);
    return cursor ? std::unique_ptr<Cursor>(new Cursor(cursor)) : nullptr;
}

void Cursor::Apply() const
{
    if (handle_)
        SDL_SetCursor(static_cast<SDL_Cursor*>(handle_));
}

void ShowSystemCursor(const bool show)
{
    // Without video this does nothing, and the request is not remembered for later.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace plat
