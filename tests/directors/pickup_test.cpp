// The power pickup: its fall, its image, and when it goes.
#include "power/pickup.h"

#include <gtest/gtest.h>

#include "app/session.h"
#include "directors/director_fixture.h"

namespace pel {
namespace {

class PickupTest : public testing::DirectorTest {};

TEST_F(PickupTest, FallsAtItsOwnSpeedShowingImageOne) {
  for (auto [room, speed] : {std::pair{"game_playHD", 13}, std::pair{"game_play", 30}}) {
    enter(room);
    game().g.vspeed = 99;
    game().g.score = 50;
    Instance* p = rt().create("power", 150, -100);
    frame();
    EXPECT_EQ(p->y, -100 + speed) << room;
    EXPECT_EQ(p->image_index, 1) << room;
    EXPECT_EQ(p->image_speed, 0) << room;
  }
}

TEST_F(PickupTest, GoesWhenItHasLeftTheRoomAndPassesThroughThePowerForm) {
  enter("game_playHD", {.with_pair = true});
  const double x = the("player_left").x, y = the("player_left").y;
  // The first one turns the pair into the power form and goes in that same frame.
  rt().create("power", x, y - 30);
  frame();
  ASSERT_EQ(rt().count("power_pleft"), 1);
  EXPECT_EQ(rt().count("power"), 0);
  const InstanceId second = rt().create("power", x, y - 60)->id();
  bool met = false;
  double last_y = 0;
  for (int i = 0; i < 120; ++i) {
    frame();
    Instance* p = rt().find(second);
    if (!p) break;
    last_y = p->y;
    rt().each("power_pleft", [&](Instance& s) { met = met || rt().overlaps(*p, s); });
  }
  EXPECT_TRUE(met) << "it fell through the left square";
  ASSERT_EQ(rt().find(second), nullptr);
  // Gone in the first frame in which it lies wholly below the bottom edge.
  const double top = rt().bounds_of(*rt().create("power", 0, 0)).top;
  EXPECT_LT(last_y + top, 1280);
  EXPECT_GE(last_y + 13 + top, 1280);
}

// The players turn into the power form on their side; the pickup must go by itself too, so it
// is tried here against squares that do nothing when touched.
class Square : public Instance {
 public:
  void on_create() override { sprite_index = rt().picture("spr_player_left"); }
};

TEST(PickupOwnTouch, GoesInTheFrameItTouchesEitherPlayer) {
  for (const char* player : {"player_left", "player_right"}) {
    SCOPED_TRACE(player);
    RuntimeConfig config;
    config.pictures = &game_pictures();
    config.save_dir = testing::fresh_dir("pickup").string();
    Runtime rt(config);
    rt.kinds().add<Square>("player_left");
    rt.kinds().add<Square>("player_right");
    register_pickup_kind(rt);
    RoomDef room;
    room.name = "game_playHD";
    room.index = 0;
    room.layout = {{player, 360, 770}};
    rt.add_room(room);
    rt.start(0);
    Instance* p = rt.create("power", 360, 600);
    const InstanceId id = p->id();
    int frames = 0;
    bool alive_while_touching = false;
    while (rt.find(id) && frames < 60) {
      alive_while_touching = alive_while_touching || rt.overlaps(*rt.find(id), *rt.first(player));
      rt.step({});
      rt.finish_frame();
      ++frames;
    }
    EXPECT_EQ(rt.find(id), nullptr);
    EXPECT_LT(frames, 20) << "it went at the touch, not at the bottom edge";
    EXPECT_FALSE(alive_while_touching) << "it goes in the frame of the first touch";
    std::filesystem::remove_all(config.save_dir);
  }
}

}  // namespace
}  // namespace pel
