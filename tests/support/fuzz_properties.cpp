// The fuzz properties: a plain model of the level reader, the round trip with the cases the
// format cannot hold, the bitmap rule checked against the file's own fields, and the Tiled
// import checked against the map read on its own.
#include "support/fuzz_properties.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "files/file_io.h"
#include "level/level_file.h"
#include "level/level_grid.h"
#include "level_tool/level_dump.h"
#include "level_tool/tiled_export.h"
#include "level_tool/tiled_import.h"
#include "platform/bitmap.h"
#include "platform/image_block.h"
#include "platform/screen.h"
#include "store/recovery.h"
#include "support/environment.h"
#include "support/recovery_names.h"
#include "support/temporary_folder.h"

namespace brimstack::fuzzing {

namespace {

// No value a file can give (they are 0..65535), so a cell that still holds it was not written.
constexpr int32_t kUntouched = -0x5A5A5A5B;

void fillGrid(LevelGrid& grid, int32_t value) {
  for (int h = 0; h < kPlaneSize; ++h) {
    grid.tilePlane[h].fill(value);
    grid.objectPlane[h].fill(value);
  }
}

// The first cell where two planes differ, for the message; planes are compared whole first.
std::string firstDifference(const char* plane, const Plane& got, const Plane& want) {
  for (int h = 0; h < kPlaneSize; ++h) {
    for (int v = 0; v < kPlaneSize; ++v) {
      if (got[h][v] != want[h][v]) {
        return std::string(plane) + "[" + std::to_string(h) + "][" + std::to_string(v) + "] is " +
               std::to_string(got[h][v]) + ", not " + std::to_string(want[h][v]);
      }
    }
  }
  return "";
}

// The reader as a plain model of the format, into a grid whose cells all hold kUntouched: size
// bytes at 4..7, cells from offset 36, a cell of 254, 254 starting a run record (count, then
// value) that stands for count cells (one when the count is 0 or 1), bytes past the end reading
// 0, one cell stream for both planes, and nothing read for a size beyond the planes.
void modelLoad(std::span<const uint8_t> file, LevelGrid& model) {
  const auto at = [&](size_t offset) -> int { return offset < file.size() ? file[offset] : 0; };
  model.mapH = at(4) + 256 * at(5);
  model.mapV = at(6) + 256 * at(7);
  if (model.mapH > kMaxLevelSize || model.mapV > kMaxLevelSize) return;
  size_t pos = kHeaderSize;
  int owed = 0;
  for (Plane* plane : {&model.tilePlane, &model.objectPlane}) {
    for (int v = 1; v <= model.mapV; ++v) {
      for (int h = 1; h <= model.mapH; ++h) {
        size_t value = pos;
        pos += 2;
        if (at(value) == kRunMarker && at(value + 1) == kRunMarker) {
          owed = at(pos) + 256 * at(pos + 1);
          value = pos + 2;
          pos += 4;
        }
        if (owed > 1) {
          --owed;
          pos = value;  // the next cell reads these value bytes again
        }
        (*plane)[h][v] = at(value) + 256 * at(value + 1);
      }
    }
  }
}

}  // namespace

std::string checkLevelReader(std::span<const uint8_t> file) {
  static const auto grid = std::make_unique<LevelGrid>();
  static const auto model = std::make_unique<LevelGrid>();
  fillGrid(*grid, kUntouched);
  fillGrid(*model, kUntouched);
  grid->header.assign(40, 0xEE);
  grid->fileRefused = false;
  readLevelBytes(*grid, file);
  modelLoad(file, *model);

  if (model->mapH > kMaxLevelSize || model->mapV > kMaxLevelSize) {
    if (grid->mapH != 0 || grid->mapV != 0 || !grid->header.empty() || !grid->fileRefused) {
      return "a size beyond the planes was not refused";
    }
  } else {
    if (grid->mapH != model->mapH || grid->mapV != model->mapV) {
      return "size differs from bytes 4..7";
    }
    if (grid->fileRefused) return "a readable size was refused";
    const auto headerEnd =
        file.begin() + static_cast<std::ptrdiff_t>(std::min(file.size(), kHeaderSize));
    if (!std::equal(grid->header.begin(), grid->header.end(), file.begin(), headerEnd)) {
      return "header is not the file's first bytes";
    }
  }
  // The model wrote the level's cells and left every other cell untouched; so must the reader.
  if (grid->tilePlane != model->tilePlane) {
    return firstDifference("tile", grid->tilePlane, model->tilePlane);
  }
  if (grid->objectPlane != model->objectPlane) {
    return firstDifference("object", grid->objectPlane, model->objectPlane);
  }
  return "";
}

// The format cannot hold what a load may leave in memory in two cases, which the round trip skips:
//  - a cell of 65278 (a run of that value loads it): it is written as 254, 254, which reads back
//    as the start of a run record;
//  - cells of a level whose header is shorter than 36 bytes (a file cut inside its header, yet
//    giving a nonzero width and height): the writer puts the cells straight after the short
//    header, where the reader does not look for them, and the next load takes a longer header.
// Values outside 0..65535, a size byte that disagrees with the level's size and a run left over
// from an earlier load cannot arise here: a load gives 16-bit values, takes its size from the
// header it keeps, and starts every file with no run owed.
std::string checkLevelRoundTrip(std::span<const uint8_t> file) {
  static const auto first = std::make_unique<LevelGrid>();
  static const auto second = std::make_unique<LevelGrid>();
  fillGrid(*first, 0);
  first->header.clear();
  readLevelBytes(*first, file);
  const FileBytes saved = levelFileBytes(*first);

  const size_t cells = static_cast<size_t>(first->mapH) * static_cast<size_t>(first->mapV);
  if (saved.size() != first->header.size() + 4 * cells) {
    return "saved length is not header + 4 x cells";
  }
  if (!std::equal(first->header.begin(), first->header.end(), saved.begin())) {
    return "saved file does not start with the header";
  }
  if (first->header.size() < kHeaderSize && cells > 0) return "";
  for (int h = 1; h <= first->mapH; ++h) {
    const auto holdsMarker = [&](const Plane& plane) {
      const auto column = plane[h].begin();
      return std::find(column + 1, column + 1 + first->mapV, 65278) != column + 1 + first->mapV;
    };
    if (holdsMarker(first->tilePlane) || holdsMarker(first->objectPlane)) return "";
  }

  // Both loads start from the same cells and write only the level's, so the planes must match
  // whole.
  fillGrid(*second, 0);
  second->header.clear();
  readLevelBytes(*second, saved);
  if (second->mapH != first->mapH || second->mapV != first->mapV) return "size changed";
  if (second->header != first->header) return "header changed";
  if (second->tilePlane != first->tilePlane) {
    return firstDifference("tile", second->tilePlane, first->tilePlane);
  }
  if (second->objectPlane != first->objectPlane) {
    return firstDifference("object", second->objectPlane, first->objectPlane);
  }
  return "";
}

std::string checkBitmapLoad(std::span<const uint8_t> file) {
  const auto read16 = [&](size_t at) -> uint32_t { return file[at] | (file[at + 1] << 8); };
  const auto read32 = [&](size_t at) -> uint32_t { return read16(at) | (read16(at + 2) << 16); };
  Palette before;
  for (size_t i = 0; i < before.size(); ++i) {
    before[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                 static_cast<uint8_t>(i ^ 0x55)};
  }
  constexpr uint8_t kFill = 0xA5;
  for (const size_t capacity : {size_t{260}, size_t{769}, size_t{4454}, size_t{65536}}) {
    std::vector<uint8_t> block(capacity, kFill);  // its own allocation, so overruns are caught
    Palette palette = before;
    const BitmapResult result = loadBitmapBytes(file, block, palette);
    const std::string where = " (block of " + std::to_string(capacity) + ")";
    if (result != BitmapResult::Loaded) {
      if (palette != before) return "palette changed by a file that did not load" + where;
      if (std::any_of(block.begin(), block.end(), [](uint8_t b) { return b != kFill; })) {
        return "block changed by a file that did not load" + where;
      }
      continue;
    }
    // It loaded, so the fields it needed are there: check them against the file.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return "loaded a file that is no BMP";
    const uint32_t offset = read32(10);
    const auto width = static_cast<int32_t>(read32(18));
    const auto height = static_cast<int32_t>(read32(22));
    const uint32_t bits = read16(28);
    if (read32(14) != 40 || read16(26) != 1 || read32(30) != 0) return "loaded an unusual header";
    if (bits != 1 && bits != 4 && bits != 8) return "loaded " + std::to_string(bits) + " bits";
    if (width < 1 || height < 1) return "loaded a picture without pixels";
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (4 + pixels > capacity) return "loaded a picture larger than its block" + where;
    if (blockWidth(block) != width || blockHeight(block) != height || blockDepthCode(block) != 0) {
      return "block header differs from the file" + where;
    }
    if (offset < 54 || offset > file.size()) return "loaded with a pixel offset out of the file";
    const size_t entries = (offset - 54) / 4;
    if (entries > 256) return "loaded a colour table over 256 entries";
    for (size_t i = 0; i < palette.size(); ++i) {
      const Rgb want =
          i < entries ? Rgb{file[56 + 4 * i], file[55 + 4 * i], file[54 + 4 * i]} : before[i];
      if (!(palette[i] == want)) return "palette entry " + std::to_string(i) + " wrong" + where;
    }
    const size_t rowBytes = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    if (offset + rowBytes * static_cast<size_t>(height) > file.size()) return "loaded short rows";
    for (int y = 0; y < height; ++y) {
      const size_t row = offset + rowBytes * static_cast<size_t>(height - 1 - y);
      for (int x = 0; x < width; ++x) {
        const size_t bit = static_cast<size_t>(x) * bits;
        const uint8_t byte = file[row + bit / 8];
        const auto want = static_cast<uint8_t>((byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1));
        if (block[4 + static_cast<size_t>(y) * width + x] != want) {
          return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") wrong" + where;
        }
      }
    }
    if (std::any_of(block.begin() + static_cast<std::ptrdiff_t>(4 + pixels), block.end(),
                    [](uint8_t b) { return b != kFill; })) {
      return "wrote past the picture's pixels" + where;
    }
  }
  return "";
}

namespace {

// The first tile layer of that name, as the import takes it; null when there is none.
const nlohmann::json* tileLayerNamed(const nlohmann::json& map, std::string_view name) {
  const auto layers = map.find("layers");
  if (layers == map.end() || !layers->is_array()) return nullptr;
  for (const nlohmann::json& layer : *layers) {
    if (layer.is_object() && layer.value("type", "") == "tilelayer" &&
        layer.value("name", "") == name) {
      return &layer;
    }
  }
  return nullptr;
}

// What is wrong with the kept values of a layer of a width x height map that was imported:
// more entries than cells, an entry naming a cell off the map, or a cell named twice.
std::string keptValuesProblem(const nlohmann::json& layer, int64_t width, int64_t height) {
  const auto properties = layer.find("properties");
  if (properties == layer.end() || !properties->is_array()) return "";
  for (const nlohmann::json& property : *properties) {
    if (!property.is_object() || property.value("name", "") != "values") continue;
    const auto value = property.find("value");
    if (value == property.end() || !value->is_string()) return "";
    const std::string& text = value->get_ref<const std::string&>();
    std::vector<std::pair<int64_t, int64_t>> cells;
    size_t at = 0;
    while (at < text.size()) {
      const size_t start = text.find_first_not_of(" \t\n\r\f\v", at);
      if (start == std::string::npos) break;
      at = std::min(text.find_first_of(" \t\n\r\f\v", start), text.size());
      const std::string_view entry(text.data() + start, at - start);
      // H,V=value, each number as a stream reads it (a sign allowed).
      int64_t cell[2] = {0, 0};
      const char* from = entry.data();
      const char* end = entry.data() + entry.size();
      for (int64_t& number : cell) {
        if (from < end && *from == '+') ++from;
        const auto [next, error] = std::from_chars(from, end, number);
        if (error != std::errc() || next == end) return "an entry that is no H,V=value was taken";
        from = next + 1;
      }
      if (cell[0] < 1 || cell[0] > width || cell[1] < 1 || cell[1] > height) {
        return "the entry " + std::string(entry) + " names a cell off the map, and was taken";
      }
      cells.emplace_back(cell[0], cell[1]);
    }
    if (cells.size() > size_t(width * height)) return "more kept values than cells were taken";
    std::sort(cells.begin(), cells.end());
    if (std::adjacent_find(cells.begin(), cells.end()) != cells.end()) {
      return "a cell named twice in the kept values was taken";
    }
    return "";
  }
  return "";
}

}  // namespace

std::string checkTiledImport(std::span<const uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const TiledImport imported = levelFromTiledJson(text);
  if (!imported.error.empty()) {
    if (!imported.levelFile.empty()) return "a refused map left a level file";
    // The exception's name, unless the message only quotes the map's own text.
    constexpr std::string_view kExceptionName = "[json.exception.";
    if (imported.error.find(kExceptionName) != std::string::npos &&
        text.find(kExceptionName) == std::string_view::npos) {
      return "the message is the JSON library's own: " + imported.error;
    }
    return "";
  }
  const nlohmann::json map = nlohmann::json::parse(text, nullptr, false);
  if (map.is_discarded() || !map.is_object()) return "a text that is no JSON object was taken";
  const int64_t width = map.value("width", int64_t(-1));
  const int64_t height = map.value("height", int64_t(-1));

  auto level = std::make_unique<LevelGrid>();
  readLevelBytes(*level, imported.levelFile);
  if (level->mapH != width || level->mapV != height) {
    return "the level is " + std::to_string(level->mapH) + " x " + std::to_string(level->mapV) +
           ", the map " + std::to_string(width) + " x " + std::to_string(height);
  }
  for (const char* name : {"tiles", "objects"}) {
    const nlohmann::json* layer = tileLayerNamed(map, name);
    if (layer == nullptr) return std::string("a map without a layer '") + name + "' was taken";
    if (std::string problem = keptValuesProblem(*layer, width, height); !problem.empty()) {
      return std::string("layer '") + name + "': " + problem;
    }
  }

  const std::string again =
      tiledMapJson(*level, imported.levelFile, TiledTileset{"RVLTILES.bmp", Rgb{}});
  const TiledImport second = levelFromTiledJson(again);
  if (!second.error.empty()) return "the imported level's own map is refused: " + second.error;
  if (second.levelFile != imported.levelFile) {
    return "the imported level's own map gives other bytes (" +
           std::to_string(second.levelFile.size()) + ", not " +
           std::to_string(imported.levelFile.size()) + ")";
  }
  return "";
}

namespace {

// What differs between two levels' sizes, headers and planes (whole), or "" when nothing does.
std::string levelDifference(const LevelGrid& got, const LevelGrid& want) {
  if (got.mapH != want.mapH || got.mapV != want.mapV) {
    return "the size is " + std::to_string(got.mapH) + " x " + std::to_string(got.mapV) + ", not " +
           std::to_string(want.mapH) + " x " + std::to_string(want.mapV);
  }
  if (got.header != want.header) return "the header differs";
  if (got.tilePlane != want.tilePlane) {
    return firstDifference("tile", got.tilePlane, want.tilePlane);
  }
  if (got.objectPlane != want.objectPlane) {
    return firstDifference("object", got.objectPlane, want.objectPlane);
  }
  return "";
}

}  // namespace

std::string checkLevelDump(std::span<const uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const DumpReading reading = readLevelDump(text);
  if (!reading.error.empty()) {
    if (reading.grid) return "a refused text left a level";
    if (!reading.error.starts_with("line ")) return "the reason names no line: " + reading.error;
    return "";
  }
  if (!reading.grid) return "an accepted text gave no level";
  const LevelGrid& grid = *reading.grid;
  if (grid.mapH < 0 || grid.mapH > kMaxLevelSize || grid.mapV < 0 || grid.mapV > kMaxLevelSize) {
    return "the size " + std::to_string(grid.mapH) + " x " + std::to_string(grid.mapV) +
           " was taken";
  }
  if (grid.header.size() > kHeaderSize) return "a header of more than 36 bytes was taken";
  const auto headerByte = [&](size_t at) { return at < grid.header.size() ? grid.header[at] : 0; };
  if (headerByte(4) + 256 * headerByte(5) != grid.mapH ||
      headerByte(6) + 256 * headerByte(7) != grid.mapV) {
    return "the header's size bytes disagree with the size";
  }
  for (int h = 0; h < kPlaneSize; ++h) {
    for (int v = 0; v < kPlaneSize; ++v) {
      const bool inLevel = h >= 1 && h <= grid.mapH && v >= 1 && v <= grid.mapV;
      for (const Plane* plane : {&grid.tilePlane, &grid.objectPlane}) {
        const int32_t value = (*plane)[h][v];
        if (!inLevel && value != 0) {
          return "cell (" + std::to_string(h) + ", " + std::to_string(v) +
                 ") outside the level was written";
        }
        if (value < 0 || value > 65535 || value == kRunMarkerCell) {
          return "the value " + std::to_string(value) + " was taken";
        }
      }
    }
  }

  const std::string dumped = dumpLevel(grid);
  const DumpReading again = readLevelDump(dumped);
  if (!again.grid) return "the level's own dump is refused: " + again.error;
  if (std::string difference = levelDifference(*again.grid, grid); !difference.empty()) {
    return "its dump read back: " + difference;
  }
  if (dumpLevel(*again.grid) != dumped) return "the dump of the same level changed";

  static const auto loaded = std::make_unique<LevelGrid>();
  fillGrid(*loaded, 0);
  loaded->header.clear();
  readLevelBytes(*loaded, levelFileBytes(grid));
  if (std::string difference = levelDifference(*loaded, grid); !difference.empty()) {
    return "its level file loaded: " + difference;
  }
  return "";
}

namespace {

constexpr std::string_view kFuzzWorking = "/fuzz/work";
constexpr std::string_view kFuzzLevel = "LEVEL01.RVL";

// The process's own state folder, made at the first input and removed when the process ends;
// the store in it is emptied before every input.
class FuzzStateFolder {
 public:
  FuzzStateFolder() : path_(makeTemporaryFolder("brim-fuzz-state")) {
    setEnvironment(stateFolderVariable(), path_.string());
  }
  ~FuzzStateFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FuzzStateFolder(const FuzzStateFolder&) = delete;
  FuzzStateFolder& operator=(const FuzzStateFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& fuzzStateFolder() {
  static const FuzzStateFolder folder;
  return folder.path();
}

}  // namespace

std::vector<uint8_t> recoveryStoreInput(const std::vector<std::vector<uint8_t>>& files) {
  std::vector<uint8_t> input;
  for (const std::vector<uint8_t>& file : files) {
    const size_t size = std::min<size_t>(file.size(), 0xFFFF);
    input.push_back(static_cast<uint8_t>(size & 0xFF));
    input.push_back(static_cast<uint8_t>(size >> 8));
    input.insert(input.end(), file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
  }
  return input;
}

std::string checkRecoveryStore(std::span<const uint8_t> input) {
  namespace fs = std::filesystem;
  const fs::path store = fuzzStateFolder() / "brimstack-editor" / "recovery";
  std::error_code ignored;
  fs::remove_all(store, ignored);
  const std::string working(kFuzzWorking);
  const std::string level(kFuzzLevel);
  const std::string prefix = recoveryDigestOf(working) + "-";
  // A pid no process has (above any the kernel hands out), so the run has ended.
  const std::string names[] = {prefix + recoveryDigestOf(level) + "-2147480000-1.kept",
                               prefix + recoveryDigestOf(level) + "-2147480001-1.open",
                               prefix + level, recoveryDigestOf(working) + ".folder"};
  std::vector<std::vector<uint8_t>> files;
  for (size_t at = 0; at + 2 <= input.size() && files.size() < std::size(names);) {
    const size_t size =
        std::min<size_t>(input[at] | (size_t{input[at + 1]} << 8), input.size() - at - 2);
    files.emplace_back(input.begin() + static_cast<std::ptrdiff_t>(at + 2),
                       input.begin() + static_cast<std::ptrdiff_t>(at + 2 + size));
    at += 2 + size;
  }
  // The store as the editor makes it (private to the user), with the files put straight in it:
  // written through the file layer, each would wait for the disk.
  fs::create_directories(store, ignored);
  for (const fs::path& part : {store.parent_path(), store}) {
    fs::permissions(part, fs::perms::owner_all, ignored);
  }
  for (size_t k = 0; k < files.size(); ++k) {
    std::ofstream out(store / names[k], std::ios::binary);
    out.write(reinterpret_cast<const char*>(files[k].data()),
              static_cast<std::streamsize>(files[k].size()));
    if (!out) return "a store file could not be written";
  }

  for (const std::vector<uint8_t>& file : files) {
    std::string reason;
    if (const auto record = parseRecoveryRecord(file, reason)) {
      const std::vector<uint8_t> again = encodeRecoveryRecord(
          record->workingFolder, record->levelFile, record->run, record->levelBytes);
      // A record of the current version encodes back to its bytes; an earlier version's to a
      // record of the current one that says the same.
      std::string whyNot;
      const auto reread = parseRecoveryRecord(again, whyNot);
      if ((file.size() > 8 && file[8] == again[8] && again != file) || !reread ||
          reread->workingFolder != record->workingFolder ||
          reread->levelFile != record->levelFile || !(reread->run == record->run) ||
          reread->run.processStart != record->run.processStart ||
          !std::equal(reread->levelBytes.begin(), reread->levelBytes.end(),
                      record->levelBytes.begin(), record->levelBytes.end())) {
        return "a record does not encode back to its bytes";
      }
    } else if (reason.empty()) {
      return "a record refused without a reason";
    }
  }
  const KeptWorkList all = listKeptWork(working);
  if (!all.reason.empty()) return "the store cannot be listed: " + all.reason;
  const KeptWorkList ofLevel = listKeptWork(working, level);
  for (const KeptWork& kept : ofLevel.kept) {
    const KeptBytes read = readKeptWork(working, kept);
    if (!read.read) {
      if (read.reason.empty()) return "a recovery unread without a reason";
      continue;
    }
    const std::vector<uint8_t> bytes(read.bytes.begin(), read.bytes.end());
    if (kept.run.pid == 0) {
      if (files.size() < 3 || bytes != files[2]) return "an earlier version's recovery read wrong";
      continue;
    }
    std::string reason;
    const auto record = parseRecoveryRecord(files[0], reason);
    if (!record || record->workingFolder != working || record->levelFile != level ||
        !std::equal(record->levelBytes.begin(), record->levelBytes.end(), bytes.begin(),
                    bytes.end())) {
      return "a recovery read other bytes than its record holds";
    }
  }
  for (const KeptWork& kept : all.kept) {
    // A damaged one whose level no name tells is listed without one.
    if (kept.levelFile != level && !(kept.levelFile.empty() && !kept.damage.empty())) {
      return "a recovery of a level no file names: " + kept.levelFile;
    }
  }
  const std::vector<KeptWork> ended =
      keptWorkOfEndedRuns(working, RecoveryRun{2147480003u, 1}, level);
  if (ended.size() > ofLevel.kept.size()) return "more ended runs' work than is kept";
  if (!otherEditorsWithLevelOpen(working, RecoveryRun{2147480003u, 1}, level).empty()) {
    return "an ended run's mark taken for a running editor";
  }
  return {};
}

}  // namespace brimstack::fuzzing
