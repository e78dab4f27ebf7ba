// A test that cannot run without a tool the test job installs: it skips
// where a developer runs it by hand without the tool, and fails in a run
// that wants every such tool (GYRE_TOOLS_REQUIRED, which the test presets
// set), where a skip would pass a run that tested nothing.
#pragma once

#include <cstdlib>
#include <gtest/gtest.h>

#define GYRE_MISSING_TOOL(message)                                                                 \
    do {                                                                                           \
        if (std::getenv("GYRE_TOOLS_REQUIRED") != nullptr) {                                       \
            FAIL() << message << " (GYRE_TOOLS_REQUIRED is set)";                                  \
        }                                                                                          \
        GTEST_SKIP() << message;                                                                   \
    } while (false)
