// brimstack-make-resources: writes the editor's four resource bitmaps, drawn by our own code, into
// FOLDER/BKResources, and optionally a labelled contact sheet of the tile sheet as a PNG.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/art_canvas.h"
#include "tools/bmp_writer.h"
#include "tools/contact_sheet.h"
#include "tools/png_writer.h"
#include "tools/resource_art.h"

namespace {

using namespace brimstack;

// Reads the command line, creates the resource folder, then draws and writes the four bitmaps with
// one shared palette, plus the contact sheet if asked for. A file that can't be written is
// reported and remembered, but the remaining ones are still tried. The exit status is 0 on
// success, 1 when a folder or file failed and 2 for a wrong command line.
int usage() {
  std::fprintf(stderr, "usage: brimstack-make-resources FOLDER [--contact-sheet OUT.png]\n");
  return 2;
}

bool writeBitmap(const std::filesystem::path& folder, const char* name,
                 const art::IndexedImage& image, const Palette& palette) {
  const std::string path = (folder / name).string();
  if (writeBmp8(path, image.width, image.height, image.pixels, palette)) return true;
  std::fprintf(stderr, "brimstack-make-resources: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  std::string contactSheet;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--contact-sheet" && i + 1 < argc) {
      // Steps over the file name so that the loop doesn't take it for the folder. Without a name
      // after it, the option falls through to the usage message.
      contactSheet = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
      folder = arg;
    } else {
      return usage();
    }
  }
  if (folder.empty()) return usage();

  const std::filesystem::path resources = std::filesystem::path(folder) / "BKResources";
  std::error_code error;
  // The error-code form reports failure without throwing; a folder that already exists is no
  // error.
  std::filesystem::create_directories(resources, error);
  if (error) {
    std::fprintf(stderr, "brimstack-make-resources: cannot create %s: %s\n",
                 resources.string().c_str(), error.message().c_str());
    return 1;
  }

  const Palette palette = art::resourcePalette();
  const art::IndexedImage sheet = art::drawTileSheet();
  bool ok = writeBitmap(resources, "RVLTILES.bmp", sheet, palette);
  // The call stands left of && so that it runs even after an earlier failure.
  ok = writeBitmap(resources, "BTN_BlankV.bmp", art::drawVerticalButton(), palette) && ok;
  ok = writeBitmap(resources, "BTN_BlankH.bmp", art::drawHorizontalButton(), palette) && ok;
  ok = writeBitmap(resources, "House_Exit.bmp", art::drawExitIcon(), palette) && ok;

  if (!contactSheet.empty()) {
    // Reuses the sheet already drawn, so the picture shows the same tiles as the bitmap.
    const art::IndexedImage contact = art::drawContactSheet(sheet);
    if (!writePngIndexed(contactSheet, contact.width, contact.height, contact.pixels, palette)) {
      std::fprintf(stderr, "brimstack-make-resources: cannot write %s\n", contactSheet.c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
