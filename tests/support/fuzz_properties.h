// The properties the fuzz targets check on every input, shared with the regression test that
// replays the saved inputs through exactly the same checks. Each returns "" when it holds,
// otherwise what went wrong. Built without the fuzzer's coverage hooks, so that only the code
// under test steers the fuzzer and the checks' own loops stay fast.
#ifndef BRIMSTACK_TEST_SUPPORT_FUZZ_PROPERTIES_H
#define BRIMSTACK_TEST_SUPPORT_FUZZ_PROPERTIES_H

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brimstack::fuzzing {

// readLevelBytes on any bytes: the size and header come from the file, the level's cells follow
// a plain model of the format, and no cell outside 1..mapH x 1..mapV of either plane is written.
std::string checkLevelReader(std::span<const uint8_t> file);

// Load, save, load again: the second load gives the same size, header and cells as the first
// wherever the format can hold what the first load left in memory (the cases it cannot are
// listed at the definition).
std::string checkLevelRoundTrip(std::span<const uint8_t> file);

// loadBitmapBytes on any bytes, into blocks of the capacities the editor uses and a larger one:
// a file that does not load leaves block and palette exactly as they were; a file that loads
// gives the block its header's size, the palette its colour table (and nothing more), and every
// pixel its index from the bottom-up rows; no byte past the block's pixels is written.
std::string checkBitmapLoad(std::span<const uint8_t> file);

// levelFromTiledJson on any text: it never throws; a refused map gives no level file and a
// message in our words (never the JSON library's own); an accepted one gives a level of the
// map's width and height, every kept value of its layers names a cell of the map, at most one a
// cell, and exporting that level and importing it again gives the same bytes.
std::string checkTiledImport(std::span<const uint8_t> text);

// readLevelDump (undump's reader) on any text: a refused text gives no level and a reason that
// names its line ("line N: ..."); an accepted one gives a level of at most 256 x 256 with no cell
// written outside it, every value a level file can hold (0 to 65535 but 65278), and a header
// that agrees with its size; dumping that level and reading it again gives the same level, and
// so does the level file undump writes from it, loaded as the editor loads it.
std::string checkLevelDump(std::span<const uint8_t> text);

// The recovery store read from any files: the input is the files of one working folder's store
// (recoveryStoreInput: a recovery, an open mark, an earlier version's recovery and its .folder
// file, each any bytes). Listing, reading, the ended runs and the open marks never fail hard;
// every listed recovery reads back as its record's level bytes (or the earlier version's whole
// file) or says why not; a record that parses encodes back to the same bytes.
std::string checkRecoveryStore(std::span<const uint8_t> input);

// The input checkRecoveryStore takes for these files, in that order (missing ones are not
// written): each as two bytes of length, low byte first, then its bytes.
std::vector<uint8_t> recoveryStoreInput(const std::vector<std::vector<uint8_t>>& files);

}  // namespace brimstack::fuzzing

#endif
