// A floating score or cheer picture the session shows over the board and the mini-game, and the
// number rows that spell an amount out of single digit pictures. A pop-up lives 100 drawn frames
// and fades over the second half of its life unless its motion keeps it.
#pragma once

#include <vector>

namespace Quor {
class Graphics;
class Image;
}  // namespace Quor

struct ScorePopup {
    enum Motion : int {
        MotionRise = 0,  // rises 1 px a frame
        MotionGrow = 1,  // stays and grows to twice its size
        MotionKeep = 3,  // stays and never fades
    };
    static constexpr float kLife = 100.0f;

    ScorePopup(Quor::Image* image, int kind, float x, float y) : image(image), kind(kind), x(x), y(y) {}

    // One drawn frame of motion and fading; false once its life has run out.
    bool Advance();
    void Draw(Quor::Graphics* g) const;

    Quor::Image* image = nullptr;  // a bound picture, not owned; may be null (nothing drawn)
    int kind = MotionRise;
    float life = kLife;
    float x = 0.0f;  // screen coordinates of the picture's centre
    float y = 0.0f;
    int alpha = 255;  // 0..255
};

namespace ScoreDigits {

// The big digit picture of 0..9; null for anything else.
Quor::Image* DigitImage(int digit);
// Decimal places of the magnitude; 1 for 0.
int CountDigits(int amount);
// Places shown for a chain's base score: 4 for 1000..9999, else 3.
int ChainRowDigits(int points);
// Places shown for the survivor reward: 4 for 1000..9999, 5 for 10000..99999, else 3.
int SurvivorRowDigits(int points);

// One picture of a number row: the sign first, then the digits from the highest place.
struct RowPicture {
    Quor::Image* image;
    float x;
    float y;
};
// The row of `amount` about (px, py) in `digits` places; leading places show 0 and places
// beyond `digits` are not shown.
std::vector<RowPicture> NumberRow(float px, float py, int amount, int digits);

}  // namespace ScoreDigits
