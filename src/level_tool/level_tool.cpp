// brimstack-level: info, check, render (PNG), export and import (Tiled JSON) of level files, with
// the editor's own reader and the map view's own cell drawing, and no display; tiles and object
// codes replaced and new levels made, written by the editor's own writer; the tile sheet drawn as
// a labelled picture for designers; the editor's recoveries listed and brought back; a working
// folder laid out from our assets; and levels under version control: compared, dumped as text
// and merged.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/door_links.h"
#include "files/file_io.h"
#include "level/door_code.h"
#include "level/level_file.h"
#include "level/level_rooms.h"
#include "level_tool/level_check.h"
#include "level_tool/level_compare.h"
#include "level_tool/level_diff.h"
#include "level_tool/level_diff_picture.h"
#include "level_tool/level_dump.h"
#include "level_tool/level_edit.h"
#include "level_tool/level_git.h"
#include "level_tool/level_info.h"
#include "level_tool/level_merge.h"
#include "level_tool/level_render.h"
#include "level_tool/png_writer.h"
#include "level_tool/tile_sheet_picture.h"
#include "level_tool/tiled_export.h"
#include "level_tool/tiled_import.h"
#include "store/recovery.h"
#include "store/working_folder.h"

namespace brimstack {
namespace {

// Scripts tell "the file has problems" from "the tool could not do its work".
constexpr int kExitOk = 0;
// Besides bad files, this status stands for a negative answer: find without a match, diff with
// differing levels and merge with conflicts return it although the command itself did its work.
constexpr int kExitProblems = 1;
// runCheck and runFind fold the statuses of several files with std::max, so the three values have
// to keep rising with severity. Files ending in 0, 2 and 1 give 2 for the whole run.
constexpr int kExitError = 2;

// checkFile hands this limit to printProblems twice, once for the problems and once for the
// warnings. kCheckHelp gives the same figure in words, so the two have to change together.
constexpr size_t kProblemsPerKind = 20;

// Prefix of the messages on standard error and the name --version prints. The help texts below
// spell the name out in their literals, so changing it here leaves them as they are.
constexpr const char* kProgram = "brimstack-level";
// --size's largest side: far beyond any thumbnail, and a 256 x 256 level at 16 pixels a cell.
constexpr int kMaxThumbnailSide = 4096;

// Printed by runTool for --help, -h or help in place of a command. The list is written by hand: a
// command added to kCommands does not appear here until it gets its own line, and the exit
// statuses told at the end are those of the run functions below.
constexpr const char* kMainHelp =
    "Usage: brimstack-level COMMAND ...\n"
    "\n"
    "Level files (LEVEL0<name>.RVL) from the command line, read and drawn as the editor does.\n"
    "\n"
    "commands:\n"
    "  info FILE                       size, header, cells, object counts, doors, warnings\n"
    "  check FILE... [--strict]        exit 0 for sound files, 1 with a line per problem\n"
    "  render FILE -o OUT.png [...]    the whole level as one picture, door links with --links\n"
    "  export FILE -o OUT.tmj [...]    a Tiled JSON map of the level\n"
    "  import IN.tmj -o FILE           a level file from a Tiled JSON map\n"
    "  replace FILE --tile A=B [...]   tile numbers or object codes replaced, in place or -o\n"
    "  new FILE W H [--force]          a new level of W x H with its border, as F8 makes it\n"
    "  resize FILE W H [...]           the level made W x H, its border moved, as Ctrl+E does\n"
    "  find FILE... --tile N           the cells holding a tile (--object N, --door), in rows\n"
    "  sheet -o OUT.png [...]          every tile of the tile sheet with its number\n"
    "  recover FILE | --list           bring back the editor's unsaved state of a level\n"
    "  init DIR                        a working folder for the editor: BKResources, samples\n"
    "  diff A B [--stat] [--png OUT]   what changed from level A to level B, cell by cell\n"
    "  dump FILE [-o OUT]              the level as text (git's textconv), undump reads it\n"
    "  undump IN -o FILE               a level file from the text dump wrote\n"
    "  merge BASE OURS THEIRS [-o OUT] both sides' changes in one level (git's merge driver)\n"
    "  git-setup                       the lines that make git diff and merge levels\n"
    "\n"
    "-o - writes to standard output; a FIFO or device named by -o is written in place, and -o\n"
    "may not name the input file or a bitmap of the resources folder.\n"
    "\n"
    "Options take their value after a space or an equals sign (--scale 2 or --scale=2); after\n"
    "a lone -- every word is a file, even one whose name starts with a dash.\n"
    "\n"
    "brimstack-level COMMAND --help tells more; brimstack-level --version (-V) prints the\n"
    "version.\n"
    "Exit status: 0 done, 1 problems found (check), nothing found (find), levels that differ\n"
    "(diff) or conflicts (merge), 2 a bad argument, a file that could not be read or written,\n"
    "or a level not recovered.\n"
    "\n"
    "Report bugs to <brimstack-editor@example.org>.\n";

constexpr const char* kInitHelp =
    "Usage: brimstack-level init DIR\n"
    "\n"
    "Lays out DIR (created when missing) as a working folder for brimstack-editor: our resource\n"
    "bitmaps in DIR/BKResources, replacing the files there, and each sample level (LEVEL01.RVL\n"
    "...) in DIR where no file of that name exists, so a level of yours is never overwritten.\n"
    "No link inside DIR is followed: BKResources, or a bitmap's place in it, that is a link (or\n"
    "anything else but a folder and files) is refused, and nothing outside DIR is written.\n"
    "Prints the assets' folder, then a line for each file written or level kept. The assets\n"
    "come from the installed share/brimstack-editor beside the program's bin/ folder, or from\n"
    "the source tree it was built from. Then: cd DIR && brimstack-editor\n";

constexpr const char* kInfoHelp =
    "Usage: brimstack-level info FILE\n"
    "\n"
    "Prints the level's size, each header field with its bytes and meaning, where the cells lie\n"
    "in the file and its run records, how many cells hold each object code, every door with its\n"
    "exit cell, and the problems and warnings 'check' would give.\n";

constexpr const char* kCheckHelp =
    "Usage: brimstack-level check FILE... [--strict]\n"
    "\n"
    "Checks each FILE in turn, in one process, with lines for each as a check of it alone gives.\n"
    "Exit status 0 and 'FILE: sound' when the editor and the game read the file as written;\n"
    "otherwise exit status 1 and one line per problem, naming its offset or its cell:\n"
    "  a width or height above 256; a file shorter or longer than its cells need (run records\n"
    "  included); a run record left unfinished after the level's last cell; a cell that reads\n"
    "  as 65278 (the run marker); a tile number beyond the sheet (above 896); a door whose exit\n"
    "  cell lies outside the level; header bytes 0-1 or 18-19 that disagree with the cells.\n"
    "At most 20 lines of each kind are shown, then a count of the rest.\n"
    "Doors the game runs but a designer should look at are warnings, one line each marked\n"
    "'warning:': an exit never set (still the (1, 1) a new door gets), an exit that is the door\n"
    "itself or another door, or an exit on the border tile (272). So is each cell whose object\n"
    "code is neither an object the game knows nor a door (the code is kept as it is). Warnings\n"
    "leave the status 0 (with 'FILE: sound' after them) unless --strict is given, which counts\n"
    "them as problems.\n"
    "Given several files, the exit status is the worst of theirs: 2 when a file could not be\n"
    "read (its message goes to standard error, and the other files are still checked), else 1\n"
    "when one has problems.\n"
    "  --strict          exit status 1 for warnings too, in every file\n";

// The limits in this text are written out, while the code takes them from kMaxScale,
// kMaxPicturePixels and kMaxThumbnailSide. The scale 4 example works out as 256 cells x 16 pixels
// x 4 = 16,384 pixels a side, and 16,384 x 16,384 is exactly 268,435,456; scale 5 would pass the
// limit.
constexpr const char* kRenderHelp =
    "Usage: brimstack-level render FILE -o OUT.png [--resources DIR] [--no-objects] [--links]\n"
    "                              [--scale N | --size N]\n"
    "\n"
    "Draws every cell as the editor's map view does (the tile, then the object's symbol and the\n"
    "door symbol) with the tile sheet's palette, 16 x 16 pixels a cell.\n"
    "  -o OUT.png        the picture to write\n"
    "  --resources DIR   the folder holding BKResources, or the BKResources folder itself\n"
    "                    (default: ./BKResources); the tile sheet is DIR's RVLTILES.bmp\n"
    "  --no-objects      tiles only\n"
    "  --links           a line from the centre of every door cell to the centre of its exit\n"
    "                    cell, in the sheet's colour nearest magenta (as the editor's links)\n"
    "  --scale N         each pixel N x N, N from 1 to 8 (default 1); pictures are limited to\n"
    "                    268,435,456 pixels, so a 256 x 256 level goes up to scale 4\n"
    "  --size N          instead of --scale: the longest side at most N pixels (1 to 4096), as a\n"
    "                    thumbnail; each cell k x k pixels, k the largest whole number up to 16\n"
    "                    that fits, or where not one pixel a cell fits, one pixel for each of\n"
    "                    evenly spread cells\n";

constexpr const char* kExportHelp =
    "Usage: brimstack-level export FILE -o OUT.tmj [--resources DIR]\n"
    "\n"
    "Writes a Tiled JSON map: layer 'tiles' (tile n as gid n + 1) and layer 'objects' (each\n"
    "object code as its symbol tile) over the tile sheet as an embedded tileset whose image is\n"
    "RVLTILES.bmp named relative to OUT.tmj. The header is kept in the map property 'header';\n"
    "values a tile cannot show (tiles beyond the sheet, door exits, codes without a symbol) in\n"
    "each layer's property 'values'; a file the editor would write differently (run records,\n"
    "missing or extra bytes) whole in 'source-file'. The object layer 'doors' holds one object\n"
    "per door on its cell, with its exit in the properties exitH and exitV, counted from 1 as\n"
    "the level file counts (Tiled's x and y count from 0). Importing the map gives the file\n"
    "back byte for byte.\n"
    "  -o OUT.tmj        the map to write\n"
    "  --resources DIR   the folder holding BKResources, or the BKResources folder itself\n"
    "                    (default: ./BKResources)\n";

constexpr const char* kImportHelp =
    "Usage: brimstack-level import IN.tmj -o FILE\n"
    "\n"
    "Writes the level file for a Tiled JSON map with the layers 'tiles' and 'objects' (CSV\n"
    "layer format). In 'objects', paint with the symbol tiles; tile 878 places a door leading\n"
    "to (1, 1), tile 877 or an empty cell clears. A value kept in a layer's 'values' property\n"
    "stands while its cell still shows the tile export gave it. A door takes its exit from its\n"
    "object in an object layer named 'doors' in any case, in a group too (the cell under the\n"
    "object's centre) when it has one; an object on no door cell, or with an exit that is not a\n"
    "cell of the level, is refused, and so are two such layers that give a door two exits.\n"
    "A map without a 'header' property, or of another size than its header, gets a new\n"
    "level's size fields.\n"
    "  -o FILE           the level file to write (replaced whole, or left as it was)\n";

constexpr const char* kReplaceHelp =
    "Usage: brimstack-level replace FILE --tile A=B [--object A=B] [--area H1,V1,H2,V2] [-o OUT]\n"
    "\n"
    "Replaces tile number A by B in the tile plane (--tile) and object code A by B in the object\n"
    "plane (--object), in every cell of the level or of the area, and writes the level as the\n"
    "editor's F5 saves it. At least one --tile or --object; each may be given several times,\n"
    "and every pair applies to the cells as they were, so --tile 1=2 --tile 2=1 swaps two tiles.\n"
    "  --tile A=B          A and B whole numbers from 0 to 65535; B may not be 65278, which a\n"
    "  --object A=B        saved file reads as the start of a run record\n"
    "  --area H1,V1,H2,V2  two opposite corners, in either order, H from 1 to the width and V\n"
    "                      from 1 to the height; an area reaching outside the level is refused\n"
    "  -o OUT              writes OUT instead of FILE (- for standard output); without it FILE\n"
    "                      is replaced whole through a temporary file as F5 saves, and left\n"
    "                      as it was when no cell changes\n"
    "Prints how many cells changed, and how many tiles and object codes. A file stored otherwise\n"
    "than the editor saves it (run records, bytes past its cells, a short file) is noted and\n"
    "written as it saves it: plain cells after the header as read. A width or height above 256\n"
    "is refused, as the editor refuses it.\n";

constexpr const char* kNewHelp =
    "Usage: brimstack-level new FILE W H [--force]\n"
    "\n"
    "Writes a new level of W x H cells (each from 0 to 256) with the border F8 draws: byte for\n"
    "byte what a freshly started editor's F8 with that size, then F5, writes. A name anything\n"
    "has already (a file, a link, a folder) is refused; --force replaces a file (or the file a\n"
    "link names), never a folder, FIFO or device.\n";

constexpr const char* kResizeHelp =
    "usage: brimstack-level resize FILE W H [--offset DH,DV] [-o OUT]\n"
    "\n"
    "Makes the level W x H cells (each from 1 to 256), as the editor's Ctrl+E does: the border\n"
    "(tile 272, two cells deep) goes from the old edges where a cell still holds it and no\n"
    "object, and is laid along the new edges; every other cell keeps its place, or moves by the\n"
    "offset; cells that end up outside go, objects and doors with them. Every door's exit moves\n"
    "with its cell, where a door code can hold it there (else the door keeps its exit and is\n"
    "counted). Header bytes other than the sizes and lengths are kept.\n"
    "  --offset DH,DV  moves the content DH columns right and DV rows down (negative: left, up);\n"
    "                  32,0 makes room for 32 columns on the left\n"
    "  -o OUT          writes OUT instead of FILE (- for standard output); without it FILE is\n"
    "                  replaced whole through a temporary file, as F5 saves\n"
    "Prints what moved and what went, and the doors that now lead outside the level (check\n"
    "lists them). A size outside 1 to 256, or an offset that would push every cell of the level\n"
    "out, is refused with status 2.\n";

constexpr const char* kFindHelp =
    "usage: brimstack-level find FILE... --tile N | --object N | --door\n"
    "\n"
    "Lists every cell of each level holding tile N (--tile), object code N (--object; a bat is\n"
    "2) or a door (--door), one line a cell: FILE H V, and for a door its exit after it (FILE H\n"
    "V exit H V). Cells come row by row (V, then H), the order the editor's F3 and Tab visit\n"
    "them in; the last line counts them. As grep: exit status 0 when a cell was found, 1 when\n"
    "none was, 2 when a file could not be read (the other files are still searched).\n"
    "  --tile N        N a whole number from 0 to 65535\n"
    "  --object N      the same, in the object plane\n"
    "  --door          any door (object codes 256 to 32767)\n";

constexpr const char* kSheetHelp =
    "Usage: brimstack-level sheet -o OUT.png [--resources DIR]\n"
    "\n"
    "Draws every tile of the tile sheet, cut as the editor cuts it, at twice its size with its\n"
    "number below it: one band per page of the Tiles Selector, then the Monster Selector's\n"
    "tiles. Numbers in gold are the tiles the editor draws by number (the frame, the border,\n"
    "the copy-corner markers, the objects' symbols and the Monster Selector).\n"
    "docs/tile-sheet.png is drawn this way.\n"
    "  -o OUT.png        the picture to write\n"
    "  --resources DIR   the folder holding BKResources, or the BKResources folder itself\n"
    "                    (default: ./BKResources)\n";

constexpr const char* kRecoverHelp =
    "Usage: brimstack-level recover FILE [--pick N] [--force]\n"
    "       brimstack-level recover --list\n"
    "       brimstack-level recover --drop FILE [--pick N]\n"
    "\n"
    "The editor keeps the unsaved state of a level as a recovery, outside the working folder:\n"
    "in $XDG_STATE_HOME/brimstack-editor/recovery, or ~/.local/state/brimstack-editor/recovery.\n"
    "Each run of the editor keeps its own, so a level may have several. Run in the level's\n"
    "folder, 'recover FILE' writes the newest recovery of FILE (a file name in the working\n"
    "folder, such as LEVEL01.RVL) over the file, and first keeps the file it replaces as the\n"
    "newest recovery in turn: recovering twice gives the file back as it was. The recovery\n"
    "taken stays until it is dropped.\n"
    "  --list            every recovery kept for the working folder, numbered newest first for\n"
    "                    each file, damaged ones included: its size, when it was written, and\n"
    "                    whether it holds the same as the file\n"
    "  --pick N          the N-th newest recovery of FILE (as --list numbers them) instead\n"
    "  --force           takes a recovery that is not a sound level file all the same (one cut\n"
    "                    short holds no level, and cannot be taken)\n"
    "  --drop            removes the recovery instead, on purpose: the one way a recovery goes\n";

constexpr const char* kDiffHelp =
    "usage: brimstack-level diff A B [--stat | --quiet] [--png OUT.png [--scale N]\n"
    "                            [--resources DIR]]\n"
    "\n"
    "Tells what changed from level A to level B, cell by cell, rows from the top and each row\n"
    "from the left, one line for each run of neighbouring cells of a row that changed alike:\n"
    "  size 60 x 30 -> 64 x 30\n"
    "  (6..9, 11) tile 0 -> 2\n"
    "  (8, 20) object 860 bat -> none          (an object by its symbol tile and name)\n"
    "  (3, 4) door exit (5, 7) -> (12, 7)\n"
    "  (61..64, 1) added: tile 272             (cells outside A; 'removed' for those outside B)\n"
    "then a line with the counts. Exit status 0 when the levels hold the same cells (their\n"
    "bytes may differ, e.g. by run records or header bytes), 1 when they differ, 2 on an error.\n"
    "  --stat            the line with the counts only\n"
    "  --quiet           nothing; the exit status tells\n"
    "  --png OUT.png     also draws B as render does, every changed or added cell outlined in\n"
    "                    a colour no tile uses and the other cells dimmed\n"
    "  --scale N         the picture's pixels N x N, N from 1 to 8 (default 1)\n"
    "  --resources DIR   the folder holding BKResources, or the BKResources folder itself\n"
    "                    (default: ./BKResources)\n";

constexpr const char* kDumpHelp =
    "usage: brimstack-level dump FILE [-o OUT]\n"
    "\n"
    "Writes the level as text, the same level always as the same text: the line\n"
    "'brimstack-level dump 1', its size, its header's bytes in hex, one line for each row of\n"
    "the tile plane ('tile row  11: 272   0 ...') and of the object plane ('object row  11:'),\n"
    "the values in columns, then its doors with their exits. A line diff of two dumps (git's\n"
    "textconv, see git-setup) shows the rows that changed. A file stored otherwise than the\n"
    "editor saves it is dumped as the editor reads it, with a note on standard error.\n"
    "'brimstack-level undump' makes the level file again.\n"
    "  -o OUT            writes OUT instead of standard output\n";

constexpr const char* kUndumpHelp =
    "usage: brimstack-level undump IN -o FILE\n"
    "\n"
    "Writes the level file a dump describes: its header, then every cell, as the editor saves\n"
    "it; a level file dumped gives the same cells and header back. The text is checked line by\n"
    "line: the size must be the header's bytes 4-7, each row must hold as many values as the\n"
    "level is wide, each from 0 to 65535 but 65278 (which a level file reads as a run), and the\n"
    "doors listed must be the doors of the object rows; the first fault is told with its line\n"
    "number, and nothing is written.\n"
    "  -o FILE           the level file to write (replaced whole, or left as it was)\n";

// The sample conflict line has the form conflictLine builds in level_merge.cpp: the cell, tile or
// object, then the values of ours, theirs and base. A change of that form has to be made here too,
// since scripts may read these lines.
constexpr const char* kMergeHelp =
    "usage: brimstack-level merge BASE OURS THEIRS [-o OUT] [--name PATH]\n"
    "\n"
    "Merges the changes THEIRS made to the level BASE into OURS, cell by cell, and writes the\n"
    "result into OURS (replaced whole, as F5 saves) or into OUT: git's merge driver, as\n"
    "--name %P %O %A %B (git's three files are temporary ones; %P is the level's own path).\n"
    "A cell's tile and its object merge on their own: one changed on one side only takes that\n"
    "side's value, one changed alike on both takes it, one changed differently is a conflict.\n"
    "A door's exit is part of its object. A size changed on one side is taken, unless the other\n"
    "changed a cell the new size leaves out; sizes changed differently are a conflict. Header\n"
    "bytes merge one by one, those of the size coming with it.\n"
    "Every conflict keeps OURS's value and is told on a line of its own,\n"
    "  (12, 7) tile: ours 44, theirs 45, base 0\n"
    "and the exit status is 1, so git marks the file as conflicted; without conflicts it is 0.\n"
    "An input that is no sound level file (short or long, a size above 256, a run left\n"
    "unfinished) is refused with the reason and the status 2, and nothing is written; an empty\n"
    "file is the editor's empty 0 x 0 level.\n"
    "  -o OUT            writes OUT (- for standard output) and leaves OURS as it was\n"
    "  --name PATH       what the last line calls OURS (git's %P, the level's own path)\n";

constexpr const char* kGitSetupHelp =
    "usage: brimstack-level git-setup\n"
    "\n"
    "Prints the line for a repository's .gitattributes and the two git config lines that make\n"
    "git diff levels through 'brimstack-level dump' and merge them through 'brimstack-level\n"
    "merge'. It changes nothing itself.\n";

// Returns the error status so that a caller can print and leave in one statement. In helpers
// returning std::optional<int> the same statement turns into a filled optional, which their
// callers take as the failure.
int fail(const std::string& message) {
  std::cerr << kProgram << ": " << message << "\n";
  return kExitError;
}

// For faults in the words typed, as opposed to fail, which tells of files and work gone wrong.
// Both end with status 2, but this one names the command and points to its help.
int usageError(const std::string& command, const std::string& message) {
  std::cerr << kProgram << " " << command << ": " << message << " (see " << kProgram << " "
            << command << " --help)\n";
  return kExitError;
}

// The command line of one command: its input file and the options it allows.
struct Arguments {
  // The first word that is no option: BASE for merge, A for diff, the file to make for new, the
  // folder for init. Empty means not given, which is how parseArguments and runTool test for it.
  std::string input;
  // Also holds find's further files, B of a diff at index 0, and OURS and THEIRS of a merge at
  // indexes 0 and 1. runDiff and runMerge index it without a check, relying on the count
  // parseArguments has enforced.
  std::vector<std::string> moreInputs;  // check's files after the first
  // Filled by -o, and by --png for diff. Empty means not given, and several commands take that as
  // writing in place; "-" stands for standard output. This is why parseArguments refuses an empty
  // file name instead of storing it.
  std::string output;
  // Empty when --resources was not given; tileSheetPath then looks in BKResources under the
  // working folder.
  std::string resources;
  bool noObjects = false;
  bool links = false;
  bool strict = false;
  bool stat = false;   // diff: the counts alone
  bool quiet = false;  // diff: the status alone
  int scale = 1;
  // Set apart from scale because a typed --scale 1 looks the same as the default. Only this flag
  // lets --size 200 --scale 1 be refused as a contradiction.
  bool scaleGiven = false;
  int size = 0;  // render's --size; 0: not given
  bool list = false;
  bool drop = false;
  // Two commands read it in their own way: new passes it on to replace an existing file, recover
  // to take a recovery that is not a sound level.
  bool force = false;
  size_t pick = 0;  // 0: not given
  // Gathers every --tile and --object pair of a replace before any is applied. They are applied in
  // one pass over the level, which is what makes a swap such as 1=2 with 2=1 possible.
  Replacement replacement;
  std::optional<CellArea> area;
  std::string areaText;                 // as typed, for the messages
  std::vector<std::string> sizes;       // the width and height of a new or resized level, as typed
  std::optional<ResizeRequest> offset;  // resize's --offset, the size still to come
  std::optional<FindTarget> find;
  std::string name;  // merge's --name: what its report calls OURS
  bool help = false;
  // Borrowed from the argument vector in main, which outlives the whole run of the tool; nothing
  // here owns or frees it.
  const char* argv0 = nullptr;  // how the program was started, for init to find its assets
};

// What a command accepts, given as data in kCommands. Some rows there fill the first four fields
// by position, so output, resources, render and noInput must keep this order. The other rows name
// their fields, and C++ requires those names to follow the order of declaration, so a moved field
// can break rows that do not concern it.
struct OptionsAllowed {
  bool output = false;
  bool resources = false;
  bool render = false;   // --no-objects, --links and --scale
  bool noInput = false;  // the command reads the tile sheet alone
  bool list = false;     // --list in place of the input file; --pick, --drop, --force
  bool folder = false;   // the one argument names a folder, not a file
  bool replace = false;  // --tile, --object, --area; -o optional: the input is replaced without
  bool create = false;   // the file to make, then its width and height; --force
  bool strict = false;   // --strict: warnings count as problems
  bool many = false;     // any number of input files
  bool resize = false;   // the file, then its new width and height; --offset
  bool find = false;     // --tile N, --object N or --door
  int inputs = 1;        // the input files it takes (with many: at least one)
  bool diff = false;     // --stat, --quiet, --png OUT (into output), --scale, --resources
  bool outputOptional = false;  // -o may be left out: the output goes to a place of its own
  bool name = false;            // --name PATH: what the report calls the file written in place
};

// "DH,DV", each a whole number from -256 to 256.
std::optional<ResizeRequest> parseOffset(const std::string& text) {
  // Splits at the first comma and reads each side on its own. "32,-4" gives 32 columns right and 4
  // rows up. Without a comma, or with a side that is no number in range, the result is empty and
  // the caller words the error.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  // parseLevelSize reads an unsigned size, so the sign is taken off first and put back afterwards.
  // That is also where the bound of 256 in either direction comes from: the offset shares the
  // range of a level's side.
  const auto number = [](std::string_view part) -> std::optional<int> {
    const bool negative = !part.empty() && part[0] == '-';
    if (negative) part.remove_prefix(1);
    const std::optional<int> size = parseLevelSize(part);
    if (!size) return std::nullopt;
    return negative ? -*size : *size;
  };
  const std::optional<int> dh = number(std::string_view(text).substr(0, comma));
  const std::optional<int> dv = number(std::string_view(text).substr(comma + 1));
  if (!dh || !dv) return std::nullopt;
  // Width and height are left at 0 because the option may come before them on the command line;
  // runResize fills them in from the sizes as typed before the request is used.
  return ResizeRequest{0, 0, *dh, *dv};
}

// "-5" given as a width is a bad size, not an unknown option.
bool looksNegative(const std::string& word) {
  // A digit after the dash is enough: "-5" and "-5x" both count, so either is reported later as a
  // bad width or height with its text, while "-o" stays an option.
  return word.size() > 1 && word[0] == '-' && word[1] >= '0' && word[1] <= '9';
}

std::optional<int> parseScale(const std::string& text) {
  // The length and digit tests come before std::stoi, which would throw on an empty or non-numeric
  // text or on one too large for an int. With two digits at most, "08" is read as 8 and "12" is
  // turned down by the range test below.
  if (text.empty() || text.size() > 2 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const int scale = std::stoi(text);
  if (scale < 1 || scale > kMaxScale) return std::nullopt;
  return scale;
}

// Fills args, or says what is wrong and returns false. --help anywhere asks for the help alone;
// "--" ends the options.
bool parseArguments(const std::string& command, const std::vector<std::string>& words,
                    const OptionsAllowed& allowed, Arguments& args) {
  // Prints the message and yields false, so each fault ends the parsing with a single return. The
  // caller must not print anything more; runTool just returns the error status.
  const auto bad = [&](const std::string& message) {
    usageError(command, message);
    return false;
  };
  bool optionsEnded = false;  // after "--" every word is a file, even one that starts with '-'
  // The index also moves inside the value lambda, which takes the word after an option, so that
  // word is not looked at again as an option or a file.
  for (size_t i = 0; i < words.size(); ++i) {
    std::string word = words[i];
    if (word == "--" && !optionsEnded) {
      optionsEnded = true;
      continue;
    }
    // --name=value is the same as --name value.
    std::optional<std::string> attached;
    if (!optionsEnded && word.starts_with("--")) {
      // Only the first equals sign separates name and value, so "--tile=1=2" becomes the option
      // --tile with the value "1=2". The word is cut back to the bare name so that the comparisons
      // below work for both spellings.
      if (const size_t equals = word.find('='); equals != std::string::npos) {
        attached = word.substr(equals + 1);
        word.resize(equals);
      }
    }
    // Gives the option its value: the part after the equals sign if there was one, otherwise the
    // next word. It returns false only when neither exists; an empty value counts as given, so
    // options that cannot use one test for that themselves.
    const auto value = [&](std::string& into) {
      if (attached) {
        into = *attached;
        // Marks the attached value as used. Whatever is still attached at the end of the loop body
        // belongs to an option that takes no value, and is refused there.
        attached.reset();
        return true;
      }
      if (i + 1 >= words.size()) return false;
      // The next word is taken whatever it looks like. This lets "-o -" name standard output and
      // "--offset -3,0" carry a negative number, though either word alone would be read as an
      // option.
      into = words[++i];
      return true;
    };
    // For new and resize a word such as "-5" is let through as a plain word, so that it reaches
    // the sizes and is reported as a bad width or height. For other commands it stays an unknown
    // option.
    const bool option = !optionsEnded && !word.empty() && word[0] == '-' &&
                        !((allowed.create || allowed.resize) && looksNegative(word));
    if (!option) {
      // The order of these tests decides where a plain word goes: first the input, then further
      // files up to the command's count, then the two sizes. In "new LEVEL05.RVL 60 30" the
      // command takes one input, so 60 and 30 fall through to sizes; a fourth word is refused.
      if (allowed.noInput) {
        return bad("takes no input file (got " + word + ")");
      } else if (args.input.empty()) {
        args.input = word;
      } else if (allowed.many || args.moreInputs.size() + 1 < size_t(allowed.inputs)) {
        args.moreInputs.push_back(word);
      } else if ((allowed.create || allowed.resize) && args.sizes.size() < 2) {
        args.sizes.push_back(word);
      } else {
        return bad(std::string(allowed.folder ? "one folder" : "one input file") +
                   " only (also got " + word + ")");
      }
      continue;
    }
    // Returns at once, before the checks for required files and options at the end, so "merge
    // --help" works with no files. A faulty word before it has already ended the parsing with its
    // own message, and after a lone "--" this word is a file name.
    if (word == "--help" || word == "-h") {
      args.help = true;
      return true;
    } else if (word == "-o" && allowed.output) {
      // An empty output is the sign of not given, so the test for a second -o works only because
      // an empty name is refused on the next line.
      if (!args.output.empty()) return bad("-o given twice; the command writes one file");
      if (!value(args.output) || args.output.empty()) return bad("-o needs a file name");
    } else if (word == "--png" && allowed.diff) {
      if (!args.output.empty()) return bad("--png given twice; the command writes one picture");
      if (!value(args.output) || args.output.empty()) return bad("--png needs a file name");
    } else if (word == "--name" && allowed.name) {
      if (!args.name.empty()) return bad("--name given twice");
      if (!value(args.name) || args.name.empty()) return bad("--name needs the level's path");
    } else if (word == "--stat" && allowed.diff) {
      args.stat = true;
    } else if (word == "--quiet" && allowed.diff) {
      args.quiet = true;
    } else if (word == "--resources" && (allowed.resources || allowed.diff)) {
      if (!value(args.resources) || args.resources.empty()) {
        return bad("--resources needs a folder");
      }
    } else if (word == "--list" && allowed.list) {
      args.list = true;
    } else if (word == "--drop" && allowed.list) {
      args.drop = true;
    } else if (word == "--force" && (allowed.list || allowed.create)) {
      args.force = true;
    } else if (word == "--pick" && allowed.list) {
      std::string text;
      const bool given = value(text);
      // The tests run from left to right: std::stoi is reached only with one to six digits, so it
      // can neither throw nor overflow. Zero is refused because pick uses 0 for not given.
      if (!given || text.empty() || text.size() > 6 ||
          text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) < 1) {
        return bad("--pick needs a whole number from 1 (the newest recovery)");
      }
      args.pick = static_cast<size_t>(std::stoi(text));
    } else if (word == "--no-objects" && allowed.render) {
      args.noObjects = true;
    } else if (word == "--links" && allowed.render) {
      args.links = true;
    } else if (word == "--strict" && allowed.strict) {
      args.strict = true;
    } else if (word == "--scale" && (allowed.render || allowed.diff)) {
      std::string text;
      const std::optional<int> scale = value(text) ? parseScale(text) : std::nullopt;
      if (!scale) return bad("--scale needs a whole number from 1 to 8");
      args.scale = *scale;
      args.scaleGiven = true;
    } else if (word == "--size" && allowed.render) {
      std::string text;
      const bool given = value(text);
      // At most four digits reach std::stoi, so the largest number it sees is 9999, and the
      // comparison with kMaxThumbnailSide does the rest. Zero is refused here too, since a size of
      // 0 means the option was not given.
      if (!given || text.empty() || text.size() > 4 ||
          text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) < 1 ||
          std::stoi(text) > kMaxThumbnailSide) {
        return bad("--size needs a whole number of pixels from 1 to " +
                   std::to_string(kMaxThumbnailSide));
      }
      args.size = std::stoi(text);
    } else if ((word == "--tile" || word == "--object" || word == "--door") && allowed.find) {
      // find and replace share the words --tile and --object with different values: here one
      // number, further down a pair A=B. The command's allowed flags pick the branch. find looks
      // for one target a run, so a second one is refused instead of replacing the first.
      if (args.find) return bad("one of --tile, --object and --door, once");
      if (word == "--door") {
        args.find = FindTarget{FindKind::Door, 0};
        continue;
      }
      std::string text;
      // Five digits are the most that are converted, so the number is at most 99999 before it is
      // held against the largest cell value. Anything longer or with another character becomes an
      // empty optional and gets the same message.
      const std::optional<int64_t> number =
          value(text) && !text.empty() && text.size() <= 5 &&
                  text.find_first_not_of("0123456789") == std::string::npos
              ? std::optional<int64_t>(std::stoll(text))
              : std::nullopt;
      if (!number || *number > kLargestCellValue) {
        return bad(word + " needs a whole number from 0 to 65535");
      }
      args.find = FindTarget{word == "--tile" ? FindKind::Tile : FindKind::Object,
                             static_cast<int32_t>(*number)};
    } else if (word == "--offset" && allowed.resize) {
      std::string text;
      if (args.offset) return bad("--offset given twice");
      // Assigns and tests in one step: the option is refused when no value follows or when
      // parseOffset finds none in it. Afterwards args.offset is filled, which is what the test for
      // a second --offset looks at.
      if (!value(text) || !(args.offset = parseOffset(text))) {
        return bad("--offset needs DH,DV, two whole numbers from -256 to 256");
      }
    } else if ((word == "--tile" || word == "--object") && allowed.replace) {
      std::string text;
      if (!value(text)) return bad(word + " needs A=B");
      std::vector<ValuePair>& pairs =
          word == "--tile" ? args.replacement.tiles : args.replacement.objects;
      // addValuePair reads the text, adds the pair to the list and returns a message, empty when
      // all went well. The option's name goes along so that the message can name the option typed.
      if (const std::string problem = addValuePair(pairs, word, text); !problem.empty()) {
        return bad(problem);
      }
    } else if (word == "--area" && allowed.replace) {
      if (args.area) return bad("--area given twice; the command takes one area");
      std::string error;
      // The text is kept as typed beside the parsed area, because whether the area lies inside the
      // level can be told only once runReplace has loaded it, and that message quotes the user's
      // own words.
      if (!value(args.areaText)) return bad("--area needs H1,V1,H2,V2");
      args.area = parseCellArea(args.areaText, error);
      if (!args.area) return bad(error);
    } else {
      return bad("unknown option " + word);
    }
    // Catches a value attached to a plain switch: "--stat=1" sets the switch above, but its "1"
    // was taken by nobody and is refused here.
    if (attached) return bad(word + " takes no value");
  }
  // Only recover allows --list. It either lists and takes nothing else, or needs a file.
  // runRecover relies on this: past its test for --list it uses args.input without checking it.
  if (allowed.list) {
    if (args.list && !args.input.empty()) {
      return bad("--list takes no file (got " + args.input + ")");
    }
    if (args.list && (args.drop || args.force || args.pick != 0)) {
      return bad("--list goes alone");
    }
    if (args.drop && args.force) return bad("--drop and --force do not go together");
    if (!args.list && args.input.empty()) return bad("no level file (or --list)");
  } else if (args.input.empty() && !allowed.noInput) {
    return bad(allowed.folder ? "no folder" : "no input file");
  }
  // Area and pairs may come in any order, so only now, with all words read, can it be told that no
  // pair was given.
  if (allowed.replace && args.replacement.tiles.empty() && args.replacement.objects.empty()) {
    return bad("nothing to replace: give --tile A=B or --object A=B");
  }
  // The loop stores at most two sizes, so this catches too few. runNew and runResize read sizes[0]
  // and sizes[1] without a test of their own.
  if (allowed.create && args.sizes.size() != 2) {
    return bad("needs the width and the height after the file name: new FILE W H");
  }
  if (allowed.resize && args.sizes.size() != 2) {
    return bad("needs the new width and height after the file name: resize FILE W H");
  }
  if (allowed.find && !args.find)
    return bad("nothing to find: give --tile N, --object N or --door");
  if (args.size != 0 && args.scaleGiven) return bad("--size and --scale do not go together");
  // Too many files were refused in the loop, so the count can only fall short here. After this
  // test moreInputs holds one file for diff and two for merge.
  if (allowed.inputs > 1 && !args.input.empty() &&
      args.moreInputs.size() + 1 != size_t(allowed.inputs)) {
    return bad(allowed.inputs == 2 ? "needs two level files: diff A B"
                                   : "needs three level files: merge BASE OURS THEIRS");
  }
  if (allowed.diff && args.stat && args.quiet) return bad("--stat and --quiet do not go together");
  // Commands that can write in place or have an output of their own are let off: replace, resize,
  // and those marked outputOptional (dump goes to standard output, merge into OURS). diff is not
  // touched by this, since its picture is allowed through the diff flag and not through output.
  if (allowed.output && args.output.empty() && !allowed.replace && !allowed.resize &&
      !allowed.outputOptional) {
    return bad("no output file (-o FILE)");
  }
  return true;
}

// What an input file is, for its size limit and the words when it is too large.
struct InputKind {
  // The largest number of bytes accepted; readInput quotes it in the message together with the
  // words of tooLarge, which complete that sentence.
  size_t limit;
  const char* tooLarge;
};
constexpr InputKind kLevelInput = {kMaxLevelFileBytes, "more than any level file can hold"};
constexpr InputKind kMapInput = {kMaxTiledMapBytes, "far more than any map of a level"};
constexpr InputKind kDumpInput = {size_t{16} << 20, "far more than any dump of a level"};

// The whole file, or a message saying why not. Only regular files are read, without blocking, so
// a folder, FIFO or device named as the input is refused at once.
std::optional<FileBytes> readInput(const std::string& path, const InputKind& kind,
                                   std::string& error) {
  // One byte more than the limit is asked for, so that a file of exactly the limit can be told
  // from a larger one. For a dump that means asking for 16,777,217 bytes: 16,777,216 pass the test
  // below, one more does not.
  FileStart file = readFileStart(path, kind.limit + 1);
  switch (file.outcome) {
    case ReadOutcome::Missing:
      error = "no file " + path;
      return std::nullopt;
    case ReadOutcome::Unreadable:
      error = "cannot read " + path + ": " + file.reason;
      return std::nullopt;
    case ReadOutcome::Read:
      break;
  }
  if (file.bytes.size() > kind.limit) {
    error = "cannot read " + path + ": it is larger than " + std::to_string(kind.limit) +
            " bytes, " + kind.tooLarge;
    return std::nullopt;
  }
  // The bytes are a member of a local, which a plain return would copy; the explicit move hands
  // the buffer over.
  return std::move(file.bytes);
}

// Writes an output named by -o ("-" is standard output) and says why it could not.
std::optional<int> writeOutput(const std::string& path, std::span<const uint8_t> bytes) {
  // Success is the empty optional and failure the exit status, message already printed. Callers
  // therefore write "if (const auto failed = ...) return *failed"; reading a filled result as
  // success would turn the sense round.
  const WriteOutcome outcome = writeOutputFile(path, bytes);
  if (!outcome) return fail("cannot write " + path + ": " + outcome.reason);
  return std::nullopt;
}

// Where the lines about the work go: standard output, unless the output itself goes there.
std::ostream& reportStream(const Arguments& args) {
  // With "-o -" the output's bytes are on standard output, and a line mixed into them would spoil
  // a level or picture piped on. For diff and merge this moves the differences and the conflict
  // lines to standard error as well.
  return args.output == "-" ? std::cerr : std::cout;
}

// An edited level written back: over its own file in place (whole or not at all), or to the
// output the user named. Nothing, or the status of the failure.
std::optional<int> writeEditedLevel(const std::string& target, bool inPlace,
                                    std::span<const uint8_t> bytes) {
  // The caller decides on inPlace from an empty -o and picks the target to match. The two ways
  // differ on purpose: a "-" or a device named by the user is a case for writeOutput, while the
  // level's own file goes through replaceFile.
  if (!inPlace) return writeOutput(target, bytes);
  if (const WriteOutcome written = replaceFile(target, bytes); !written) {
    return fail("cannot write " + target + ": " + written.reason);
  }
  return std::nullopt;
}

// Whether a level's file holds exactly what the editor would save of it, judged before an edit
// so that the user can be told when writing it changes more than the edit.
bool storedAsEditorSaves(const LevelGrid& grid, std::span<const uint8_t> stored) {
  // Compares with both ends given, so a different length alone makes the result false: bytes past
  // the cells or a short file count as stored otherwise. The call has to come before the edit, for
  // the grid is changed in place and would then differ because of the edit itself.
  const FileBytes asSaved = levelFileBytes(grid);
  return std::equal(asSaved.begin(), asSaved.end(), stored.begin(), stored.end());
}

// An output that is one of the command's own input files would be destroyed before, or while,
// it is read.
std::optional<int> refuseOverInput(const std::string& output, const std::string& input,
                                   const char* what) {
  // Standard output is no file and is let through first. The words in what complete the message,
  // as in "it is the input file LEVEL01.RVL itself" or "it is the tile sheet ...".
  if (output == "-" || !isSameFile(output, input)) return std::nullopt;
  return fail("cannot write " + output + ": it is " + what + " " + input + " itself");
}

// A level with no cells gives no picture: a PNG cannot be 0 pixels wide or high.
std::optional<int> refuseEmptyPicture(const std::string& path, const LevelGrid& grid) {
  // One side of 0 is enough: a 0 x 30 level has no cells either. render and diff call this before
  // loading the tile sheet, so the user hears of the level first.
  if (grid.mapH != 0 && grid.mapV != 0) return std::nullopt;
  return fail(path + " is a " + std::to_string(grid.mapH) + " x " + std::to_string(grid.mapV) +
              " level: there is nothing to draw");
}

// The level file with the editor's view of it; fails for a size the editor refuses.
struct LoadedLevel {
  // Kept beside the report because the grid alone does not tell how the file was stored: replace
  // and resize compare against these bytes, and export hands them on with the grid.
  FileBytes bytes;
  LevelReport report;
};

// Used by every command that needs the level as a grid from a single file: render, export,
// replace, resize and find. They dereference report.grid without a test, so a level that comes
// back from here must be one the editor accepts.
std::optional<LoadedLevel> loadForDrawing(const std::string& path, std::string& error) {
  auto bytes = readInput(path, kLevelInput, error);
  if (!bytes) return std::nullopt;
  LoadedLevel level{std::move(*bytes), {}};
  // The bytes have just been moved into level, so it is level.bytes that must be examined; the
  // optional they came from no longer holds them.
  level.report = examineLevel(level.bytes);
  if (level.report.refused) {
    error = path + ": its size " + std::to_string(level.report.mapH) + " x " +
            std::to_string(level.report.mapV) + " is above 256, and the editor refuses it";
    return std::nullopt;
  }
  return level;
}

// Words for a sheet that did not load; the path is in each of them. The texts have no closing full
// stop because runExport adds a clause of its own. A loaded sheet gives an empty text.
std::string sheetMessage(SheetLoad load, const std::string& path) {
  switch (load) {
    case SheetLoad::Missing:
      return "no tile sheet at " + path +
             " (--resources DIR names the folder holding BKResources, or BKResources itself)";
    case SheetLoad::NoPixels:
      return path + " has more than 8 bits per pixel; the editor loads no pixels from it";
    case SheetLoad::Refused:
      return path +
             " is not a tile sheet the editor can load (an uncompressed BMP of 1, 4 or 8 "
             "bits per pixel, 208 pixels wide and at most 2,047 rows)";
    case SheetLoad::Loaded:
      break;
  }
  return {};
}

// Both cases are warnings on standard error and the picture is drawn all the same, as the editor
// would draw it. A sheet that is both too narrow and too short gives two lines.
void warnAboutSheetShape(const TileSheet& sheet, const std::string& path) {
  if (sheet.block.width() != kTileSheetWidth) {
    std::cerr << kProgram << ": warning: " << path << " is " << sheet.block.width()
              << " pixels wide, not " << kTileSheetWidth << "; its tiles come out sheared, as in "
              << "the editor\n";
  }
  if (sheet.block.height() < kSheetTileRows * kTileSize) {
    std::cerr << kProgram << ": warning: " << path << " has " << sheet.block.height()
              << " rows, fewer than " << kSheetTileRows * kTileSize
              << "; the tiles past its end are colour 0\n";
  }
}

int runInfo(const Arguments& args) {
  std::string error;
  const auto bytes = readInput(args.input, kLevelInput, error);
  if (!bytes) return fail(error);
  // The bytes go straight to examineLevel and not through loadForDrawing, so a level of a refused
  // size can still be described. Problems in the file are printed but do not touch the status,
  // which is 0 once the file was read.
  const LevelReport report = examineLevel(*bytes);
  printLevelInfo(std::cout, args.input, *bytes, report);
  return kExitOk;
}

// The lines of one file's check and its status.
int checkFile(const std::string& path, bool strict) {
  std::string error;
  const auto bytes = readInput(path, kLevelInput, error);
  if (!bytes) {
    std::cout.flush();  // the lines of the files before it come first
    return fail(error);
  }
  // Most files are sound as written: judged from their bytes alone, without loading the level.
  if (const std::optional<SoundSize> sound = soundWithoutWarnings(*bytes)) {
    std::cout << path << ": sound, " << sound->mapH << " x " << sound->mapV << " cells\n";
    return kExitOk;
  }
  // Reached by files with something to report, or any the quick test above did not vouch for.
  // examineLevel goes through the whole file and gives problems and warnings as separate lists.
  const LevelReport report = examineLevel(*bytes);
  printProblems(std::cout, path + ": ", report.problems, kProblemsPerKind);
  printProblems(std::cout, path + ": warning: ", report.warnings, kProblemsPerKind);
  const bool warned = !report.warnings.empty();
  // A file with no problems and two warnings goes on to end as "sound, 60 x 30 cells, 2 warnings"
  // with status 0. With --strict it leaves here with status 1 and gets no line calling it sound.
  if (!report.problems.empty() || (strict && warned)) return kExitProblems;
  std::cout << path << ": sound, " << report.mapH << " x " << report.mapV << " cells";
  if (warned) {
    const size_t count = report.warnings.size();
    std::cout << ", " << count << (count == 1 ? " warning" : " warnings");
  }
  std::cout << "\n";
  return kExitOk;
}

// The statuses are ordered: an unreadable file outweighs problems, which outweigh a sound file.
int runCheck(const Arguments& args) {
  int worst = checkFile(args.input, args.strict);
  for (const std::string& path : args.moreInputs) {
    // checkFile stands inside the call of std::max, so it runs for each file even when the worst
    // status is already reached.
    worst = std::max(worst, checkFile(path, args.strict));
  }
  return worst;
}

// An output over any bitmap of the resources folder in use (not only the tile sheet that is
// read) would leave the editor a broken window, so every writing command refuses them all. A
// command without -o writes its file argument: replace its input, new the file it makes.
std::optional<int> refuseOverResources(const Arguments& args) {
  // runTool calls this before the command runs, when nothing has been read or written yet. With no
  // -o the target is the input word, which for new is the file about to be made.
  const std::string& target = args.output.empty() ? args.input : args.output;
  const std::vector<std::string> bitmaps = resourceBitmapPaths(args.resources);
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    // Relies on resourceBitmapPaths giving the tile sheet first, which it does as long as
    // kResourceBitmaps starts with it. Only the wording of the message hangs on this; the refusal
    // is the same for each bitmap.
    const char* what = i == 0 ? "the tile sheet" : "the resource bitmap";
    if (const auto refused = refuseOverInput(target, bitmaps[i], what)) return refused;
  }
  return std::nullopt;
}

// The tile sheet named by --resources, cut as the editor cuts it; the failure status when it
// cannot be read.
std::optional<int> cutSheet(const Arguments& args, TileSheet& sheet, TileAtlas& atlas) {
  const std::string sheetPath = tileSheetPath(args.resources);
  // Loading, the warning about the shape and the cutting must come in this order, since the latter
  // two read what the load put into sheet. Callers keep the sheet afterwards for its palette,
  // while the drawing itself uses the atlas.
  const SheetLoad load = loadTileSheet(sheetPath, sheet);
  if (load != SheetLoad::Loaded) return fail(sheetMessage(load, sheetPath));
  warnAboutSheetShape(sheet, sheetPath);
  cutTileAtlas(sheet, atlas);
  return std::nullopt;
}

// render --size: the level within a square of that side, for a thumbnail.
int renderWithin(const Arguments& args, const LevelGrid& grid) {
  auto sheet = std::make_unique<TileSheet>();
  auto atlas = std::make_unique<TileAtlas>();
  if (const auto failed = cutSheet(args, *sheet, *atlas)) return *failed;
  // The link colour is chosen from the sheet's palette, so this can only follow cutSheet. An empty
  // optional means no links: the renderer then does not even list the level's doors.
  const std::optional<uint8_t> links =
      args.links ? std::optional<uint8_t>(doorLinkColour(sheet->palette)) : std::nullopt;
  // For a 60 x 30 level and --size 200 each cell gets 200 / 60 = 3 pixels, so the picture is 180 x
  // 90. With --size 40 not one pixel a cell fits, and it becomes 40 x 20 with one pixel for each
  // of evenly spread cells.
  const LevelPicture picture = renderLevelWithin(grid, *atlas, !args.noObjects, args.size, links);
  const WriteOutcome written =
      writePngIndexed(args.output, picture.width, picture.height, picture.pixels, sheet->palette);
  if (!written) return fail("cannot write " + args.output + ": " + written.reason);
  reportStream(args) << "wrote " << args.output << ": " << picture.width << " x " << picture.height
                     << " pixels (" << grid.mapH << " x " << grid.mapV << " cells within "
                     << args.size << " pixels)\n";
  return kExitOk;
}

int runRender(const Arguments& args) {
  std::string error;
  const auto level = loadForDrawing(args.input, error);
  if (!level) return fail(error);
  const LevelGrid& grid = *level->report.grid;
  if (const auto failed = refuseEmptyPicture(args.input, grid)) return *failed;
  // Leaves before the pixel limit is tested, as --size cannot reach it: the result is at most 4096
  // pixels a side, and so is the scale 1 picture it is sampled from, 256 cells x 16 pixels.
  if (args.size != 0) return renderWithin(args, grid);
  const size_t side = size_t(kTileSize) * size_t(args.scale);
  // Multiplied as size_t, with sides of at most 256 cells. The largest case, 256 x 256 at scale 8,
  // is 32,768 x 32,768 = 1,073,741,824 pixels, which size_t holds, and it is then refused by the
  // limit.
  const size_t pixels = size_t(grid.mapH) * side * size_t(grid.mapV) * side;
  if (pixels > kMaxPicturePixels) {
    std::ostringstream message;
    message << "at --scale " << args.scale << " the picture would be " << grid.mapH * side << " x "
            << grid.mapV * side << " pixels, more than the " << kMaxPicturePixels
            << " written; choose a smaller scale";
    return fail(message.str());
  }

  auto sheet = std::make_unique<TileSheet>();
  auto atlas = std::make_unique<TileAtlas>();
  if (const auto failed = cutSheet(args, *sheet, *atlas)) return *failed;

  // Written band by band into the output's temporary file, which takes the output's place only
  // once whole: a picture that fails keeps the previous one, and neither the picture nor its
  // compressed file is ever whole in memory.
  const std::optional<uint8_t> links =
      args.links ? std::optional<uint8_t>(doorLinkColour(sheet->palette)) : std::nullopt;
  const WriteOutcome written =
      writeLevelPng(args.output, grid, *atlas, sheet->palette, !args.noObjects, args.scale, links);
  // On failure the reason may come from the file or from the PNG writer, for sendLevelPng's
  // message travels back through writeOutputFileFrom's outcome.
  if (!written) return fail("cannot write " + args.output + ": " + written.reason);
  reportStream(args) << "wrote " << args.output << ": " << grid.mapH * side << " x "
                     << grid.mapV * side << " pixels (" << grid.mapH << " x " << grid.mapV
                     << " cells at scale " << args.scale << ")\n";
  return kExitOk;
}

int runSheet(const Arguments& args) {
  auto sheet = std::make_unique<TileSheet>();
  auto atlas = std::make_unique<TileAtlas>();
  // There is no level here: the sheet is the only thing read, and unlike export this command
  // cannot go on without it.
  if (const auto failed = cutSheet(args, *sheet, *atlas)) return *failed;

  const LevelPicture picture = drawTileSheetPicture(*atlas, sheet->palette);
  const WriteOutcome written =
      writePngIndexed(args.output, picture.width, picture.height, picture.pixels, sheet->palette);
  if (!written) return fail("cannot write " + args.output + ": " + written.reason);
  reportStream(args) << "wrote " << args.output << ": " << picture.width << " x " << picture.height
                     << " pixels (" << kRealTiles << " tiles)\n";
  return kExitOk;
}

// The sheet's path as the map file names it: relative to the map's folder where that can be.
std::string imagePathFor(const std::string& sheetPath, const std::string& mapPath) {
  // The error code is there to pick the overloads that do not throw; it is not looked at. For "-o
  // -" the map's folder works out as the working folder, because "-" is made absolute like any
  // other file name.
  std::error_code ignored;
  const std::filesystem::path sheet = std::filesystem::absolute(pathFromUtf8(sheetPath), ignored);
  const std::filesystem::path folder =
      std::filesystem::absolute(pathFromUtf8(mapPath), ignored).lexically_normal().parent_path();
  // Works on the text of the paths alone, which is why both were made absolute and normalised
  // first. A sheet /w/BKResources/RVLTILES.bmp and a map /w/maps/a.tmj give
  // ../BKResources/RVLTILES.bmp. The result is empty when no relative path exists, such as between
  // two Windows drives, and then the absolute one is used.
  const std::filesystem::path relative = sheet.lexically_normal().lexically_relative(folder);
  // The generic form has forward slashes on each platform, so the map can be opened elsewhere. The
  // bytes are then copied over one by one, because a u8string does not convert to std::string.
  const std::u8string text = (relative.empty() ? sheet : relative).generic_u8string();
  return std::string(text.begin(), text.end());
}

int runExport(const Arguments& args) {
  std::string error;
  const auto level = loadForDrawing(args.input, error);
  if (!level) return fail(error);

  const std::string sheetPath = tileSheetPath(args.resources);
  auto sheet = std::make_unique<TileSheet>();
  const SheetLoad load = loadTileSheet(sheetPath, *sheet);
  // Not an error here: the map holds the sheet's path and one palette colour, not its pixels, so
  // the export goes on. The level's cells are written the same with or without the sheet.
  if (load != SheetLoad::Loaded) {
    std::cerr << kProgram << ": warning: " << sheetMessage(load, sheetPath)
              << "; the map names it all the same\n";
  }
  const TiledTileset tileset{imagePathFor(sheetPath, args.output), sheet->palette[0]};
  // The file's own bytes go along with the grid, since a file stored otherwise than the editor
  // would save it cannot be given back byte for byte from its cells alone.
  const std::string text = tiledMapJson(*level->report.grid, level->bytes, tileset);
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (const auto failed = writeOutput(args.output, bytes)) return *failed;
  reportStream(args) << "wrote " << args.output << ": " << level->report.mapH << " x "
                     << level->report.mapV << " cells, tileset image " << tileset.image << "\n";
  return kExitOk;
}

int runImport(const Arguments& args) {
  std::string error;
  const auto bytes = readInput(args.input, kMapInput, error);
  if (!bytes) return fail(error);
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  // The text is only a view of bytes, which must stay alive until the level has been built from
  // it.
  const TiledImport imported = levelFromTiledJson(text);
  if (!imported.error.empty()) return fail(args.input + ": " + imported.error);
  // The editor's own reader has the last word: a file it would refuse is not written.
  if (const LevelReport check = examineLevel(imported.levelFile); check.refused) {
    return fail(args.input + ": the level would be " + std::to_string(check.mapH) + " x " +
                std::to_string(check.mapV) + " cells, above 256, and the editor refuses it");
  }
  std::ostream& report = reportStream(args);
  // The notes come before the write, so they are shown even when the output then cannot be
  // written.
  for (const std::string& note : imported.notes) report << "note: " << note << "\n";
  if (const auto failed = writeOutput(args.output, imported.levelFile)) return *failed;
  report << "wrote " << args.output << ": " << imported.levelFile.size() << " bytes\n";
  return kExitOk;
}

std::string areaName(const CellArea& area) {
  // An area whose last cell lies before its first in either direction holds nothing, and corners
  // printed for it would read as real cells.
  if (area.firstH > area.lastH || area.firstV > area.lastV) return "no cells";
  std::ostringstream text;
  text << "(" << area.firstH << ", " << area.firstV << ") to (" << area.lastH << ", " << area.lastV
       << ")";
  return text.str();
}

int runReplace(const Arguments& args) {
  std::string error;
  auto level = loadForDrawing(args.input, error);
  if (!level) return fail(error);
  LevelGrid& grid = *level->report.grid;
  CellArea area = wholeLevel(grid);
  if (args.area) {
    // The area is refused, not cut to the level, so a mistyped corner changes nothing. Without
    // --area the whole level is used, which needs no such test.
    const std::string outside = areaOutsideLevel(*args.area, grid.mapH, grid.mapV);
    if (!outside.empty()) return fail(args.input + ": --area " + args.areaText + ": " + outside);
    area = *args.area;
  }
  // Judged before any cell changes: whether the file is the one the editor would save.
  const bool storedAsSaved = storedAsEditorSaves(grid, level->bytes);
  // Changes the grid in place; the bytes on the next line are therefore those of the edited level,
  // while level->bytes still holds the file as read.
  const ReplaceCount count = replaceValues(grid, args.replacement, area);
  const FileBytes bytes = levelFileBytes(grid);

  std::ostream& report = reportStream(args);
  report << args.input << ": replaced " << count.cells << " cells (" << count.tiles << " tiles, "
         << count.objects << " objects) in " << areaName(area) << "\n";
  const bool inPlace = args.output.empty();
  // Without this a file stored with run records would be rewritten in the editor's form although
  // nothing was replaced. It holds only in place: a file named by -o is written even when no cell
  // changed, since the user asked for it.
  if (inPlace && count.cells == 0) {
    report << args.input << " left as it was\n";
    return kExitOk;
  }
  if (!storedAsSaved) {
    report << "note: " << args.input << " is stored otherwise than the editor saves it; it is "
           << "written as F5 writes it, so bytes beyond the replaced cells differ too\n";
  }
  const std::string& target = inPlace ? args.input : args.output;
  if (const auto failed = writeEditedLevel(target, inPlace, bytes)) return *failed;
  report << "wrote " << target << ": " << bytes.size() << " bytes\n";
  return kExitOk;
}

int runNew(const Arguments& args) {
  const char* names[] = {"width", "height"};
  int sizes[2] = {};
  // parseArguments has made sure there are two sizes. 0 is accepted here, unlike in resize, and
  // both numbers are checked before anything is written.
  for (size_t i = 0; i < 2; ++i) {
    const std::optional<int> size = parseLevelSize(args.sizes[i]);
    if (!size) {
      return usageError("new", std::string("the ") + names[i] + " " + args.sizes[i] +
                                   " is not a whole number from 0 to 256");
    }
    sizes[i] = *size;
  }
  const FileBytes bytes = newLevelFileBytes(sizes[0], sizes[1]);
  // The file argument is the target of this command, not something it reads. Whether an existing
  // file may be replaced is left to writeNewLevelFile, which gets --force for it.
  if (const WriteOutcome written = writeNewLevelFile(args.input, bytes, args.force); !written) {
    return fail("cannot write " + args.input + ": " + written.reason);
  }
  std::cout << "wrote " << args.input << ": a new " << sizes[0] << " x " << sizes[1]
            << " level with its border, " << bytes.size() << " bytes\n";
  return kExitOk;
}

// Only a count of 1 takes the singular, so 0 gives "0 objects". The verb can be part of the words,
// as in "1 door leads" and "2 doors lead".
std::string countedText(long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

int runResize(const Arguments& args) {
  // Without --offset the request starts from its defaults; either way its width and height are set
  // in the loop below, so it must not be used before that.
  ResizeRequest request = args.offset.value_or(ResizeRequest{});
  const char* names[] = {"width", "height"};
  for (size_t i = 0; i < 2; ++i) {
    // Negative numbers are kept away from parseLevelSize and end in the same message as any other
    // bad size, quoting what was typed.
    const bool negative = looksNegative(args.sizes[i]);
    const std::optional<int> size = negative ? std::nullopt : parseLevelSize(args.sizes[i]);
    if (!size) {
      return usageError("resize", std::string("the ") + names[i] + " " + args.sizes[i] +
                                      " is not a whole number from 1 to 256");
    }
    (i == 0 ? request.width : request.height) = *size;
  }
  std::string error;
  auto level = loadForDrawing(args.input, error);
  if (!level) return fail(error);
  LevelGrid& grid = *level->report.grid;
  // This needs the loaded level, because whether an offset pushes everything out depends on the
  // old size. It stands before resizeLevel, which changes the grid, and before the file is
  // touched.
  if (const std::string refusal = resizeRefusal(grid, request); !refusal.empty()) {
    return fail(args.input + ": cannot resize: " + refusal);
  }
  const bool storedAsSaved = storedAsEditorSaves(grid, level->bytes);
  // resizeLevel works on this very grid, so the old size has to be noted now for the report, just
  // as storedAsSaved had to be judged before.
  const int oldWidth = grid.mapH;
  const int oldHeight = grid.mapV;
  const ResizeOutcome outcome = resizeLevel(grid, request);
  const FileBytes bytes = levelFileBytes(grid);

  std::ostream& report = reportStream(args);
  report << args.input << ": resized from " << oldWidth << " x " << oldHeight << " to " << grid.mapH
         << " x " << grid.mapV;
  if (request.offsetH != 0 || request.offsetV != 0) {
    report << ", content moved by " << request.offsetH << "," << request.offsetV;
  }
  report << "; " << countedText(outcome.objectsGone, "object", "objects") << " gone, "
         << countedText(outcome.doorsLeadingOut, "door leads", "doors lead")
         << " outside the level\n";
  if (outcome.doorsKeptOldExit > 0) {
    report << "note: "
           << countedText(outcome.doorsKeptOldExit, "door keeps its", "doors keep their")
           << " exit: no door code holds it moved\n";
  }
  if (!storedAsSaved) {
    report << "note: " << args.input << " is stored otherwise than the editor saves it; it is "
           << "written as F5 writes it\n";
  }
  // Unlike replace, resize has no case where it leaves the file alone: asking for the size the
  // level already has writes it again.
  const bool inPlace = args.output.empty();
  const std::string& target = inPlace ? args.input : args.output;
  if (const auto failed = writeEditedLevel(target, inPlace, bytes)) return *failed;
  report << "wrote " << target << ": " << bytes.size() << " bytes\n";
  return kExitOk;
}

// The matches of one file, a line each; the status of reading it.
int findInFile(const std::string& path, const FindTarget& target, size_t& count) {
  std::string error;
  // The status returned is 0 or 2 only. Whether anything was found is kept apart in count, which
  // runs on over all files, so one file without matches does not decide the result.
  const auto level = loadForDrawing(path, error);
  if (!level) {
    std::cout.flush();  // the lines of the files before it come first
    return fail(error);
  }
  const LevelGrid& grid = *level->report.grid;
  for (const CellAddress cell : findCells(grid, target)) {
    std::cout << path << " " << cell.h << " " << cell.v;
    if (target.kind == FindKind::Door) {
      // The planes are indexed by column first, then row. The exit is worked out from the object
      // code in the cell, so the lookup is made only when doors were asked for and the code is
      // known to be one.
      const DoorExit exit = doorExitOf(grid.objectPlane[size_t(cell.h)][size_t(cell.v)]);
      std::cout << " exit " << exit.h << " " << exit.v;
    }
    std::cout << "\n";
    ++count;
  }
  return kExitOk;
}

int runFind(const Arguments& args) {
  size_t count = 0;
  int status = findInFile(args.input, *args.find, count);
  for (const std::string& path : args.moreInputs) {
    // As in check, a file that cannot be read does not stop the search: the later ones still add
    // their lines to the output and to count.
    status = std::max(status, findInFile(path, *args.find, count));
  }
  std::cout << (count == 0 ? std::string("no cells found")
                           : countedText(long(count), "cell", "cells"));
  if (!args.moreInputs.empty()) std::cout << " in " << args.moreInputs.size() + 1 << " files";
  std::cout << "\n";
  // A read failure outweighs the matches: with cells found in one file and another unreadable the
  // status is 2, though the count was printed. Only when every file was read does the count choose
  // between 0 and 1.
  if (status != kExitOk) return status;
  return count > 0 ? kExitOk : kExitProblems;
}

// A recovery's time as the user's clock showed it.
std::string localTime(int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  // The question mark stays when std::localtime cannot convert the time and returns null. The
  // format needs 19 characters and the terminator for a four-digit year, well within the 32.
  char text[32] = "?";
  if (const std::tm* local = std::localtime(&time)) {
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
  }
  return text;
}

// How a recovery stands against its level file: by what each holds, not by their times, which a
// clock set back puts in the wrong order.
std::string standingOf(const Folder& working, const KeptWork& kept) {
  // The tests go from worst to best, and the words tell the user what can be done: unreadable
  // means nothing to take, damaged means --force is needed, and only a sound recovery is compared
  // with the level file.
  const KeptBytes bytes = readKeptWork(working.path(), kept);
  if (!bytes.read) return "damaged (" + bytes.reason + "), nothing to take";
  std::string damage = levelFileDamage(bytes.bytes);
  // The damage found in the bytes comes first; what the listing noted about the recovery is used
  // only when the bytes themselves look sound.
  if (damage.empty()) damage = kept.damage;
  if (!damage.empty()) return "damaged (" + damage + "), --force takes it";
  // Reading one byte past the limit keeps an oversized level file from being cut to a length at
  // which it could equal the recovery.
  const FileStart level = readFileIn(working, kept.levelFile, kMaxLevelFileBytes + 1);
  if (level.outcome == ReadOutcome::Missing) return "the file is missing";
  if (level.outcome != ReadOutcome::Read) return "the file cannot be read";
  return level.bytes == bytes.bytes ? "the same as the file" : "not the same as the file";
}

// The working folder, held open for the whole command.
std::optional<Folder> openWorkingFolder(std::string& error) {
  // The open folder is handed to the caller, and runRecover keeps it until the command ends. Its
  // helpers work from this one Folder and do not open the folder by name again.
  FolderOpening working = openFolder(".");
  if (!working.folder.isOpen()) {
    error = "cannot open the working folder: " + working.reason;
    return std::nullopt;
  }
  return std::move(working.folder);
}

int listRecoveryFiles(const Folder& working) {
  const KeptWorkList list = listKeptWork(working.path());
  if (!list.reason.empty()) return fail("cannot list the recoveries: " + list.reason);
  if (list.kept.empty()) {
    std::cout << "no recoveries kept for this folder\n";
    return kExitOk;
  }
  size_t number = 0;
  for (size_t k = 0; k < list.kept.size(); ++k) {
    const KeptWork& kept = list.kept[k];
    // Counts up while the level file stays the same as in the entry before and starts again at 1
    // when it changes: entries for A, A, B get 1, 2, 1. This needs the list to come grouped by
    // file and newest first, and the numbers must agree with what --pick takes.
    number = k > 0 && list.kept[k - 1].levelFile == kept.levelFile ? number + 1 : 1;
    // A damaged one whose level no name tells is shown by its file, for the user to look at.
    const std::string level = kept.levelFile.empty() ? "(" + kept.name + ")" : kept.levelFile;
    std::cout << level << " " << number << ": " << kept.bytes << " bytes, written "
              << localTime(kept.written.seconds) << ", " << standingOf(working, kept) << "\n";
  }
  return kExitOk;
}

int dropRecovery(const Folder& working, const Arguments& args) {
  // The listing is narrowed to one level file, so a position in it is the number --list shows for
  // that file.
  const KeptWorkList list = listKeptWork(working.path(), args.input);
  if (!list.reason.empty())
    return fail("cannot drop a recovery of " + args.input + ": " + list.reason);
  // 0 means --pick was not given, which is the newest. The two tests below guard the index pick -
  // 1: an empty list gets its own message, and a number past the end is told with how many there
  // are.
  const size_t pick = args.pick == 0 ? 1 : args.pick;
  if (list.kept.empty()) return fail("no recovery of " + args.input + " is kept");
  if (pick > list.kept.size()) {
    return fail("there is no recovery " + std::to_string(pick) + " of " + args.input + " (" +
                std::to_string(list.kept.size()) + " kept)");
  }
  const KeptWork& kept = list.kept[pick - 1];
  if (const WriteOutcome dropped = dropKeptWork(working.path(), kept); !dropped) {
    return fail("cannot drop the recovery of " + args.input + ": " + dropped.reason);
  }
  std::cout << "dropped recovery " << pick << " of " << args.input << " (written "
            << localTime(kept.written.seconds) << ")\n";
  return kExitOk;
}

int runRecover(const Arguments& args) {
  std::string error;
  const std::optional<Folder> working = openWorkingFolder(error);
  if (!working) return fail(error);
  // --list and --drop are settled first; what is left is the recovery itself, which writes over
  // the level file. parseArguments has already refused combinations such as --list with --drop.
  if (args.list) return listRecoveryFiles(*working);
  if (args.drop) return dropRecovery(*working, args);
  const std::string& name = args.input;
  const RecoverRequest request{name, args.pick == 0 ? 1 : args.pick, args.force};
  // levelFileDamage is passed in as the judge of what a sound level is, and request carries
  // --force for the case that it finds fault.
  const RecoverOutcome outcome =
      recoverLevel(*working, startRecoveryRun(), request, levelFileDamage);
  if (!outcome.recovered) return fail("cannot recover " + name + ": " + outcome.reason);
  // The reason is not only for failures: on success it holds the rest of the sentence about what
  // was done.
  std::cout << "recovered " << name << "; " << outcome.reason << "\n";
  return kExitOk;
}

// A level file's bytes and the level, for a command that reads several.
struct ReadLevel {
  // After readLevelFile exactly one of grid and stored is set. gridOf may add the grid later, so
  // code that wants to work in place has to test for a null grid and not for stored.
  FileBytes bytes;
  std::unique_ptr<LevelGrid> grid;    // when asked for
  std::optional<StoredCells> stored;  // of `bytes`, when it is read in place instead
};

// Reads the file; its level too unless `stored` allows the plain files the editor saves to be
// read in place, and such is this one. The error status with its reason told when it cannot.
std::optional<ReadLevel> readLevelFile(const std::string& path, LevelReading reading, bool stored,
                                       int& status) {
  std::string error;
  auto bytes = readInput(path, kLevelInput, error);
  if (!bytes) {
    status = fail(error);
    return std::nullopt;
  }
  ReadLevel level{std::move(*bytes), nullptr, std::nullopt};
  // A file taken in place returns on the next line and skips readComparedLevel, so reading plays
  // no part for it. If it is not such a plain file, stored stays empty and the level is loaded as
  // a grid.
  if (stored) level.stored = StoredCells::of(level.bytes);
  if (level.stored) return level;
  ComparedLevel compared = readComparedLevel(level.bytes, reading);
  // An empty grid is the sign of a refused level, with its reason in error. status is written only
  // on the failing paths, so callers may use it only when nothing was returned.
  if (!compared.grid) {
    status = fail(path + ": " + compared.error);
    return std::nullopt;
  }
  level.grid = std::move(compared.grid);
  return level;
}

// The grid of a level read in place, made when it is needed after all.
const LevelGrid& gridOf(ReadLevel& level) {
  // Loaded once and kept in the level, so asking again costs nothing. The result is dereferenced
  // unchecked, which relies on the bytes being a file StoredCells::of accepted; a file it did not
  // accept already has its grid.
  if (!level.grid) {
    level.grid = readComparedLevel(level.bytes, LevelReading::AsTheEditorLoads).grid;
  }
  return *level.grid;
}

int runDiff(const Arguments& args) {
  int status = kExitError;
  // Plain files are compared in place, without the grids, unless the picture needs them.
  const bool inPlace = args.output.empty();
  auto from = readLevelFile(args.input, LevelReading::AsTheEditorLoads, inPlace, status);
  if (!from) return status;
  auto to = readLevelFile(args.moreInputs[0], LevelReading::AsTheEditorLoads, inPlace, status);
  if (!to) return status;
  // The fast comparison needs both files in place. If only one is, gridOf loads that one so that
  // both sides are grids, and the same kind of diff comes out.
  const LevelDiff diff = !from->grid && !to->grid ? diffLevels(*from->stored, *to->stored)
                                                  : diffLevels(gridOf(*from), gridOf(*to));
  // What could keep the picture from being drawn is found before anything is printed.
  const bool picture = !args.output.empty();
  const size_t side = size_t(kTileSize) * size_t(args.scale);
  std::unique_ptr<TileSheet> sheet;
  std::unique_ptr<TileAtlas> atlas;
  if (picture) {
    // The grid is there although diff may work in place: a picture means inPlace was false above,
    // so readLevelFile loaded both levels as grids. The same holds for from->grid where the
    // picture is made.
    const LevelGrid& drawn = *to->grid;
    if (const auto failed = refuseEmptyPicture(args.moreInputs[0], drawn)) return *failed;
    if (size_t(drawn.mapH) * side * size_t(drawn.mapV) * side > kMaxPicturePixels) {
      return fail("at --scale " + std::to_string(args.scale) +
                  " the picture would be larger than " + std::to_string(kMaxPicturePixels) +
                  " pixels; choose a smaller scale");
    }
    sheet = std::make_unique<TileSheet>();
    atlas = std::make_unique<TileAtlas>();
    if (const auto failed = cutSheet(args, *sheet, *atlas)) return *failed;
  }

  std::ostream& report = reportStream(args);
  if (!args.quiet) {
    // Written at once: a level redrawn whole has tens of thousands of lines.
    std::string text;
    // --stat leaves out the lines for the cells but keeps the counts, while --quiet skips this
    // whole block. parseArguments refuses the two together.
    if (!args.stat) {
      for (const std::string& line : diff.lines) (text += line) += '\n';
    }
    (text += diffCountsLine(diff.counts)) += '\n';
    report.write(text.data(), std::streamsize(text.size()));
  }
  if (picture) {
    const LevelGrid& drawn = *to->grid;
    // Drawn over level B, with A given for comparison. The PNG is complete in memory before the
    // output is opened, so an error in drawing leaves an existing picture alone. --quiet does not
    // keep it from being made.
    const PngBytes png = renderDiffPng(*from->grid, drawn, *atlas, sheet->palette, args.scale);
    if (!png.error.empty()) return fail("cannot write " + args.output + ": " + png.error);
    if (const auto failed = writeOutput(args.output, png.bytes)) return *failed;
    if (!args.quiet) {
      // Removed cells are not in the count of outlined ones: they have no place in B, which is the
      // level drawn.
      report << "wrote " << args.output << ": " << drawn.mapH * side << " x " << drawn.mapV * side
             << " pixels, " << diff.counts.cells + diff.counts.added << " cells outlined\n";
    }
  }
  // Taken from the cells alone, so two files that differ only in how they are stored give 0.
  // Making the picture does not change the status.
  return diff.counts.same() ? kExitOk : kExitProblems;
}

int runDump(const Arguments& args) {
  std::string error;
  const auto bytes = readInput(args.input, kLevelInput, error);
  if (!bytes) return fail(error);
  // Read the way the editor loads it, so a damaged file still gives a dump if the editor would
  // open it; only a level without a grid is refused.
  const ComparedLevel level = readComparedLevel(*bytes, LevelReading::AsTheEditorLoads);
  if (!level.grid) return fail(args.input + ": " + level.error);
  // An empty file counts as the editor's empty 0 x 0 level and gets no note about damage. For
  // others the note goes to standard error, because standard output normally carries the dump
  // itself.
  if (!bytes->empty()) {
    if (const std::string damage = levelFileDamage(*bytes); !damage.empty()) {
      std::cerr << kProgram << ": note: " << args.input << ": " << damage
                << "; the dump holds its cells as the editor reads them\n";
    }
  }
  const std::string text = dumpLevel(*level.grid);
  const std::span<const uint8_t> out(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  // Without -o the output becomes "-", standard output. No "wrote" line follows for either kind of
  // output, so the text can go straight into git or a pipe.
  if (const auto failed = writeOutput(args.output.empty() ? "-" : args.output, out)) {
    return *failed;
  }
  return kExitOk;
}

int runUndump(const Arguments& args) {
  std::string error;
  const auto bytes = readInput(args.input, kDumpInput, error);
  if (!bytes) return fail(error);
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  // The whole text is read and checked before anything is written, so a fault in its last line
  // leaves the output as it was.
  const DumpReading reading = readLevelDump(text);
  if (!reading.grid) return fail(args.input + ": " + reading.error);
  const FileBytes level = levelFileBytes(*reading.grid);
  if (const auto failed = writeOutput(args.output, level)) return *failed;
  reportStream(args) << "wrote " << args.output << ": " << reading.grid->mapH << " x "
                     << reading.grid->mapV << " cells, " << level.size() << " bytes\n";
  return kExitOk;
}

int runMerge(const Arguments& args) {
  // The first of the further inputs is OURS, the second THEIRS, and args.input is BASE. This is
  // also the order of git's %O %A %B.
  const std::string& oursPath = args.moreInputs[0];
  int status = kExitError;
  // Three plain files of one size, as nearly every merge has, are merged in place.
  std::optional<ReadLevel> levels[3];
  const std::string* paths[3] = {&args.input, &oursPath, &args.moreInputs[1]};
  for (size_t i = 0; i < 3; ++i) {
    // All three are read with the strict reading before any output is touched. That matters
    // because OURS is also the default target, and a refused THEIRS must leave it whole.
    levels[i] = readLevelFile(*paths[i], LevelReading::Sound, true, status);
    if (!levels[i]) return status;
  }
  std::optional<MergedFile> merge;
  if (!levels[0]->grid && !levels[1]->grid && !levels[2]->grid) {
    // Comes back empty when the three sizes differ, since cells can only be matched by position in
    // the file when the rows are equally long. The merge then falls through to the grids below,
    // which also settle the size.
    merge = mergeStoredLevels(*levels[0]->stored, *levels[1]->stored, *levels[2]->stored);
  }
  if (!merge) {
    // gridOf loads whichever levels were read in place so far. The result is put into the same
    // MergedFile as the fast way gives, so everything after this works alike for both.
    LevelMerge merged = mergeLevels(gridOf(*levels[0]), gridOf(*levels[1]), gridOf(*levels[2]));
    merge =
        MergedFile{levelFileBytes(*merged.grid), std::move(merged.conflicts), merged.fromTheirs};
  }

  std::ostream& report = reportStream(args);
  // Size and header conflicts come first, then the cells row by row, as both merges add them in
  // that order. With base 0, ours 44 and theirs 45 the cell gives a line here and keeps 44; had
  // ours still been 0, it would silently have become 45.
  for (const std::string& line : merge->conflicts) report << line << "\n";
  const std::string& target = args.output.empty() ? oursPath : args.output;
  const FileBytes& ours = levels[1]->bytes;
  // When theirs brought nothing, OURS already holds the result and is left untouched.
  const bool inPlace = args.output.empty();
  // A named output is always written. In place the bytes decide, not the count from theirs, so a
  // header byte taken from theirs, which that count leaves out, still gets the file written.
  if (!inPlace || !std::equal(merge->bytes.begin(), merge->bytes.end(), ours.begin(), ours.end())) {
    if (const auto failed = writeEditedLevel(target, inPlace, merge->bytes)) return *failed;
  }
  const size_t conflicts = merge->conflicts.size();
  // As git's driver OURS is a temporary file of git's: the level is told by the path git gives.
  const std::string& told = inPlace && !args.name.empty() ? args.name : target;
  report << "merged into " << told << ": " << merge->fromTheirs
         << (merge->fromTheirs == 1 ? " value" : " values") << " from theirs, " << conflicts
         << (conflicts == 1 ? " conflict" : " conflicts");
  if (conflicts > 0) report << " (ours kept in each)";
  report << "\n";
  // Conflicts are reported by the status only after the merged level has been written, so with
  // status 1 the target still holds a complete level with ours kept where the sides disagree.
  return conflicts == 0 ? kExitOk : kExitProblems;
}

// Takes the arguments unnamed because the table needs one signature for all commands. The lines
// come from constants shared through level_git.h.
int runGitSetup(const Arguments&) {
  std::cout << "# in the repository's .gitattributes:\n"
            << kGitAttributesLine << "\n"
            << "# then, in the repository, with brimstack-level on the PATH:\n"
            << kGitTextconvLine << "\n"
            << kGitMergeDriverLine << "\n";
  return kExitOk;
}

// Where init takes the assets from when the program is not installed: the tree it was built from.
#ifdef BRIMSTACK_SOURCE_ASSETS
constexpr const char* kSourceAssets = BRIMSTACK_SOURCE_ASSETS;
#else
constexpr const char* kSourceAssets = "";
#endif

int runInit(const Arguments& args) {
  const std::filesystem::path executable = executablePath(args.argv0);
  const std::optional<std::filesystem::path> assets =
      findAssets(executable, pathFromUtf8(kSourceAssets));
  // Tested before anything is created, so without assets the folder DIR is not touched. The
  // message lists the places that were tried.
  if (!assets) {
    std::string looked = executable.empty() ? std::string("the program's own folder is unknown")
                                            : utf8Path(installedAssetsFor(executable));
    if (*kSourceAssets != '\0') looked += std::string(", ") + kSourceAssets;
    return fail("cannot find our assets (BKResources and levels) in " + looked);
  }
  std::cout << "assets: " << utf8Path(*assets) << "\n";
  // The result is the text of a failure, empty when all went well. The function prints its own
  // line for each file, so files already laid out before a failure have been told.
  if (const auto failed = layOutWorkingFolder(*assets, pathFromUtf8(args.input), std::cout)) {
    std::cout.flush();  // the files written come before the failure
    return fail(*failed);
  }
  return kExitOk;
}

// One row of the command table: the options decide what parseArguments lets through, and run is
// called only with arguments that passed. A run function may therefore rely on the counts and
// combinations checked there.
struct Command {
  const char* name;
  const char* help;
  OptionsAllowed options;
  int (*run)(const Arguments&);
};

// Rows such as {true, true, true} fill OptionsAllowed by position: output, resources, render.
// Fields not named keep their defaults, notably inputs at 1, so diff and merge have to state 2 and
// 3.
constexpr Command kCommands[] = {
    {"info", kInfoHelp, {}, runInfo},
    {"check", kCheckHelp, {.strict = true, .many = true}, runCheck},
    {"render", kRenderHelp, {true, true, true}, runRender},
    {"export", kExportHelp, {true, true, false}, runExport},
    {"import", kImportHelp, {true, false, false}, runImport},
    {"replace", kReplaceHelp, {.output = true, .replace = true}, runReplace},
    {"new", kNewHelp, {.create = true}, runNew},
    {"resize", kResizeHelp, {.output = true, .resize = true}, runResize},
    {"find", kFindHelp, {.many = true, .find = true}, runFind},
    {"sheet", kSheetHelp, {true, true, false, true}, runSheet},
    {"recover", kRecoverHelp, {.list = true}, runRecover},
    {"init", kInitHelp, {.folder = true}, runInit},
    {"diff", kDiffHelp, {.inputs = 2, .diff = true}, runDiff},
    {"dump", kDumpHelp, {.output = true, .outputOptional = true}, runDump},
    {"undump", kUndumpHelp, {.output = true}, runUndump},
    {"merge",
     kMergeHelp,
     {.output = true, .inputs = 3, .outputOptional = true, .name = true},
     runMerge},
    {"git-setup", kGitSetupHelp, {.noInput = true}, runGitSetup},
};

int runTool(const char* argv0, const std::vector<std::string>& words) {
  if (words.empty()) {
    std::cerr << kProgram << ": no command (see " << kProgram << " --help)\n";
    return kExitError;
  }
  const std::string& name = words[0];
  if (name == "--help" || name == "-h" || name == "help") {
    std::cout << kMainHelp;
    return kExitOk;
  }
  if (name == "--version" || name == "-V") {
    std::cout << kProgram << " " << BRIMSTACK_VERSION << "\n";
    return kExitOk;
  }
  for (const Command& command : kCommands) {
    if (name != command.name) continue;
    Arguments args;
    args.argv0 = argv0;
    // Gets the words after the command's name. The fault has already been printed when it returns
    // false, so only the status is left to give.
    if (!parseArguments(name, {words.begin() + 1, words.end()}, command.options, args)) {
      return kExitError;
    }
    // Must come before the tests below and the run, because --help ends the parsing early and args
    // may lack files the command needs.
    if (args.help) {
      std::cout << command.help;
      return kExitOk;
    }
    if (!args.input.empty()) {
      if (const auto refused = refuseOverInput(args.output, args.input, "the input file")) {
        return *refused;
      }
    }
    // For merge this covers OURS and THEIRS: naming OURS with -o is refused, and writing into it
    // is asked for by leaving -o out.
    for (const std::string& input : args.moreInputs) {
      if (const auto refused = refuseOverInput(args.output, input, "the input file")) {
        return *refused;
      }
    }
    if (!args.output.empty() || command.options.create || command.options.replace) {
      if (const auto refused = refuseOverResources(args)) return *refused;
    }
    return command.run(args);
  }
  std::cerr << kProgram << ": unknown command '" << name << "' (see " << kProgram << " --help)\n";
  return kExitError;
}

}  // namespace
}  // namespace brimstack

int main(int argc, char** argv) {
  // A write past the file-size limit is a failed write like any other: status 2 and the reason.
  brimstack::ignoreFileSizeSignal();
  // Whatever goes wrong (memory above all) ends as a message and the error status, not an abort.
  try {
    // As UTF-8 from here on, on Windows too, so that a folder of any letters can be named.
    const std::vector<std::string> arguments = brimstack::commandLineArguments(argc, argv);
    // With no arguments at all there is no program name to point to, and begin() + 1 would pass
    // the end of the vector. runTool then reports that no command was given.
    if (arguments.empty()) return brimstack::runTool(nullptr, {});
    return brimstack::runTool(arguments[0].c_str(), {arguments.begin() + 1, arguments.end()});
  } catch (const std::exception& e) {
    // Both handlers fall through to the error status at the end of main, so a script sees an
    // exception as it sees any other failure of the tool.
    std::cerr << brimstack::kProgram << ": " << e.what() << "\n";
  } catch (...) {
    std::cerr << brimstack::kProgram << ": an unexpected failure\n";
  }
  return brimstack::kExitError;
}
