// Rooms: a fixed index, a name, a layout of instances and start code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/canvas_backend.h"
#include "runtime/types.h"

namespace pel {

class Runtime;

struct Placement {
  std::string kind;
  double x = 0;
  double y = 0;
  double xscale = 1;
  double yscale = 1;
};

struct RoomDef {
  std::string name;
  int index = -1;
  int width = kScreenW;
  int height = kScreenH;
  int speed = 60;  // frames per second until start code changes it
  Color background{6, 8, 20};
  std::string backdrop;  // picture drawn behind everything, at (0, 0); none when empty
  std::vector<Placement> layout;
  std::function<void(Runtime&)> start_code;
  // View 0 as the room keeps it; the display fitting writes it for the rooms after its own.
  View view;
  bool views_enabled = false;
};

}  // namespace pel
