// What the player's documents say of the rules' numbers - the lives a game
// starts with, the seconds it lasts - said again by the numbers themselves,
// so that a change of one is seen to leave the other behind.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "game/tuning.h"

namespace {

// The numbers the documents spell out in words.
int Spelled(std::string word) {
    static const char* const kWords[] = {"one", "two",   "three", "four", "five",
                                         "six", "seven", "eight", "nine", "ten"};
    for (char& c : word) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (int i = 0; i < 10; ++i) {
        if (word == kWords[i]) {
            return i + 1;
        }
    }
    return -1;
}

int NumberOf(const std::string& word) {
    return std::isdigit(static_cast<unsigned char>(word[0])) ? std::stoi(word) : Spelled(word);
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProseNumbers, EveryDocumentNamesTheRulesOwnLivesAndSeconds) {
    const char* const kDocuments[] = {
        "README.md",
        "packaging/gyrelance.6.in",
        "packaging/gyrelance.metainfo.xml.in",
        "packaging/CMakeLists.txt",
        "platform/web/index.html",
        "scripts/web_readme.txt",
        "scripts/windows_readme.txt",
    };
    const std::regex lives(R"(\b([0-9]+|[A-Za-z]+) lives\b)");
    const std::regex seconds(R"(\b([0-9]+) seconds\b)");
    for (const char* document : kDocuments) {
        SCOPED_TRACE(document);
        const std::string text = Read(std::string(GYRE_SOURCE_DIR) + "/" + document);
        ASSERT_FALSE(text.empty()) << "not read";
        int numbers = 0;
        for (std::sregex_iterator m(text.begin(), text.end(), lives), end; m != end; ++m) {
            const int n = NumberOf((*m)[1]);
            if (n < 0) {
                continue; // "the lives", "your lives": no number
            }
            ++numbers;
            EXPECT_TRUE(n == kStartLives || n == kF9Lives)
                << "\"" << m->str() << "\": a game starts with " << kStartLives << " or "
                << kF9Lives;
        }
        for (std::sregex_iterator m(text.begin(), text.end(), seconds), end; m != end; ++m) {
            ++numbers;
            EXPECT_EQ(std::stoi((*m)[1]), static_cast<int>(kTimeLimitMs / 1000))
                << "\"" << m->str() << "\"";
        }
        EXPECT_GT(numbers, 0) << "says nothing of lives or seconds any more: drop it from the list";
    }
}

} // namespace
