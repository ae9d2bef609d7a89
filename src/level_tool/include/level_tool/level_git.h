// brimstack-level git-setup: the lines that make git show levels as text (dump as the diff's
// textconv) and merge them cell by cell (merge as the merge driver), as a user adds them.
#ifndef BRIMSTACK_LEVEL_TOOL_LEVEL_GIT_H
#define BRIMSTACK_LEVEL_TOOL_LEVEL_GIT_H

#include <string_view>

namespace brimstack {

// For the repository's .gitattributes.
inline constexpr std::string_view kGitAttributesLine = "*.RVL diff=brimstack merge=brimstack";
// Run in the repository (with --global, for every repository of the user).
inline constexpr std::string_view kGitTextconvLine =
    "git config diff.brimstack.textconv \"brimstack-level dump\"";
inline constexpr std::string_view kGitMergeDriverLine =
    "git config merge.brimstack.driver \"brimstack-level merge --name %P %O %A %B\"";

}  // namespace brimstack

#endif
