// A contact sheet of the tile sheet for designers: every tile at twice its size with its number
// below it, the tiles the editor draws by number labelled in gold.
#ifndef BRIMSTACK_TOOLS_CONTACT_SHEET_H
#define BRIMSTACK_TOOLS_CONTACT_SHEET_H

#include "tools/art_canvas.h"

namespace brimstack::art {

// sheet is the 208-pixel-wide tile sheet; the result uses the same palette.
IndexedImage drawContactSheet(const IndexedImage& sheet);

}  // namespace brimstack::art

#endif
