// The online services and the device, behind interfaces: the desktop build and the headless
// runner use the local implementations below, which answer from settings and trace each call.
#pragma once

#include <optional>
#include <string>

namespace pel {

class Runtime;

// Leaderboard and sign-in.
class GameServices {
 public:
  virtual ~GameServices() = default;
  virtual bool signed_in() const = 0;
  virtual void sign_in() = 0;
  // Fire and forget.
  virtual void post_score(int score) = 0;
  virtual void show_leaderboard() = 0;
};

// Interstitial advertisements. Load and close notices arrive between frames as runtime
// notices with source "ads" and event "loaded" or "closed".
class AdService {
 public:
  virtual ~AdService() = default;
  virtual void load_interstitial() = 0;
  virtual void show_interstitial() = 0;
};

// What the game asks of the device.
class Device {
 public:
  virtual ~Device() = default;
  virtual bool network_connected() const = 0;
  virtual void open_url(const std::string& url) = 0;
  virtual void message(const std::string& text, bool blocking) = 0;
  // The screen the display fitting measures, in device pixels: the game window on a desktop.
  virtual void display_size(int* w, int* h) const = 0;
  // The answer to a yes/no question given in advance (headless runs); none when the player
  // answers the game's own question on screen.
  virtual std::optional<bool> preset_answer() const = 0;
};

struct ServiceSettings {
  bool network = true;         // --network on|off
  bool ads_ready = true;       // --ads ready|none
  std::optional<bool> answer;  // --answer yes|no; none: the player answers
  int display_w = 720;         // --device WxH, or the window's size
  int display_h = 1280;
  // Where the share and rate buttons lead: the tweet page's host, the short link that ends
  // the share text, the store's host and the game's identifier in it.
  std::string share_host = "https://twitter.com";
  std::string store_link = "https://play.google.com/store/apps/details?id=com.pelmaxo.game";
  std::string store_host = "https://play.google.com";
  std::string app_id = "com.pelmaxo.game";
};

// Local stand-ins: they keep state in memory, post notices to the runtime and trace
// "sign_in", "post_score", "show_leaderboard", "ad_load", "ad_show", "open_url", "message".
class LocalGameServices final : public GameServices {
 public:
  LocalGameServices(Runtime& rt, const ServiceSettings& settings) : rt_(rt), settings_(settings) {}
  bool signed_in() const override { return signed_in_; }
  void sign_in() override;
  void post_score(int score) override;
  void show_leaderboard() override;

 private:
  Runtime& rt_;
  ServiceSettings settings_;
  bool signed_in_ = false;
};

class LocalAdService final : public AdService {
 public:
  LocalAdService(Runtime& rt, const ServiceSettings& settings) : rt_(rt), settings_(settings) {}
  void load_interstitial() override;
  void show_interstitial() override;

 private:
  Runtime& rt_;
  ServiceSettings settings_;
};

class LocalDevice final : public Device {
 public:
  LocalDevice(Runtime& rt, const ServiceSettings& settings) : rt_(rt), settings_(settings) {}
  bool network_connected() const override { return settings_.network; }
  void open_url(const std::string& url) override;
  void message(const std::string& text, bool blocking) override;
  void display_size(int* w, int* h) const override {
    *w = settings_.display_w;
    *h = settings_.display_h;
  }
  std::optional<bool> preset_answer() const override { return settings_.answer; }

 private:
  Runtime& rt_;
  ServiceSettings settings_;
};

}  // namespace pel
