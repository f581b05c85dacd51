// Draws known content through the SDL backend on the offscreen driver and reads it back.
#include "platform/sdl/sdl_canvas_backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/gl_driver.h"
#include "platform/sdl/sdl_video.h"
#include "runtime/canvas.h"
#include "support/stb_image_read.h"

namespace pel {
namespace {

constexpr Color kRed{255, 0, 0};
constexpr Color kGreen{0, 255, 0};
constexpr Color kBlue{0, 0, 255};
// Has no red at all, which lit_pixels relies on to tell text from background, and its blue of 80
// is far enough from black for pixel_is to tell an undrawn spot from a black one.
constexpr Color kBackground{0, 0, 80};

// One opaque frame of a single colour. (ox, oy) is the point of the picture that lands on the draw
// position: with origin (5, 5), drawing at (100, 200) puts the top-left pixel at (95, 195).
Picture solid(int w, int h, Color c, float ox = 0, float oy = 0) {
  Picture p;
  p.name = "solid";
  Image image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* px = image.at(x, y);
      px[0] = c.r;
      px[1] = c.g;
      px[2] = c.b;
      px[3] = 255;
    }
  }
  p.frames.push_back(std::move(image));
  p.xorigin = ox;
  p.yorigin = oy;
  return p;
}

// Quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
Picture quadrants(int w, int h) {
  // Starting from an opaque white picture leaves alpha at 255, so the loop below only has to
  // rewrite red, green and blue.
  Picture p = solid(w, h, kWhite);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // For 64x64 the split is at 32: pixel (40, 10) is in the top half and right of the middle,
      // so it is green.
      Color c = y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kWhite);
      uint8_t* px = p.frames[0].at(x, y);
      px[0] = c.r;
      px[1] = c.g;
      px[2] = c.b;
    }
  }
  return p;
}

::testing::AssertionResult pixel_is(const Image& image, int x, int y, Color c, int tolerance = 2) {
  // Compares red, green and blue only; alpha is ignored. The bytes widen to int before the
  // subtraction, so a difference may be negative and abs sees its true size.
  const uint8_t* p = image.at(x, y);
  if (std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance &&
      std::abs(p[2] - c.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << x << "," << y << ") is " << int(p[0]) << "," << int(p[1]) << ","
         << int(p[2]) << ", expected " << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

// Two frames alike to within `levels` in every channel: a GL driver may blend a draw in 8-bit
// spans or in floats, whichever its rasterizer picks for the shape, and the two round apart.
::testing::AssertionResult frames_match(const Image& a, const Image& b, int levels) {
  if (a.w != b.w || a.h != b.h || a.rgba.size() != b.rgba.size())
    return ::testing::AssertionFailure() << "sizes differ";
  for (size_t i = 0; i < a.rgba.size(); ++i)
    if (std::abs(a.rgba[i] - b.rgba[i]) > levels)
      return ::testing::AssertionFailure()
             << "pixel (" << i / 4 % size_t(a.w) << "," << i / 4 / size_t(a.w) << ") channel "
             << i % 4 << " is " << int(a.rgba[i]) << " against " << int(b.rgba[i]);
  return ::testing::AssertionSuccess();
}

// Count and bounding box of the bright pixels found. The starting bounds are inverted so that the
// first pixel replaces all four; with no pixel found, right - left stays hugely negative and a
// width check fails.
struct Lit {
  int count = 0;
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
};

// Pixels brighter than the background in a region.
Lit lit_pixels(const Image& image, int x0, int y0, int x1, int y1) {
  Lit lit;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Looks at red alone: the background has 0 and white text 255, so 128 keeps glyph bodies and
      // drops the fainter half of their smoothed edges.
      if (image.at(x, y)[0] < 128) continue;
      ++lit.count;
      lit.left = std::min(lit.left, x);
      lit.right = std::max(lit.right, x);
      lit.top = std::min(lit.top, y);
      lit.bottom = std::max(lit.bottom, y);
    }
  }
  return lit;
}

// A w x h strip in the GUI at (x, y) showing the world image from (u0, v0) to (u1, v1).
void world_strip(Canvas& c, float x, float y, float w, float h, float u0, float v0, float u1,
                 float v1) {
  c.strip_begin(kWorldImage);
  c.strip_vertex(x, y, u0, v0, kWhite, 1);
  c.strip_vertex(x + w, y, u1, v0, kWhite, 1);
  c.strip_vertex(x, y + h, u0, v1, kWhite, 1);
  c.strip_vertex(x + w, y + h, u1, v1, kWhite, 1);
  c.strip_end();
}

using Draw = std::function<void(Canvas&)>;

class SdlCanvasTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Must come before open_offscreen, which is what brings the GL driver in.
    testing::keep_gl_driver_loaded();
    std::string error;
    video_ = SdlVideo::open_offscreen(&error);
    bank_ = std::make_unique<PictureBank>();
    if (!video_) std::fprintf(stderr, "offscreen video unavailable: %s\n", error.c_str());
  }
  static void TearDownTestSuite() {
    // The backend goes first, since its textures are tied to pictures in the bank.
    video_.reset();
    bank_.reset();
  }

  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so backend() is not reached with a null
    // video_.
    if (!video_) GTEST_SKIP() << "no offscreen OpenGL video here";
  }

  SdlCanvasBackend& backend() { return video_->canvas(); }

  // One frame: world draws through `view`, then GUI draws; returns what was shown.
  Image frame(const Draw& world, const Draw& gui = {}, View view = {}) {
    // The call order is the backend's frame protocol: begin_frame clears to the background,
    // begin_world applies the view, begin_gui drops it again, and the picture is read only after
    // end_frame. An empty `world` or `gui` is passed over, and a default View leaves room and
    // screen coordinates equal.
    Canvas canvas(backend(), *bank_);
    backend().begin_frame(kBackground);
    canvas.reset_state();
    backend().begin_world(view);
    if (world) world(canvas);
    backend().begin_gui();
    if (gui) gui(canvas);
    backend().end_frame();
    Image shown;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // be used in a function that returns an Image.
    EXPECT_TRUE(backend().read_frame(&shown));
    return shown;
  }

  // The world captured between frames into a screen-sized surface, shown by the next frame.
  void capture_shown(Image* shown) {
    SurfaceId snapshot = backend().create_surface(kScreenW, kScreenH);
    ASSERT_NE(snapshot, kNoSurface);
    backend().capture_world(snapshot);
    *shown = frame({}, [&](Canvas&) {
      backend().surface(snapshot, 0, 0, 1, 1, 0, kWhite, 1, BlendMode::kNormal);
    });
    backend().free_surface(snapshot);
  }

  PictureId add(Picture p) { return bank_->add(std::move(p)); }

  static std::unique_ptr<SdlVideo> video_;
  // The backend keeps a texture per picture frame, so pictures live as long as it does.
  static std::unique_ptr<PictureBank> bank_;
};

std::unique_ptr<SdlVideo> SdlCanvasTest::video_;
std::unique_ptr<PictureBank> SdlCanvasTest::bank_;

TEST_F(SdlCanvasTest, PictureLandsWithItsOriginAtThePosition) {
  PictureId pic = add(solid(20, 10, kRed, 5, 5));
  Image shown = frame([&](Canvas& c) { c.picture(pic, 0, 100, 200); });
  // Covers x 95..114, y 195..204.
  EXPECT_TRUE(pixel_is(shown, 95, 195, kRed));
  // The last covered pixel is start plus size minus one: 95 + 20 - 1 = 114 and 195 + 10 - 1 = 204.
  // The four probes that follow each stand one pixel beyond a different edge, so a shift of a
  // single pixel in any direction fails.
  EXPECT_TRUE(pixel_is(shown, 114, 204, kRed));
  EXPECT_TRUE(pixel_is(shown, 94, 200, kBackground));
  EXPECT_TRUE(pixel_is(shown, 115, 200, kBackground));
  EXPECT_TRUE(pixel_is(shown, 100, 194, kBackground));
  EXPECT_TRUE(pixel_is(shown, 100, 205, kBackground));
}

// The window lets a picture's pixels go once it is a texture: it still shows, drawn again.
TEST_F(SdlCanvasTest, APictureLetGoOnceUploadedKeepsShowing) {
  PictureId pic = add(solid(20, 10, kRed, 5, 5));
  int let_go = 0;
  // Releases the frame's pixels from inside the upload callback, so the second frame() below has
  // nothing left to draw from but the texture.
  backend().on_uploaded([&](const Picture& p, int f) {
    EXPECT_EQ(&p, bank_->get(pic));
    bank_->release_frame(pic, f);
    ++let_go;
  });
  auto draw = [&](Canvas& c) { c.picture(pic, 0, 100, 200); };
  Image first = frame(draw);
  Image again = frame(draw);
  // The callback captures locals of this test by reference and the backend is shared by the suite,
  // so it has to be cleared before the test returns.
  backend().on_uploaded({});
  // One call over two frames shows that the second drawing reused the texture instead of uploading
  // again.
  EXPECT_EQ(let_go, 1);
  EXPECT_TRUE(bank_->get(pic)->frames[0].rgba.empty());
  EXPECT_TRUE(pixel_is(again, 100, 200, kRed));
  EXPECT_TRUE(first.rgba == again.rgba);
}

// A small frame no frame drew for a while goes, and comes back the same when drawn; a big one,
// and one whose pixels went once it was a texture, stay.
TEST_F(SdlCanvasTest, ASmallTextureLongUnusedIsLetGoAndMadeAgainTheSame) {
  Picture small = solid(20, 10, kRed, 0, 0);
  for (int x = 0; x < 20; x += 3) small.frames[0].at(x, 5)[1] = 200;
  const PictureId a = add(std::move(small)), big = add(solid(300, 300, kBlue, 0, 0)),
                  gone = add(solid(8, 8, kRed, 0, 0));
  backend().on_uploaded([&](const Picture& p, int f) {
    if (&p == bank_->get(gone)) bank_->release_frame(gone, f);
  });
  auto draw_all = [&](Canvas& c) {
    c.picture(a, 0, 100, 100);
    c.picture(big, 0, 300, 300);
    c.picture(gone, 0, 50, 50);
  };
  const Image first = frame(draw_all);
  const int made = backend().picture_textures();
  for (int i = 0; i < 400; ++i) frame({});  // five seconds and more
  EXPECT_EQ(backend().picture_textures(), made - 1) << "only the small frame with pixels went";
  const Image again = frame(draw_all);
  backend().on_uploaded({});
  EXPECT_EQ(backend().picture_textures(), made);
  EXPECT_TRUE(pixel_is(again, 50, 50, kRed)) << "a frame whose pixels went keeps its texture";
  EXPECT_TRUE(first.rgba == again.rgba);
}

TEST_F(SdlCanvasTest, APackedPictureShowsAsItsFullPixelsDo) {
  Picture full = solid(30, 20, kRed, 0, 0);
  // Pixels 0, 3, 6 up to 27 of row 5 become (255, 200, 0), breaking the single colour up. The copy
  // is taken afterwards, so both pictures hold the same pixels before one is packed.
  for (int x = 0; x < 30; x += 3) full.frames[0].at(x, 5)[1] = 200;  // something not in runs
  Picture packed = full;
  packed.frames[0].pack();
  const PictureId a = add(std::move(full)), b = add(std::move(packed));
  Image shown_full = frame([&](Canvas& c) { c.picture(a, 0, 100, 100); });
  Image shown_packed = frame([&](Canvas& c) { c.picture(b, 0, 100, 100); });
  // Picture pixel (1, 1) is plain red. Without this probe, two frames that both failed to draw
  // would still compare equal.
  EXPECT_TRUE(pixel_is(shown_packed, 101, 101, kRed));
  EXPECT_TRUE(shown_full.rgba == shown_packed.rgba);
}

// A picture's see-through margin takes its edge's colour before the GPU filters it: magnified,
// the edge fades from red straight to the background, never through a darker red. Alike for
// pixels kept as made and kept packed, which take different ways to the texture.
TEST_F(SdlCanvasTest, AMagnifiedPictureFadesItsOwnColourAtItsEdge) {
  Picture full = solid(8, 8, kRed);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (x < 2 || x > 5 || y < 2 || y > 5) std::fill_n(full.frames[0].at(x, y), 4, uint8_t(0));
  Picture packed = full;
  packed.frames[0].pack();
  for (PictureId id : {add(std::move(full)), add(std::move(packed))}) {
    SCOPED_TRACE(id);
    Image shown = frame([&](Canvas& c) { c.picture(id, 0, 100, 100, 10, 10, 0, kWhite, 1); });
    int faded = 0;
    for (int x = 100; x < 140; ++x) {
      const uint8_t* p = shown.at(x, 140);
      // On the way from the background (0, 0, 80) to red: r / 255 + b / 80 stays 1.
      const double along = p[0] / 255.0 + p[2] / 80.0;
      EXPECT_NEAR(along, 1.0, 0.05) << "x " << x << ": " << int(p[0]) << "," << int(p[2]);
      if (p[0] > 20 && p[0] < 235) ++faded;
    }
    EXPECT_GE(faded, 5) << "the edge fades over several pixels";
  }
}

// Textures are kept per frame; a frame that moved as its bank grew (or a new one where an
// old one was) shows its own pixels, never another's texture.
TEST_F(SdlCanvasTest, PicturesShowTheirOwnColoursAfterTheBankGrows) {
  // A bank of its own starts with a single picture, so the forty added later make it grow after
  // the first texture exists. frame() is tied to the shared bank, hence the same sequence spelled
  // out in the lambda.
  PictureBank bank;
  std::vector<PictureId> ids;
  ids.push_back(bank.add(solid(10, 10, kRed)));
  Canvas canvas(backend(), bank);
  auto shown = [&](PictureId id) {
    backend().begin_frame(kBackground);
    canvas.reset_state();
    backend().begin_world(View{});
    canvas.picture(id, 0, 100, 100);
    backend().begin_gui();
    backend().end_frame();
    Image out;
    EXPECT_TRUE(backend().read_frame(&out));
    return out;
  };
  EXPECT_TRUE(pixel_is(shown(ids[0]), 105, 105, kRed));
  // i = 0 makes ids[1] white and i = 1 makes ids[2] green. Both differ from the red ids[0], so a
  // texture taken from a neighbour shows up as a wrong colour.
  for (int i = 0; i < 40; ++i) ids.push_back(bank.add(solid(10, 10, i % 2 ? kGreen : kWhite)));
  EXPECT_TRUE(pixel_is(shown(ids[0]), 105, 105, kRed));
  EXPECT_TRUE(pixel_is(shown(ids[1]), 105, 105, kWhite));
  EXPECT_TRUE(pixel_is(shown(ids[2]), 105, 105, kGreen));
}

TEST_F(SdlCanvasTest, PositiveAngleTurnsAPictureCounterclockwise) {
  // Left half red, right half green, origin at the top-left corner.
  Picture p = solid(20, 10, kRed);
  // Only red and green are rewritten; blue is already 0 and alpha stays 255.
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) p.frames[0].at(x, y)[0] = 0, p.frames[0].at(x, y)[1] = 255;
  PictureId pic = add(std::move(p));
  // At 90 degrees a picture point (px, py) lands at (300 + py, 300 - px). Screen (305, 283) is
  // therefore picture (17, 5), in the green half, and (305, 296) is (4, 5), in the red half. The
  // background probes map to px = -3, py = -4 and py = 13, all outside the 20x10 picture.
  Image shown = frame([&](Canvas& c) { c.picture(pic, 0, 300, 300, 1, 1, 90); });
  // Turned a quarter anticlockwise: the picture's right end points up, its top faces left.
  EXPECT_TRUE(pixel_is(shown, 305, 283, kGreen));
  EXPECT_TRUE(pixel_is(shown, 305, 296, kRed));
  EXPECT_TRUE(pixel_is(shown, 305, 303, kBackground));
  EXPECT_TRUE(pixel_is(shown, 296, 290, kBackground));
  EXPECT_TRUE(pixel_is(shown, 313, 290, kBackground));
}

// A batch of quads (how particles draw) shows what the same pictures drawn one by one show:
// every quad of the batch with its own corners, texture coordinates, colour and alpha.
TEST_F(SdlCanvasTest, QuadBatchShowsWhatItsPicturesDrawnOneByOneShow) {
  Picture p = solid(20, 10, kRed, 5, 5);
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) p.frames[0].at(x, y)[0] = 0, p.frames[0].at(x, y)[1] = 255;
  const PictureId pic = add(std::move(p));
  struct Place {
    float x, y, xscale, yscale;
    Color color;
    float alpha;
  };
  const Place places[] = {{100, 200, 1, 1, kWhite, 1},
                          {300, 400, 2, 3, {255, 128, 0}, 1},
                          {500, 200, 1, 2, kWhite, 0.5f}};
  Image one_by_one = frame([&](Canvas& c) {
    for (const Place& q : places)
      c.picture(pic, 0, q.x, q.y, q.xscale, q.yscale, 0, q.color, q.alpha);
  });
  std::vector<DrawVertex> quads;
  for (const Place& q : places) {
    const float x0 = q.x - 5 * q.xscale, x1 = q.x + 15 * q.xscale;
    const float y0 = q.y - 5 * q.yscale, y1 = q.y + 5 * q.yscale;
    for (const DrawVertex& v : {DrawVertex{x0, y0, 0, 0}, DrawVertex{x1, y0, 1, 0},
                                DrawVertex{x1, y1, 1, 1}, DrawVertex{x0, y1, 0, 1}}) {
      quads.push_back(v);
      quads.back().color = q.color;
      quads.back().alpha = q.alpha;
    }
  }
  Image batch = frame(
      [&](Canvas& c) { c.picture_quads(*bank_->get(pic), 0, quads.data(), int(quads.size())); });
  EXPECT_TRUE(pixel_is(batch, 95, 195, kRed));
  EXPECT_TRUE(pixel_is(batch, 114, 204, kGreen));
  EXPECT_TRUE(frames_match(batch, one_by_one, 1));
}

TEST_F(SdlCanvasTest, BlendModesCombineWithWhatIsDrawn) {
  struct Case {
    const char* name;
    BlendMode mode;
    Color under;  // drawn first, normally
    Color over;   // drawn twice with `mode`
    double alpha;
    Color expected;
  };
  // Each result is two passes of `over`. Additive: 128 + 128 is 256, held at 255; at alpha 0.5,
  // 200 gives 100 twice. Subtract from 255: 64 twice leaves 127, 128 twice stops at 0, and 0
  // leaves 255. Normal at 0.5 from black: 127.5, then 191.25.
  const Case cases[] = {
      {"additive greys add to full", BlendMode::kAdditive, kBlack, {128, 128, 128}, 1, kWhite},
      {"additive weighs by alpha", BlendMode::kAdditive, kBlack, {200, 100, 0}, 0.5, {200, 100, 0}},
      {"subtract takes away", BlendMode::kSubtract, kWhite, {64, 128, 0}, 1, {127, 0, 255}},
      {"normal covers", BlendMode::kNormal, kWhite, kRed, 1, kRed},
      {"normal mixes by alpha", BlendMode::kNormal, kBlack, kWhite, 0.5, {191, 191, 191}},
  };
  PictureId white = add(solid(40, 40, kWhite));
  for (const Case& k : cases) {
    // Both ways of drawing must blend alike: a white picture tinted with `over`, and untextured
    // triangles in that colour. Either one covers 50 to 90 on both axes.
    for (bool textured : {false, true}) {
      SCOPED_TRACE(::testing::Message() << k.name << (textured ? ", picture" : ", triangles"));
      Image shown = frame([&](Canvas& c) {
        c.set_color(k.under);
        c.rectangle(0, 0, 200, 200, false);
        c.set_blend(k.mode);
        for (int i = 0; i < 2; ++i) {
          if (textured) {
            c.picture(white, 0, 50, 50, 1, 1, 0, k.over, k.alpha);
          } else {
            c.set_color(k.over);
            c.set_alpha(float(k.alpha));
            c.rectangle(50, 50, 90, 90, false);
            c.set_alpha(1);
          }
        }
      });
      // The wider tolerance leaves room for two blends that may each round.
      EXPECT_TRUE(pixel_is(shown, 70, 70, k.expected, 3));
      // Inside the first rectangle but outside the blended square. If a blend mode carried over
      // from the last case, black added to the background would leave its blue of 80 here.
      EXPECT_TRUE(pixel_is(shown, 20, 20, k.under));
    }
  }
}

TEST_F(SdlCanvasTest, StripSamplesTheTextureCoordinatesItIsGiven) {
  PictureId pic = add(quadrants(64, 64));
  // Draws a 100x100 square whose corners sample (u0, v0) to (u1, v1). The vertices zigzag, top
  // left, top right, bottom left, bottom right, so that the strip's two triangles share a
  // diagonal; going round the square instead would not fill it.
  auto quad = [&](Canvas& c, float x, float y, float u0, float v0, float u1, float v1, Color tint) {
    c.strip_begin(pic);
    c.strip_vertex(x, y, u0, v0, tint, 1);
    c.strip_vertex(x + 100, y, u1, v0, tint, 1);
    c.strip_vertex(x, y + 100, u0, v1, tint, 1);
    c.strip_vertex(x + 100, y + 100, u1, v1, tint, 1);
    c.strip_end();
  };
  Image shown = frame([&](Canvas& c) {
    quad(c, 100, 100, 0.5f, 0, 1, 0.5f, kWhite);         // top-right quadrant
    quad(c, 300, 100, 0, 0.5f, 0.5f, 1, kWhite);         // bottom-left
    quad(c, 100, 300, 1, 1, 0, 0, kWhite);               // whole, flipped both ways
    quad(c, 300, 300, 0.5f, 0.5f, 1, 1, {255, 0, 255});  // white tinted by vertex colour
  });
  // A quadrant's 32 texels are stretched over 100 pixels, so a probe 5 pixels in is about 1.6
  // texels from the border, clear of any mixing with the next quadrant's colour.
  for (int dx : {5, 50, 94}) {
    for (int dy : {5, 50, 94}) {
      SCOPED_TRACE(::testing::Message() << dx << "," << dy);
      EXPECT_TRUE(pixel_is(shown, 100 + dx, 100 + dy, kGreen));
      EXPECT_TRUE(pixel_is(shown, 300 + dx, 100 + dy, kBlue));
      EXPECT_TRUE(pixel_is(shown, 300 + dx, 300 + dy, {255, 0, 255}));
    }
  }
  EXPECT_TRUE(pixel_is(shown, 110, 310, kWhite));  // flipped: bottom-right comes first
  // With u and v running from 1 down to 0, 90 pixels across and 10 down samples about (0.1, 0.9),
  // the blue bottom-left quadrant.
  EXPECT_TRUE(pixel_is(shown, 190, 310, kBlue));
  EXPECT_TRUE(pixel_is(shown, 110, 390, kGreen));
  EXPECT_TRUE(pixel_is(shown, 190, 390, kRed));
}

TEST_F(SdlCanvasTest, WorldImageStripShowsThisFramesWorldWhereTheGuiSamplesIt) {
  // The world: red on the left half, green on the right. In the GUI a strip over the left
  // half shows the world from u0 to u0 + 0.5.
  PictureId left = add(solid(360, 1280, kRed));
  PictureId right = add(solid(360, 1280, kGreen));
  // Draws a world and a GUI strip in the same frame. u spans the full 720 units of the world, so
  // with u0 = 0.5 strip pixel 100 samples 0.5 + 0.5 * 100 / 360, about 0.64, which is world x 460
  // and green.
  auto lens = [&](double u0) {
    return frame(
        [&](Canvas& c) {
          c.picture(left, 0, 0, 0);
          c.picture(right, 0, 360, 0);
        },
        [&](Canvas& c) {
          c.strip_begin(kWorldImage);
          c.strip_vertex(0, 0, u0, 0, kWhite, 1);
          c.strip_vertex(360, 0, u0 + 0.5, 0, kWhite, 1);
          c.strip_vertex(0, 1280, u0, 1, kWhite, 1);
          c.strip_vertex(360, 1280, u0 + 0.5, 1, kWhite, 1);
          c.strip_end();
        });
  };
  Image shown = lens(0.5);
  EXPECT_TRUE(pixel_is(shown, 100, 300, kGreen)) << "the left half shows the right half";
  EXPECT_TRUE(pixel_is(shown, 600, 300, kGreen));
  shown = lens(0);
  EXPECT_TRUE(pixel_is(shown, 100, 300, kRed)) << "sampled in place, a strip shows what is there";
  // A lens reaching past the screen samples past the image's edge: it still draws.
  shown = lens(0.75);
  // Pixel 20 samples u of about 0.78, still inside the image. From x 180 on the strip's u is above
  // 1, and the colour there is not checked.
  EXPECT_TRUE(pixel_is(shown, 20, 300, kGreen));
}

// Draw calls as the renderer makes them: a frame that samples nothing has no copy in it, one
// whose GUI samples the world has one: of the part it samples, straight from the window, or,
// where the renderer cannot, of all of it through the world target.
TEST_F(SdlCanvasTest, OnlyAFrameThatSamplesTheWorldCopiesIt) {
  PictureId red = add(solid(10, 10, kRed));
  PictureId green = add(solid(10, 10, kGreen));
  auto world = [&](Canvas& c) { c.picture(red, 0, 100, 100); };
  auto strip = [&](Canvas& c) {
    c.strip_begin(kWorldImage);
    c.strip_vertex(0, 0, 0, 0, kWhite, 1);
    c.strip_vertex(50, 0, 1, 0, kWhite, 1);
    c.strip_vertex(0, 50, 0, 1, kWhite, 1);
    c.strip_end();
  };
  struct Case {
    const char* name;
    Draw gui;
    bool copies_from_window;
    int draws;
    bool target, lens_copy;
  };
  const bool copies = backend().copies_from_window();
  const Case cases[] = {
      {"world and GUI", [&](Canvas& c) { c.picture(green, 0, 300, 300); }, true, 2, false, false},
      // the world, its one copy, the strip
      {"GUI sampling the world", strip, true, 3, !copies, copies},
      {"GUI sampling the world, through the target", strip, false, 3, true, false},
  };
  for (const Case& k : cases) {
    backend().allow_lens_copies(k.copies_from_window);
    Image shown = frame(world, k.gui);
    backend().allow_lens_copies(true);
    EXPECT_EQ(backend().last_frame_used_world_target(), k.target) << k.name;
    EXPECT_EQ(backend().last_frame_copied_lens(), k.lens_copy) << k.name;
    backend().begin_frame(kBackground);  // the draws of the frame before become the last frame's
    EXPECT_EQ(backend().draws_last_frame(), k.draws) << k.name;
    backend().end_frame();
    EXPECT_TRUE(pixel_is(shown, 105, 105, kRed)) << k.name;
  }
}

// A lens sampling a copy of its part of the window shows what it shows sampling the world
// target: lenses over the middle, over each edge and the corners, reaching past them, turned
// upside down, and two far apart in one frame.
TEST_F(SdlCanvasTest, ALensShowsTheSameFromItsCopyAsFromTheWorldTarget) {
  ASSERT_TRUE(backend().copies_from_window()) << "this driver copies from the window";
  // Every pixel unlike its neighbours, so a sample that reached past the copy would show.
  Picture noise = solid(720, 1280, kWhite);
  for (size_t i = 0; i < noise.frames[0].rgba.size(); ++i)
    if (i % 4 != 3) noise.frames[0].rgba[i] = uint8_t((i * 2654435761u) >> 13);
  PictureId world = add(std::move(noise));
  PictureId dot = add(solid(6, 6, kBlue));
  const auto strip = world_strip;
  struct Case {
    const char* what;
    Draw gui;
  };
  const Case cases[] = {
      {"magnified, mid-world",
       [&](Canvas& c) { strip(c, 100, 100, 300, 300, 0.4f, 0.45f, 0.6f, 0.55f); }},
      {"the top left corner", [&](Canvas& c) { strip(c, 400, 600, 200, 200, 0, 0, 0.1f, 0.1f); }},
      {"the bottom right, past the edges",
       [&](Canvas& c) { strip(c, 0, 0, 300, 300, 0.9f, 0.9f, 1.2f, 1.1f); }},
      {"upside down over the middle",
       [&](Canvas& c) { strip(c, 200, 300, 320, 500, 0.3f, 0.7f, 0.7f, 0.3f); }},
      {"two lenses far apart",
       [&](Canvas& c) {
         strip(c, 10, 10, 100, 100, 0.05f, 0.02f, 0.2f, 0.1f);
         strip(c, 500, 1100, 200, 150, 0.8f, 0.85f, 0.99f, 0.99f);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto world_draw = [&](Canvas& c) {
      c.picture(world, 0, 0, 0);
      for (int i = 0; i < 40; ++i) c.picture(dot, 0, 13 + i * 17, 7 + i * 31);
    };
    backend().allow_lens_copies(false);
    Image through_target = frame(world_draw, k.gui);
    backend().allow_lens_copies(true);
    Image copied = frame(world_draw, k.gui);
    EXPECT_TRUE(backend().last_frame_copied_lens());
    EXPECT_TRUE(frames_match(copied, through_target, 1));
  }
}

// The lens's copy and the world target go back to the driver after two seconds unused; a lens
// after that makes them again and shows what it showed before.
TEST_F(SdlCanvasTest, ALensAfterALongRestShowsWhatItShowedBefore) {
  PictureId left = add(solid(360, 1280, kRed));
  PictureId right = add(solid(360, 1280, kGreen));
  auto world = [&](Canvas& c) {
    c.picture(left, 0, 0, 0);
    c.picture(right, 0, 360, 0);
  };
  auto lens = [](Canvas& c) { world_strip(c, 0, 0, 360, 640, 0.5f, 0, 1, 0.5f); };
  for (bool copies : {true, false}) {
    SCOPED_TRACE(copies ? "copied from the window" : "through the world target");
    backend().allow_lens_copies(copies);
    const Image first = frame(world, lens);
    EXPECT_TRUE(pixel_is(first, 100, 300, kGreen));
    for (int i = 0; i < 130; ++i) frame(world);
    const Image later = frame(world, lens);
    EXPECT_EQ(backend().last_frame_used_world_target(), !copies);
    EXPECT_TRUE(frames_match(first, later, 0));
  }
  backend().allow_lens_copies(true);
}

TEST_F(SdlCanvasTest, AWorldUnderOpaquePicturesNeedsNoClear) {
  PictureId full = add(solid(720, 1280, kRed));
  PictureId half = add(solid(360, 1280, kRed));
  PictureId narrow = add(solid(719, 1280, kRed));
  PictureId dot = add(solid(10, 10, kBlue));
  PictureId veil = add(solid(720, 1280, kGreen));
  struct Case {
    const char* what;
    Draw world;
    int clears;
    Color at_right;   // the shown colour at (719, 640)
    Color at_middle;  // and at (360, 5)
  };
  const Case cases[] = {
      {"one picture over it all", [&](Canvas& c) { c.picture(full, 0, 0, 0); }, 0, kRed, kRed},
      {"two halves side by side",
       [&](Canvas& c) {
         c.picture(half, 0, 0, 0);
         c.picture(half, 0, 360, 0);
       },
       0, kRed, kRed},
      {"a mirrored copy, as the backdrop's ring",
       [&](Canvas& c) { c.picture(full, 0, 720, 0, -1, 1); }, 0, kRed, kRed},
      {"a column left open", [&](Canvas& c) { c.picture(narrow, 0, 0, 0); }, 1, kBackground, kRed},
      {"a see-through picture", [&](Canvas& c) { c.picture(full, 0, 0, 0, 1, 1, 0, kWhite, 0.5); },
       1, Color{128, 0, 40}, Color{128, 0, 40}},
      {"a glow drawn under it",
       [&](Canvas& c) {
         c.set_blend(BlendMode::kAdditive);
         c.picture(dot, 0, 0, 0);
         c.set_blend(BlendMode::kNormal);
         c.picture(full, 0, 0, 0);
       },
       1, kRed, kRed},
  };
  for (const Case& k : cases) {
    // Green everywhere first, see-through so that it is cleared under: none may show after.
    frame({}, [&](Canvas& c) { c.picture(veil, 0, 0, 0, 1, 1, 0, kWhite, 0.99); });
    Image shown = frame(k.world);
    backend().begin_frame(kBackground);  // the frame before becomes the last frame
    EXPECT_EQ(backend().clears_last_frame(), k.clears) << k.what;
    backend().end_frame();
    EXPECT_TRUE(pixel_is(shown, 719, 640, k.at_right)) << k.what;
    EXPECT_TRUE(pixel_is(shown, 360, 5, k.at_middle)) << k.what;
  }
  // Half a pixel apart, the centres on the gap's edge may go either way: the clear stays.
  Image shown = frame([&](Canvas& c) {
    c.picture(half, 0, 0, 0);
    c.picture(half, 0, 360.5f, 0);
  });
  backend().begin_frame(kBackground);
  EXPECT_EQ(backend().clears_last_frame(), 1);
  backend().end_frame();
  EXPECT_LT(shown.at(360, 640)[1], 10) << "green from the frame before";
}

// A picture laid texel for pixel is sampled at its texels; the same picture off the pixel grid
// in the same frame still blends its neighbouring texels.
TEST_F(SdlCanvasTest, TexelForPixelAndOffTheGridDrawsKeepTheirOwnFiltering) {
  Picture split = solid(2, 1, kRed);
  uint8_t* right = split.frames[0].at(1, 0);
  right[0] = 0;
  right[1] = 255;
  PictureId pic = add(std::move(split));
  Image shown = frame([&](Canvas& c) {
    c.picture(pic, 0, 100, 100);
    c.picture(pic, 0, 200, 100.0f, 4, 4);  // each texel over four pixels: linear in between
    c.picture(pic, 0, 300, 100);
  });
  EXPECT_TRUE(pixel_is(shown, 100, 100, kRed));
  EXPECT_TRUE(pixel_is(shown, 101, 100, kGreen));
  EXPECT_TRUE(pixel_is(shown, 300, 100, kRed));
  EXPECT_TRUE(pixel_is(shown, 301, 100, kGreen));
  const uint8_t* mid = shown.at(203, 101);  // between the texel centres at 202 and 206
  EXPECT_GT(mid[0], 100);
  EXPECT_GT(mid[1], 30);
}

// The world redrawn for a capture after a frame straight into the window samples each draw as
// the frame did, though the picture's last draw left it filtered otherwise.
TEST_F(SdlCanvasTest, ACaptureBetweenFramesFiltersEachDrawAsTheFrameDid) {
  Picture split = solid(2, 1, kRed);
  uint8_t* right = split.frames[0].at(1, 0);
  right[0] = 0;
  right[1] = 255;
  PictureId pic = add(std::move(split));
  frame([&](Canvas& c) {
    c.picture(pic, 0, 200, 100.0f, 4, 4);
    c.picture(pic, 0, 300, 100);  // texel for pixel, last
  });
  Image shown;
  ASSERT_NO_FATAL_FAILURE(capture_shown(&shown));
  const uint8_t* mid = shown.at(203, 101);
  EXPECT_GT(mid[0], 100);
  EXPECT_GT(mid[1], 30);
  EXPECT_TRUE(pixel_is(shown, 300, 100, kRed));
  EXPECT_TRUE(pixel_is(shown, 301, 100, kGreen));
}

// A capture between frames (a transition as its room ends) holds the world drawn last, whether
// that frame went through the world target or straight into the window.
TEST_F(SdlCanvasTest, CaptureBetweenFramesHoldsTheWorldDrawnLast) {
  PictureId red = add(solid(10, 10, kRed));
  View view;
  view.x = 100;
  for (bool lens : {false, true}) {
    frame([&](Canvas& c) { c.picture(red, 0, 150, 50); },  // shows at screen (50, 50)
          [&](Canvas& c) {
            if (!lens) return;
            c.strip_begin(kWorldImage);
            c.strip_vertex(700, 1260, 0, 0, kWhite, 1);
            c.strip_vertex(710, 1260, 0, 0, kWhite, 1);
            c.strip_vertex(700, 1270, 0, 0, kWhite, 1);
            c.strip_end();
          },
          view);
    Image shown;
    ASSERT_NO_FATAL_FAILURE(capture_shown(&shown));
    EXPECT_TRUE(pixel_is(shown, 55, 55, kRed)) << "lens " << lens;
    EXPECT_TRUE(pixel_is(shown, 155, 55, kBackground)) << "lens " << lens;
  }
}

TEST_F(SdlCanvasTest, FramesThatDrawLittleShowNothingLeftFromTheFramesBefore) {
  PictureId red = add(solid(100, 100, kRed));
  PictureId green = add(solid(100, 100, kGreen));
  auto world_image = [](Canvas& c) { world_strip(c, 0, 0, 720, 1280, 0, 0, 1, 1); };
  Image shown = frame([&](Canvas& c) { c.picture(red, 0, 100, 100); },
                      [&](Canvas& c) { c.picture(green, 0, 400, 400); });
  ASSERT_TRUE(pixel_is(shown, 150, 150, kRed));
  ASSERT_TRUE(pixel_is(shown, 450, 450, kGreen));

  struct Case {
    const char* what;
    Draw world, gui;
    bool green_shows;
  };
  const Case cases[] = {
      {"nothing drawn", {}, {}, false},
      {"the GUI alone", {}, [&](Canvas& c) { c.picture(green, 0, 400, 400); }, true},
      {"the world image of an empty world", {}, world_image, false},
      {"a surface drawn into, none shown",
       [&](Canvas& c) {
         SurfaceId s = backend().create_surface(50, 50);
         backend().set_target(s);
         c.picture(green, 0, 0, 0);
         backend().set_target(kNoSurface);
         backend().free_surface(s);
       },
       {},
       false},
  };
  for (const Case& k : cases) {
    shown = frame(k.world, k.gui);
    EXPECT_TRUE(pixel_is(shown, 150, 150, kBackground)) << k.what;
    EXPECT_TRUE(pixel_is(shown, 450, 450, k.green_shows ? kGreen : kBackground)) << k.what;
    EXPECT_TRUE(pixel_is(shown, 700, 1270, kBackground)) << k.what;
  }
  // And a frame that draws again shows what it draws.
  shown = frame([&](Canvas& c) { c.picture(red, 0, 600, 1000); });
  EXPECT_TRUE(pixel_is(shown, 650, 1050, kRed));
  EXPECT_TRUE(pixel_is(shown, 150, 150, kBackground));
}

TEST_F(SdlCanvasTest, TextIsDrawnWhereItsAlignmentPutsIt) {
  float w = 0, h = 0;
  backend().text_size(FontId::kTitle, "HELLO", &w, &h);
  // The cases below are built from w and h, so the test stops here if the text has no size.
  ASSERT_GT(w, 100) << "no font face on this machine";
  EXPECT_GT(h, 50);
  struct Case {
    HAlign halign;
    VAlign valign;
    double x, y;
    double box_left, box_top;  // where the text's box must start
  };
  // The expected top-left corner follows from the anchor: left and top keep it, centre and middle
  // step back half the size, right and bottom the full size.
  const Case cases[] = {
      {HAlign::kLeft, VAlign::kTop, 100, 300, 100, 300},
      {HAlign::kCenter, VAlign::kMiddle, 360, 640, 360 - w / 2, 640 - h / 2},
      {HAlign::kRight, VAlign::kBottom, 620, 1000, 620 - w, 1000 - h},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.x << "," << k.y);
    // Drawn in the GUI pass, so no view shifts it. No colour is set: lit_pixels sees the text only
    // because the canvas's starting colour is bright in red.
    Image shown = frame({}, [&](Canvas& c) {
      c.set_font(FontId::kTitle);
      c.set_halign(k.halign);
      c.set_valign(k.valign);
      c.text(k.x, k.y, "HELLO");
    });
    Lit lit = lit_pixels(shown, 0, 0, kScreenW, kScreenH);
    EXPECT_GT(lit.count, 500);
    // Glyphs sit inside the measured box and fill most of its width.
    EXPECT_GE(lit.left, k.box_left - 1);
    EXPECT_LE(lit.right, k.box_left + w + 1);
    EXPECT_GT(lit.right - lit.left, w * 0.8);
    EXPECT_GE(lit.top, k.box_top - 1);
    EXPECT_LE(lit.bottom, k.box_top + h + 1);
  }

  // '#' breaks the line: two lines stack one line skip apart.
  Image two = frame({}, [&](Canvas& c) { c.text(100, 100, "HI#HI"); });
  // The same first line at the same place, so the difference between the two bottoms is exactly
  // the step to the second line.
  Image one = frame({}, [&](Canvas& c) { c.text(100, 100, "HI"); });
  Lit lit_two = lit_pixels(two, 0, 0, kScreenW, kScreenH);
  Lit lit_one = lit_pixels(one, 0, 0, kScreenW, kScreenH);
  // An exact double needs the second line to be drawn pixel for pixel like the first, without the
  // two overlapping.
  EXPECT_EQ(lit_two.count, 2 * lit_one.count);
  EXPECT_GT(lit_two.bottom - lit_one.bottom, h * 0.6);
}

TEST_F(SdlCanvasTest, ViewMovesTheWorldButNotTheGuiAndSurfacesKeepIt) {
  PictureId red = add(solid(10, 10, kRed));
  PictureId green = add(solid(10, 10, kGreen));
  View view;
  view.x = 100;
  SurfaceId surface = backend().create_surface(30, 20);
  // kNoSurface marks a failed creation, yet as a target it means the screen, so going on with it
  // would draw the surface's content over the frame.
  ASSERT_NE(surface, kNoSurface);
  Image shown = frame(
      [&](Canvas& c) {
        c.picture(red, 0, 150, 50);  // room x 150 shows at screen x 50
        backend().set_target(surface);
        backend().clear_target(kBlue, 1);
        c.picture(green, 0, 0, 0);  // surface pixels, no view
        // Ends drawing into the surface and must bring the view back too: the next picture, at
        // room x 150, is expected at screen x 50.
        backend().set_target(kNoSurface);
        c.picture(red, 0, 150, 100);  // back in the room, through the view
        backend().surface(surface, 300, 300, 1, 1, 0, kWhite, 1, BlendMode::kNormal);
      },
      [&](Canvas& c) { c.picture(green, 0, 150, 50); }, view);
  // Freed only after frame() has returned, when the drawing that uses it has been shown and read
  // back.
  backend().free_surface(surface);

  EXPECT_TRUE(pixel_is(shown, 55, 55, kRed));
  EXPECT_TRUE(pixel_is(shown, 55, 105, kRed));
  EXPECT_TRUE(pixel_is(shown, 155, 55, kGreen));
  // Where the second red picture would show if the view were lost after the target switch.
  EXPECT_TRUE(pixel_is(shown, 155, 105, kBackground));
  // The surface at room (300, 300), top-left at screen (200, 300): green corner, blue rest.
  EXPECT_TRUE(pixel_is(shown, 205, 305, kGreen));
  // Surface pixel (25, 15), inside 30x20 but beyond the 10x10 green picture, so it shows the clear
  // colour. The two probes after it lie just right and just left of the surface, which covers x
  // 200 to 229.
  EXPECT_TRUE(pixel_is(shown, 225, 315, kBlue));
  EXPECT_TRUE(pixel_is(shown, 232, 315, kBackground));
  EXPECT_TRUE(pixel_is(shown, 198, 315, kBackground));
}

TEST_F(SdlCanvasTest, ViewAngleTurnsTheWorldAboutTheViewCentre) {
  // With its origin at its centre the square turns about the probed point, so the probe hits its
  // middle whatever its own rotation.
  PictureId red = add(solid(10, 10, kRed, 5, 5));
  View view;
  view.angle = 90;
  Image shown = frame([&](Canvas& c) { c.picture(red, 0, 360 + 200, 640); }, {}, view);
  // 200 right of the centre turns to 200 above it.
  EXPECT_TRUE(pixel_is(shown, 360, 440, kRed));
  // The place it would take without the turn has to be empty.
  EXPECT_TRUE(pixel_is(shown, 560, 640, kBackground));
}

TEST_F(SdlCanvasTest, ScreenshotWritesTheShownFrameAsPng) {
  PictureId pic = add(solid(20, 20, kGreen));
  Image shown = frame([&](Canvas& c) { c.picture(pic, 0, 10, 10); });
  // The process id keeps test processes running at the same time from writing the same file.
  auto path =
      std::filesystem::temp_directory_path() / ("pel-shot-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(backend().screenshot(path.string()));
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels makes the decoded bytes line up with Image's rgba whatever the PNG
  // stores.
  uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  // Removed before the assertion, so a failed decode leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, kScreenW);
  EXPECT_EQ(h, kScreenH);
  // PNG is lossless, so the bytes must match without tolerance, alpha included. The result is kept
  // in a bool so that the decoded data can be freed before the check.
  bool same = std::equal(shown.rgba.begin(), shown.rgba.end(), data);
  stbi_image_free(data);
  EXPECT_TRUE(same);
  EXPECT_FALSE(backend().screenshot("/nonexistent-dir/shot.png"));
}

// A window whose shape is not 9:16 still shows, and reads back, the same 720x1280 picture.
TEST(SdlCanvasLetterbox, OddWindowShowsTheSameLogicalFrame) {
  // Needed again here because this test opens its own video outside the fixture and may be run
  // alone.
  testing::keep_gl_driver_loaded();
  std::string error;
  auto video = SdlVideo::open_offscreen(&error, 1000, 1000);
  if (!video) GTEST_SKIP() << error;
  PictureBank bank;
  PictureId red = bank.add(solid(200, 200, kRed));
  PictureId green = bank.add(solid(100, 100, kGreen));
  Canvas canvas(video->canvas(), bank);
  SdlCanvasBackend& b = video->canvas();
  b.begin_frame(kBackground);
  b.begin_world(View{});
  canvas.picture(red, 0, 100, 200);
  b.begin_gui();
  canvas.picture(green, 0, 500, 1000);
  b.end_frame();
  Image shown;
  ASSERT_TRUE(b.read_frame(&shown));
  // The 720x1280 picture is shrunk to fit a height of 1000 and read back at full size, which can
  // soften edges. The probes therefore keep 5 or more pixels from them: red covers x 100 to 299,
  // tested at 294 inside and 306 outside.
  EXPECT_TRUE(pixel_is(shown, 105, 205, kRed));
  EXPECT_TRUE(pixel_is(shown, 294, 394, kRed));
  EXPECT_TRUE(pixel_is(shown, 94, 300, kBackground));
  EXPECT_TRUE(pixel_is(shown, 306, 300, kBackground));
  EXPECT_TRUE(pixel_is(shown, 550, 1050, kGreen));
  EXPECT_TRUE(pixel_is(shown, 550, 1106, kBackground));
}

}  // namespace
}  // namespace pel
