// Command line: picks the window or the headless runner and runs the game.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frame/session.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/sdl/sdl_video.h"
#include "runtime/input_script.h"

namespace {

struct Options {
  pel::SessionOptions session;
  bool headless = false;
  long frames = -1;
  std::string input_path;
  std::vector<std::pair<long, std::string>> screenshots;
  int window_w = 0, window_h = 0;
  bool fullscreen = false;
  bool stats = false;
  // The screen the display fitting measures (headless; a window measures itself), and the
  // services' scripted answers. Without --answer the player answers the quit question.
  int device_w = 720, device_h = 1280;
  bool device_set = false;
  std::string network = "on", ads = "ready", answer;
};

const char kUsage[] =
    "usage: pelmaxo [--room NAME] [--save-dir DIR] [--seed N] [--hd 0|1] [--bot] [--window WxH] "
    "[--fullscreen] [--stats]\n"
    "       pelmaxo --headless --frames N [--room NAME] [--save-dir DIR] [--seed N] [--hd 0|1]\n"
    "               [--bot] [--input FILE] [--trace FILE|-] [--watch KIND]... "
    "[--screenshot FRAME:FILE.png]...\n"
    "               [--device WxH] [--network on|off] [--ads ready|none] [--answer yes|no]\n";

int bad(const std::string& message) {
  std::fprintf(stderr, "pelmaxo: %s\n", message.c_str());
  return 2;
}

template <class T>
bool parse_int(const std::string& s, T* out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), *out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parse_size(const std::string& s, int* w, int* h) {
  auto x = s.find('x');
  return x != std::string::npos && parse_int(s.substr(0, x), w) && parse_int(s.substr(x + 1), h) &&
         *w > 0 && *h > 0;
}

// Fills options; returns an exit code >= 0 to stop with.
int parse(int argc, char** argv, Options* o) {
  std::vector<std::string> a(argv + 1, argv + argc);
  for (size_t i = 0; i < a.size(); ++i) {
    const std::string& k = a[i];
    auto value = [&](std::string* v) {
      if (i + 1 >= a.size()) return false;
      *v = a[++i];
      return true;
    };
    std::string v;
    if (k == "--help" || k == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (k == "--headless") {
      o->headless = true;
    } else if (k == "--fullscreen") {
      o->fullscreen = true;
    } else if (k == "--stats") {
      o->stats = true;
    } else if (k == "--bot") {
      o->session.bot = true;
    } else if (!value(&v)) {
      return bad(k.rfind("--", 0) == 0 ? k + " needs a value" : "unknown argument '" + k + "'");
    } else if (k == "--room") {
      o->session.room = v;
    } else if (k == "--save-dir") {
      o->session.save_dir = v;
    } else if (k == "--seed") {
      if (!parse_int(v, &o->session.seed)) return bad("--seed needs a whole number");
    } else if (k == "--hd") {
      if (v != "0" && v != "1") return bad("--hd is 0 or 1");
      o->session.hd = v == "1";
    } else if (k == "--frames") {
      if (!parse_int(v, &o->frames) || o->frames < 0) return bad("--frames needs a count");
    } else if (k == "--input") {
      o->input_path = v;
    } else if (k == "--trace") {
      o->session.trace_path = v;
    } else if (k == "--watch") {
      o->session.watch.push_back(v);
    } else if (k == "--screenshot") {
      auto colon = v.find(':');
      long f = 0;
      if (colon == std::string::npos || !parse_int(v.substr(0, colon), &f) || f < 1 ||
          colon + 1 >= v.size())
        return bad("--screenshot needs FRAME:FILE.png");
      o->screenshots.push_back({f, v.substr(colon + 1)});
    } else if (k == "--window") {
      if (!parse_size(v, &o->window_w, &o->window_h)) return bad("--window needs WxH");
    } else if (k == "--device") {
      if (!parse_size(v, &o->device_w, &o->device_h)) return bad("--device needs WxH");
      o->device_set = true;
    } else if (k == "--network") {
      if (v != "on" && v != "off") return bad("--network is on or off");
      o->network = v;
    } else if (k == "--ads") {
      if (v != "ready" && v != "none") return bad("--ads is ready or none");
      o->ads = v;
    } else if (k == "--answer") {
      if (v != "yes" && v != "no") return bad("--answer is yes or no");
      o->answer = v;
    } else {
      return bad("unknown argument '" + k + "'");
    }
  }
  o->session.services.network = o->network == "on";
  o->session.services.ads_ready = o->ads == "ready";
  if (!o->answer.empty()) o->session.services.answer = o->answer == "yes";
  o->session.services.display_w = o->device_w;
  o->session.services.display_h = o->device_h;
  if (o->headless && o->frames < 0) return bad("--headless needs --frames N");
  if (!o->headless && (o->frames >= 0 || !o->input_path.empty() || !o->screenshots.empty() ||
                       o->device_set || !o->answer.empty()))
    return bad("--frames, --input, --screenshot, --device and --answer need --headless");
  return -1;
}

int run_headless(Options& o) {
  pel::InputScript script;
  if (!o.input_path.empty()) {
    std::ifstream in(o.input_path, std::ios::binary);
    if (!in) return bad("cannot read the input file " + o.input_path);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto parsed = pel::parse_input_script(text.str(), &error);
    if (!parsed) return bad(o.input_path + ": " + error);
    script = std::move(*parsed);
  }
  pel::prepare_art();  // made while SDL starts
  std::unique_ptr<pel::SdlVideo> video;
  if (!o.screenshots.empty()) {
    std::string error;
    video = pel::SdlVideo::open_offscreen(&error);
    if (!video) return bad("screenshots need the offscreen renderer: " + error);
  }
  std::string error;
  pel::Session session(o.session, &error);
  if (!session.ok()) return bad(error);
  pel::Canvas& canvas = session.rt().canvas();
  pel::CanvasBackend& null_backend = canvas.backend();
  static const std::vector<pel::InputEvent> kNone;
  for (long f = 1; f <= o.frames; ++f) {
    auto it = script.find(f);
    session.step(it == script.end() ? kNone : it->second);
    // Only frames that are photographed are rasterised; the rest run their draw handlers.
    std::vector<std::string> shots;
    for (const auto& [frame, file] : o.screenshots)
      if (frame == f) shots.push_back(file);
    canvas.set_backend(shots.empty() ? null_backend : video->canvas());
    session.draw();
    for (const std::string& file : shots)
      if (!video->canvas().screenshot(file))
        std::fprintf(stderr, "pelmaxo: could not write the screenshot %s\n", file.c_str());
    canvas.set_backend(null_backend);
    session.finish();
    if (session.rt().game_end_requested()) break;
  }
  session.trace_end();
  return 0;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

int run_window(Options& o) {
  // Made while the window opens; loops beyond the first follow during play.
  pel::prepare_art(true);
  std::string error;
  auto video = pel::SdlVideo::open_window(o.window_w, o.window_h, o.fullscreen, &error);
  if (!video) return bad("cannot open a window: " + error);
  o.session.canvas = &video->canvas();
  video->pixel_size(&o.session.services.display_w, &o.session.services.display_h);
  pel::Session session(o.session, &error);
  if (!session.ok()) return bad(error);
  auto audio = pel::SdlAudioOutput::open(session.rt().mixer());
  pel::AudioOutput* speakers = audio.get();
  session.set_audio_output(std::move(audio));
  using clock = std::chrono::steady_clock;
  const auto t0 = clock::now();
  auto seconds = [&] { return std::chrono::duration<double>(clock::now() - t0).count(); };
  session.rt().set_clock([&] { return seconds() * 1000.0; });

  pel::Canvas& canvas = session.rt().canvas();
  pel::NullCanvasBackend null_backend;
  const double refresh = video->refresh_rate() > 0 ? video->refresh_rate() : 60;
  std::vector<pel::InputEvent> events;
  std::vector<double> frame_ms;
  double accumulator = 0, last = seconds();
  bool quit = false, away = false;
  while (!quit && !session.rt().game_end_requested()) {
    video->poll_events(events);
    for (const auto& e : events) {
      if (e.type == pel::InputEvent::Type::kQuit) quit = true;
      // Away from the window the game holds still, its sound too, until focus comes back.
      if (e.type == pel::InputEvent::Type::kFocusLost ||
          e.type == pel::InputEvent::Type::kFocusGained)
        speakers->set_paused(away = e.type == pel::InputEvent::Type::kFocusLost);
    }
    double now = seconds(), dt = now - last;
    last = now;
    if (away) {
      accumulator = 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // Vsync delivers whole refresh periods with jitter: snap to them so the game steps evenly.
    double periods = std::round(dt * refresh);
    if (periods >= 1 && std::abs(dt - periods / refresh) < 0.002) dt = periods / refresh;
    accumulator = std::min(accumulator + dt, 0.1);  // after a stall, catch up at most 0.1 s
    const double step = 1.0 / std::max(1, session.rt().room_speed());
    int steps = int(accumulator / step + 1e-6);
    accumulator -= steps * step;
    for (int i = 0; i < steps; ++i) {
      double start = seconds();
      session.step(events);
      events.clear();
      // Every frame runs its draw handlers; only the last of a catch-up batch is shown.
      canvas.set_backend(i + 1 == steps ? video->canvas()
                                        : static_cast<pel::CanvasBackend&>(null_backend));
      session.draw();
      canvas.set_backend(video->canvas());
      session.finish();
      frame_ms.push_back((seconds() - start) * 1000.0);
    }
    if (steps == 0) {
      // Nothing due yet: wait a little instead of spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  if (o.stats)
    std::fprintf(stderr, "pelmaxo: %zu frames, frame time ms p50 %.2f p95 %.2f p99 %.2f\n",
                 frame_ms.size(), percentile(frame_ms, 0.5), percentile(frame_ms, 0.95),
                 percentile(frame_ms, 0.99));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (int code = parse(argc, argv, &o); code >= 0) return code;
  return o.headless ? run_headless(o) : run_window(o);
}
