// The home screen and the menus: the PELMAXO title in three flicker frames, the round neon
// buttons with their icons, the tier pills, the trophy badge and the quit question's panel.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "art/pictures/groups.h"
#include "art/pictures/neon.h"
#include "art/pictures/paint.h"
#include "runtime/fmath.h"

namespace pel::art {

namespace {

constexpr float kPi = 3.14159265358979f;

// The menu palette: cool to warm like the pair, with gold and green for the calls to act.
const Rgba kCyan = rgb255(60, 220, 255);
const Rgba kPink = rgb255(255, 70, 150);
const Rgba kViolet = rgb255(175, 110, 255);
const Rgba kGold = rgb255(255, 200, 70);
const Rgba kGreen = rgb255(90, 255, 150);
const Rgba kMint = rgb255(90, 255, 215);
const Rgba kAmber = rgb255(255, 170, 50);
const Rgba kRed = rgb255(255, 75, 95);
const Rgba kSky = rgb255(90, 170, 255);
const Rgba kGlassDark = rgb255(7, 9, 24, 0.8f);

Polyline moved(Polyline line, float dx, float dy, float k = 1) {
  for (Pt& p : line) p = {dx + p.x * k, dy + p.y * k};
  return line;
}

std::vector<Polyline> moved(std::vector<Polyline> lines, float dx, float dy, float k = 1) {
  for (Polyline& l : lines) l = moved(std::move(l), dx, dy, k);
  return lines;
}

// A closed outline of a rectangle with round corners.
Polyline rounded_rect(float cx, float cy, float w, float h, float r) {
  const float l = cx - w / 2 + r, t = cy - h / 2 + r, rr = cx + w / 2 - r, b = cy + h / 2 - r;
  Polyline out;
  for (const Polyline& corner : {arc(rr, t, r, r, 0, 90, 8), arc(l, t, r, r, 90, 180, 8),
                                 arc(l, b, r, r, 180, 270, 8), arc(rr, b, r, r, 270, 360, 8)})
    out.insert(out.end(), corner.begin(), corner.end());
  return out;
}

// How far a tube's light reaches from its middle line.
float reach_of(const TubeLook& look) {
  return look.radius + look.glow * 4.5f;
}

// The strokes' field, made once for every frame of a picture.
StrokeField field_of(int w, int h, const std::vector<Polyline>& strokes, bool closed,
                     const TubeLook& look) {
  StrokeField field(w, h, reach_of(look));
  for (const Polyline& s : strokes) field.add(s, closed);
  return field;
}

// The dark glass inside a button, with a faint glow of its colour towards the middle; the
// shape is a signed distance, worked out only within its box.
void glass(Layer& layer, const std::function<float(float, float)>& sd, Rect box, Rgba colour,
           float cx, float cy, float r) {
  for (int y = std::max(0, int(box.top) - 1); y < std::min(layer.height(), int(box.bottom) + 2);
       ++y)
    for (int x = std::max(0, int(box.left) - 1); x < std::min(layer.width(), int(box.right) + 2);
         ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      const float k = coverage(sd(px, py));
      if (k <= 0) continue;
      layer.blend(x, y, fade(kGlassDark, k), Blend::kOver);
      const float t = std::min(std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) / r, 1.f);
      layer.blend(x, y, fade(colour, k * (0.16f - 0.13f * t)), Blend::kOver);
    }
}

Picture framed(std::string name, std::vector<Image> frames, float mask_w, float mask_h) {
  Picture p;
  p.name = std::move(name);
  p.frames = std::move(frames);
  p.xorigin = float(p.width()) / 2;
  p.yorigin = float(p.height()) / 2;
  // Taps count on the button itself, not on its glow.
  p.mask_left = int(std::lround(p.xorigin - mask_w / 2));
  p.mask_top = int(std::lround(p.yorigin - mask_h / 2));
  p.mask_right = int(std::lround(p.xorigin + mask_w / 2));
  p.mask_bottom = int(std::lround(p.yorigin + mask_h / 2));
  return p;
}

struct Icon {
  std::vector<Polyline> open;    // strokes
  std::vector<Polyline> closed;  // outlines, also filled faintly
};

// Round buttons of ring radius r with their icon drawn in a box about 60 units across
// (scaled by r / 55), one frame for each brightness and icon.
std::vector<Image> round_frames(float r, const std::vector<std::pair<Rgba, Icon>>& looks,
                                const std::vector<float>& brightness) {
  const float k = r / 55.f, glow_k = std::min(k, 1.4f);
  const TubeLook ring{4.5f * k, {}, 10 * glow_k}, line{3.6f * k, {}, 5 * glow_k};
  const int size = int(std::ceil(2 * (r + reach_of(ring) + 2)));
  const float c = float(size) / 2;
  // The glass lies just inside the ring's tube, so the ring glows outwards and only softly in.
  const float inner = r - ring.radius;
  std::vector<Image> frames;
  StrokeField ring_field(size, size, reach_of(ring));
  ring_field.add_circle(c, c, r);
  for (const auto& [colour, icon] : looks) {
    const StrokeField closed = field_of(size, size, moved(icon.closed, c, c, k), true, line);
    const StrokeField open = field_of(size, size, moved(icon.open, c, c, k), false, line);
    for (float b : brightness) {
      Layer layer(size, size);
      neon_tube(layer, ring_field, {ring.radius, colour, ring.glow, b});
      glass(
          layer, [&](float x, float y) { return sd_disc(x, y, c, c, inner); },
          {c - inner, c - inner, c + inner, c + inner}, colour, c, c, inner);
      for (const Polyline& p : icon.closed)
        fill_polygon(layer, moved(p, c, c, k), fade(colour, 0.22f));
      neon_tube(layer, closed, {line.radius, colour, line.glow, b});
      neon_tube(layer, open, {line.radius, colour, line.glow, b});
      add_frame(frames, layer.image());
    }
  }
  return frames;
}

Picture round_picture(std::string name, float r, Rgba colour, const Icon& icon) {
  return framed(std::move(name), round_frames(r, {{colour, icon}}, {1}), 2 * r, 2 * r);
}

// --- Icons, in units around the button's middle -------------------------------------------

Icon play_icon() {
  return {{}, {{{-24, -32}, {-24, 32}, {34, 0}}}};
}

Icon endless_icon() {
  Polyline loop;
  for (int i = 0; i < 64; ++i) {
    const float t = 2 * kPi * float(i) / 64, s = fmath::sin(t);
    loop.push_back({34 * fmath::cos(t) / (1 + s * s), 34 * s * fmath::cos(t) / (1 + s * s)});
  }
  return {{}, {loop}};
}

Icon home_icon() {
  return {{{{-31, -1}, {0, -28}, {31, -1}},
           {{-22, -8}, {-22, 25}, {22, 25}, {22, -8}},
           {{-7, 25}, {-7, 8}, {7, 8}, {7, 25}}},
          {}};
}

Icon menu_icon() {
  return {{{{-24, -16}, {24, -16}}, {{-24, 0}, {24, 0}}, {{-24, 16}, {24, 16}}}, {}};
}

Polyline speaker() {
  return {{-30, -11}, {-16, -11}, {0, -26}, {0, 26}, {-16, 11}, {-30, 11}};
}

Icon sound_on_icon() {
  return {{arc(2, 0, 14, 14, -48, 48, 10), arc(2, 0, 27, 27, -50, 50, 14)}, {speaker()}};
}

Icon sound_off_icon() {
  return {{{{11, -12}, {31, 12}}, {{11, 12}, {31, -12}}}, {speaker()}};
}

Icon podium_icon() {
  auto bar = [](float l, float t, float r, float b) {
    return Polyline{{l, t}, {r, t}, {r, b}, {l, b}};
  };
  return {{}, {bar(-34, -2, -13, 26), bar(-11, -24, 11, 26), bar(13, 8, 34, 26)}};
}

Icon share_icon() {
  return {{{{-24, -4}, {-24, 26}, {24, 26}, {24, -4}},
           {{0, 14}, {0, -30}},
           {{-13, -17}, {0, -30}, {13, -17}}},
          {}};
}

Polyline star(float outer, float inner) {
  Polyline s;
  for (int i = 0; i < 10; ++i) {
    const float a = (90 + 36 * float(i)) * kPi / 180, r = i % 2 ? inner : outer;
    s.push_back({r * fmath::cos(a), -r * fmath::sin(a) + 2});
  }
  return s;
}

// Eight square teeth round a ring, the hub an open circle.
Icon gear_icon() {
  constexpr int kTeeth = 8;
  constexpr float kOuter = 33, kInner = 24, kHalfTooth = 0.17f;  // half a tooth, in radians
  Polyline rim;
  for (int i = 0; i < kTeeth; ++i) {
    const float a = 2 * kPi * float(i) / kTeeth;
    for (auto [da, r] : {std::pair{-2.1f * kHalfTooth, kInner},
                         {-kHalfTooth, kOuter},
                         {kHalfTooth, kOuter},
                         {2.1f * kHalfTooth, kInner}})
      rim.push_back({r * fmath::cos(a + da), r * fmath::sin(a + da)});
  }
  return {{arc(0, 0, 10, 10, 0, 360, 24)}, {rim}};
}

Icon next_icon() {
  return {{{{-30, -26}, {-6, 0}, {-30, 26}}, {{2, -26}, {26, 0}, {2, 26}}}, {}};
}

// --- Pictures ----------------------------------------------------------------------------

// PELMAXO in tube letters from cyan to pink. Frame 0 lit, 1 a dim flicker with the X out, 2
// a surge: the title shows 0 and 2 for long and flickers through 1 between them.
Picture title() {
  constexpr float kCap = 92;
  const std::string word = "PELMAXO";
  const TubeLook lit{5.5f, {}, 11}, surge{6, {}, 12.5f};
  const float margin = reach_of(surge) + 2;
  const float text_w = neon_text_width(word, kCap);
  const int w = int(std::ceil(text_w + 2 * margin)), h = int(std::ceil(kCap + 2 * margin));
  const float x0 = (float(w) - text_w) / 2, top = (float(h) - kCap) / 2;
  // Each letter has its own field, so each can flicker on its own.
  std::vector<StrokeField> letters;
  float x = x0;
  for (char ch : word) {
    const std::string one(1, ch);
    letters.push_back(field_of(w, h, neon_text(one, x, top, kCap), false, surge));
    x += neon_text_width(one, kCap) + 0.24f * kCap;
  }
  const float kFlicker[7] = {0.4f, 0.45f, 0.35f, 0.5f, 0.18f, 0, 0.42f};
  std::vector<std::function<Image()>> painting;
  for (int frame = 0; frame < 3; ++frame)
    painting.push_back([&, frame] {
      Layer layer(w, h);
      for (size_t i = 0; i < letters.size(); ++i) {
        const Rgba colour = mix(kCyan, kPink, float(i) / float(letters.size() - 1));
        const float b = frame == 0 ? 1.f : frame == 1 ? kFlicker[i] : 1.12f;
        const TubeLook& look = frame == 2 ? surge : lit;
        neon_tube(layer, letters[i], {look.radius, colour, look.glow, b});
      }
      return layer.image();
    });
  return framed("spr_hoetitle", paint_side_by_side<Image>(painting), text_w, kCap);
}

// A pill with a tube label; `frames` brightnesses make an animated one.
Picture pill(std::string name, std::string_view label, Rgba colour, float w, float h,
             const std::vector<float>& brightness) {
  const TubeLook rim{4, colour, 9}, letter{3.4f, colour, 5};
  const float margin = reach_of(rim) + 2;
  const int pw = int(std::ceil(w + 2 * margin)), ph = int(std::ceil(h + 2 * margin));
  const float cx = float(pw) / 2, cy = float(ph) / 2;
  const float cap = h * 0.42f;
  const float text_w = neon_text_width(label, cap);
  const Rect box{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
  const StrokeField outline = field_of(pw, ph, {rounded_rect(cx, cy, w, h, h / 2)}, true, rim);
  const StrokeField letters =
      field_of(pw, ph, neon_text(label, cx - text_w / 2, cy - cap / 2, cap), false, letter);
  const float in = rim.radius;
  const Rect inner{box.left + in, box.top + in, box.right - in, box.bottom - in};
  // The frames of an animated pill are painted side by side; the fields are only read.
  std::vector<std::function<Image()>> painting;
  for (float b : brightness)
    painting.push_back([&, b] {
      Layer layer(pw, ph);
      neon_tube(layer, outline, {rim.radius, colour, rim.glow, b});
      glass(
          layer, [&](float x, float y) { return sd_round_rect(x, y, inner, h / 2 - in); }, inner,
          colour, cx, cy, w / 2);
      neon_tube(layer, letters, {letter.radius, colour, letter.glow, std::max(b, 0.8f)});
      return layer.image();
    });
  return framed(std::move(name), paint_side_by_side<Image>(painting), w, h);
}

std::vector<float> pulse(int frames, float low, float high) {
  std::vector<float> out;
  for (int i = 0; i < frames; ++i)
    out.push_back(low + (high - low) * 0.5f * (1 - fmath::cos(2 * kPi * float(i) / float(frames))));
  return out;
}

// The trophy shown after the last level, with ALL CLEAR under it.
Picture trophy() {
  constexpr int kSize = 460;
  const float c = kSize / 2.f, cy = c - 50;
  const TubeLook gold{5, kGold, 12}, fine{3, kGold, 8}, words{4, kCyan, 10};
  Polyline cup = arc(0, -60, 62, 88, 180, 360, 24);
  cup.push_back({-62, -60});
  const std::vector<Polyline> closed = {cup, {{-44, 48}, {44, 48}, {44, 70}, {-44, 70}}};
  const std::vector<Polyline> open = {
      arc(-62, -36, 26, 26, 90, 270, 12), arc(62, -36, 26, 26, 90, -90, 12), {{0, 28}, {0, 48}}};
  const Polyline badge = moved(star(22, 9), c, cy - 36);
  constexpr float kCap = 44;
  const float text_w = neon_text_width("ALL CLEAR", kCap);
  Layer layer(kSize, kSize);
  const float gr = 150;
  glass(
      layer, [&](float x, float y) { return sd_disc(x, y, c, cy - 10, gr); },
      {c - gr, cy - 10 - gr, c + gr, cy - 10 + gr}, kGold, c, cy - 10, gr);
  fill_polygon(layer, moved(cup, c, cy), fade(kGold, 0.25f));
  fill_polygon(layer, badge, fade(kGold, 0.5f));
  neon_tube(layer, field_of(kSize, kSize, moved(closed, c, cy), true, gold), gold);
  neon_tube(layer, field_of(kSize, kSize, moved(open, c, cy), false, gold), gold);
  neon_tube(layer, field_of(kSize, kSize, {badge}, true, fine), fine);
  neon_tube(
      layer,
      field_of(kSize, kSize, neon_text("ALL CLEAR", c - text_w / 2, cy + 118, kCap), false, words),
      words);
  return framed("spr_remove_ad", {layer.image()}, 300, 300);
}

Icon pause_icon() {
  return {{},
          {{{-20, -26}, {-6, -26}, {-6, 26}, {-20, 26}}, {{6, -26}, {20, -26}, {20, 26}, {6, 26}}}};
}

// The quit question's panel and the pause menu's: dark glass in a violet tube frame.
Picture glass_panel(std::string name, float kW, float kH) {
  constexpr float kRadius = 36;
  const TubeLook frame{4.5f, kViolet, 11};
  const float margin = reach_of(frame) + 2;
  const int pw = int(kW + 2 * margin), ph = int(kH + 2 * margin);
  const float cx = float(pw) / 2, cy = float(ph) / 2;
  const Rect box{cx - kW / 2, cy - kH / 2, cx + kW / 2, cy + kH / 2};
  Layer layer(pw, ph);
  for (int y = int(box.top); y < int(box.bottom) + 1; ++y)
    for (int x = int(box.left); x < int(box.right) + 1; ++x) {
      const float k = coverage(sd_round_rect(float(x) + 0.5f, float(y) + 0.5f, box, kRadius));
      if (k <= 0) continue;
      const float t = (float(y) - box.top) / kH;
      layer.blend(x, y, rgb255(6, 8, 22, 0.92f * k), Blend::kOver);
      layer.blend(x, y, fade(mix(kViolet, kCyan, t), (0.12f - 0.08f * t) * k), Blend::kOver);
    }
  neon_tube(layer, field_of(pw, ph, {rounded_rect(cx, cy, kW, kH, kRadius)}, true, frame), frame);
  return framed(std::move(name), {layer.image()}, kW, kH);
}

}  // namespace

// A keyboard's arrow key, pointing right (turned for the left one): a rounded cap in cool
// neon with a bold arrow, for the first-run prompts on a desktop.
Picture arrow_key() {
  constexpr float kCap = 58, kRadius = 11;
  const TubeLook cap{2.6f, kCyan, 3.5f}, arrow{3.2f, kCyan, 3};
  const int size = int(std::ceil(kCap + 2 * reach_of(cap) + 4));
  const float c = float(size) / 2;
  Layer layer(size, size);
  const Rect box{c - kCap / 2, c - kCap / 2, c + kCap / 2, c + kCap / 2};
  glass(
      layer, [&](float x, float y) { return sd_round_rect(x, y, box, kRadius); }, box, kCyan, c, c,
      kCap / 2);
  neon_tube(layer, field_of(size, size, {rounded_rect(c, c, kCap, kCap, kRadius)}, true, cap), cap);
  const std::vector<Polyline> strokes = {{{c - 16, c}, {c + 15, c}},
                                         {{c + 2, c - 13}, {c + 16, c}, {c + 2, c + 13}}};
  neon_tube(layer, field_of(size, size, strokes, false, arrow), arrow);
  return framed("spr_arrow_key", {layer.image()}, kCap, kCap);
}

namespace {

std::vector<PictureJob> jobs_of(std::vector<std::function<Picture()>> makes) {
  std::vector<PictureJob> jobs;
  for (auto& make : makes)
    jobs.push_back([make = std::move(make)](PictureBank& bank) { bank.add(make()); });
  return jobs;
}

}  // namespace

std::vector<PictureJob> home_menu_jobs() {
  return jobs_of({
      title,
      [] { return round_picture("spr_selectHD", 150, kCyan, play_icon()); },
      [] { return round_picture("spr_selectSD", 62, kViolet, endless_icon()); },
      [] { return round_picture("spr_remove_ad11", 62, kMint, menu_icon()); },
      [] { return round_picture("spr_leaderboard", 55, kGold, podium_icon()); },
      [] { return round_picture("spr_oTwitter", 55, kSky, share_icon()); },
      [] {
        return round_picture("spr_oFB", 55, kPink, {{}, {star(30, 12.5f)}});
      },
      // The toggle: frame 0 sound on, frame 1 off.
      [] {
        return framed("spr_soundPlay",
                      round_frames(55, {{kCyan, sound_on_icon()}, {kRed, sound_off_icon()}}, {1}),
                      110, 110);
      },
      // Muted, blinking until it is tapped.
      [] {
        return framed("spr_soundStop",
                      round_frames(55, {{kRed, sound_off_icon()}}, pulse(6, 0.45f, 1.1f)), 110,
                      110);
      },
      [] { return pill("spr_easyy", "EASY", kGreen, 150, 72, pulse(24, 0.7f, 1.25f)); },
      [] { return pill("spr_mid", "MID", kAmber, 150, 72, {1}); },
      [] { return pill("spr_highh", "HIGH", kRed, 150, 72, {1}); },
      [] { return pill("spr_highh1", "HIGH+", kViolet, 150, 72, {1}); },
      [] { return glass_panel("spr_question_panel", 600, 400); },
      // The answers: frame 1 while a finger is on them.
      [] {
        return pill("spr_answer_yes", "YES", kPink, 220, 96, {1, 1.4f});
      },
      [] {
        return pill("spr_answer_no", "NO", kCyan, 220, 96, {1, 1.4f});
      },
      [] { return round_picture("spr_settings", 36, kViolet, gear_icon()); },
  });
}

std::vector<PictureJob> other_menu_jobs() {
  return jobs_of({
      [] { return round_picture("spr_home", 62, kViolet, home_icon()); },
      [] { return round_picture("spr_object1081", 80, kGreen, next_icon()); },
      trophy,
      // The pause: its corner button, its panel and the menu's pills, which carry their words
      // in the game's font; frame 1 is the focused or pressed one.
      [] { return round_picture("spr_pause_button", 34, kViolet, pause_icon()); },
      [] { return glass_panel("spr_pause_panel", 540, 860); },
      [] {
        return pill("spr_pause_resume", "", kCyan, 380, 92, {0.8f, 1.45f});
      },
      [] {
        return pill("spr_pause_restart", "", kAmber, 380, 92, {0.8f, 1.45f});
      },
      [] {
        return pill("spr_pause_home", "", kViolet, 380, 92, {0.8f, 1.45f});
      },
      [] {
        return pill("spr_pause_settings", "", kMint, 380, 92, {0.8f, 1.45f});
      },
      [] {
        return pill("spr_pause_quit", "", kPink, 380, 92, {0.8f, 1.45f});
      },
      arrow_key,
  });
}

}  // namespace pel::art
