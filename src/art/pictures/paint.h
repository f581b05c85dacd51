// A small painting kit for the pictures made in code: shapes as signed distances, gradients,
// soft glows and "over" / "add" compositing. Paint into a Layer, then turn it into an Image.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/fmath.h"
#include "runtime/picture.h"

namespace pel::art {

// A colour with straight alpha, every channel 0..1.
struct Rgba {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;
};

constexpr Rgba kPureWhite{1, 1, 1, 1};

// From 0..255 channels, the way palettes are usually written down.
constexpr Rgba rgb255(int r, int g, int b, float a = 1) {
  return {float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, a};
}
// Inline, as the shaders call them for every pixel.
// Linear mix: t = 0 gives a, t = 1 gives b.
inline Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
// The same colour with its alpha multiplied by k.
inline Rgba fade(Rgba c, float k) {
  return {c.r, c.g, c.b, c.a * k};
}

enum class Blend {
  kOver,  // ordinary alpha blending
  kAdd,   // light adds up, for glows
};

// Working surface in premultiplied float RGBA, so faint glows survive many layers.
class Layer {
 public:
  Layer(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }
  // Blends colour c (straight alpha) into pixel (x, y); outside pixels are ignored.
  void blend(int x, int y, Rgba c, Blend mode);
  // Premultiplied r, g, b, a of pixel (x, y), for filters.
  float* at(int x, int y) { return &px_[(size_t(y) * w_ + x) * 4]; }
  const float* at(int x, int y) const { return &px_[(size_t(y) * w_ + x) * 4]; }
  // Straight RGBA8; light that added up past full alpha stays as bright as it can.
  Image image() const;

 private:
  int w_;
  int h_;
  std::vector<float> px_;
};

// A shape as a signed distance in pixels: negative inside, zero on the edge, positive outside.
using Shape = std::function<float(float x, float y)>;
// A colour for each point; x and y are pixel coordinates (pixel centres sit at +0.5).
using Shader = std::function<Rgba(float x, float y)>;

struct Rect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
};

float sd_disc(float x, float y, float cx, float cy, float radius);
float sd_round_rect(float x, float y, Rect r, float radius);
Shape disc(float cx, float cy, float radius);
Shape round_rect(Rect r, float radius);

// Inline: every picture calls these for each of its pixels, several times.
// A channel 0..1 to a byte; NaN and anything below 0 give 0, so a bad value shows as dark,
// never as undefined behaviour in the cast.
inline uint8_t to_byte(float v) {
  if (!(v > 0.f)) return 0;
  return uint8_t(std::min(v, 1.f) * 255.f + 0.5f);
}
// Anti-aliased coverage of a distance: 1 inside, 0 outside, a ramp `edge` pixels wide.
inline float coverage(float sd, float edge = 1) {
  return std::clamp(0.5f - sd / edge, 0.f, 1.f);
}
// Halo falloff of a distance: 1 inside, a gaussian fading outside, about 0 at 3 widths.
inline float glow(float sd, float width) {
  if (sd <= 0.f) return 1.f;
  const float t = sd / width;
  return fmath::exp(-0.5f * t * t);
}
inline float smoothstep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

// Gradients as shaders: from colour a at the first point to b at the second (clamped).
Shader solid(Rgba c);
Shader linear_gradient(float x0, float y0, Rgba a, float x1, float y1, Rgba b);
// From colour inner at the centre to outer at the radius and beyond.
Shader radial_gradient(float cx, float cy, float radius, Rgba inner, Rgba outer);

// Shades every pixel of the layer (alpha from the shader) and blends it in.
void paint(Layer& layer, const Shader& shade, Blend mode = Blend::kOver);
// Fills a shape with a shader; `edge` widens the anti-aliased ramp for softer outlines.
void fill(Layer& layer, const Shape& shape, const Shader& shade, Blend mode = Blend::kOver,
          float edge = 1);
// A band `width` pixels wide just inside the shape's edge: rims and outlines.
void rim(Layer& layer, const Shape& shape, float width, const Shader& shade,
         Blend mode = Blend::kOver);
// A soft halo outside a shape, fading over `width` pixels; fill the shape itself on top.
void halo(Layer& layer, const Shape& shape, Rgba c, float width, Blend mode = Blend::kAdd);
// Gaussian-like blur in place (three separable box passes), for glows of any shape; the
// spread rounds to whole box widths, so it is at least about 1.4 pixels.
void blur(Layer& layer, float radius);

// Composites src onto dst with its top-left at (x, y), at an extra opacity; clipped to dst.
// Adding leaves dst's alpha as it is, like additive drawing on screen.
void composite(Image& dst, const Image& src, int x, int y, Blend mode, float opacity = 1);

}  // namespace pel::art
