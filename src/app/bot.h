// A player for the game: every frame it looks at the room, foresees what will fall onto the
// pair under each of the four poses the two halves of the screen give, and holds the pose
// that survives longest. It plays only through two fingers on the halves, as a person would.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/globals.h"
#include "runtime/runtime.h"

namespace pel {

// No finger, a finger on the left half, on the right half, on both.
enum class Pose { kRest, kLeft, kRight, kApart };
inline constexpr int kPoseCount = 4;

class Bot {
 public:
  static constexpr int kHorizon = 60;  // frames foreseen
  static constexpr int kNoFailure = kHorizon + 1;
  // Finger ids no person's hand gives, resting in the middle of each half.
  static constexpr int kLeftFinger = 9001;
  static constexpr int kRightFinger = 9002;
  // The finger that closes an advertisement once its close button shows.
  static constexpr int kAdFinger = 9003;

  // Every kind must be registered by now.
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
  // Taps the close button of an interstitial that can be closed: down this frame, up the
  // next. True while it is busy with one, when the pair's fingers stay off.
  bool close_ad(std::vector<InputEvent>& events);

  enum class Role : uint8_t {
    kNone,
    kDeadly,
    kCoin,
    kLeft,
    kRight,
    kPowerLeft,
    kPowerRight,
    kEnd,
    kWall,
    kSideWall,
    kPrompt
  };
  struct KindRole {
    Role role = Role::kNone;
    int8_t index = -1;  // of the prompt, or of the sideways rule (its wall, or the piece)
  };
  // What the bot sees of the room in one look.
  struct View {
    const Instance* left = nullptr;
    const Instance* right = nullptr;
    bool power = false;
    bool over = false;  // an end object: the run is done
    const Instance* prompt = nullptr;
    int prompt_rule = -1;
    std::vector<const Instance*> pieces;  // deadly pieces and coins
    std::vector<Box> walls;
    bool side_wall[2] = {};
  };
  struct Pair;

  const KindRole& role_of(const Instance& in) const;
  void look(View& view) const;
  std::array<int, kPoseCount> foresee(const View& view) const;
  void plan(const View& view, Pair& pair) const;
  bool playing(const View& view) const;
  // The pose the prompt on screen asks for, if one is there.
  bool prompt_pose(const View& view, Pose* pose);
  Pose best(const std::array<int, kPoseCount>& fail, const Pose* first) const;
  void hold(Pose pose, std::vector<InputEvent>& events);
  void remember_angles(const View& view);

  Runtime& rt_;
  const Globals& g_;
  std::vector<KindRole> roles_;  // by kind id
  KindRole no_role_;

  View view_;  // reused every frame
  Pose pose_ = Pose::kRest;
  bool ad_finger_down_ = false;
  KindId ad_kind_ = kNoKind;
  int room_ = -1;
  InstanceId prompt_ = kNoInstance;
  int prompt_frames_ = 0;
  // Image angles seen last frame: a piece whose angle moves is turning.
  std::unordered_map<InstanceId, double> angles_, next_angles_;
};

}  // namespace pel
