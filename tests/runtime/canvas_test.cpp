// The canvas keeps drawing state between calls and handlers, and turns strips into triangles.
#include "runtime/canvas.h"

#include <gtest/gtest.h>

#include "runtime/world.h"

namespace pel::test {
namespace {

// One recorded backend call. The fields are filled by position, so their order must match the
// braces in RecordingBackend; a call that passes fewer values leaves the rest at the defaults
// given here.
struct Call {
  std::string what;
  BlendMode blend = BlendMode::kNormal;
  const Picture* pic = nullptr;
  int frame = 0;
  std::vector<DrawVertex> vertices;
  Color color;
  float alpha = 1;
  HAlign halign = HAlign::kLeft;
  VAlign valign = VAlign::kTop;
};

// Stands in for a real renderer: it draws nothing and keeps frame, picture, triangle and text
// calls in the order they arrive. Surface, target and measuring calls leave no entry, so the
// indexes used by the tests count only the recorded kinds.
class RecordingBackend : public CanvasBackend {
 public:
  std::vector<Call> calls;

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.what);
    return out;
  }

  void begin_frame(Color) override { calls.push_back({"begin_frame"}); }
  void begin_world(const View&) override { calls.push_back({"begin_world"}); }
  void begin_gui() override { calls.push_back({"begin_gui"}); }
  void end_frame() override { calls.push_back({"end_frame"}); }
  void picture(const Picture& pic, int frame, float, float, float, float, float, Color color,
               float alpha, BlendMode blend) override {
    calls.push_back({"picture", blend, &pic, frame, {}, color, alpha});
  }
  void picture_part(const Picture& pic, int frame, int, int, int, int, float, float, float, float,
                    Color color, float alpha, BlendMode blend) override {
    calls.push_back({"picture_part", blend, &pic, frame, {}, color, alpha});
  }
  void triangles(const Picture* pic, int frame, const DrawVertex* v, int count,
                 BlendMode blend) override {
    // Copies the vertices, so the record stays valid whatever the caller does with its buffer
    // afterwards.
    calls.push_back({"triangles", blend, pic, frame, std::vector<DrawVertex>(v, v + count)});
  }
  void text(FontId, std::string_view, float, float, HAlign h, VAlign v, Color color, float alpha,
            BlendMode blend) override {
    calls.push_back({"text", blend, nullptr, 0, {}, color, alpha, h, v});
  }
  void text_size(FontId, std::string_view, float* w, float* h) override { *w = *h = 0; }
  SurfaceId create_surface(int, int) override { return 1; }
  void free_surface(SurfaceId) override {}
  void set_target(SurfaceId) override {}
  void clear_target(Color, float) override {}
  void surface(SurfaceId, float, float, float, float, float, Color, float, BlendMode) override {}
  bool screenshot(const std::string&) override { return false; }
};

class CanvasState : public ::testing::Test {
 protected:
  // Adds a picture of three 4x4 frames; the wrapping test depends on that number. The canvas
  // already exists when this body runs, because members are initialized first.
  CanvasState() {
    Picture p;
    p.name = "three";
    for (int i = 0; i < 3; ++i) p.frames.emplace_back(4, 4);
    pic = bank.add(std::move(p));
  }
  PictureBank bank;
  PictureId pic;
  RecordingBackend rec;
  // Must stay below rec and bank: members are built in the order they are declared, and the canvas
  // is given both.
  Canvas canvas{rec, bank};
};

// Each of the seven drawing helpers must reach the backend as exactly one call, whatever primitive
// it is turned into, and carry the blend set once at the top.
TEST_F(CanvasState, BlendPersistsAcrossCallsUntilChanged) {
  canvas.set_blend(BlendMode::kAdditive);
  canvas.picture(pic, 0, 0, 0);
  canvas.picture_part(pic, 0, 0, 0, 2, 2, 0, 0);
  canvas.line(0, 0, 10, 0, 2);
  canvas.rectangle(0, 0, 5, 5, false);
  canvas.disc(0, 0, 5, kWhite, kBlack);
  canvas.text(0, 0, "hi");
  canvas.strip_begin(pic);
  // Three vertices are the fewest that make a triangle; with two, the strip would record nothing
  // and the count of 8 would fail.
  for (int i = 0; i < 3; ++i) canvas.strip_vertex(i, i % 2, 0, 0, kWhite, 1);
  canvas.strip_end();
  canvas.set_blend(BlendMode::kSubtract);
  canvas.picture(pic, 0, 0, 0);

  ASSERT_EQ(rec.calls.size(), 8u);
  for (size_t i = 0; i < 7; ++i)
    EXPECT_EQ(rec.calls[i].blend, BlendMode::kAdditive) << rec.calls[i].what;
  EXPECT_EQ(rec.calls[7].blend, BlendMode::kSubtract);
}

TEST_F(CanvasState, ResetStateRestoresTheDefaults) {
  canvas.set_blend(BlendMode::kAdditive);
  // Red has no green and the default white has 255, so the green channel alone tells the two
  // colors apart.
  canvas.set_color({255, 0, 0});
  canvas.set_alpha(0.5f);
  canvas.set_halign(HAlign::kCenter);
  canvas.set_valign(VAlign::kBottom);
  // Drawn before the reset to show that the setters took effect; otherwise the checks on the
  // second text would prove little.
  canvas.text(0, 0, "before");
  canvas.reset_state();
  canvas.text(0, 0, "after");
  canvas.rectangle(0, 0, 1, 1, false);

  ASSERT_EQ(rec.calls.size(), 3u);
  EXPECT_EQ(rec.calls[0].color.g, 0);
  EXPECT_EQ(rec.calls[0].alpha, 0.5f);
  EXPECT_EQ(rec.calls[0].halign, HAlign::kCenter);
  const Call& after = rec.calls[1];
  EXPECT_EQ(after.blend, BlendMode::kNormal);
  EXPECT_EQ(after.color.g, 255);
  EXPECT_EQ(after.alpha, 1.0f);
  EXPECT_EQ(after.halign, HAlign::kLeft);
  EXPECT_EQ(after.valign, VAlign::kTop);
  // A rectangle arrives as triangles, so its color and alpha are found on the vertices and not on
  // the call.
  for (const DrawVertex& v : rec.calls[2].vertices) {
    EXPECT_EQ(v.color.g, 255);
    EXPECT_EQ(v.alpha, 1.0f);
  }
}

TEST_F(CanvasState, PictureFramesWrapBothWays) {
  // With three frames, 4 wraps to 1, -1 wraps to the last frame, 2, and 2 is in range and stays.
  for (int f : {4, -1, 2}) canvas.picture(pic, f, 0, 0);
  ASSERT_EQ(rec.calls.size(), 3u);
  EXPECT_EQ(rec.calls[0].frame, 1);
  EXPECT_EQ(rec.calls[1].frame, 2);
  EXPECT_EQ(rec.calls[2].frame, 2);
}

// The parameter is the number of vertices put into the strip.
class Strips : public ::testing::TestWithParam<int> {};

TEST_P(Strips, NVerticesBecomeNMinusTwoTriangles) {
  int n = GetParam();
  PictureBank bank;
  Picture p;
  p.frames.emplace_back(4, 4);
  PictureId pic = bank.add(std::move(p));
  RecordingBackend rec;
  Canvas canvas(rec, bank);

  canvas.strip_begin(pic);
  // Each vertex has its own index as x, so the output shows which input vertex it came from. The y
  // values zigzag between 0 and 10.
  for (int i = 0; i < n; ++i) canvas.strip_vertex(i, i % 2 ? 10 : 0, 0, 0, kWhite, 1);
  canvas.strip_end();

  // Seven vertices give 5 triangles and so 15 output vertices; fewer than three give none, and
  // then the backend must not be called at all.
  int triangles = n >= 3 ? n - 2 : 0;
  EXPECT_EQ(canvas.triangles_drawn(), triangles);
  if (triangles == 0) {
    EXPECT_TRUE(rec.calls.empty());
    return;
  }
  ASSERT_EQ(rec.calls.size(), 1u);
  const Call& c = rec.calls[0];
  EXPECT_EQ(c.pic, bank.get(pic));
  ASSERT_EQ(c.vertices.size(), size_t(3 * triangles));
  for (int t = 0; t < triangles; ++t)  // triangle t joins vertices t, t+1, t+2
    for (int k = 0; k < 3; ++k) EXPECT_EQ(c.vertices[size_t(3 * t + k)].x, float(t + k));

  // The next strip starts empty.
  canvas.strip_begin(pic);
  // A single vertex draws nothing by itself. If the earlier vertices were still held, it would
  // complete another triangle and add a second call.
  canvas.strip_vertex(0, 0, 0, 0, kWhite, 1);
  canvas.strip_end();
  EXPECT_EQ(rec.calls.size(), 1u);
}

// Covers the lengths that draw nothing, the shortest that draws, and longer ones of even and odd
// length.
INSTANTIATE_TEST_SUITE_P(Lengths, Strips, ::testing::Values(0, 1, 2, 3, 4, 7));

// --- Through the runtime's draw phase ------------------------------------------------------

TEST(CanvasInFrames, BlendLeaksIntoLaterHandlersUntilTheNextFrame) {
  RecordingBackend rec;
  World w(&rec);
  w.add_kind("A");
  w.add_kind("B");
  // Holds the blend that A finds on entering each draw, before it changes it.
  std::vector<BlendMode> at_a_draw;
  w.on("A.draw", [&](Instance& self, Instance*) {
    at_a_draw.push_back(self.rt().canvas().blend());
    self.rt().canvas().set_blend(BlendMode::kAdditive);  // and never switches back
  });
  w.on("A.create", [](Instance& self, Instance*) { self.depth = 1; });  // drawn before B
  w.start({{"A", 0, 0}, {"B", 0, 0}});

  w.frame();
  w.frame();

  // The second entry is the one that matters: the additive blend left by the first frame must be
  // gone again.
  EXPECT_EQ(at_a_draw, (std::vector<BlendMode>{BlendMode::kNormal, BlendMode::kNormal}));
  std::vector<std::string> one_frame = {"begin_frame", "begin_world", "picture",
                                        "picture",     "begin_gui",   "end_frame"};
  std::vector<std::string> two_frames = one_frame;
  two_frames.insert(two_frames.end(), one_frame.begin(), one_frame.end());
  ASSERT_EQ(rec.names(), two_frames);
  // Index 2 is A's picture and 3 is B's. A frame records six calls, so B's picture in the second
  // frame is at 3 + 6 = 9.
  EXPECT_EQ(rec.calls[3].blend, BlendMode::kAdditive);  // B's own picture
  EXPECT_EQ(rec.calls[9].blend, BlendMode::kAdditive);
  EXPECT_EQ(rec.calls[3].pic, w.rt().pictures().get(w.square));
}

}  // namespace
}  // namespace pel::test
