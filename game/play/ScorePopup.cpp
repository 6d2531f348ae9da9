/*
 * Runs a floating picture's short life and lays out amounts as rows of digit pictures. Advance
 * changes life, alpha and height once per drawn frame, and Draw turns those same fields into a
 * tint, a position and, for the growing kind, a scale. The number helpers work apart from that: a
 * caller picks a place count, and NumberRow returns the positioned pictures.
 */
#include "game/play/ScorePopup.h"

#include <array>
#include <cstdlib>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform2D.h"
#include "game/shell/content/ResourceBinding.h"

bool ScorePopup::Advance()
{
    // Fading runs while life goes from 49 to 0: fifty steps of 5 bring alpha from 255 to 5 in the
    // call that returns false.
    if (kind != MotionKeep && alpha > 0 && life < 50.0f) {
        alpha -= 5;
        if (alpha < 0)
            alpha = 0;
    }
    life -= 1.0f;
    if (kind == MotionRise)
        y -= 1.0f;
    return life >= 0.0f;
}

void ScorePopup::Draw(Quor::Graphics* g) const
{
    if (!image)
        return;
    g->SetTintImages(true);
    g->SetColor(Quor::Color(255, 255, 200, alpha));
    if (kind == MotionGrow) {
        // Life 100 gives scale 1, 50 gives 1.5 and 0 gives 2.
        const float scale = 2.0f - life / kLife;
        Quor::Transform2D transform;
        transform.Scale(scale, scale);
        g->SetLinearBlend(true);
        g->DrawImageTransformF(image, transform, x, y);
        g->SetLinearBlend(false);
        return;
    }
    g->DrawImageF(image, x - static_cast<float>(image->GetWidth() / 2), y - static_cast<float>(image->GetHeight() / 2));
}

namespace ScoreDigits {

Quor::Image* DigitImage(const int digit)
{
    // By digit, so a renumbered resource table cannot shift a digit onto another picture.
    static Quor::Image** const kDigits[10] = {
        &IMAGE_GAME_BIG_0, &IMAGE_GAME_BIG_1, &IMAGE_GAME_BIG_2, &IMAGE_GAME_BIG_3, &IMAGE_GAME_BIG_4,
        &IMAGE_GAME_BIG_5, &IMAGE_GAME_BIG_6, &IMAGE_GAME_BIG_7, &IMAGE_GAME_BIG_8, &IMAGE_GAME_BIG_9,
    };
    return digit >= 0 && digit <= 9 ? *kDigits[digit] : nullptr;
}

int CountDigits(const int amount)
{
    // Widened first, because the magnitude of the lowest int does not fit an int.
    long long magnitude = std::llabs(static_cast<long long>(amount));
    int places = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++places;
    }
    return places;
}

int ChainRowDigits(const int points) { return points >= 1000 && points <= 9999 ? 4 : 3; }

int SurvivorRowDigits(const int points)
{
    if (points >= 1000 && points <= 9999)
        return 4;
    if (points >= 10000 && points <= 99999)
        return 5;
    return 3;
}

std::vector<RowPicture> NumberRow(const float px, const float py, const int amount, const int digits)
{
    std::vector<RowPicture> row;
    Quor::Image* sign = amount < 0 ? IMAGE_GAME_BIG_MINUS : IMAGE_GAME_BIG_PLUS;
    const int ws = sign ? sign->GetWidth() : 0;
    // With pictures 40 wide and three digits, the sign lands at px - 60 and the digits at px - 20,
    // px + 20 and px + 60, so the row is centred on px.
    row.push_back({sign, px + static_cast<float>(ws - (digits + 2) * ws / 2), py});
    long long rest = std::llabs(static_cast<long long>(amount));
    std::vector<int> places;  // units first
    for (int i = 0; i < digits; ++i) {
        places.push_back(static_cast<int>(rest % 10));
        rest /= 10;
    }
    for (int i = digits - 1; i >= 0; --i) {
        Quor::Image* digit = DigitImage(places[static_cast<size_t>(i)]);
        const int wd = digit ? digit->GetWidth() : 0;
        row.push_back({digit, px + static_cast<float>(wd * (digits - i) - wd * digits / 2), py});
    }
    return row;
}

}  // namespace ScoreDigits
