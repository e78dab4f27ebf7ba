// Why a picture was refused, in words, beside the PictureFailure that says
// what kind of refusal it was: each check that refuses names what it found
// ("its header promises 40000 x 32 pixels"), so that the player's line and a
// developer's trace say which check it was. One refusal is kept, until the
// next picture is opened; nothing is allocated.
#pragma once

#include "platform/picture.h"

#if defined(__GNUC__)
#define GYRE_PRINTF_LIKE(formatAt, firstAt) __attribute__((format(printf, formatAt, firstAt)))
#else
#define GYRE_PRINTF_LIKE(formatAt, firstAt)
#endif

// Keeps the words, printf-style, a phrase that goes on "Its ..." or "The
// ...", and returns failure, so that a check refuses in one statement:
//     return Refuse(PictureFailure::Damaged, "its IHDR chunk is %u bytes long", n);
// Longer words are cut at kRefusalWordsSize - 1 characters.
PictureFailure Refuse(PictureFailure failure, const char* format, ...) GYRE_PRINTF_LIKE(2, 3);
// Forgets the words: every PictureLoadPath starts with it.
void ForgetRefusal();

constexpr int kRefusalWordsSize = 200;
