/*
 * Reads notice fields, asks the runtime's registry about kinds, and converts between hspeed/vspeed
 * and speed with direction. Only the two components are stored, so last_direction_ supplies the
 * angle when both are zero.
 */
#include "runtime/instance.h"

#include <charconv>
#include <cmath>

#include "runtime/fmath.h"
#include "runtime/runtime.h"

namespace pel {

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}

std::string_view Notice::text(std::string_view key) const {
  for (const auto& [k, v] : fields)
    if (k == key) return v;
  return {};
}

// The whole text must be consumed: "12" gives 12, while "12x", an empty value or an overflow gives
// the fallback.
long Notice::number(std::string_view key, long fallback) const {
  std::string_view v = text(key);
  long n = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), n);
  return !v.empty() && r.ec == std::errc() && r.ptr == v.data() + v.size() ? n : fallback;
}

const std::string& Instance::kind_name() const {
  return rt_->kinds().info(kind_).name;
}

bool Instance::is(KindId kind) const {
  return rt_->kinds().is_a(kind_, kind);
}

bool Instance::is(std::string_view kind) const {
  KindId k = rt_->kinds().find(kind);
  return k != kNoKind && rt_->kinds().is_a(kind_, k);
}

double Instance::speed() const {
  return std::sqrt(hspeed * hspeed + vspeed * vspeed);
}

double Instance::direction() const {
  if (hspeed == 0 && vspeed == 0) return last_direction_;
  // y grows downwards, hence the minus: vspeed -3 alone gives 90, and vspeed 3 gives -90, returned
  // as 270.
  double d = fmath::atan2(-vspeed, hspeed) / kDegToRad;
  return d < 0 ? d + 360 : d;
}

void Instance::set_motion(double s, double d) {
  // Kept even for speed 0, so set_motion(0, 90) and then set_speed(5) moves upwards.
  last_direction_ = d;
  hspeed = s * fmath::cos(d * kDegToRad);
  vspeed = -s * fmath::sin(d * kDegToRad);
}

void Instance::set_speed(double s) {
  double d = direction();
  set_motion(s, d);
}

void Instance::set_direction(double d) {
  set_motion(speed(), d);
}

void Instance::draw_self() {
  if (sprite_index == kNoPicture) return;
  rt_->canvas().picture(sprite_index, int(std::floor(image_index)), x, y, image_xscale,
                        image_yscale, image_angle, image_blend, image_alpha);
}

}  // namespace pel
