// brimstack-level diff --png: the second level drawn as render draws it, every cell that changed
// (or was added) outlined in a colour no tile is drawn in, and every other cell dimmed, through
// render's banded writer, so that the picture is never whole in memory.
#ifndef BRIMSTACK_LEVEL_TOOL_LEVEL_DIFF_PICTURE_H
#define BRIMSTACK_LEVEL_TOOL_LEVEL_DIFF_PICTURE_H

#include <array>
#include <cstdint>

#include "drawing/tile_atlas.h"
#include "level/level_grid.h"
#include "level_tool/png_bands.h"
#include "level_tool/png_writer.h"
#include "platform/screen.h"

namespace brimstack {

struct DiffColours {
  // The outline: of the palette entries no tile of the atlas uses, the one nearest full magenta
  // (our sheet leaves several free); the entry nearest magenta when every entry is used.
  uint8_t outline = 0;
  // For each palette entry, the entry nearest a third of its brightness lifted a little towards
  // grey (never the outline's).
  std::array<uint8_t, 256> dimmed{};
};
DiffColours diffPictureColours(const TileAtlas& atlas, const Palette& palette);

// The width of the outline in pixels of the picture: one pixel of the sheet, scaled.
constexpr int diffOutlineWidth(int scale) { return scale; }

// The PNG of the picture of `to` (its size, objects drawn, scale 1 to 8, within
// kMaxPicturePixels) with the cells that differ from `from` outlined.
PngBytes renderDiffPng(const LevelGrid& from, const LevelGrid& to, const TileAtlas& atlas,
                       const Palette& palette, int scale, const BandWork& work = {});

}  // namespace brimstack

#endif
