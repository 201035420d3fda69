#pragma once
// Windows tests: a fixture base whose suite keeps GDI+ running, as the program's main does.
#include "mixer_config/drawing/gdiplus_runtime.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

namespace testsupport {

// Waits for GDI+'s warm-up (its fonts and a tiny PNG, made on a worker thread), at most `bound`.
// A warm-up that never ends (a desktop or font service of the prefix that does not answer) ends
// the test program at once with a message saying what it waited for, instead of a silent hang.
inline void AwaitWarmUpOrEnd(const GdiplusRuntime& runtime,
                             std::chrono::seconds bound = std::chrono::seconds(60)) {
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    std::thread waiter([&runtime, &finished] {
        runtime.AwaitWarmUp();
        finished.set_value();
    });
    if (done.wait_for(bound) != std::future_status::ready) {
        std::fprintf(stderr,
                     "GDI+ warm-up did not end in %lld s: its worker thread (the two GDI+ fonts, one tiny PNG) "
                     "still waits, for the prefix's desktop or font services\n",
                     static_cast<long long>(bound.count()));
        std::fflush(stderr);
        std::_Exit(3);
    }
    waiter.join();
}

class GdiplusSuite : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Runtime().reset(new GdiplusRuntime());
        AwaitWarmUpOrEnd(*Runtime());  // no worker makes or frees objects while a test counts them
    }
    static void TearDownTestSuite() { Runtime().reset(); }

private:
    static std::unique_ptr<GdiplusRuntime>& Runtime() {
        static std::unique_ptr<GdiplusRuntime> runtime;
        return runtime;
    }
};

}  // namespace testsupport
