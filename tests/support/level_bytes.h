// Level file bytes built by hand, for tests and seed corpora that need files the editor would not
// write itself: odd sizes in the header, run records, cells cut short.
#ifndef BRIMSTACK_TEST_SUPPORT_LEVEL_BYTES_H
#define BRIMSTACK_TEST_SUPPORT_LEVEL_BYTES_H

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "level/level_file.h"

namespace brimstack {

using Bytes = std::vector<uint8_t>;

// The level's file bytes in a plain vector, where a test keeps versions alongside bytes read back.
inline Bytes plainBytes(const FileBytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Appends each value as a stored cell: two bytes, low byte first.
inline void appendCells(Bytes& bytes, std::initializer_list<int> values) {
  for (const int value : values) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
  }
}

// Appends a run record: the marker, then the count and the value.
inline void appendRun(Bytes& bytes, int count, int value) {
  bytes.insert(bytes.end(), {kRunMarker, kRunMarker});
  appendCells(bytes, {count, value});
}

// A header as another tool might write it: our usual bytes with any size at offsets 4 to 7.
inline Bytes headerWithSize(int mapH, int mapV) {
  Bytes header = buildHeader(0, 0);
  header[4] = static_cast<uint8_t>(mapH & 0xFF);
  header[5] = static_cast<uint8_t>(mapH >> 8);
  header[6] = static_cast<uint8_t>(mapV & 0xFF);
  header[7] = static_cast<uint8_t>(mapV >> 8);
  return header;
}

// A sound level of one cell holding this tile: small levels that differ, for the save and
// recovery tests.
inline Bytes oneCellLevel(int tile) {
  Bytes bytes = headerWithSize(1, 1);
  appendCells(bytes, {tile, 0});
  return bytes;
}

// A 20 x 15 level in memory, as a new level's header makes it, with tile 3 at (4, 4): what the
// save tests write.
inline LevelGrid level20By15() {
  LevelGrid grid;
  grid.mapH = 20;
  grid.mapV = 15;
  grid.header = buildHeader(20, 15);
  grid.tilePlane[4][4] = 3;
  return grid;
}

}  // namespace brimstack

#endif
