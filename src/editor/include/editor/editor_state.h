// EditorState: everything the editor remembers from one poll to the next: the edit zone, the
// selections, the copy region and its buffer, the level name and the six image blocks. Start-up
// fills it once; every command reads and writes its fields in place.
#ifndef BRIMSTACK_EDITOR_EDITOR_STATE_H
#define BRIMSTACK_EDITOR_EDITOR_STATE_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/mini_map.h"
#include "drawing/screen_layout.h"
#include "drawing/tile_atlas.h"
#include "editor/edit_history.h"
#include "editor/keys_list.h"
#include "editor/room_tools_state.h"
#include "editor/unsaved_work.h"
#include "editor/window_title.h"
#include "files/file_io.h"
#include "level/cell_address.h"
#include "level/level_grid.h"
#include "platform/image_block.h"

namespace brimstack {

struct DoorSelection {
  CellAddress doorCell;  // the door that a middle click links
  CellAddress exitCell;  // that door's exit, decoded or just linked
};

struct CopyRegion {
  CellAddress corner1;  // marked with key 1
  CellAddress corner2;  // marked with key 2
};

// What a flood works in, kept from flood to flood so that a flood takes no fresh memory but its
// spans: a bit for each cell still to be reached, a column's rows in a few words, and the cells
// from which a span is still to be grown.
struct FloodWork {
  std::vector<uint64_t> open;
  std::vector<CellAddress> seeds;
};

// Capacities of the image blocks, header included.
constexpr size_t kBlankButtonCapacity = 769;
constexpr size_t kExitIconCapacity = 4454;
constexpr size_t kPagingButtonCapacity = 1153;

struct EditorState {
  // Editing state.
  int ezoneX = 1;  // map column in the map view's first column
  int ezoneY = 1;  // map row in the map view's first row
  int selectorFirst = 0;
  int currentTile = 0;
  CellAddress editCell;
  DoorSelection doorSelection;
  CopyRegion copyRegion;
  // Tiles copied with key 3 and pasted with key 4; the same shape as the tile plane from the first
  // copy on (empty before it, which pastes as tile 0, so that a start writes none of its pages)
  // and never cleared, so a block copied in one level can be pasted into the next.
  Plane copyBuffer;
  std::string levelName;
  // Ctrl+C, Ctrl+X and Ctrl+V's block, and F3's matches.
  RoomToolsState rooms;
  // The undo history of this level; cleared when another level is loaded or created.
  EditHistory history;
  FloodWork flood;
  // How the level stands against its file, and its recovery.
  UnsavedWork unsaved;
  // The line on the additions' notice row (status_panel.h); empty when none is shown. A fill's
  // line goes with the next edit.
  std::string additionsNotice;
  bool additionsNoticeGoesWithNextEdit = false;
  // The mini-map's colours, worked out once the atlas is cut.
  MiniMapColours miniMapColours;
  // The level's picture in the mini-map, made again only after the level changed (miniMapStale).
  MiniMapPicture miniMapPicture;
  // Whether the door links are shown (F2).
  bool doorLinksShown = false;
  // Whether the level may have changed beyond the view since the mini-map's picture was made (the
  // map view's own edits are painted into it at every redraw of the view).
  bool miniMapStale = true;
  // Said on the additions' notice row while the working folder has no BKResources; empty when it
  // has.
  std::string resourcesNotice;
  // The working folder, held open from start-up: every save goes through it, wherever its path
  // leads later.
  Folder workingFolder;
  // The save-problem line now shown on screen ("cannot save LEVEL01.RVL: read-only file system");
  // empty when none is.
  std::string saveProblem;
  // The list of keys F1 shows over the map view.
  KeysList keysList;
  // What the window's title was last worked out from.
  WindowTitleSource windowTitleSource;

  // The six image blocks, each in its buffer of fixed capacity.
  ImageBlock tileSheet{kTileSheetBytes};
  ImageBlock blankButtonVImage{kBlankButtonCapacity};
  ImageBlock blankButtonHImage{kBlankButtonCapacity};
  ImageBlock exitIconImage{kExitIconCapacity};
  ImageBlock upButtonImage{kPagingButtonCapacity};
  ImageBlock downButtonImage{kPagingButtonCapacity};
};

}  // namespace brimstack

#endif
