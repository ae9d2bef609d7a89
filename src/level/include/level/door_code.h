// Door codes and object kinds: the one place that turns a door's exit cell into its object code
// and back, and that says what any object code stands for. Nothing else does the arithmetic.
#ifndef BRIMSTACK_LEVEL_DOOR_CODE_H
#define BRIMSTACK_LEVEL_DOOR_CODE_H

#include <optional>

#include "level/cell_address.h"
#include "level/level_grid.h"
#include "level/tile_catalogue.h"

namespace brimstack {

// A door keeps its exit as H * 256 + V in a code of 256..32767, so only H 1..127 and V 0..255 fit:
// a V of 256 would carry into H, and an H of 128 or more would land among the item codes.
constexpr int kLastDoorExitH = 127;
constexpr int kLastDoorExitV = 255;

struct DoorExit {
  int h = 0;
  int v = 0;
  friend constexpr bool operator==(const DoorExit&, const DoorExit&) = default;
};

constexpr bool doorCodeCanHold(int exitH, int exitV) {
  return exitH >= 1 && exitH <= kLastDoorExitH && exitV >= 0 && exitV <= kLastDoorExitV;
}

// The code of a door leading to (exitH, exitV), or nothing when no door code can hold that exit.
constexpr std::optional<DoorCode> doorCodeForExit(int exitH, int exitV) {
  if (!doorCodeCanHold(exitH, exitV)) return std::nullopt;
  return exitH * 256 + exitV;
}

// The exit a door code leads to. Meaningful for a door code (isDoorCode); any other value reads
// back as the exit exitWordFor would have made it from.
constexpr DoorExit doorExitOf(ObjectCode code) { return {code / 256, code % 256}; }

// The same exit as a cell address, as the door list and the editor's selection keep it.
constexpr CellAddress exitCellOf(ObjectCode code) {
  const DoorExit exit = doorExitOf(code);
  return {exit.h, exit.v};
}

// H * 256 + V for any exit, whether a door can hold it or not. Only a link made while no door is
// selected writes it, into cell (0, 0), which belongs to no level and is never saved; a door's
// cell only ever takes doorCodeForExit.
constexpr ObjectCode exitWordFor(int exitH, int exitV) { return exitH * 256 + exitV; }

// What an object code in a cell stands for: nothing, a door, an object the game knows (a monster,
// an item or a marker, each with its symbol tile), or a value of no meaning that came from a file
// and is kept as it is.
enum class ObjectKind { Nothing, Door, KnownObject, Unknown };

constexpr ObjectKind objectKindOf(ObjectCode code) {
  if (code == kNoObject) return ObjectKind::Nothing;
  if (isDoorCode(code)) return ObjectKind::Door;
  if (symbolTileFor(code) >= 0) return ObjectKind::KnownObject;
  return ObjectKind::Unknown;
}

namespace door_code_checks {
static_assert(doorCodeForExit(1, 1) == kNewDoorCode, "a new door leads to (1, 1)");
static_assert(doorCodeForExit(kLastDoorExitH, kLastDoorExitV) == kLastDoorCode,
              "the farthest exit is the last door code");
static_assert(!doorCodeForExit(128, 1) && !doorCodeForExit(1, 256) && !doorCodeForExit(0, 5),
              "exits past (127, 255) give no code");
static_assert(doorExitOf(*doorCodeForExit(84, 194)) == DoorExit{84, 194}, "codes read back");
static_assert(objectKindOf(61426) == ObjectKind::Unknown, "a stray value is no object");
static_assert(objectKindOf(kNewDoorCode) == ObjectKind::Door &&
                  objectKindOf(kLastDoorCode) == ObjectKind::Door &&
                  objectKindOf(kLastDoorCode + 1) == ObjectKind::KnownObject &&
                  objectKindOf(10) == ObjectKind::Unknown,
              "doors and objects are told apart");
static_assert(exitWordFor(84, 194) == doorCodeForExit(84, 194), "a door's code is its exit word");
}  // namespace door_code_checks

}  // namespace brimstack

#endif
