#include "archive/volume_plan.h"

#include <algorithm>

namespace {

const uint64_t kArchiveHeader = 8;
const uint64_t kEntryHeader = 346;

}  // namespace

bool PlanVolumes(const std::vector<uint32_t>& storedSizes, uint64_t firstVolumeSize,
                 uint64_t volumeSize, VolumePlan* plan, std::string* error) {
  // Entry i's header starts at start[i], its data at start[i] + 346, and it ends at
  // start[i + 1].
  std::vector<uint64_t> start(storedSizes.size() + 1, 0);
  for (size_t i = 0; i < storedSizes.size(); ++i) {
    start[i + 1] = start[i] + kEntryHeader + storedSizes[i];
  }
  const uint64_t total = start.back();
  plan->ends.clear();
  plan->continues.assign(storedSizes.size(), false);

  uint64_t from = 0;
  for (int volume = 1;; ++volume) {
    uint64_t size = volume == 1 ? firstVolumeSize : volumeSize;
    if (size == 0 || total - from <= size - std::min(size, kArchiveHeader)) {
      plan->ends.push_back(total);
      return true;
    }
    if (size <= kArchiveHeader) {
      *error = "volume " + std::to_string(volume) + " can hold no more than its header";
      return false;
    }
    const uint64_t most = from + size - kArchiveHeader;
    // The entry in which `most` falls, then the last point at or before `most` that lies
    // inside some entry's data with a byte of it on either side.
    size_t i = std::upper_bound(start.begin(), start.end(), most) - start.begin() - 1;
    uint64_t end = 0;
    if (most > start[i] + kEntryHeader) {
      end = most;
    } else {
      for (size_t j = i; j-- > 0 && start[j + 1] - 1 > from;) {
        if (storedSizes[j] >= 2) {
          end = start[j + 1] - 1;
          break;
        }
      }
    }
    if (end <= from) {
      *error = "volume " + std::to_string(volume) + " of " + std::to_string(size) +
               " bytes is too small to end inside an entry's data";
      return false;
    }
    i = std::upper_bound(start.begin(), start.end(), end) - start.begin() - 1;
    plan->continues[i] = true;
    plan->ends.push_back(end);
    from = end;
  }
}
