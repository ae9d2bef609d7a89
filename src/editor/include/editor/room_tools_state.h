// What the room tools remember between polls: the block Ctrl+C or Ctrl+X took (apart from the
// copy buffer of keys 3 and 4), and the matches of the last find while the mini-map shows them.
#ifndef BRIMSTACK_EDITOR_ROOM_TOOLS_STATE_H
#define BRIMSTACK_EDITOR_ROOM_TOOLS_STATE_H

#include <cstdint>
#include <optional>
#include <vector>

#include "level/cell_address.h"
#include "level/level_rooms.h"

namespace brimstack {

struct RoomToolsState {
  // Kept across levels, as the copy buffer is, so that a room moves from one level to another.
  CellBlock block;
  // Marked on the mini-map until the next edit or another command; empty when none are shown.
  std::vector<CellAddress> findMatches;
  // The mini-map's colour for them, worked out at the first find.
  std::optional<uint8_t> markColour;
};

}  // namespace brimstack

#endif
