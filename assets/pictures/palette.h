// The colour ramps of the creatures. Each creature has a hue of its own so
// that a player tells them apart at a glance on the dark-blue sea.
#pragma once

#include "assets/pictures/shape_paint.h"

// Dark, but not the key colour (0, 0, 0), which BlitSprite would skip and so leave a hole.
constexpr Rgb kInk{16, 16, 24}; // the darkest outline, eye pupils
constexpr Rgb kWhite{255, 255, 250};

// The shades run from darkest, shade[0], to lightest, shade[3], and the outline follows. The three
// fish ramps repeat one outline colour, so change it in all of them together.
constexpr Ramp kFishOrange{{{168, 58, 12}, {226, 104, 22}, {255, 152, 40}, {255, 208, 118}},
                           {52, 20, 10}};
constexpr Ramp kFishCream{{{206, 168, 130}, {236, 214, 186}, {255, 244, 222}, {255, 255, 246}},
                          {52, 20, 10}};
constexpr Ramp kFishFin{{{212, 112, 22}, {248, 164, 48}, {255, 204, 96}, {255, 236, 168}},
                        {52, 20, 10}};
// The outline has the same values as kInk.
constexpr Ramp kEyeWhite{{{170, 180, 196}, {214, 222, 232}, {244, 248, 252}, {255, 255, 255}},
                         {16, 16, 24}};

constexpr Ramp kShotLime{{{44, 150, 30}, {96, 214, 52}, {168, 255, 96}, {236, 255, 206}},
                         {18, 48, 14}};
// Even the darkest shade here is paler than the third shade of kShotLime, so the core stands out
// from the lime around it.
constexpr Ramp kShotCore{{{200, 255, 170}, {230, 255, 210}, {248, 255, 236}, {255, 255, 255}},
                         {18, 48, 14}};

constexpr Ramp kInkMagenta{{{112, 20, 96}, {176, 38, 150}, {232, 78, 200}, {255, 168, 236}},
                           {40, 8, 38}};
// The lightest shade stays below the third of kInkMagenta in every channel.
constexpr Ramp kInkDark{{{60, 12, 58}, {84, 18, 80}, {112, 28, 104}, {150, 50, 138}}, {40, 8, 38}};

constexpr Ramp kCancerRed{{{122, 22, 20}, {184, 40, 30}, {228, 70, 48}, {255, 140, 108}},
                          {44, 10, 10}};
constexpr Ramp kCancerClaw{{{140, 28, 22}, {204, 54, 36}, {240, 96, 62}, {255, 168, 132}},
                           {44, 10, 10}};
constexpr Ramp kCancerBelly{{{196, 92, 70}, {232, 134, 100}, {250, 178, 140}, {255, 214, 186}},
                            {44, 10, 10}};

// DrawBubbleColumn builds a ramp of its own, so a change here leaves the bubbles of the sea scenes
// as they are.
constexpr Ramp kBubbleAqua{{{84, 150, 204}, {132, 200, 236}, {182, 234, 255}, {240, 255, 255}},
                           {22, 44, 78}};

// DrawJellyfish also uses shade[3] by itself, as the flat shine on the dome.
constexpr Ramp kJellyViolet{{{112, 80, 184}, {158, 120, 232}, {198, 168, 255}, {238, 224, 255}},
                            {38, 24, 66}};
constexpr Ramp kJellyPink{{{176, 96, 196}, {214, 138, 232}, {240, 180, 250}, {255, 224, 255}},
                          {38, 24, 66}};

// DrawKraken builds the mantle spots from shades 0 to 2 and fills the brows with the outline, so a
// change here reaches those too.
constexpr Ramp kKrakenTeal{{{18, 78, 66}, {36, 128, 106}, {66, 178, 146}, {146, 228, 196}},
                           {10, 32, 30}};
constexpr Ramp kKrakenSucker{{{150, 190, 140}, {190, 220, 170}, {222, 240, 196}, {246, 255, 226}},
                             {10, 32, 30}};
constexpr Ramp kKrakenEye{{{200, 130, 10}, {240, 176, 20}, {255, 214, 60}, {255, 244, 150}},
                          {10, 32, 30}};

constexpr Ramp kStarGold{{{172, 108, 18}, {226, 160, 30}, {255, 204, 58}, {255, 240, 150}},
                         {54, 30, 8}};
// Each step has less green than the same step of kStarGold, which makes the spots redder at every
// level of light.
constexpr Ramp kStarSpots{{{180, 70, 20}, {222, 104, 30}, {246, 138, 48}, {255, 176, 90}},
                          {54, 30, 8}};
