// The power form in gold: the falling pickup, the two squares with their ending flicker, their
// overlay, edge spark and falling piece, and the countdown ring that rides on the left square.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/pictures/groups.h"
#include "art/pictures/paint.h"
#include "art/pictures/square_geometry.h"
#include "runtime/fmath.h"

namespace pel::art {

namespace {

constexpr float kPi = 3.14159265f;

// Images after the steady one, looped at half speed while the form is about to turn back.
constexpr int kEndingFrames = 8;

constexpr Rgba kGoldHalo = rgb255(255, 160, 20);
constexpr Rgba kGoldBody = rgb255(255, 185, 40);
constexpr Rgba kGoldRim = rgb255(255, 226, 120);
constexpr Rgba kGoldCore = rgb255(255, 252, 226);
constexpr Rgba kDeepAmber = rgb255(120, 48, 0);

// A segment ready for many distance tests: its start, its run and 1 / its squared length.
struct Segment {
  float ax, ay, dx, dy, inv_len2;
  Segment(float x0, float y0, float x1, float y1)
      : ax(x0), ay(y0), dx(x1 - x0), dy(y1 - y0), inv_len2(1.f / (dx * dx + dy * dy)) {}
  float distance2(float x, float y) const {
    const float px = x - ax, py = y - ay;
    const float t = std::clamp((px * dx + py * dy) * inv_len2, 0.f, 1.f);
    const float ex = px - dx * t, ey = py - dy * t;
    return ex * ex + ey * ey;
  }
};

// The lightning mark: a neon zigzag stroke `size` tall, centred on (cx, cy).
Shape bolt_glyph(float cx, float cy, float size, float half_width) {
  // Top right, across to the left, a short step back right, down to the bottom left.
  static constexpr std::array<float, 8> kZig = {0.24f, -0.5f,  -0.2f,  0.05f,
                                                0.2f,  -0.05f, -0.24f, 0.5f};
  std::vector<Segment> strokes;
  for (size_t i = 0; i + 3 < kZig.size(); i += 2)
    strokes.emplace_back(cx + kZig[i] * size, cy + kZig[i + 1] * size, cx + kZig[i + 2] * size,
                         cy + kZig[i + 3] * size);
  return [strokes, half_width](float x, float y) {
    float d2 = 1e9f;
    for (const Segment& s : strokes) d2 = std::min(d2, s.distance2(x, y));
    return std::sqrt(d2) - half_width;
  };
}

// ---- The pickup: a faceted gold gem with the lightning mark, glowing.

constexpr int kPickup = 70;
constexpr float kPickupC = kPickup * 0.5f;
constexpr int kPickupMaskInset = 12;

Image pickup(bool lit) {
  Layer layer(kPickup, kPickup);
  constexpr float kReach = 21, kRound = 2.5f;
  const Shape gem = [](float x, float y) {
    return (std::abs(x - kPickupC) + std::abs(y - kPickupC) - (kReach - kRound * 1.414f)) *
               0.7071f -
           kRound;
  };
  const float glow_k = lit ? 1.f : 0.45f;
  halo(layer, disc(kPickupC, kPickupC, 15), fade(kGoldHalo, 0.32f * glow_k), 7.f);
  halo(layer, gem, fade(kGoldHalo, 0.55f * glow_k), 3.f);
  // Four facets lit from the top left, a little brighter along the edges.
  fill(layer, gem, [&](float x, float y) {
    const bool left = x < kPickupC, top = y < kPickupC;
    const float facet = left && top ? 1.f : top ? 0.8f : left ? 0.66f : 0.5f;
    const float edge = fmath::exp(std::min(0.f, gem(x, y)) / 3.f);
    Rgba c = mix(mix(kDeepAmber, kGoldBody, facet), kGoldRim, 0.45f * edge * facet);
    if (!lit) c = mix(c, kDeepAmber, 0.45f);
    return c;
  });
  // The seams between the facets.
  fill(
      layer,
      [](float x, float y) {
        return std::min(std::abs(x - kPickupC), std::abs(y - kPickupC)) - 0.35f;
      },
      [&](float x, float y) { return fade(kGoldRim, 0.35f * coverage(gem(x, y) + 2.f)); });
  rim(layer, gem, 2.f, solid(fade(kGoldRim, lit ? 1.f : 0.6f)));
  rim(layer, gem, 1.f, solid(fade(kPureWhite, lit ? 0.75f : 0.3f)));
  // The mark over a dark backing, so it reads on the bright gold.
  const Shape mark = bolt_glyph(kPickupC, kPickupC, 22, 1.7f);
  halo(layer, mark, fade(kDeepAmber, 0.8f), 1.6f, Blend::kOver);
  fill(layer, mark, solid(lit ? kGoldCore : mix(kGoldCore, kGoldBody, 0.5f)));
  if (lit) halo(layer, mark, fade(kGoldCore, 0.5f), 1.2f);
  return layer.image();
}

// ---- The squares: their kinds of light worked out once per pixel, then mixed with other
// weights for each image.

enum Part { kHalo, kBody, kEmber, kCore, kRim, kHint, kCracks, kPartCount };
using PartWeights = std::array<float, kPartCount>;

// Premultiplied light that adds up.
struct Light {
  float r = 0, g = 0, b = 0, a = 0;
  void add(Rgba c, float k) {
    const float w = c.a * k;
    r += c.r * w, g += c.g * w, b += c.b * w, a += w;
  }
};

// Premultiplied light to a straight-alpha pixel; light past full alpha stays as bright as it can.
void store(uint8_t* o, const Light& l) {
  // Light too faint to reach one step of alpha is no light: dividing by a vanishing cover
  // would give 0 x inf.
  const float cover = std::min(l.a, 1.f);
  if (!(cover >= 0.5f / 255.f)) {
    o[0] = o[1] = o[2] = o[3] = 0;
    return;
  }
  const float inv = 1.f / cover;
  o[0] = to_byte(l.r * inv);
  o[1] = to_byte(l.g * inv);
  o[2] = to_byte(l.b * inv);
  o[3] = to_byte(cover);
}

// A small fixed random walk, so the cracks are the same every start.
class Walk {
 public:
  explicit Walk(uint32_t seed) : s_(seed) {}
  float next(float lo, float hi) {
    s_ = s_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(s_ >> 8) / float(1u << 24);
  }

 private:
  uint32_t s_;
};

// Cracks running from near the centre to the edge, with a few short branches.
std::vector<Segment> crack_lines(uint32_t seed) {
  Walk walk(seed);
  std::vector<Segment> out;
  constexpr int kArms = 5;
  const float turn0 = walk.next(0, 2 * kPi);
  for (int arm = 0; arm < kArms; ++arm) {
    float angle = turn0 + float(arm) * 2 * kPi / kArms + walk.next(-0.35f, 0.35f);
    float x = kCentreX + walk.next(-6, 6), y = kCentreY + walk.next(-6, 6);
    for (int step = 0; step < 7; ++step) {
      const float len = walk.next(6, 10);
      angle += walk.next(-0.6f, 0.6f);
      const float nx = x + fmath::cos(angle) * len, ny = y + fmath::sin(angle) * len;
      out.emplace_back(x, y, nx, ny);
      if (walk.next(0, 1) < 0.35f) {
        const float side = angle + (walk.next(0, 1) < 0.5f ? -1.f : 1.f) * walk.next(0.7f, 1.2f);
        const float bl = walk.next(3, 7);
        out.emplace_back(nx, ny, nx + fmath::cos(side) * bl, ny + fmath::sin(side) * bl);
      }
      x = nx, y = ny;
      if (x < kSquare.left + 3 || x > kSquare.right - 3 || y < kSquare.top + 3 ||
          y > kSquare.bottom - 3)
        break;
    }
  }
  return out;
}

// The light of every part at one pixel of a square.
std::array<Light, kPartCount> square_light(float x, float y, Rgba own_colour,
                                           const std::vector<Segment>& cracks) {
  constexpr Rect kCoreBox{kSquare.left + 22, kSquare.top + 22, kSquare.right - 22,
                          kSquare.bottom - 22};
  std::array<Light, kPartCount> l;
  const float sd = sd_round_rect(x, y, kSquare, kCorner);
  const float inside = coverage(sd), outside = 1.f - inside;
  if (outside > 0.f) {
    l[kHalo].add(kGoldHalo, (0.34f * glow(sd, 10.f) + 0.5f * glow(sd, 3.5f)) * outside);
    l[kHint].add(own_colour, 0.35f * glow(sd, 4.f) * outside);
  }
  if (inside <= 0.f) return l;
  // Tinted glass, lit from its edges and a little more at the top.
  const float edge_light = fmath::exp(-std::max(0.f, -sd) / 6.f);
  const float top_light = 1.15f - 0.4f * (y - kSquare.top) / kSquareH;
  const float glass = inside * (0.66f + 0.3f * edge_light) * top_light;
  l[kBody].add(kGoldBody, glass);
  // The same glass cooled to a deep amber, for the dim images of the ending.
  l[kEmber].add(kDeepAmber, glass);
  // A white core, wider and hotter than the players'.
  l[kCore].add(kGoldCore, 0.75f * inside * glow(sd_round_rect(x, y, kCoreBox, 9), 9.f));
  l[kRim].add(kGoldRim, inside - coverage(sd + 3.5f));
  l[kRim].add(kGoldCore, 0.7f * (inside - coverage(sd + 1.5f)));
  l[kHint].add(own_colour, inside - coverage(sd + 4.5f));
  const float deep = coverage(sd + 3.f);
  if (deep > 0.f) {
    float d2 = 1e9f;
    for (const Segment& s : cracks) d2 = std::min(d2, s.distance2(x, y));
    const float d = std::sqrt(d2);
    const float line = coverage(d - 0.6f);
    const float spread = 1.f / (1.f + d2 / 5.f);
    l[kCracks].add(mix(kGoldHalo, kPureWhite, line), deep * std::min(1.f, line + 0.55f * spread));
  }
  return l;
}

// Image 0 is the steady form; the ending loop cools the glass to amber towards the middle,
// lets the cracks crackle through and the player's own colour show at the rim, with two
// hard flickers.
PartWeights weights_for(int image) {
  PartWeights k{};
  if (image == 0) {
    k[kHalo] = k[kBody] = k[kCore] = k[kRim] = 1;
    return k;
  }
  const float w = fmath::pow(fmath::sin(kPi * float(image) / float(kEndingFrames + 1)), 2.f);
  const float flicker = (image == 3 || image == 6) ? 0.55f : 1.f;
  const float cool = std::min(1.f, 0.7f * w / flicker);
  k[kHalo] = flicker * (1 - 0.7f * w);
  k[kBody] = 1 - cool;
  k[kEmber] = cool;
  k[kCore] = flicker * (1 - 0.85f * w);
  k[kRim] = flicker * (1 - 0.45f * w);
  k[kHint] = std::min(1.2f, 0.9f * w / flicker);
  k[kCracks] = w * (image % 2 ? 1.2f : 0.85f);
  return k;
}

Picture power_square(std::string name, Rgba own_colour, uint32_t crack_seed) {
  const std::vector<Segment> cracks = crack_lines(crack_seed);
  std::array<PartWeights, kEndingFrames + 1> weights;
  for (int i = 0; i <= kEndingFrames; ++i) weights[size_t(i)] = weights_for(i);
  std::vector<Image> frames(kEndingFrames + 1, Image(kPictureW, kPictureH));
  for (int y = 0; y < kPictureH; ++y)
    for (int x = 0; x < kPictureW; ++x) {
      const auto parts = square_light(float(x) + 0.5f, float(y) + 0.5f, own_colour, cracks);
      for (size_t f = 0; f < frames.size(); ++f) {
        Light sum;
        for (int k = 0; k < kPartCount; ++k) {
          const float w = weights[f][size_t(k)];
          sum.r += parts[size_t(k)].r * w;
          sum.g += parts[size_t(k)].g * w;
          sum.b += parts[size_t(k)].b * w;
          sum.a += parts[size_t(k)].a * w;
        }
        store(frames[f].at(x, y), sum);
      }
    }
  return square_picture(std::move(name), std::move(frames));
}

// Drawn normally over either square: a crisp rim, glass across the top, the lightning mark.
Image power_overlay() {
  Layer layer(kPictureW, kPictureH);
  const Shape body = round_rect(kSquare, kCorner);
  const Rgba edge = mix(kGoldRim, kPureWhite, 0.5f);
  rim(layer, body, 1.5f, solid(fade(edge, 0.95f)));
  constexpr float kDepth = 28, kInset = 4;
  const Shape glass_area = round_rect({kSquare.left + kInset, kSquare.top + kInset,
                                       kSquare.right - kInset, kSquare.bottom - kInset},
                                      kCorner - kInset);
  fill(
      layer,
      [&](float x, float y) {
        const float u = (x - kCentreX) / (kSquareW * 0.5f);
        return std::max(glass_area(x, y), y - (kSquare.top + kDepth - 7.f * u * u));
      },
      [&](float, float y) {
        const float t = std::clamp((y - kSquare.top - kInset) / kDepth, 0.f, 1.f);
        return fade(mix(kPureWhite, kGoldCore, t), 0.36f - 0.24f * t);
      },
      Blend::kOver, 1.5f);
  fill(layer,
       round_rect({kSquare.left + 16, kSquare.top + 2.5f, kSquare.right - 16, kSquare.top + 4.5f},
                  1),
       solid(fade(kPureWhite, 0.9f)));
  // A lit lower edge, as if the gold were thick glass.
  fill(layer,
       round_rect(
           {kSquare.left + 20, kSquare.bottom - 5.f, kSquare.right - 20, kSquare.bottom - 3.5f}, 1),
       solid(fade(kGoldCore, 0.45f)));
  const Shape mark = bolt_glyph(kCentreX, kCentreY + 6, 17, 1.3f);
  halo(layer, mark, fade(kDeepAmber, 0.55f), 1.4f, Blend::kOver);
  fill(layer, mark, solid(fade(kPureWhite, 0.85f)));
  return layer.image();
}

// ---- The counter: a gold ring above the left square that empties clockwise from the top.

constexpr int kCounterSize = 60;
constexpr int kCounterImages = 330;  // shown for 330 / 1.1 = 300 frames
constexpr float kCounterC = kCounterSize * 0.5f;
// The ring's centre sits 40 units above the square's top edge.
constexpr float kCounterOriginY = kCounterC + 40;
constexpr float kRingR = 21;
// From this image on the squares play their ending loop (frame 200), and the ring with them.
constexpr int kCounterEndingFrom = 220;

// A pixel on or near the ring, whose light changes from image to image.
struct RingPixel {
  size_t index;  // into the frame's pixels
  float turn;    // clockwise from the top, 0..1
  float band;    // the ring's crisp band, for a full ring
  float glow;    // its soft light, likewise
  float dx, dy;  // offset from the centre
  Light rest;    // what it shows when spent
};

constexpr Rgba kTrack{kGoldRim.r, kGoldRim.g, kGoldRim.b, 0.12f};
// How far from the ring the arc's light reaches, in pixels and as a share of a turn.
constexpr float kRingReach = 9.5f;
constexpr float kTurnReach = 0.08f;

Picture countdown() {
  // Every image starts as the spent ring with its mark; only the ring pixels are redone.
  Image rest(kCounterSize, kCounterSize);
  std::vector<RingPixel> ring;
  const Shape mark = bolt_glyph(kCounterC, kCounterC, 15, 1.2f);
  for (int y = 0; y < kCounterSize; ++y)
    for (int x = 0; x < kCounterSize; ++x) {
      const float dx = float(x) + 0.5f - kCounterC, dy = float(y) + 0.5f - kCounterC;
      const float off = std::abs(std::sqrt(dx * dx + dy * dy) - kRingR);
      RingPixel p;
      p.index = size_t(y) * kCounterSize + size_t(x);
      p.turn = fmath::atan2(dx, -dy) / (2 * kPi);
      if (p.turn < 0) p.turn += 1;
      p.band = coverage(off - 1.6f);
      p.glow = fmath::exp(-0.5f * fmath::pow(off / 3.f, 2.f));
      p.dx = dx;
      p.dy = dy;
      p.rest.add(kTrack, p.band);
      const float m = mark(float(x) + 0.5f, float(y) + 0.5f);
      p.rest.add(kGoldRim, 0.9f * coverage(m));
      p.rest.add(kGoldHalo, 0.35f * glow(m, 1.5f) * (1.f - coverage(m)));
      store(rest.at(x, y), p.rest);
      if (off < kRingReach) ring.push_back(p);
    }
  std::sort(ring.begin(), ring.end(),
            [](const RingPixel& a, const RingPixel& b) { return a.turn < b.turn; });
  const auto by_turn = [](const RingPixel& p, float t) { return p.turn < t; };
  const auto at_turn = [&](float t) {
    return std::lower_bound(ring.begin(), ring.end(), t, by_turn);
  };

  Picture pic;
  pic.name = "conteggio";
  pic.frames.reserve(kCounterImages);
  float last_spent = 0, last_warm = -1, last_pulse = -1;
  Image last_image;  // the image before, as made: the next may start from it
  for (int image = 0; image < kCounterImages; ++image) {
    const float spent = float(image) / float(kCounterImages - 1);
    // Steady gold until the squares start their ending; then it warms to orange and pulses.
    const float ending = float(std::max(0, image - kCounterEndingFrom));
    const float warm = smoothstep(0.f, 24.f, ending);
    const Rgba arc_colour = mix(kGoldRim, rgb255(255, 120, 30), warm);
    const float pulse = ending > 0.f ? 0.6f + 0.4f * fmath::cos(2 * kPi * ending / 18.f) : 1.f;
    const float head_x = fmath::sin(2 * kPi * spent) * kRingR;
    const float head_y = -fmath::cos(2 * kPi * spent) * kRingR;
    const bool last = image + 1 == kCounterImages;
    const auto redo = [&](Image& img, const RingPixel& p) {
      const float hx = p.dx - head_x, hy = p.dy - head_y;
      const float head2 = hx * hx + hy * hy;
      float band = p.band, soft = p.glow;
      // The arc runs clockwise from the moving start to the top; past its ends it has round
      // caps, measured from the nearer end.
      if (image > 0 && p.turn < spent) {
        const float tx = p.dx, ty = p.dy + kRingR;
        const float d = std::sqrt(std::min(head2, tx * tx + ty * ty));
        band = coverage(d - 1.6f);
        soft = d < kRingReach ? fmath::exp(-0.5f * d * d / 9.f) : 0.f;
      }
      const float spark = last ? 0.f : 1.f / (1.f + head2 / 6.f);
      Light l = p.rest;
      l.add(arc_colour, band * 0.88f * pulse);
      l.add(kGoldHalo, soft * 0.4f * pulse);
      l.add(kPureWhite, spark * spark * pulse);
      store(&img.rgba[p.index * 4], l);
    };
    // While the look holds, an image differs from the last one only around the moving start;
    // otherwise everything from the start round to the cap at the top is redone.
    const bool same_look = warm == last_warm && pulse == last_pulse;
    Image img = same_look ? last_image : rest;
    const float lo = (same_look ? last_spent : spent) - kTurnReach;
    const float hi = same_look ? spent + kTurnReach : 1.f + kTurnReach;
    // Turns are taken round the top, so a range may wrap past it.
    for (float shift : {-1.f, 0.f, 1.f}) {
      const float a = std::max(lo + shift, 0.f), b = std::min(hi + shift, 1.f);
      if (a < b) std::for_each(at_turn(a), at_turn(b), [&](const RingPixel& p) { redo(img, p); });
    }
    last_image = img;
    add_frame(pic.frames, std::move(img));
    last_spent = spent, last_warm = warm, last_pulse = pulse;
  }
  pic.xorigin = kCounterC;
  pic.yorigin = kCounterOriginY;
  pic.mask_full();
  return pic;
}

}  // namespace

void add_power_pictures(PictureBank& bank) {
  Picture pickup_picture = single_frame("spr_power", pickup(false), kPickupC, kPickupC);
  pickup_picture.frames.push_back(pickup(true));
  pickup_picture.mask_left = pickup_picture.mask_top = kPickupMaskInset;
  pickup_picture.mask_right = pickup_picture.mask_bottom = kPickup - kPickupMaskInset;
  bank.add(std::move(pickup_picture));
  bank.add(power_square("spr_power_left", rgb255(0, 200, 255), 0x5eed1u));
  bank.add(power_square("spr_power_right", rgb255(255, 30, 45), 0x5eed2u));
  bank.add(square_picture("powertop", {power_overlay()}));
  bank.add(single_frame("spark_power", spark_streak(kGoldHalo, 0.7f), 14, 3));
  // The pieces start at half alpha, so half of what shows is the night behind them: a pale core
  // would mix to grey with its blue, a deep gold with little blue stays gold.
  bank.add(single_frame("spr_playerparticleyellow",
                        falling_piece(kGoldHalo, 0.65f, 1.5f, kGoldBody, kGoldHalo), 5, 5));
  bank.add(countdown());
}

}  // namespace pel::art
