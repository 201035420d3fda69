#pragma once
// What a page prepares ahead of its first paint (its labels and their draws), as steps run one
// at a time: in the frame's idle time after the first paint, or all that are left at once when
// the page is reached first. A step reads the page's state when it runs, so a step run late
// prepares what is current, whatever the page did meanwhile.
#include <deque>
#include <vector>
#include <functional>
#include <utility>

namespace pages {

class Preparation {
public:
    void Add(std::function<void()> step) {
        if (!running_) all_.push_back(step);  // a step's own steps come again with it
        steps_.push_back(std::move(step));
    }
    // Runs the next step (which may add more); false when none was left.
    bool Step() {
        if (steps_.empty()) return false;
        std::function<void()> step = std::move(steps_.front());
        steps_.pop_front();
        running_ = true;
        step();
        running_ = false;
        return true;
    }
    // Everything again, as when first added (the window's scale changed): each step reads the
    // page's state, and renders at the window's DPI, when it runs.
    void Repeat() { steps_.assign(all_.begin(), all_.end()); }
    void Finish() {
        while (Step()) {
        }
    }
    bool done() const { return steps_.empty(); }

private:
    std::deque<std::function<void()>> steps_;
    std::deque<std::function<void()>> all_;
    bool running_ = false;
};

}  // namespace pages
