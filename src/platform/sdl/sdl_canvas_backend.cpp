#include "platform/sdl/sdl_canvas_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/sdl/png_file.h"
#include "runtime/background_work.h"
#include "runtime/fmath.h"

namespace pel {

namespace {

constexpr float kPi = 3.14159265358979f;
// Two triangles sharing the diagonal from corner 0 to corner 2; corners run top left, top right,
// bottom right, bottom left.
const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Clamped before the conversion, since a float outside the byte's range has no defined result; the
// added half rounds, so 0.5 becomes 128.
uint8_t alpha_byte(float alpha) {
  return uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The custom modes are composed once, on the first call. Reverse subtract takes the source, times
// its alpha, away from the destination.
SDL_BlendMode sdl_blend(BlendMode mode) {
  // Additive and subtractive leave the destination's alpha as it was.
  static const SDL_BlendMode kAdd = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
      SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
  // SDL's OpenGL renderer needs one operation for colour and alpha: dst - 0 keeps the alpha.
  static const SDL_BlendMode kSub = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT,
      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT);
  switch (mode) {
    case BlendMode::kAdditive:
      return kAdd;
    case BlendMode::kSubtract:
      return kSub;
    case BlendMode::kNormal:
      break;
  }
  return SDL_BLENDMODE_BLEND;
}

// Fully transparent texels take the colour of their visible neighbours, so linear filtering
// at a picture's edge fades its own colour out instead of darkening towards black. Done in
// place: only transparent texels change, and only their colour, while only visible ones are
// read, so each reads what it would in a copy; a big frame's first draw holds one copy less.
void bleed_edges(std::vector<uint8_t>& rgba, int w, int h) {
  auto at = [&](int x, int y) { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (at(x, y)[3] != 0) continue;
      int sum[3] = {0, 0, 0}, n = 0;
      for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny) {
        for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
          const uint8_t* p = at(nx, ny);
          if (p[3] == 0) continue;
          for (int k = 0; k < 3; ++k) sum[k] += p[k];
          ++n;
        }
      }
      if (n == 0) continue;
      uint8_t* o = at(x, y);
      for (int k = 0; k < 3; ++k) o[k] = uint8_t(sum[k] / n);
    }
  }
}

// The box of a quad's four vertices when they go round an axis-aligned rectangle.
bool rectangle_of(const SDL_Vertex* v, SDL_FRect* out) {
  const float x0 = std::min(v[0].position.x, v[2].position.x);
  const float x1 = std::max(v[0].position.x, v[2].position.x);
  const float y0 = std::min(v[0].position.y, v[2].position.y);
  const float y1 = std::max(v[0].position.y, v[2].position.y);
  for (int i = 0; i < 4; ++i) {
    const SDL_FPoint p = v[i].position;
    if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
  }
  // Four different corners of a box of some size: 0 and 2 opposite, so 1 and 3 too.
  auto same = [&](int a, int b) {
    return v[a].position.x == v[b].position.x && v[a].position.y == v[b].position.y;
  };
  if (x1 <= x0 || y1 <= y0 || same(1, 0) || same(1, 2) || same(3, 0) || same(3, 2) || same(1, 3))
    return false;
  *out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// The pixel centres along an axis of n pixels that stand for all of them against rectangles
// with these edges: the first one past each edge, and any on an edge.
std::vector<float> probes(std::vector<float> edges, int n) {
  edges.push_back(0);
  edges.push_back(float(n));
  std::sort(edges.begin(), edges.end());
  std::vector<float> out;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    const float lo = std::max(edges[i], 0.0f), hi = std::min(edges[i + 1], float(n));
    // No edge lies between lo and hi: every centre there is inside the same rectangles.
    const float first = std::floor(lo + 0.5f) + 0.5f;
    if (first < hi) out.push_back(first);
    if (lo > 0 && lo < float(n) && lo - std::floor(lo) == 0.5f) out.push_back(lo);
  }
  return out;
}

// Whether every pixel centre of a w x h area from (0, 0) lies inside one of the rectangles
// (a centre on an edge counts as outside, whatever the rasteriser would make of it).
bool rectangles_cover(const std::vector<SDL_FRect>& rects, int w, int h) {
  std::vector<float> xs, ys;
  for (const SDL_FRect& r : rects) {
    xs.insert(xs.end(), {r.x, r.x + r.w});
    ys.insert(ys.end(), {r.y, r.y + r.h});
  }
  for (float cx : probes(xs, w))
    for (float cy : probes(ys, h))
      if (std::none_of(rects.begin(), rects.end(), [&](const SDL_FRect& r) {
            return cx > r.x && cx < r.x + r.w && cy > r.y && cy < r.y + r.h;
          }))
        return false;
  return true;
}

// Whether a quad lays its texture's texels one to a pixel on the pixel grid, where sampling
// the nearest texel gives what linear filtering gives, for less.
bool texel_for_pixel(const SDL_Vertex* v, SDL_Texture* texture) {
  SDL_FRect r;
  int tw = 0, th = 0;
  if (!rectangle_of(v, &r) || SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 ||
      r.w != float(tw) || r.h != float(th) || r.x != std::floor(r.x) || r.y != std::floor(r.y))
    return false;
  // The texture whole, the right way round or mirrored, each corner at a corner.
  for (int i = 0; i < 4; ++i) {
    const SDL_FPoint t = v[i].tex_coord;
    if ((t.x != 0 && t.x != 1) || (t.y != 0 && t.y != 1)) return false;
    const SDL_FPoint o = v[(i + 2) % 4].tex_coord;
    if (t.x == o.x || t.y == o.y) return false;
  }
  return true;
}

// Calls fn(line, index) for each '\n'-separated line; returns the number of lines.
template <typename Fn>
int for_each_line(std::string_view text, Fn fn) {
  int index = 0;
  for (;;) {
    // Without a newline, end is npos and substr takes the whole rest. Empty text is therefore one
    // empty line, and "a\n" is two: "a" and an empty one.
    size_t end = text.find('\n');
    fn(text.substr(0, end), index++);
    if (end == std::string_view::npos) return index;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

SdlCanvasBackend::SdlCanvasBackend(SDL_Renderer* renderer)
    : renderer_(renderer),
      text_(renderer),
      gl_(renderer),
      // The renderer read the hint when it was made; SDL_RENDER_BATCHING=0 turns it off.
      draws_(SDL_GetHintBoolean(SDL_HINT_RENDER_BATCHING, SDL_TRUE)) {}

SdlCanvasBackend::~SdlCanvasBackend() = default;

// Keeps the texture while its size fits and otherwise replaces it, losing what was drawn there.
// After a failure tex is null, so the old target is gone too.
bool SdlCanvasBackend::ensure_target(TexturePtr& tex, int w, int h) {
  if (tex) {
    int tw = 0, th = 0;
    SDL_QueryTexture(tex.get(), nullptr, nullptr, &tw, &th);
    if (tw == w && th == h) return true;
  }
  tex.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h));
  if (!tex) {
    std::fprintf(stderr, "pelmaxo: cannot create a %dx%d render target: %s\n", w, h,
                 SDL_GetError());
    return false;
  }
  SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
  return true;
}

void SdlCanvasBackend::use_phase_target() {
  xf_ = phase_ == Phase::kWorld ? world_xf_ : gui_xf_;
}

void SdlCanvasBackend::set_target(SDL_Texture* target) {
  draws_.end_run();
  bound_ = target;
  window_clip_ = WindowClip::kNone;
  SDL_SetRenderTarget(renderer_, target);
}

void SdlCanvasBackend::copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect* to) {
  draws_.copy();
  SDL_RenderCopy(renderer_, texture, from, to);
}

void SdlCanvasBackend::clear_target() {
  draws_.clear();
  SDL_RenderClear(renderer_);
}

void SdlCanvasBackend::bind_window(WindowClip clip) {
  if (bound_ != nullptr) set_target(nullptr);
  if (window_clip_ == clip) return;
  window_clip_ = clip;
  draws_.end_run();
  const SDL_Rect box{box_.x, box_.y, box_.w, box_.h};
  SDL_RenderSetViewport(renderer_, clip == WindowClip::kWhole ? nullptr : &box);
  // The clip is in the viewport's pixels: the port sits at its top left, as on the world target.
  const SDL_Rect port{0, 0, world_w_, world_h_};
  SDL_RenderSetClipRect(renderer_, clip == WindowClip::kPort ? &port : nullptr);
}

void SdlCanvasBackend::bind(Dest dest, SDL_Texture* surface) {
  switch (dest) {
    case Dest::kSurface:
      if (bound_ != surface) set_target(surface);
      return;
    case Dest::kWorld:
      if (last_used_target_) {
        make_world_live();
        if (bound_ != world_.get()) set_target(world_.get());
      } else {
        bind_window(WindowClip::kPort);
      }
      return;
    case Dest::kGui:
      bind_window(WindowClip::kBox);
      return;
    case Dest::kWindow:
      bind_window(WindowClip::kWhole);
      return;
  }
}

void SdlCanvasBackend::make_world_live() {
  if (world_live_ || !ensure_target(world_, world_w_, world_h_)) return;
  world_live_ = true;
  set_target(world_.get());
  SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
  clear_target();
}

void SdlCanvasBackend::fill(const SDL_Rect& rect, SDL_Color colour) {
  draws_.geometry(nullptr, -1);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
  SDL_RenderFillRect(renderer_, &rect);
}

void SdlCanvasBackend::copy_world_to_window() {
  make_world_live();
  if (!world_) return;
  bind_window(WindowClip::kBox);
  SDL_SetTextureBlendMode(world_.get(), SDL_BLENDMODE_NONE);
  const SDL_Rect port{0, 0, world_w_, world_h_};
  copy(world_.get(), nullptr, &port);
}

bool SdlCanvasBackend::plan_lens_copy() {
  if (!lens_allowed_ || !gl_.copies_from_window() || !world_begun_ || world_w_ <= 0 ||
      world_h_ <= 0)
    return false;
  // The world must be in the window whole: its port inside the letterbox, the letterbox inside
  // the window.
  if (box_.x < 0 || box_.y < 0 || world_w_ > box_.w || world_h_ > box_.h ||
      box_.x + box_.w > out_w_ || box_.y + box_.h > out_h_)
    return false;
  float u0 = 1, v0 = 1, u1 = 0, v1 = 0;
  for (const Command& c : commands_) {
    if (c.kind == Command::Kind::kCapture) return false;  // a snapshot of the world takes it all
    if (c.kind != Command::Kind::kDraw || !c.samples_world) continue;
    for (int i = c.first; i < c.first + c.count; ++i) {
      const SDL_FPoint t = listed_[size_t(i)].tex_coord;
      u0 = std::min(u0, t.x);
      u1 = std::max(u1, t.x);
      v0 = std::min(v0, t.y);
      v1 = std::max(v1, t.y);
    }
  }
  if (u1 < u0 || v1 < v0) return false;
  // Two pixels round what is sampled, so filtering never reaches past the copy's edges but where
  // they are the world's own. The copy grows in steps and never shrinks, so a texture is seldom
  // made, and always fills it: placed round the part sampled, inside the world.
  constexpr int kMargin = 2, kStep = 64;
  auto span = [](float lo, float hi, int size, int have, int* at) {
    const int a = std::max(0, int(std::floor(lo * float(size))) - kMargin);
    const int b = std::min(size, int(std::ceil(hi * float(size))) + kMargin);
    const int n = std::min(size, std::max(have, (b - a + kStep - 1) / kStep * kStep));
    *at = std::clamp(a - (n - (b - a)) / 2, 0, size - n);
    return n;
  };
  int x = 0, y = 0;
  const int w = span(u0, u1, world_w_, lens_ ? lens_w_ : 0, &x);
  const int h = span(v0, v1, world_h_, lens_ ? lens_h_ : 0, &y);
  const bool made = ensure_target(lens_, w, h);
  lens_w_ = made ? w : 0;
  lens_h_ = made ? h : 0;
  if (!made) return false;
  lens_x_ = x;
  lens_y_ = y;
  return true;
}

void SdlCanvasBackend::copy_lens() {
  bind_window(WindowClip::kBox);  // the window, whatever a surface drew last
  draws_.copy();
  lens_copied_ = gl_.copy_from_window(renderer_, lens_.get(), box_.x + lens_x_, box_.y + lens_y_,
                                      lens_w_, lens_h_, out_h_);
  // Should the driver refuse, this frame's lenses go missing and the next frames' sample a
  // world target.
  if (!lens_copied_) lens_allowed_ = false;
}

void SdlCanvasBackend::draw_lens(const Command& c, const SDL_Vertex* vertices) {
  if (!lens_copied_) return;
  // The copy's first row is the bottom one of its part of the world.
  const float w = float(world_w_), h = float(world_h_);
  const float lw = float(lens_w_), lh = float(lens_h_);
  const float top = float(lens_y_ + lens_h_);
  lens_vertices_.assign(vertices + c.first, vertices + c.first + c.count);
  for (SDL_Vertex& v : lens_vertices_)
    v.tex_coord = {(v.tex_coord.x * w - float(lens_x_)) / lw, (top - v.tex_coord.y * h) / lh};
  Command k = c;
  k.first = 0;
  bind(c.dest, c.target);
  draws_.geometry(lens_.get(), int(c.blend));
  draw(k, lens_.get(), lens_vertices_.data());
}

SDL_Vertex* SdlCanvasBackend::next_vertices(int n) {
  std::vector<SDL_Vertex>& into = recording_ ? listed_ : vertices_;
  if (!recording_) into.clear();
  into.resize(into.size() + size_t(n));
  return into.data() + (into.size() - size_t(n));
}

void SdlCanvasBackend::submit(SDL_Texture* texture, int count, int indices, BlendMode blend,
                              bool world) {
  Command c;
  c.kind = Command::Kind::kDraw;
  c.texture = texture;
  c.samples_world = world;
  c.blend = blend;
  c.count = count;
  c.indices = indices;
  c.first = recording_ ? int(listed_.size()) - count : 0;
  c.opaque = opaque_next_;
  opaque_next_ = false;
  submit(c);
}

void SdlCanvasBackend::submit(Command c) {
  if (current_surface_ != kNoSurface) {
    c.dest = Dest::kSurface;
    if (c.kind != Command::Kind::kCapture)
      c.target = surfaces_[size_t(current_surface_)].texture.get();
  } else {
    c.dest = phase_ == Phase::kWorld ? Dest::kWorld
             : phase_ == Phase::kGui ? Dest::kGui
                                     : Dest::kWindow;
  }
  if (recording_) {
    if (c.samples_world || c.kind == Command::Kind::kCapture) samples_world_ = true;
    commands_.push_back(c);
    return;
  }
  run(c, vertices_.data());
}

void SdlCanvasBackend::run(const Command& c, const SDL_Vertex* vertices) {
  using K = Command::Kind;
  switch (c.kind) {
    case K::kGuiBegins:
      if (lens_copy_)
        copy_lens();
      else if (last_used_target_)
        copy_world_to_window();
      return;
    case K::kCapture: {
      make_world_live();
      set_target(c.target);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      clear_target();
      if (world_) {
        // Colour replaces, alpha keeps the opaque clear.
        static const SDL_BlendMode kColourOnly = SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
            SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
        SDL_SetTextureBlendMode(world_.get(), kColourOnly);
        copy(world_.get(), nullptr, nullptr);
      }
      return;
    }
    case K::kClear:
      bind(c.dest, c.target);
      if (bound_ == nullptr && window_clip_ != WindowClip::kWhole) {
        // A clear covers the whole window whatever the viewport: the world or GUI is filled.
        const bool port = window_clip_ == WindowClip::kPort;
        fill({0, 0, port ? world_w_ : box_.w, port ? world_h_ : box_.h}, c.colour);
      } else {
        SDL_SetRenderDrawColor(renderer_, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
        clear_target();
      }
      return;
    case K::kDraw: {
      SDL_Texture* texture = c.texture;
      if (c.samples_world && lens_copy_) {
        draw_lens(c, vertices);
        return;
      }
      if (c.samples_world) {
        make_world_live();
        texture = world_.get();
        if (!texture) return;
      }
      bind(c.dest, c.target);
      draws_.geometry(texture, int(c.blend) + (c.opaque ? 16 : 0));
      draw(c, texture, vertices);
      return;
    }
  }
}

// One listed draw, with its blending and its filter: the frame and a redraw of its world
// between frames must sample each picture alike.
void SdlCanvasBackend::draw(const Command& c, SDL_Texture* texture, const SDL_Vertex* vertices) {
  if (c.opaque)
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  else
    set_blend(texture, c.blend);
  set_scale_mode(texture, c.opaque && c.indices == 6 && texel_for_pixel(vertices + c.first, texture)
                              ? SDL_ScaleModeNearest
                              : SDL_ScaleModeLinear);
  SDL_RenderGeometry(renderer_, texture, vertices + c.first, c.count,
                     c.indices ? quad_indices_.data() : nullptr, c.indices);
}

void SdlCanvasBackend::replay(bool direct) {
  last_used_target_ = !direct;
  world_live_ = false;
  const bool fills = box_.x == 0 && box_.y == 0 && box_.w == out_w_ && box_.h == out_h_;
  const bool port_fills = world_w_ >= box_.w && world_h_ >= box_.h;
  const SDL_Color world_colour{clear_.r, clear_.g, clear_.b, 255};
  bind_window(WindowClip::kWhole);
  size_t cover = 0;
  if (direct && world_begun_ && fills && port_fills) {
    // The world's clear colour over the whole window is the frame's one clear, left out when
    // the world's first draws are opaque pictures that cover it (the night backdrop).
    cover = opaque_cover_end();
    if (cover == 0) {
      SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
      clear_target();
    }
  } else if (!(world_begun_ && fills && port_fills)) {
    // Black bars (or a window the world does not cover); the copy covers the rest.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    clear_target();
    if (direct && world_begun_) {
      bind_window(WindowClip::kPort);
      fill({0, 0, world_w_, world_h_}, world_colour);
    }
  }
  for (size_t i = 0; i < commands_.size(); ++i) {
    run(commands_[i], listed_.data());
    if (i + 1 == cover) gl_.end_scene(renderer_);  // the cover alone, on the fast path
  }
  if (!direct && world_begun_ &&
      std::none_of(commands_.begin(), commands_.end(),
                   [](const Command& c) { return c.kind == Command::Kind::kGuiBegins; }))
    copy_world_to_window();
  bind_window(WindowClip::kWhole);
}

size_t SdlCanvasBackend::opaque_cover_end() const {
  std::vector<SDL_FRect> rects;
  size_t end = 0;
  for (size_t i = 0; i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    if (c.dest == Dest::kSurface) continue;  // off the window
    SDL_FRect r;
    if (c.kind != Command::Kind::kDraw || c.dest != Dest::kWorld || !c.opaque || c.indices != 6 ||
        !rectangle_of(listed_.data() + c.first, &r))
      break;
    rects.push_back(r);
    end = i + 1;
  }
  const bool covers = !rects.empty() && rectangles_cover(rects, std::min(world_w_, box_.w),
                                                         std::min(world_h_, box_.h));
  return covers ? end : 0;
}

void SdlCanvasBackend::set_scale_mode(SDL_Texture* texture, SDL_ScaleMode mode) {
  SDL_ScaleMode now = SDL_ScaleModeLinear;
  if (!texture || (SDL_GetTextureScaleMode(texture, &now) == 0 && now == mode)) return;
  // The renderer sets a texture's filter at once, under draws it has batched: those go first.
  SDL_RenderFlush(renderer_);
  SDL_SetTextureScaleMode(texture, mode);
}

void SdlCanvasBackend::redraw_world() {
  world_live_ = false;
  make_world_live();
  for (const Command& c : commands_)
    if (c.dest == Dest::kWorld && c.kind == Command::Kind::kDraw && !c.samples_world) {
      if (bound_ != world_.get()) set_target(world_.get());
      draw(c, c.texture, listed_.data());
    }
  last_used_target_ = true;  // the world target now holds the last frame's world
}

void SdlCanvasBackend::begin_frame(Color clear) {
  draws_.begin_frame();
  if (bound_) set_target(nullptr);  // the output's size is the bound target's
  SDL_GetRendererOutputSize(renderer_, &out_w_, &out_h_);
  box_ = fit_letterbox(out_w_, out_h_, surface_w_, surface_h_);
  gui_xf_ = {};
  gui_xf_.a = float(box_.w) / kScreenW;
  gui_xf_.d = float(box_.h) / kScreenH;
  gui_xf_.scale = std::sqrt(gui_xf_.a * gui_xf_.d);

  clear_ = clear;
  frame_done_ = false;
  world_begun_ = false;
  commands_.clear();
  listed_.clear();
  retired_.clear();
  text_.release_retired();
  recording_ = true;
  samples_world_ = false;
  current_surface_ = kNoSurface;
  phase_ = Phase::kGui;
  use_phase_target();
}

void SdlCanvasBackend::begin_world(const View& view) {
  // The port is in surface pixels; the letterbox shows the surface at its size.
  int tw = std::max(1, int(std::lround(double(view.port_w) * box_.w / surface_w_)));
  int th = std::max(1, int(std::lround(double(view.port_h) * box_.h / surface_h_)));

  // Room point -> turned about the view's centre -> stretched onto the port, centre to centre.
  // The turn is in the vertices, so the window and the world target show the same pixels.
  double kx = tw / std::max(view.w, 1e-6), ky = th / std::max(view.h, 1e-6);
  double rad = view.angle * kPi / 180.0, c = fmath::cos(rad), s = fmath::sin(rad);
  double cx = view.x + view.w / 2, cy = view.y + view.h / 2;
  Transform& t = world_xf_;
  t.a = float(kx * c);
  t.b = float(kx * s);
  t.c = float(-ky * s);
  t.d = float(ky * c);
  t.tx = float(tw / 2.0 - (kx * c * cx + kx * s * cy));
  t.ty = float(th / 2.0 - (-ky * s * cx + ky * c * cy));
  t.scale = float(std::sqrt(kx * ky));

  world_w_ = tw;
  world_h_ = th;
  phase_ = Phase::kWorld;
  current_surface_ = kNoSurface;
  use_phase_target();
  world_begun_ = true;
}

void SdlCanvasBackend::warm_up() {
  warmed_ = true;
  TexturePtr from, to;
  if (!ensure_target(from, 4, 4) || !ensure_target(to, 4, 4)) return;
  // One pixel in each way a frame draws, on scratch targets, not counted as any frame's draws.
  const SDL_Rect dot{0, 0, 1, 1};
  set_target(to.get());
  for (BlendMode mode : {BlendMode::kNormal, BlendMode::kAdditive, BlendMode::kSubtract}) {
    set_blend(from.get(), mode);
    SDL_RenderCopy(renderer_, from.get(), &dot, &dot);
  }
  SDL_SetTextureBlendMode(from.get(), SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, from.get(), &dot, &dot);
  set_target(nullptr);  // the window's next frame starts with a clear
  SDL_RenderCopy(renderer_, to.get(), &dot, &dot);
  SDL_RenderFlush(renderer_);
}

void SdlCanvasBackend::begin_gui() {
  phase_ = Phase::kGui;
  current_surface_ = kNoSurface;
  if (world_begun_) {
    Command c;
    c.kind = Command::Kind::kGuiBegins;
    submit(c);
  }
  use_phase_target();
}

void SdlCanvasBackend::end_frame() {
  finish_frame(true);
}

void SdlCanvasBackend::finish_frame(bool present) {
  phase_ = Phase::kIdle;
  current_surface_ = kNoSurface;
  use_phase_target();
  recording_ = false;
  // A frame that drew has built the code it needed as it went.
  if (std::any_of(commands_.begin(), commands_.end(),
                  [](const Command& c) { return c.kind != Command::Kind::kGuiBegins; }))
    warmed_ = true;
  lens_copied_ = false;
  lens_copy_ = samples_world_ && plan_lens_copy();
  replay(!samples_world_ || lens_copy_);
  lens_copy_ = false;
  // A world target or a lens's copy left unused a while goes back to the driver: the world's
  // is window-sized, and a room's lenses, a transition's snapshot come back as they are needed.
  constexpr int kIdleFrames = 120;
  world_idle_ = last_used_target_ ? 0 : world_idle_ + 1;
  lens_idle_ = lens_copied_ ? 0 : lens_idle_ + 1;
  if (world_idle_ == kIdleFrames) world_.reset();
  if (lens_idle_ == kIdleFrames) lens_.reset();
  kept_ok_ = keep_frames_ && keep_frame();
  if (!present) return;
  SDL_RenderPresent(renderer_);
  frame_done_ = true;
  ++frame_number_;
  if (frame_number_ % 60 == 0) let_go_idle_textures();
  if (presented_hook_) presented_hook_();
  // Once the first frame is out, which must not wait for it.
  if (!warmed_) warm_up();
  if (uploaded_this_frame_) {
    uploaded_this_frame_ = false;
    // Uploads leave megabytes of freed staging buffers (ours and the driver's) in the heap;
    // frames that upload are few, so they hand them back. (A small texture let go and made
    // again leaves little.)
    give_back_free_memory();
  }
}

SDL_Texture* SdlCanvasBackend::picture_texture(const Picture& pic, int frame) {
  if (frame < 0 || frame >= pic.frame_count()) return nullptr;
  const Image& image = pic.frames[size_t(frame)];
  if (image.w <= 0 || image.h <= 0) return nullptr;
  FrameTexture& made = textures_[&image];
  last_opaque_ = made.opaque;
  made.used = frame_number_;
  if (made.texture && made.pixels == image.pixels_key()) return made.texture.get();
  if (!image.has_pixels()) return nullptr;  // pixels let go before they were ever drawn
  if (made.texture) retired_.push_back(std::move(made.texture));  // listed draws may use it
  made.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image.w, image.h));
  if (!made.texture) {
    std::fprintf(stderr, "pelmaxo: cannot make a texture for picture %s: %s\n", pic.name.c_str(),
                 SDL_GetError());
    return nullptr;
  }
  std::vector<uint8_t> pixels = image.rgba.empty() ? std::move(image.unpacked().rgba) : image.rgba;
  bleed_edges(pixels, image.w, image.h);
  made.opaque = true;
  for (size_t i = 3; i < pixels.size() && made.opaque; i += 4) made.opaque = pixels[i] == 255;
  last_opaque_ = made.opaque;
  gl_.fill(made.texture.get(), image.w, image.h, pixels);
  SDL_SetTextureScaleMode(made.texture.get(), SDL_ScaleModeLinear);
  made.pixels = image.pixels_key();
  uploaded_this_frame_ = uploaded_this_frame_ || !made.let_go;
  made.let_go = false;
  if (uploaded_) {
    uploaded_(pic, frame);
    made.pixels = image.pixels_key();  // null if they went
  }
  return made.texture.get();
}

void SdlCanvasBackend::let_go_idle_textures() {
  // Five seconds unused, at most 256 KB: made again in a fraction of a millisecond.
  constexpr uint64_t kIdleFrames = 300;
  constexpr size_t kSmall = 256 * 1024;
  for (auto& [image, made] : textures_)
    if (made.texture && frame_number_ - made.used > kIdleFrames &&
        size_t(image->w) * size_t(image->h) * 4 <= kSmall && image->has_pixels() &&
        made.pixels == image->pixels_key()) {
      made.texture.reset();  // the frame is out: no listed draw uses it
      made.let_go = true;
    }
}

int SdlCanvasBackend::picture_textures() const {
  return int(std::count_if(textures_.begin(), textures_.end(),
                           [](const auto& entry) { return entry.second.texture != nullptr; }));
}

// Geometry without a texture takes the renderer's own draw blend mode, hence the two calls. A
// refused mode is reported once, not at each draw, and the drawing goes ahead anyway.
void SdlCanvasBackend::set_blend(SDL_Texture* texture, BlendMode blend) {
  int failed = texture ? SDL_SetTextureBlendMode(texture, sdl_blend(blend))
                       : SDL_SetRenderDrawBlendMode(renderer_, sdl_blend(blend));
  if (failed && !blend_warned_) {
    blend_warned_ = true;
    std::fprintf(stderr, "pelmaxo: this renderer cannot blend some effects: %s\n", SDL_GetError());
  }
}

void SdlCanvasBackend::quad(SDL_Texture* texture, float x, float y, const float corners[8],
                            float u0, float v0, float u1, float v1, Color color, float alpha,
                            BlendMode blend, bool snap) {
  const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
  SDL_Color col{color.r, color.g, color.b, alpha_byte(alpha)};
  SDL_Vertex* v = next_vertices(4);
  for (int i = 0; i < 4; ++i) {
    v[i].position = xf_.apply(x + corners[i * 2], y + corners[i * 2 + 1]);
    v[i].color = col;
    v[i].tex_coord = {uv[i * 2], uv[i * 2 + 1]};
  }
  if (snap && xf_.b == 0 && xf_.c == 0) {
    // Whole-pixel placement keeps glyphs sharp.
    float dx = std::round(v[0].position.x) - v[0].position.x;
    float dy = std::round(v[0].position.y) - v[0].position.y;
    for (int i = 0; i < 4; ++i) {
      v[i].position.x += dx;
      v[i].position.y += dy;
    }
  }
  grow_quad_indices(6);
  submit(texture, 4, 6, blend);
}

void SdlCanvasBackend::grow_quad_indices(size_t n) {
  for (size_t q = quad_indices_.size() / 6; q < (n + 5) / 6; ++q)
    for (int k : kQuadIndices) quad_indices_.push_back(int(q * 4) + k);
}

namespace {
// The corners of a w x h box whose (ox, oy) point sits at the origin, scaled, then turned
// counterclockwise on a y-down screen: x' = cos dx + sin dy, y' = -sin dx + cos dy.
void turned_box(float w, float h, float ox, float oy, float xscale, float yscale, float angle,
                float out[8]) {
  float x0 = -ox * xscale, x1 = (w - ox) * xscale;
  float y0 = -oy * yscale, y1 = (h - oy) * yscale;
  const float local[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
  float c = 1, s = 0;
  if (angle != 0) {
    c = fmath::cos(angle * kPi / 180);
    s = fmath::sin(angle * kPi / 180);
  }
  for (int i = 0; i < 4; ++i) {
    float dx = local[i * 2], dy = local[i * 2 + 1];
    out[i * 2] = c * dx + s * dy;
    out[i * 2 + 1] = -s * dx + c * dy;
  }
}
}  // namespace

void SdlCanvasBackend::picture(const Picture& pic, int frame, float x, float y, float xscale,
                               float yscale, float angle, Color color, float alpha,
                               BlendMode blend) {
  SDL_Texture* tex = picture_texture(pic, frame);
  if (!tex) return;
  const Image& image = pic.frames[size_t(frame)];
  float corners[8];
  turned_box(float(image.w), float(image.h), pic.xorigin, pic.yorigin, xscale, yscale, angle,
             corners);
  opaque_next_ = last_opaque_ && blend == BlendMode::kNormal && alpha >= 1;
  quad(tex, x, y, corners, 0, 0, 1, 1, color, alpha, blend);
}

void SdlCanvasBackend::picture_part(const Picture& pic, int frame, int left, int top, int w, int h,
                                    float x, float y, float xscale, float yscale, Color color,
                                    float alpha, BlendMode blend) {
  SDL_Texture* tex = picture_texture(pic, frame);
  if (!tex) return;
  const Image& image = pic.frames[size_t(frame)];
  // A part reaching past the picture is cut to it; what remains stays where it was.
  int l = std::max(left, 0), t = std::max(top, 0);
  // The sums use the requested left and top, not the cut ones, so cutting one side leaves the
  // opposite edge alone.
  int r = std::min(left + w, image.w), b = std::min(top + h, image.h);
  if (r <= l || b <= t) return;
  // With left -4, w 20 and xscale 2 on a wide enough picture, l is 0 and r is 16: x moves right by
  // 8 and 32 units are drawn, not 40.
  x += float(l - left) * xscale;
  y += float(t - top) * yscale;
  float pw = float(r - l) * xscale, ph = float(b - t) * yscale;
  const float corners[8] = {0, 0, pw, 0, pw, ph, 0, ph};
  quad(tex, x, y, corners, float(l) / image.w, float(t) / image.h, float(r) / image.w,
       float(b) / image.h, color, alpha, blend);
}

void SdlCanvasBackend::triangles(const Picture* pic, int frame, const DrawVertex* vertices,
                                 int count, BlendMode blend) {
  SDL_Texture* tex = nullptr;
  if (pic) {
    tex = picture_texture(*pic, frame);
    // A null pic asks for plain coloured triangles, but a picture that has no texture must not
    // fall back to them.
    if (!tex) return;
  }
  geometry(tex, vertices, count, blend);
}

void SdlCanvasBackend::world_triangles(const DrawVertex* vertices, int count, BlendMode blend) {
  // The world target still holds this frame's world once the GUI draws: no copy is made.
  if (phase_ != Phase::kGui || current_surface_ != kNoSurface || !world_begun_) return;
  geometry(nullptr, vertices, count, blend, 0, true);
}

void SdlCanvasBackend::quads(const Picture& pic, int frame, const DrawVertex* vertices, int count,
                             BlendMode blend) {
  SDL_Texture* tex = picture_texture(pic, frame);
  if (!tex) return;
  count -= count % 4;
  const size_t n = size_t(std::max(count, 0)) / 4 * 6;
  grow_quad_indices(n);
  geometry(tex, vertices, count, blend, int(n));
}

void SdlCanvasBackend::geometry(SDL_Texture* tex, const DrawVertex* vertices, int count,
                                BlendMode blend, int index_count, bool world) {
  if (index_count == 0) count -= count % 3;
  if (count <= 0 || index_count < 0) return;
  SDL_Vertex* out = next_vertices(count);
  for (int i = 0; i < count; ++i) {
    const DrawVertex& d = vertices[i];
    SDL_Vertex& v = out[i];
    v.position = xf_.apply(d.x, d.y);
    v.color = {d.color.r, d.color.g, d.color.b, alpha_byte(d.alpha)};
    v.tex_coord = {d.u, d.v};
    if (world) {
      // SDL refuses a whole geometry call with one coordinate outside 0..1, and lenses reach
      // past the screen's edges: there the image's edge stretches, as a clamped sampler shows.
      v.tex_coord = {std::clamp(d.u, 0.0f, 1.0f), std::clamp(d.v, 0.0f, 1.0f)};
    }
  }
  submit(tex, count, index_count, blend, world);
}

void SdlCanvasBackend::text(FontId font, std::string_view text, float x, float y, HAlign halign,
                            VAlign valign, Color color, float alpha, BlendMode blend) {
  text_scaled(font, text, x, y, 1, 1, halign, valign, color, alpha, blend);
}

void SdlCanvasBackend::text_size(FontId font, std::string_view text, float* w, float* h) {
  measure(font, text, 1, 1, w, h);
}

SurfaceId SdlCanvasBackend::create_surface(int w, int h) {
  Surface s;
  s.w = std::max(w, 1);
  s.h = std::max(h, 1);
  s.texture.reset(
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, s.w, s.h));
  if (!s.texture) {
    std::fprintf(stderr, "pelmaxo: cannot create a %dx%d surface: %s\n", s.w, s.h, SDL_GetError());
    return kNoSurface;
  }
  SDL_SetTextureScaleMode(s.texture.get(), SDL_ScaleModeLinear);
  // A new surface starts transparent.
  SDL_Texture* was = bound_;
  set_target(s.texture.get());
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  clear_target();
  set_target(was);

  auto slot =
      std::find_if(surfaces_.begin(), surfaces_.end(), [](const Surface& f) { return !f.texture; });
  SurfaceId id = SurfaceId(slot - surfaces_.begin());
  if (slot == surfaces_.end())
    surfaces_.push_back(std::move(s));
  else
    *slot = std::move(s);
  return id;
}

void SdlCanvasBackend::free_surface(SurfaceId id) {
  if (id < 0 || id >= SurfaceId(surfaces_.size())) return;
  if (id == current_surface_) set_target(kNoSurface);
  retired_.push_back(std::move(surfaces_[size_t(id)].texture));  // listed draws may use it
  surfaces_[size_t(id)] = Surface{};
}

void SdlCanvasBackend::set_target(SurfaceId id) {
  if (id < 0 || id >= SurfaceId(surfaces_.size()) || !surfaces_[size_t(id)].texture) {
    current_surface_ = kNoSurface;
    use_phase_target();
    return;
  }
  current_surface_ = id;
  xf_ = Transform{};
}

void SdlCanvasBackend::clear_target(Color color, float alpha) {
  Command c;
  c.kind = Command::Kind::kClear;
  c.colour = {color.r, color.g, color.b, alpha_byte(alpha)};
  submit(c);
}

void SdlCanvasBackend::surface(SurfaceId id, float x, float y, float xscale, float yscale,
                               float angle, Color color, float alpha, BlendMode blend) {
  // A surface cannot be drawn onto itself, as its texture is the current target.
  if (id < 0 || id >= SurfaceId(surfaces_.size()) || id == current_surface_) return;
  const Surface& s = surfaces_[size_t(id)];
  if (!s.texture) return;
  float corners[8];
  turned_box(float(s.w), float(s.h), 0, 0, xscale, yscale, angle, corners);
  quad(s.texture.get(), x, y, corners, 0, 0, 1, 1, color, alpha, blend);
}

bool SdlCanvasBackend::read_frame(Image* out) {
  if (!frame_done_ || phase_ != Phase::kIdle || !kept_ok_) return false;
  *out = kept_;
  return true;
}

void SdlCanvasBackend::read_window(Image* out) {
  bind_window(WindowClip::kWhole);
  const SDL_Rect box{box_.x, box_.y, box_.w, box_.h};
  *out = Image(box_.w, box_.h);
  if (SDL_RenderReadPixels(renderer_, &box, SDL_PIXELFORMAT_RGBA32, out->rgba.data(), box_.w * 4) !=
      0)
    out->rgba.clear();
}

bool SdlCanvasBackend::keep_frame() {
  read_window(&kept_);
  if (!kept_.rgba.empty() && (box_.w != surface_w_ || box_.h != surface_h_)) {
    // The letterbox at the window's size, stretched back to the drawing surface's.
    TexturePtr shown(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       box_.w, box_.h));
    if (!shown || !ensure_target(readback_, surface_w_, surface_h_)) {
      kept_.rgba.clear();
    } else {
      SDL_UpdateTexture(shown.get(), nullptr, kept_.rgba.data(), box_.w * 4);
      SDL_SetTextureScaleMode(shown.get(), SDL_ScaleModeLinear);
      SDL_SetTextureBlendMode(shown.get(), SDL_BLENDMODE_NONE);
      set_target(readback_.get());
      copy(shown.get(), nullptr, nullptr);
      kept_ = Image(surface_w_, surface_h_);
      if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, kept_.rgba.data(),
                               surface_w_ * 4) != 0)
        kept_.rgba.clear();
      bind_window(WindowClip::kWhole);
    }
  }
  if (kept_.rgba.empty()) {
    std::fprintf(stderr, "pelmaxo: cannot read the frame back: %s\n", SDL_GetError());
    return false;
  }
  // The window shows the frame opaque, whatever alpha it kept.
  for (size_t i = 3; i < kept_.rgba.size(); i += 4) kept_.rgba[i] = 255;
  return true;
}

bool SdlCanvasBackend::screenshot(const std::string& png_path) {
  Image frame;
  // A file that cannot be written is the caller's to report: the headless run stops on it.
  return read_frame(&frame) && write_png(png_path, frame);
}

int SdlCanvasBackend::glyph_pixels(FontId font, float scale) const {
  // Glyphs are made at the size they will have on the target: logical size 32 under a transform
  // scale of 0.5 and a text scale of 2 needs 32 pixels.
  return std::max(1, int(std::lround(SdlText::logical_size(font) * xf_.scale * scale)));
}

void SdlCanvasBackend::measure(FontId font, std::string_view text, float xscale, float yscale,
                               float* w, float* h) {
  *w = 0;
  *h = 0;
  // Also keeps the division by yscale below from meeting zero.
  if (!text_.has_font() || yscale <= 0) return;
  float unit = 1.0f / xf_.scale;
  // Glyphs are made for the vertical scale alone, so the width is corrected by |xscale| / yscale.
  // The last line counts its full height and the others their line skip.
  int px = glyph_pixels(font, yscale);
  int widest = 0;
  int lines = for_each_line(text, [&](std::string_view line, int) {
    widest = std::max(widest, text_.line(font, px, line).w);
  });
  *w = float(widest) * unit * std::fabs(xscale) / yscale;
  *h = float((lines - 1) * text_.line_skip(font, px) + text_.line_height(font, px)) * unit;
}

void SdlCanvasBackend::text_scaled(FontId font, std::string_view text, float x, float y,
                                   float xscale, float yscale, HAlign halign, VAlign valign,
                                   Color color, float alpha, BlendMode blend) {
  if (!text_.has_font() || text.empty() || yscale <= 0 || xscale == 0) return;
  float w = 0, h = 0;
  // Measured with the same scales as the drawing, so the height used for vertical alignment
  // matches the lines drawn.
  measure(font, text, xscale, yscale, &w, &h);
  float unit = 1.0f / xf_.scale;  // units per glyph pixel
  float stretch = std::fabs(xscale) / yscale;
  int px = glyph_pixels(font, yscale);
  float skip = float(text_.line_skip(font, px)) * unit;
  float top = valign == VAlign::kTop ? y : valign == VAlign::kMiddle ? y - h / 2 : y - h;
  for_each_line(text, [&](std::string_view line, int index) {
    SdlText::Line l = text_.line(font, px, line);
    // A line without a texture draws nothing, but its index has been counted, so the lines below
    // keep their places.
    if (!l.texture) return;
    float lw = float(l.w) * unit * stretch, lh = float(l.h) * unit;
    // Each line is aligned by its own width, not by the widest.
    float left = halign == HAlign::kLeft ? x : halign == HAlign::kCenter ? x - lw / 2 : x - lw;
    const float corners[8] = {0, 0, lw, 0, lw, lh, 0, lh};
    // Snapping is kept for unstretched text, where a glyph pixel covers about one target pixel. A
    // negative xscale counts by its size only and does not mirror.
    quad(l.texture, left, top + float(index) * skip, corners, 0, 0, 1, 1, color, alpha, blend,
         stretch == 1);
  });
}

// box_ follows at the next begin_frame, while begin_world and read_frame use these at once, so a
// change belongs between frames. At least 1, as begin_world divides by them.
void SdlCanvasBackend::set_surface_size(int w, int h) {
  surface_w_ = std::max(w, 1);
  surface_h_ = std::max(h, 1);
}

void SdlCanvasBackend::capture_world(SurfaceId target) {
  if (target < 0 || target >= SurfaceId(surfaces_.size()) || !surfaces_[size_t(target)].texture)
    return;
  Command c;
  c.kind = Command::Kind::kCapture;
  c.target = surfaces_[size_t(target)].texture.get();
  if (recording_) {
    submit(c);
    return;
  }
  // Between frames: the world drawn last, which a frame straight into the window did not keep.
  if (!world_begun_) return;
  if (!last_used_target_) redraw_world();
  run(c, listed_.data());
}

}  // namespace pel
