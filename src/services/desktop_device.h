// The desktop as the game's device: the network test (the system's interfaces, unless the
// settings or the command line fix the answer), the browser through the desktop's opener,
// and messages drawn in the game.
#pragma once

#include <memory>
#include <optional>

#include "game/game.h"
#include "platform/desktop/url_opener.h"

namespace pel {

class DesktopDevice final : public Device {
 public:
  DesktopDevice(Game& game, const ServiceOptions& options);

  bool network_connected() const override;
  void open_url(const std::string& url) override;
  void message(const std::string& text, bool blocking) override;
  void display_size(int* w, int* h) const override {
    *w = display_w_;
    *h = display_h_;
  }
  std::optional<bool> preset_answer() const override { return answer_; }
  void set_fullscreen(bool on) override {
    if (fullscreen_) fullscreen_(on);
  }
  bool can_close() const override { return can_close_; }

 private:
  Game& game_;
  std::optional<bool> network_;
  std::optional<bool> answer_;
  bool can_close_;
  int display_w_, display_h_;
  std::function<void(bool)> fullscreen_;
  std::unique_ptr<UrlOpener> opener_;  // none: addresses are only traced
  bool open_warned_ = false;
};

}  // namespace pel
