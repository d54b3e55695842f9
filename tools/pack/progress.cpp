/*
 * Draws a one-line text progress bar when standard output is a terminal, and clears it on Finish
 * or on destruction. Advance adds the finished units, capped at the total, and Draw turns them
 * into a percentage and a 30-cell bar.
 */
#include "tools/pack/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace pack {

Progress::Progress(uint64_t total) : m_total(total), m_shown(isatty(STDOUT_FILENO) != 0) {}

Progress::~Progress() { Finish(); }

void Progress::Advance(uint64_t done, const std::string& what) {
  m_done = std::min(m_total, m_done + done);
  Draw(what);
}

void Progress::Draw(const std::string& what) {
  if (!m_shown) return;
  const int width = 30;
  // A total of zero shows 100%. For example, 300 done of 1200 gives 25%, which fills 7 of the 30
  // cells.
  int percent = m_total ? static_cast<int>(m_done * 100 / m_total) : 100;
  int filled = percent * width / 100;
  std::string bar(filled, '#');
  bar.resize(width, '.');
  std::string name = what.size() > 36 ? "..." + what.substr(what.size() - 33) : what;
  std::printf("\r[%s] %3d%% %-36s", bar.c_str(), percent, name.c_str());
  std::fflush(stdout);
  m_drawn = true;
}

void Progress::Finish() {
  if (!m_drawn) return;
  std::printf("\r%78s\r", "");
  std::fflush(stdout);
  m_drawn = false;
}

}  // namespace pack
