// Steps carried out one per tick of a thread timer, from whatever message loop runs by
// then, modal loops included: how a test acts inside a dialog or message box that a call
// under test shows and waits on. Start() begins them; the timer stops after the last.
// A step that leaves a modal window open leaves the run to the platform's time-out.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/user/user.h"

namespace test_support {

class TimerSteps {
 public:
  TimerSteps() = default;
  ~TimerSteps() { Stop(); }
  TimerSteps(const TimerSteps&) = delete;
  TimerSteps& operator=(const TimerSteps&) = delete;

  TimerSteps& Then(std::function<void()> step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  void Start(UINT intervalMs = 20) {
    if (running_ != nullptr) running_->Stop();
    if (steps_.empty()) return;
    running_ = this;
    next_ = 0;
    timer_ = ::SetTimer(nullptr, 0, intervalMs, &TimerSteps::Tick);
  }
  // Every step has begun.
  bool Done() const { return next_ >= steps_.size(); }
  // Forgets the running steps, for a window system that was reset with their timer.
  static void Forget() { running_ = nullptr; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    TimerSteps* steps = running_;
    if (steps == nullptr) return;
    // The step may start a loop of its own in which the next ticks come; the timer goes
    // as soon as the last step has begun.
    size_t step = steps->next_++;
    if (steps->Done()) steps->Stop();
    steps->steps_[step]();
  }
  void Stop() {
    if (running_ != this) return;
    ::KillTimer(nullptr, timer_);
    running_ = nullptr;
  }

  static inline TimerSteps* running_ = nullptr;
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
  UINT_PTR timer_ = 0;
};

}  // namespace test_support
