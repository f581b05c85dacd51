// What every menu button starts with: its still picture, drawn over the home pair and bolt.
#pragma once

#include "runtime/instance.h"
#include "runtime/runtime.h"

namespace pel {

inline constexpr int kButtonDepth = -10;

inline void set_button_look(Instance& button, const char* picture, double image_speed = 0) {
  button.sprite_index = button.rt().picture(picture);
  button.image_speed = image_speed;
  button.image_index = 0;
  button.depth = kButtonDepth;
}

}  // namespace pel
