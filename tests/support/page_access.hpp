#pragma once
// Windows tests and benchmarks: a page's private state. Pages declare PageAccess a friend
// (mixer_config/pages/page.hpp); the programs never use it. The pages of a real dialog:
// tests/support/dialog_pages.hpp.

struct PageAccess {
    template <class P>
    static auto& StateOf(P& page) {
        return page.state_;
    }
};

namespace testsupport {

template <class P>
auto& StateOf(P& page) {
    return PageAccess::StateOf(page);
}

}  // namespace testsupport
