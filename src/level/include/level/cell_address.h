// A cell address (H, V): H the map column, V the map row, both from 1 for the level's cells.
#ifndef BRIMSTACK_LEVEL_CELL_ADDRESS_H
#define BRIMSTACK_LEVEL_CELL_ADDRESS_H

namespace brimstack {

struct CellAddress {
  int h = 0;
  int v = 0;
  bool operator==(const CellAddress&) const = default;
};

}  // namespace brimstack

#endif
