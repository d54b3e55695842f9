// Where an archive's volumes end.
//
// The entries form one logical stream: header (346 bytes), data, header, data, ... Each
// volume holds an 8-byte archive header and then a piece of that stream. A volume may
// end only inside an entry's data, with at least one byte of that data on each side, so
// that every header is read whole from one volume and the reader changes volumes only
// while reading data. Each volume is filled as far as that rule allows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VolumePlan {
  // The logical end of each volume's piece of the stream; the last is the stream's end.
  std::vector<uint64_t> ends;
  // For each entry: its data runs on into the next volume.
  std::vector<bool> continues;
};

// Plans the volumes for entries with the given stored sizes, the first volume at most
// `firstVolumeSize` bytes and every other at most `volumeSize` (archive header included;
// 0: no limit). Returns true with `plan` filled in, or false with `error` saying why the
// entries cannot be split so.
bool PlanVolumes(const std::vector<uint32_t>& storedSizes, uint64_t firstVolumeSize,
                 uint64_t volumeSize, VolumePlan* plan, std::string* error);
