// A progress bar on the terminal: drawn only when standard output is one.
#pragma once

#include <cstdint>
#include <string>

namespace pack {

class Progress {
 public:
  explicit Progress(uint64_t total);
  ~Progress();

  // `done` more units of work are finished; `what` is what is being worked on now.
  void Advance(uint64_t done, const std::string& what);
  // Clears the bar.
  void Finish();

 private:
  void Draw(const std::string& what);

  uint64_t m_total;
  uint64_t m_done = 0;
  bool m_shown;
  bool m_drawn = false;
};

}  // namespace pack
