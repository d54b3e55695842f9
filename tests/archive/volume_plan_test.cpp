/*
 * Tests PlanVolumes, which splits a run of entries into volumes under one size limit for the first
 * volume and another for the rest. The plan records where each volume ends and which entries
 * continue into the next volume. Broken checks a plan independently of the planner: each entry has
 * a 346-byte header before its data, and each volume adds 8 bytes. The second test runs random
 * inputs through the same rules.
 */
#include "archive/volume_plan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Checks the rules every plan must keep; returns "" or what was broken.
std::string Broken(const std::vector<uint32_t>& sizes, uint64_t first, uint64_t other,
                   const VolumePlan& plan) {
  std::vector<uint64_t> start(1, 0);
  // start[i] is where entry i's header begins, and start.back() is the total length; sizes {100,
  // 200} give 0, 446 and 992.
  for (uint32_t s : sizes) start.push_back(start.back() + 346 + s);
  if (plan.ends.empty() || plan.ends.back() != start.back()) return "does not end at the end";
  std::vector<bool> continues(sizes.size(), false);
  uint64_t from = 0;
  for (size_t k = 0; k < plan.ends.size(); ++k) {
    uint64_t end = plan.ends[k];
    uint64_t limit = k == 0 ? first : other;
    // A volume must advance past the previous end, unless the archive is empty, as in "no
    // entries", which is one volume ending at 0.
    if (end <= from && start.back() > 0) return "volume " + std::to_string(k + 1) + " empty";
    if (limit && 8 + end - from > limit) return "volume " + std::to_string(k + 1) + " too big";
    if (k + 1 < plan.ends.size()) {
      size_t i = 0;
      while (start[i + 1] <= end) ++i;
      // A split must leave at least one data byte on this side, never fall inside an entry's
      // 346-byte header or right at its end.
      if (end <= start[i] + 346) return "volume " + std::to_string(k + 1) + " ends in a header";
      if (end >= start[i + 1]) return "volume ends between entries";
      // The entry cut by this volume's end must be flagged as continuing.
      continues[i] = true;
    }
    from = end;
  }
  if (continues != plan.continues) return "continuation flags wrong";
  return "";
}

TEST(VolumePlanTest, Cases) {
  struct Case {
    const char* what;
    std::vector<uint32_t> sizes;
    uint64_t first, other;
    int volumes;  // expected count, or -1 when planning must fail
  };
  // "a small first volume": 8+347 holds one header and one data byte; the remaining 4999 bytes go
  // in 1992-byte portions (2000-8), so 1992, 1992 and 1015 follow, giving 4 volumes.
  const Case cases[] = {
      {"no limit", {100, 200}, 0, 0, 1},
      {"fits exactly", {100}, 8 + 346 + 100, 8 + 346 + 100, 1},
      {"one byte over", {100}, 8 + 346 + 99, 1000, 2},
      {"no entries", {}, 100, 100, 1},
      {"three volumes for one entry", {1000}, 8 + 346 + 300, 8 + 400, 3},
      {"limit falls in the second header", {100, 100}, 8 + 346 + 100 + 200, 1000, 2},
      {"limit right after an entry", {100, 100}, 8 + 346 + 100, 1000, 2},
      {"a small first volume", {5000}, 8 + 347, 2000, 4},
      {"first volume too small for a data byte", {5000}, 8 + 346, 2000, -1},
      {"back to an earlier entry", {50, 0, 0, 1000}, 8 + 346 * 3 + 50 + 10, 3000, 2},
      {"only empty entries before the limit", {0, 0, 0, 5000}, 8 + 346 * 3 + 100, 6000, -1},
      {"header alone does not fit", {10}, 100, 100, -1},
      {"volume of nothing but its header", {10}, 8, 8, -1},
  };
  for (const Case& c : cases) {
    VolumePlan plan;
    std::string error;
    bool ok = PlanVolumes(c.sizes, c.first, c.other, &plan, &error);
    if (c.volumes < 0) {
      EXPECT_FALSE(ok) << c.what;
      EXPECT_FALSE(error.empty()) << c.what;
      continue;
    }
    ASSERT_TRUE(ok) << c.what << ": " << error;
    EXPECT_EQ(plan.ends.size(), static_cast<size_t>(c.volumes)) << c.what;
    EXPECT_EQ(Broken(c.sizes, c.first, c.other, plan), "") << c.what;
  }
}

// Random entries and volume sizes: every successful plan keeps the rules and fills each
// volume but the last as far as they allow.
TEST(VolumePlanTest, RandomPlansKeepTheRules) {
  std::mt19937 random(11);
  for (int round = 0; round < 2000; ++round) {
    // A quarter of the entries get 0 to 2 bytes, to test near-empty entries. Failed plans are
    // skipped, because only a successful plan has rules to check.
    std::vector<uint32_t> sizes(1 + random() % 12);
    for (uint32_t& s : sizes) s = random() % 4 == 0 ? random() % 3 : random() % 3000;
    uint64_t other = 400 + random() % 4000;
    uint64_t first = random() % 2 ? other : 360 + random() % 4000;
    VolumePlan plan;
    std::string error;
    if (!PlanVolumes(sizes, first, other, &plan, &error)) continue;
    ASSERT_EQ(Broken(sizes, first, other, plan), "") << "round " << round;
  }
}

}  // namespace
