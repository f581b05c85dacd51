/*
 * Drawing is built from functions of position: a Shape gives a signed distance, negative inside,
 * and a Shader gives a colour. fill, rim and halo combine these into one shader, and paint runs it
 * over the whole layer through Layer::blend. A Layer holds floats with colour already multiplied
 * by alpha and may exceed 1, so light can pile up and be blurred before Layer::image turns it into
 * bytes with plain alpha. composite works later, on those finished images.
 */
#include "art/pictures/paint.h"

#include <algorithm>
#include <cmath>

namespace pel::art {

namespace {

float clamp01(float v) {
  return std::clamp(v, 0.f, 1.f);
}

// std::hypot guards against overflow we never meet and is several times slower.
float length(float x, float y) {
  return std::sqrt(x * x + y * y);
}

// One box pass of radius k along a line of n pixels, `stride` floats apart (zero outside).
void box_line(float* line, int n, size_t stride, int k, std::vector<float>& tmp) {
  // Results go to tmp first, because the running sum still has to subtract original values behind
  // the current pixel.
  tmp.assign(size_t(n) * 4, 0.f);
  float sum[4] = {0, 0, 0, 0};
  // Preloads the pixels ahead of the first one; the loop then adds the pixel at i + k and drops
  // the one at i - k - 1, so the cost doesn't grow with k.
  for (int i = 0; i < std::min(k, n); ++i)
    for (int c = 0; c < 4; ++c) sum[c] += line[size_t(i) * stride + c];
  // The divisor stays the full window width near the ends too, so colour fades toward the border
  // as if empty space lay outside.
  const float inv = 1.f / float(2 * k + 1);
  for (int i = 0; i < n; ++i) {
    if (i + k < n)
      for (int c = 0; c < 4; ++c) sum[c] += line[size_t(i + k) * stride + c];
    if (i - k - 1 >= 0)
      for (int c = 0; c < 4; ++c) sum[c] -= line[size_t(i - k - 1) * stride + c];
    for (int c = 0; c < 4; ++c) tmp[size_t(i) * 4 + c] = sum[c] * inv;
  }
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 4; ++c) line[size_t(i) * stride + c] = tmp[size_t(i) * 4 + c];
}

}  // namespace

Layer::Layer(int width, int height)
    : w_(width), h_(height), px_(size_t(width) * size_t(height) * 4, 0.f) {}

// Takes plain colour and multiplies it by alpha here. Positions off the layer are ignored, so
// callers may draw across its edges.
void Layer::blend(int x, int y, Rgba c, Blend mode) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.a <= 0) return;
  float* p = at(x, y);
  const float a = c.a;
  if (mode == Blend::kOver) {
    // Alpha above 1 is capped here, or what lies below would be subtracted.
    const float keep = 1.f - std::min(a, 1.f);
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
  } else {
    p[0] += c.r * a;
    p[1] += c.g * a;
    p[2] += c.b * a;
    p[3] += a;
  }
}

Image Layer::image() const {
  Image img(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const float* p = at(x, y);
      uint8_t* o = img.at(x, y);
      // Dividing by the capped alpha keeps the strength of added light. Red 0.5 added twice at
      // alpha 0.8 sums to 0.8 with alpha 1.6: dividing by 1 gives 0.8, where dividing by 1.6 would
      // fall back to 0.5.
      const float a = std::min(p[3], 1.f);
      if (a <= 0.f) continue;
      // Past full alpha the premultiplied sum is the light itself.
      o[0] = to_byte(p[0] / a);
      o[1] = to_byte(p[1] / a);
      o[2] = to_byte(p[2] / a);
      o[3] = to_byte(a);
    }
  return img;
}

float sd_disc(float x, float y, float cx, float cy, float radius) {
  return length(x - cx, y - cy) - radius;
}

// Folds the point into one quadrant and measures to the rectangle shrunk by radius, then takes the
// radius off. For a box 20 by 10 with radius 2, a point 2 right of the edge at mid-height has qx =
// 4 and qy = -3, giving 4 - 2 = 2.
float sd_round_rect(float x, float y, Rect r, float radius) {
  const float hw = (r.right - r.left) * 0.5f;
  const float hh = (r.bottom - r.top) * 0.5f;
  // A radius over half the shorter side would turn the inner rectangle inside out.
  radius = std::min({radius, hw, hh});
  const float qx = std::abs(x - (r.left + hw)) - (hw - radius);
  const float qy = std::abs(y - (r.top + hh)) - (hh - radius);
  const float outside = length(std::max(qx, 0.f), std::max(qy, 0.f));
  const float inside = std::min(std::max(qx, qy), 0.f);
  return outside + inside - radius;
}

Shape disc(float cx, float cy, float radius) {
  return [=](float x, float y) { return sd_disc(x, y, cx, cy, radius); };
}

Shape round_rect(Rect r, float radius) {
  return [=](float x, float y) { return sd_round_rect(x, y, r, radius); };
}

Shader solid(Rgba c) {
  return [=](float, float) { return c; };
}

Shader linear_gradient(float x0, float y0, Rgba a, float x1, float y1, Rgba b) {
  const float dx = x1 - x0, dy = y1 - y0;
  // If both ends coincide, the floor avoids dividing by zero and the whole gradient is colour a.
  const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
  return
      [=](float x, float y) { return mix(a, b, clamp01(((x - x0) * dx + (y - y0) * dy) / len2)); };
}

Shader radial_gradient(float cx, float cy, float radius, Rgba inner, Rgba outer) {
  return
      [=](float x, float y) { return mix(inner, outer, clamp01(length(x - cx, y - cy) / radius)); };
}

// Shaders are sampled at pixel centres. One that returns zero alpha leaves the pixel untouched,
// since blend drops it.
void paint(Layer& layer, const Shader& shade, Blend mode) {
  for (int y = 0; y < layer.height(); ++y)
    for (int x = 0; x < layer.width(); ++x)
      layer.blend(x, y, shade(float(x) + 0.5f, float(y) + 0.5f), mode);
}

void fill(Layer& layer, const Shape& shape, const Shader& shade, Blend mode, float edge) {
  paint(
      layer,
      [&](float x, float y) {
        const float k = coverage(shape(x, y), edge);
        return k > 0.f ? fade(shade(x, y), k) : Rgba{0, 0, 0, 0};
      },
      mode);
}

void rim(Layer& layer, const Shape& shape, float width, const Shader& shade, Blend mode) {
  paint(
      layer,
      [&](float x, float y) {
        const float sd = shape(x, y);
        // Subtracting the coverage of the shape shrunk by width leaves a band just inside the
        // edge.
        const float k = coverage(sd) - coverage(sd + width);
        return k > 0.f ? fade(shade(x, y), k) : Rgba{0, 0, 0, 0};
      },
      mode);
}

void halo(Layer& layer, const Shape& shape, Rgba c, float width, Blend mode) {
  paint(
      layer,
      [&](float x, float y) {
        const float sd = shape(x, y);
        // The second factor removes the glow under the shape, so a halo doesn't tint its inside.
        return fade(c, glow(sd, width) * (1.f - coverage(sd)));
      },
      mode);
}

// Three boxes of width 2k + 1 match the gaussian's variance when 2k + 1 is the root of 4 * radius
// * radius + 1; radius 6 gives 5.52, rounded to k = 6. k is at least 1, so a tiny radius still
// softens.
void blur(Layer& layer, float radius) {
  if (radius <= 0.f) return;
  // Three boxes of this radius give about the same spread as a gaussian of sigma `radius`.
  const int k = std::max(1, int(std::lround((std::sqrt(4.f * radius * radius + 1.f) - 1.f) / 2.f)));
  std::vector<float> tmp;
  const int w = layer.width(), h = layer.height();
  if (w == 0 || h == 0) return;
  for (int pass = 0; pass < 3; ++pass) {
    // Rows then columns make a square blur from line passes: pixels are 4 floats apart along a row
    // and a full row apart down a column.
    for (int y = 0; y < h; ++y) box_line(layer.at(0, y), w, 4, k, tmp);
    for (int x = 0; x < w; ++x) box_line(layer.at(x, 0), h, size_t(w) * 4, k, tmp);
  }
}

void composite(Image& dst, const Image& src, int x, int y, Blend mode, float opacity) {
  // x and y may be negative: at x = -5 copying starts from source column 5, landing in column 0.
  const int x0 = std::max(0, -x), y0 = std::max(0, -y);
  const int x1 = std::min(src.w, dst.w - x), y1 = std::min(src.h, dst.h - y);
  for (int sy = y0; sy < y1; ++sy)
    for (int sx = x0; sx < x1; ++sx) {
      const uint8_t* s = src.at(sx, sy);
      uint8_t* d = dst.at(sx + x, sy + y);
      const float a = float(s[3]) / 255.f * opacity;
      if (a <= 0.f) continue;
      if (mode == Blend::kAdd) {
        // Adding leaves the destination's alpha alone, so light on a fully transparent pixel stays
        // invisible.
        for (int c = 0; c < 3; ++c) d[c] = to_byte(float(d[c]) / 255.f + float(s[c]) / 255.f * a);
        continue;
      }
      const float da = float(d[3]) / 255.f;
      const float oa = a + da * (1.f - a);
      // Images hold plain colour, so both sides are weighted by alpha and divided by the result,
      // which is above zero as a is. 200 over 100, both at half alpha, gives 125 / 0.75, about
      // 167, at alpha 0.75.
      for (int c = 0; c < 3; ++c) {
        const float v = (float(s[c]) * a + float(d[c]) * da * (1.f - a)) / 255.f;
        d[c] = to_byte(v / oa);
      }
      d[3] = to_byte(oa);
    }
}

}  // namespace pel::art
