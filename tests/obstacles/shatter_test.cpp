// Shattering under the power form and the shards it leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/session.h"
#include "effects/channels.h"
#include "obstacles/falling_obstacle.h"
#include "obstacles/obstacle_fixture.h"
#include "obstacles/shard.h"

namespace pel {
namespace {

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa". The needle must not be empty.
int occurrences(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// Keeps every cut square the shards ask for.
class PartRecorder final : public NullCanvasBackend {
 public:
  // One cut as the backend received it: which image, the cut's corner and size within the picture,
  // and where it was drawn.
  struct Part {
    int frame, left, top, w, h;
    float x, y;
  };
  std::vector<Part> parts;

  void picture_part(const Picture&, int frame, int left, int top, int w, int h, float x, float y,
                    float, float, Color, float, BlendMode) override {
    parts.push_back({frame, left, top, w, h, x, y});
  }
  bool screenshot(const std::string&) override { return false; }
};

// An obstacle with a 120 x 80 picture of two images and two stand-in squares it shatters on,
// in a room of their own with the game's shards.
class ShatterWorld : public ::testing::Test {
 protected:
  // Builds a small world in the order its parts need: pictures first, then the runtime that points
  // at them, the game, the kinds, the room, and start() last. The bank is the fixture's own, so
  // test pictures can be added to it.
  ShatterWorld() : bank_(game_pictures()) {
    Picture block;
    block.name = "test_block";
    block.frames = {Image(120, 80), Image(120, 80)};
    // The origin lies away from the corner on purpose. At 100, 300 the picture covers x 80 to 200
    // and y 230 to 310, so shards laid out from the position can be told from shards laid out from
    // the corner.
    block.xorigin = 20;
    block.yorigin = 70;
    block.mask_full();
    bank_.add(block);
    Picture pad;
    pad.name = "test_pad";
    pad.frames = {Image(10, 10)};
    pad.mask_full();
    bank_.add(pad);
    RuntimeConfig config;
    config.pictures = &bank_;
    config.sounds = &game_sounds();
    config.canvas = &recorder_;
    config.save_dir = ::testing::TempDir();
    rt_ = std::make_unique<Runtime>(config);
    game_ = std::make_unique<Game>(*rt_);
    // The trace is kept in memory so that the tests can search its text for sounds.
    rt_->trace().open_memory();
    Kinds& k = rt_->kinds();
    register_shard_kinds(*rt_);
    k.add<Pad>("test_pad_a");
    k.add<Pad>("test_pad_b");
    // The last list names the kinds the block shatters on. Two separate pad kinds play the two
    // power squares, so one block can be hit by both in a single step.
    k.add("test_block", {}, [] { return std::make_unique<FallingObstacle>(kLook); },
          {"test_pad_a", "test_pad_b"});
    RoomDef room;
    room.name = "test";
    room.index = 0;
    rt_->add_room(room);
    rt_->set_room_order({0});
    rt_->start(0);
  }

  struct Pad : GameInstance {
    void on_create() override { sprite_index = rt().picture("test_pad"); }
  };
  static constexpr ObstacleLook kLook{"test_block", false};

  Runtime& rt() { return *rt_; }
  void frame() {
    rt_->step({});
    rt_->draw();
    rt_->finish_frame();
  }
  // Gives null for an instance of the kind that isn't a Shard, so a wrong registration shows as
  // soon as an entry is used.
  std::vector<Shard*> shards(const char* kind = "particle") {
    std::vector<Shard*> out;
    rt().each(kind, [&](Instance& s) { out.push_back(dynamic_cast<Shard*>(&s)); });
    return out;
  }
  // A still block showing image 1, with both stand-in squares on it.
  Instance& block_under_both_pads() {
    // The block's speed and image speed are both zero, so it stays under the pads and keeps
    // showing image 1. Both 10 x 10 pads lie within its 120 x 80 area.
    Instance& b = *rt().create("test_block", 100, 300);
    b.vspeed = 0;
    b.image_speed = 0;
    b.image_index = 1;
    rt().create("test_pad_a", 90, 250);
    rt().create("test_pad_b", 130, 280);
    return b;
  }

  // Declaration order matters here. The runtime holds pointers to bank_ and recorder_, and the
  // game refers to the runtime, so destruction in reverse order takes the game first and the bank
  // last.
  PictureBank bank_;
  PartRecorder recorder_;
  std::unique_ptr<Runtime> rt_;
  std::unique_ptr<Game> game_;
};

TEST_F(ShatterWorld, BothSquaresShatterAnObstacleOnceIntoCellsFromItsPosition) {
  Instance& block = block_under_both_pads();
  // Id and picture are copied before the step that destroys the block.
  const InstanceId id = block.id();
  const PictureId picture = block.sprite_index;
  rt().step({});
  EXPECT_EQ(rt().find(id), nullptr);
  EXPECT_EQ(occurrences(rt().trace().text(), "object_blast"), 1);
  // The first count finds any mention of the sound, the second its exact settings; both being one
  // rules out a second blast with other settings.
  EXPECT_EQ(occurrences(rt().trace().text(), "\"object_blast\",\"priority\":1,\"loop\":0"), 1);
  // Column by column from the position, not from the picture's corner; no channels here.
  const int expected[6][2] = {{0, 0}, {0, 50}, {50, 0}, {50, 50}, {100, 0}, {100, 50}};
  auto made = shards();
  // 120 units need three columns of 50 and 80 units need two rows, so six cells, the last ones
  // reaching past the picture's edge.
  ASSERT_EQ(made.size(), 6u);
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(made[i]->x, 100 + expected[i][0]);
    EXPECT_EQ(made[i]->y, 300 + expected[i][1]);
    EXPECT_EQ(made[i]->xx, expected[i][0]);
    EXPECT_EQ(made[i]->yy, expected[i][1]);
    EXPECT_EQ(made[i]->size, 50);
    EXPECT_EQ(made[i]->spr, picture);
  }
  // Each shows its cut of the image the obstacle showed, its corner at the shard.
  rt().draw();
  ASSERT_EQ(recorder_.parts.size(), 6u);
  for (size_t i = 0; i < made.size(); ++i) {
    const PartRecorder::Part& p = recorder_.parts[i];
    // Image 1 was set on the block, so a shard that fell back to the first image would show up
    // here.
    EXPECT_EQ(p.frame, 1);
    EXPECT_EQ(p.left, made[i]->xx);
    EXPECT_EQ(p.top, made[i]->yy);
    EXPECT_EQ(p.w, 50);
    EXPECT_EQ(p.h, 50);
    EXPECT_EQ(p.x, float(made[i]->x));
    EXPECT_EQ(p.y, float(made[i]->y));
  }
}

TEST_F(ShatterWorld, EachShardThrowsTenBlastPiecesAndTenSparks) {
  // The channels must exist before the block shatters, as the bursts go into their systems. Six
  // shards with ten pieces each make 60 in either channel.
  create_particle_channels(*game_);
  block_under_both_pads();
  frame();
  EXPECT_EQ(rt().particles().live_particles(channel_system(*game_, Channel::kRblast)), 60);
  EXPECT_EQ(rt().particles().live_particles(channel_system(*game_, Channel::kRtop)), 60);
  // The total equals the two channels together, so nothing was thrown into another one.
  EXPECT_EQ(rt().particles().live_particles(), 120);
}

TEST_F(ShatterWorld, ANewShardReAimsAndProlongsTheShardsOfItsKindInFlight) {
  Instance& first = *rt().create("particle", 300, 300);
  for (int i = 0; i < 30; ++i) frame();
  // The timer starts at 60 and loses one a frame.
  EXPECT_EQ(first.timer(0), 30);
  const double speed = first.speed(), hs = first.hspeed;
  EXPECT_GE(speed, 16);
  EXPECT_LE(speed, 25);

  rt().create("particle1", 300, 300);
  EXPECT_EQ(first.timer(0), 30) << "a coin shard is another kind";
  EXPECT_EQ(first.hspeed, hs);

  // The new shard draws a fresh direction and speed for the older one and sets its timer back to
  // 60, but does not move it.
  rt().create("particle", 500, 500);
  EXPECT_EQ(first.timer(0), 60);
  EXPECT_NE(first.hspeed, hs);
  EXPECT_GE(first.speed(), 16);
  EXPECT_LE(first.speed(), 25);
  const InstanceId id = first.id();
  // Held in the room, so only the timer can end it.
  first.set_speed(0);
  // 59 frames leave one on the timer, so the shard must still be there; the sixtieth ends it.
  for (int i = 0; i < 59; ++i) frame();
  EXPECT_NE(rt().find(id), nullptr);
  frame();
  EXPECT_EQ(rt().find(id), nullptr);
  EXPECT_TRUE(shards().empty());
}

TEST_F(ShatterWorld, ACutAimsItsShardsAsIfEachWereMadeOnItsOwn) {
  rt().create("particle", 300, 300);  // in flight, re-aimed by every new shard
  rt().create("particle", 400, 300);
  Instance& block = *rt().create("test_block", 100, 300);
  struct Aim {
    double x, y, hspeed, vspeed, direction;
    int timer;
    bool operator==(const Aim&) const = default;
  };
  // A snapshot of each shard's place, motion and timer. The comparison is exact, which works
  // because both ways of making the shards must use the same draws.
  auto aims = [&] {
    std::vector<Aim> out;
    for (Shard* s : shards())
      out.push_back({s->x, s->y, s->hspeed, s->vspeed, s->direction(), s->timer(0)});
    return out;
  };
  // A copy of the generator's state, used both to count the draws and to replay them.
  const Random before = rt().random();
  cut_into_shards(block, "particle", 50);
  const std::vector<Aim> cut = aims();
  ASSERT_EQ(cut.size(), 8u);
  const Random after_cut = rt().random();
  EXPECT_EQ(Random(after_cut).unit(), [&] {
    Random r = before;
    // Two shards are in flight, so the first new one aims three and the sixth aims eight. That is
    // 33 aims of two draws each, 66 in all; the next number from both generators must then agree.
    for (int k = 0; k < 2 * (3 + 4 + 5 + 6 + 7 + 8); ++k) r.unit();
    return r.unit();
  }()) << "each new shard draws a direction and a speed for every shard of its kind";

  // The same draws again, the shards made one by one in the cut's order.
  for (Shard* s : shards())
    if (s->x < 300) rt().destroy(*s);
  // Put back after the cut's shards are removed, so the replay begins with the same two shards and
  // the same random state. No frame has run, so the old ones have not moved.
  rt().random() = before;
  // Columns outside, rows inside, as in the cut. Another order would hand the same draws to
  // different shards.
  for (int i = 0; i < 120; i += 50)
    for (int j = 0; j < 80; j += 50) rt().create("particle", 100 + i, 300 + j);
  EXPECT_EQ(aims(), cut);
}

TEST_F(ShatterWorld, AShardThatLeavesTheRoomGoesBeforeItsTimer) {
  Instance& s = *rt().create("particle", 300, 300);
  const InstanceId id = s.id();
  s.set_motion(25, 0);  // 420 units to the right edge: gone within 20 frames
  for (int i = 0; i < 20 && rt().find(id); ++i) frame();
  EXPECT_EQ(rt().find(id), nullptr);
}

// The real power form on a real obstacle.
class PowerShatterTest : public testing::ObstacleTest {};

TEST_F(PowerShatterTest, BothPowerSquaresOnOneObstacleGiveOneBlast) {
  start("game_playHD");
  frame();
  // Goes through the session as a real key press and release, rather than calling a square's key
  // handler directly.
  session_->run_frame({{InputEvent::Type::kKeyDown, Key::kQ}});
  session_->run_frame({{InputEvent::Type::kKeyUp, Key::kQ}});
  ASSERT_EQ(rt().count("power_pleft"), 1);
  ASSERT_EQ(rt().count("power_pright"), 1);
  const Instance& left = the("power_pleft");
  // The block spans both squares at rest.
  Instance& block = place("collision_2", 400, left.y + 80);
  // Both contacts are confirmed beforehand; with just one square touching, a single blast would
  // prove nothing.
  ASSERT_TRUE(rt().overlaps(block, left));
  ASSERT_TRUE(rt().overlaps(block, the("power_pright")));
  const Picture& pic = *rt().pictures().get(block.sprite_index);
  // Obstacles are cut into cells of 50, half the size used for coins. The count is taken while the
  // block still exists.
  const size_t cells = size_t(std::ceil(pic.width() / 50.0) * std::ceil(pic.height() / 50.0));
  frame();
  EXPECT_EQ(rt().count("collision_2"), 0);
  EXPECT_EQ(sounds_this_frame("object_blast"), 1);
  EXPECT_EQ(size_t(rt().count("particle")), cells);
  EXPECT_EQ(rt().count("power_pleft"), 1) << "the power form does not die";
}

}  // namespace
}  // namespace pel
