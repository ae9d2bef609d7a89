// The level commands' prompts on the editor's platform: the text cursor of its screen and its
// line and number prompts.
#ifndef BRIMSTACK_EDITOR_PLATFORM_PROMPTS_H
#define BRIMSTACK_EDITOR_PLATFORM_PROMPTS_H

#include <optional>
#include <string>
#include <string_view>

#include "editor/level_prompts.h"
#include "platform/platform.h"

namespace brimstack {

class PlatformPrompts : public LevelPrompts {
 public:
  explicit PlatformPrompts(Platform& platform) : platform_(platform) {}

  void locate(int row, int column) override;
  std::string inputLine(std::string_view prompt) override;
  int inputNumber(std::string_view prompt) override;
  std::optional<std::string> inputLineOrEscape(std::string_view prompt) override;
  std::optional<int> inputNumberOrEscape(std::string_view prompt) override;
  bool endRequested() const override { return platform_.terminationRequested().has_value(); }

 private:
  Platform& platform_;
};

}  // namespace brimstack

#endif
