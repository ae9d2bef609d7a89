// The level tool's report on a level file: size, header bytes and what they mean, the cell
// stream, counts of each object code, every door with its exit cell, and the file's problems.
#ifndef BRIMSTACK_LEVEL_TOOL_LEVEL_INFO_H
#define BRIMSTACK_LEVEL_TOOL_LEVEL_INFO_H

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "level_tool/level_check.h"

namespace brimstack {

// What an object code is, in a few words ("monster, symbol tile 859").
std::string describeObjectCode(ObjectCode code);

void printLevelInfo(std::ostream& out, const std::string& name, std::span<const uint8_t> file,
                    const LevelReport& report);

// The problems, one line each, at most `perKind` of each kind followed by a line that counts the
// rest; prefix starts every line.
void printProblems(std::ostream& out, const std::string& prefix,
                   const std::vector<Problem>& problems, size_t perKind);

}  // namespace brimstack

#endif
