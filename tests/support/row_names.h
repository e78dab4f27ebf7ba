// Each row of a parameterised suite is named by what it is, so that ctest
// lists the same names in every build and `ctest -R` can pick out one row.
// The suites' CMake discovery passes NO_PRETTY_VALUES, which keeps these
// names and leaves out GoogleTest's dump of the row's bytes.
#pragma once

#include <cctype>
#include <string>

#include <gtest/gtest.h>

// The row's `name` field, with anything but letters and digits made '_',
// which is all a test name may hold.
struct RowName {
    template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        std::string name;
        for (const char* c = row.param.name; *c != '\0'; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    }
};
