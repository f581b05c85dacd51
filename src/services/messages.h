// The device's messages in the game's look: a blocking box that holds the game until it is
// dismissed (a tap, Back, Escape or Enter), and a toast that fades while the game goes on.
#pragma once

#include <string>

#include "services/modal_screen.h"

namespace pel {

class MessageBox : public ModalScreen {
 public:
  std::string text;
  void on_draw_gui() override;

 protected:
  void on_screen_tap(double, double) override { close(); }
};

class MessageToast : public GameInstance {
 public:
  std::string text;
  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;

 private:
  int age_ = 0;
};

// Shows a message: a MessageBox when blocking, else a MessageToast (which replaces one
// already showing).
void show_message(Runtime& rt, const std::string& text, bool blocking);

}  // namespace pel
