#pragma once
// Windows tests: drive a modal dialog from inside its own modal loop.
#include <windows.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace testsupport {

// One step of a script: `action` answers true when it is done, false to be asked again on the
// next timer tick, at most `tries` times in all.
template <class Dialog>
struct ModalStep {
    std::function<bool(Dialog&)> action;
    int tries = 1;
};

// A step that does something once.
template <class Dialog, class F>
ModalStep<Dialog> Once(F f) {
    return {[f](Dialog& d) {
                f(d);
                return true;
            },
            1};
}

// Runs dialog.DoModal(); a thread timer runs the steps one after another every `intervalMs`,
// then closes the dialog as its close box does. Answers the indexes of the steps that never
// came true. A step may dispatch messages itself (running a program does): the timer does not
// re-enter it.
template <class Dialog>
std::vector<std::size_t> RunModalScript(Dialog& dialog, std::vector<ModalStep<Dialog>> steps, UINT intervalMs = 100) {
    struct Script {
        Dialog* dialog = nullptr;
        std::vector<ModalStep<Dialog>> steps;
        std::size_t next = 0;
        int asked = 0;
        bool running = false;
        std::vector<std::size_t> failed;
    };
    static Script script;
    script = Script{&dialog, std::move(steps), 0, 0, false, {}};
    struct Timer {
        static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
            Script& s = script;
            if (!s.dialog || !s.dialog->GetSafeHwnd() || s.running) return;
            if (s.next >= s.steps.size()) {
                ::PostMessageW(s.dialog->GetSafeHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
                return;
            }
            ModalStep<Dialog>& step = s.steps[s.next];
            s.running = true;
            const bool done = step.action(*s.dialog);
            s.running = false;
            if (done || ++s.asked >= step.tries) {
                if (!done) s.failed.push_back(s.next);
                ++s.next;
                s.asked = 0;
            }
        }
    };
    const UINT_PTR timer = ::SetTimer(nullptr, 0, intervalMs, &Timer::Tick);
    dialog.DoModal();
    ::KillTimer(nullptr, timer);
    std::vector<std::size_t> failed = std::move(script.failed);
    script = Script{};
    return failed;
}

}  // namespace testsupport
