// A player for the game: every frame it looks at the room, foresees what will fall onto the
// pair under each of the four poses the two halves of the screen give, and holds the pose
// that survives longest. It plays only through two fingers on the halves, as a person would.
#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include "frame/globals.h"
#include "runtime/runtime.h"

namespace pel {

enum class Pose { kRest, kLeft, kRight, kApart };
inline constexpr int kPoseCount = 4;

class Bot {
 public:
  static constexpr int kHorizon = 60;  // frames foreseen
  static constexpr int kNoFailure = kHorizon + 1;
  // Finger ids no person's hand gives, resting in the middle of each half.
  static constexpr int kLeftFinger = 9001;
  static constexpr int kRightFinger = 9002;

  Bot(Runtime& rt, const Globals& globals);

  // Before a frame's step: appends the finger events that hold this frame's pose.
  void act(std::vector<InputEvent>& events);

  // Holding each pose from the coming frame on: the first frame that fails (1 is the coming
  // frame), kNoFailure when none within the horizon. Changes nothing.
  std::array<int, kPoseCount> failures() const;
  // The pose the bot takes in the room as it stands (with no prompt to answer).
  Pose choose() const;
  Pose pose() const { return pose_; }

 private:
  struct Pair;
  struct Sideways {
    KindId kind;
    KindId wall;
  };
  Instance* first_of(KindId kind) const;
  bool is_any(const Instance& in, const std::vector<KindId>& kinds) const;
  bool playing() const;
  // The pose a prompt on screen asks for, if one is there.
  bool prompt_pose(Pose* pose);
  Pose best(const std::array<int, kPoseCount>& fail, const Pose* first) const;
  void hold(Pose pose, std::vector<InputEvent>& events);
  void remember_angles();

  Runtime& rt_;
  const Globals& g_;
  std::vector<KindId> deadly_;
  std::vector<KindId> coins_;
  std::vector<KindId> prompts_;
  std::vector<Sideways> sideways_;
  KindId left_ = kNoKind, right_ = kNoKind, power_left_ = kNoKind, power_right_ = kNoKind;
  KindId wall_ = kNoKind;
  std::vector<KindId> ends_;  // their presence means the run is over

  Pose pose_ = Pose::kRest;
  int room_ = -1;
  InstanceId prompt_ = kNoInstance;
  int prompt_frames_ = 0;
  // Image angles seen last frame: a piece whose angle moves is turning.
  std::unordered_map<InstanceId, double> angles_, next_angles_;
};

}  // namespace pel
