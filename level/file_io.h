// The small file layer under the level reader and writer: read the start of a file, create an
// empty one, and replace a file's contents so that it never holds a partial write.
#ifndef BRIMSTACK_LEVEL_FILE_IO_H
#define BRIMSTACK_LEVEL_FILE_IO_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brimstack {

enum class ReadOutcome {
  Read,        // bytes holds the start of the file
  Missing,     // no file of that name
  Unreadable,  // something of that name exists but could not be read as a plain file
};

struct FileStart {
  ReadOutcome outcome = ReadOutcome::Missing;
  std::vector<uint8_t> bytes;
};

// Reads at most maxBytes from the start of the regular file at path.
FileStart readFileStart(const std::string& path, size_t maxBytes);

// Creates an empty file at path unless something of that name exists already; true when it did.
bool createEmptyFile(const std::string& path);

// Puts bytes into the file at path, creating it when missing. The bytes go to a temporary file in
// the same folder, which is flushed to disk and then renamed over the target, so the target holds
// either its old contents or all the new ones, whatever fails on the way. On failure the target is
// as it was and the temporary file is gone. A target that exists but may not be written is left
// alone (false), as an in-place write could not have opened it; a symbolic link is written
// through to the file it names. An existing file keeps its permission bits.
bool replaceFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace brimstack

#endif
