#pragma once
// Windows tests: a fixture base whose suite keeps GDI+ running, as the program's main does.
#include "mixer_config/drawing/gdiplus_runtime.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

class GdiplusSuite : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Runtime().reset(new GdiplusRuntime());
        Runtime()->AwaitWarmUp();  // no worker makes or frees objects while a test counts them
    }
    static void TearDownTestSuite() { Runtime().reset(); }

private:
    static std::unique_ptr<GdiplusRuntime>& Runtime() {
        static std::unique_ptr<GdiplusRuntime> runtime;
        return runtime;
    }
};

}  // namespace testsupport
