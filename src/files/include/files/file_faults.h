// A test's hand on the file layer's system calls, in the manner of SQLite's I/O error tests: the
// k-th call can be made to fail (EIO, ENOSPC, EFBIG, EINTR...), a write to write only half, and a
// test can act just before any call (to swap a folder for a link between a check and a write).
// Nothing of the product installs faults; without them each call costs one pointer test.
#ifndef BRIMSTACK_FILES_FILE_FAULTS_H
#define BRIMSTACK_FILES_FILE_FAULTS_H

#include <cstdint>
#include <functional>
#include <string_view>

namespace brimstack {

struct FileFaults {
  // The call, counted from 1 over every call the file layer makes while installed, that fails;
  // 0 for none.
  uint64_t failAt = 0;
  // What it fails with: an errno value (EINTR: the call was interrupted, and is made again).
  int error = 0;
  // Instead of failing, the call (a write) writes only half of what it was given.
  bool shortWrite = false;
  // Calls counted so far; a sweep runs k = 1, 2, ... until an operation makes fewer than k.
  uint64_t calls = 0;
  // Runs before every call, with the call's name ("openat", "write", "renameat", ...) and the
  // name of the file it concerns.
  std::function<void(std::string_view call, std::string_view name)> beforeCall;
};

// Installs faults for the calls that follow; nullptr removes them. The caller keeps the record
// alive while it is installed. For tests only.
void setFileFaults(FileFaults* faults);

}  // namespace brimstack

#endif
