// Command line: picks the window or the headless runner and runs the game.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "art/pictures/pictures.h"
#include "art/sounds/music.h"
#include "art/sounds/tracks.h"
#include "cli/command_line.h"
#include "cli/headless_run.h"
#include "cli/window_loop.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/window_state.h"
#include "runtime/art_pack.h"
#include "runtime/pixel_store.h"
#include "runtime/plain_text.h"

namespace {

// One line whatever the message holds: a file name may carry a line break or a terminal's
// escape sequence, and a value from a file may be long (the list of rooms is the longest
// message of our own).
constexpr size_t kLineChars = 1000;

void say(const std::string& message) {
  std::fprintf(stderr, "pelmaxo: %s\n", pel::printable(message, kLineChars).c_str());
}

int bad(const std::string& message) {
  say(message);
  return 2;
}

std::string trace_name(const std::string& path) {
  return path == "-" ? "standard output" : path;
}

int run_headless(pel::CommandLine& o) {
  // Made while SDL starts. Only screenshots draw pictures: without them no pixels are kept.
  pel::prepare_art(false, o.screenshots.empty() ? pel::PixelUse::kNone : pel::PixelUse::kFull);
  std::unique_ptr<pel::SdlVideo> video;
  if (!o.screenshots.empty()) {
    std::string error;
    video = pel::SdlVideo::open_offscreen(&error);
    if (!video) return bad("screenshots need the offscreen renderer: " + error);
  }
  pel::HeadlessRun run(o);
  if (!run.ok()) return bad(run.error());
  while (run.going()) {
    const long f = run.done() + 1;
    std::vector<std::string> shots;
    for (const auto& [frame, file] : o.screenshots)
      if (frame == f) shots.push_back(file);
    if (shots.empty()) {
      run.frame();
      continue;
    }
    run.frame(&video->canvas(), [&](long) {
      for (const std::string& file : shots)
        if (!video->canvas().screenshot(file)) return "could not write the screenshot " + file;
      return std::string();
    });
  }
  if (!run.ok() || !run.finish()) return bad(run.error());
  return 0;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Paints every picture and renders every loop into the pack a window of this very build reads
// them from.
int bake_art(const std::string& path) {
  const std::string key = pel::program_build_key();
  if (key.empty()) return bad("this build has no build ID to stamp the art pack with");
  pel::PictureBank bank;
  pel::art::make_pictures(bank, pel::PixelUse::kPacked);
  std::vector<pel::PackedLoop> loops;
  for (const pel::art::Track& track : pel::art::music_tracks()) {
    const pel::art::StereoLoop loop = pel::art::render(track);
    loops.push_back(
        {std::string(track.name), pel::encode_samples(loop.left), pel::encode_samples(loop.right)});
  }
  std::string error;
  return pel::write_art_pack(bank, loops, key, path, &error) ? 0 : bad(error);
}

int run_window(pel::CommandLine& o) {
  // The pictures and loops are read from this build's art pack once the window's first frame is
  // out, or painted and rendered then where there is none; the effects are made while the window
  // opens. Pictures not drawn yet wait packed in the pack, or in a scratch file, or in memory if
  // neither can be had.
  pel::pixel_store().open_when_used(pel::scratch_folder());
  pel::prepare_art(true, pel::PixelUse::kPacked, true,
                   o.session.room.empty() || o.session.room == "home", pel::art_pack_path());
  std::string error;
  // The window comes back where it was, unless the command line places it for this run; such a
  // run leaves the remembered place as it was.
  const bool placed = o.window_w > 0 || o.fullscreen;
  const std::filesystem::path state_dir = pel::window_state_dir();
  const std::optional<pel::WindowState> remembered =
      placed ? std::nullopt : pel::load_window_state(state_dir);
  auto video = pel::SdlVideo::open_window(
      o.window_w, o.window_h,
      o.fullscreen || o.session.services.settings.player.fullscreen ||
          (remembered && remembered->fullscreen),
      &error, remembered ? std::optional(remembered->rect) : std::nullopt);
  if (!video) return bad("cannot open a window: " + error);
  o.session.services.fullscreen = [v = video.get()](bool on) { v->set_fullscreen(on); };
  o.session.canvas = &video->canvas();
  video->canvas().on_uploaded(pel::release_picture_frame);  // a picture lives once, as a texture
  video->pixel_size(&o.session.services.display_w, &o.session.services.display_h);
  pel::Session session(o.session, &error);
  if (!session.ok()) return bad(error);
  // The sound card opens beside the first frames, which wait for nothing.
  auto audio = std::make_unique<pel::OpeningAudioOutput>(session.rt().mixer());
  pel::AudioOutput* speakers = audio.get();
  session.set_audio_output(std::move(audio));
  pel::WindowLoop loop(
      session, video->canvas(), [v = video.get()](auto& events) { v->poll_events(events); },
      *speakers, video->refresh_rate());
  while (loop.run_once()) {
    pel::start_pictures();  // once the first frame is out (a frame that needs them starts them)
    // Away, or nothing due yet: wait a little instead of spinning.
    if (loop.away())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    else if (loop.stepped() == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!placed) pel::save_window_state(state_dir, video->state());
  if (!session.trace_end())
    return bad("could not write the trace to " + trace_name(o.session.trace_path));
  if (o.stats)
    std::fprintf(stderr, "pelmaxo: %zu frames, frame time ms p50 %.2f p95 %.2f p99 %.2f\n",
                 loop.frame_ms().size(), percentile(loop.frame_ms(), 0.5),
                 percentile(loop.frame_ms(), 0.95), percentile(loop.frame_ms(), 0.99));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  pel::ParsedCommandLine parsed = pel::parse_command_line({argv + 1, argv + argc});
  switch (parsed.outcome) {
    case pel::ParsedCommandLine::Outcome::kHelp:
      std::fputs(parsed.message.c_str(), stdout);
      return 0;
    case pel::ParsedCommandLine::Outcome::kBad:
      return bad(parsed.message);
    case pel::ParsedCommandLine::Outcome::kRun:
      break;
  }
  pel::CommandLine& o = parsed.options;
  // Before any window opens.
  if (std::string wrong = pel::room_name_problem(o.session.room); !wrong.empty()) return bad(wrong);
  std::vector<std::string> warnings;
  pel::apply_service_settings(o, &warnings);
  for (const std::string& w : warnings) say(w);
  if (!o.bake_path.empty()) return bake_art(o.bake_path);
  return o.headless ? run_headless(o) : run_window(o);
}
