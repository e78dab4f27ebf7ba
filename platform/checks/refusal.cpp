/*
 * Formats the words of a refusal into one static buffer, which the next refusal overwrites.
 */
#include "platform/checks/refusal.h"

#include <cstdarg>
#include <cstdio>

namespace {
char refusalWords[kRefusalWordsSize];
} // namespace

PictureFailure Refuse(PictureFailure failure, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(refusalWords, sizeof refusalWords, format, arguments);
    va_end(arguments);
    return failure;
}

void ForgetRefusal() {
    refusalWords[0] = '\0';
}

// The pointer stays valid, but the next Refuse or ForgetRefusal changes the text behind it.
const char* PictureRefusalWords() {
    return refusalWords;
}
