// The page's game: the desktop's window loop, called once per animation frame. web/index.html
// turns the page's address into the command line and starts this once the saves are loaded
// from the browser's storage; each save is written through to it after the frame it was made.
// The page tells it of what the browser alone knows (hidden, the back gesture), and it tells
// the page when a level plays, for the screen's wake lock.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "cli/command_line.h"
#include "cli/headless_run.h"
#include "cli/window_loop.h"
#include "game/game.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/sdl/sdl_video.h"
#include "runtime/storage/save_folder.h"
#include "screens/pause.h"

namespace {

struct Page {
  pel::CommandLine options;
  long frames = -1;  // stop after so many frames, as a headless run does; -1: never
  long done = 0;
  std::unique_ptr<pel::SdlVideo> video;
  std::unique_ptr<pel::Session> session;
  pel::AudioOutput* speakers = nullptr;
  std::unique_ptr<pel::WindowLoop> loop;
  std::vector<pel::InputEvent> from_page;  // shown, hidden, back, since the last pass
  bool saved = false;
  bool playing = false;         // as the page was last told
  std::vector<double> pass_ms;  // the work of each animation frame that stepped
  std::unique_ptr<pel::HeadlessRun> headless;
  bool started = false;  // the home screen's pictures are painted and the game runs
};

Page* page = nullptr;

void fail(const std::string& message) {
  std::fprintf(stderr, "pelmaxo: %s\n", message.c_str());
  EM_ASM(
      {
        if (Module.pelmaxoFailed) Module.pelmaxoFailed(UTF8ToString($0));
      },
      message.c_str());
}

// IndexedDB keeps a file only once the folder is synced to it: after every frame that saved.
void write_saves_through() {
  if (!page->saved) return;
  page->saved = false;
  EM_ASM({ Module.pelmaxoSyncSaves(); });
}

void end() {
  emscripten_cancel_main_loop();
  page->session->trace_end();
  write_saves_through();
  EM_ASM({
    if (Module.pelmaxoEnded) Module.pelmaxoEnded();
  });
}

// The screen stays on while a level plays: not paused, not on the home screen or a menu.
void tell_playing() {
  const bool playing = page->session->game().playing();
  if (playing == page->playing) return;
  page->playing = playing;
  pel::Runtime& rt = page->session->rt();
  if (rt.trace().enabled()) rt.trace().begin(rt.frame(), "wake_lock").num("on", playing).end();
  EM_ASM(
      {
        if (Module.pelmaxoPlaying) Module.pelmaxoPlaying($0);
      },
      playing);
}

// The page has no painters: the pictures are painted a slice an animation frame, the loading
// bar showing how far the home screen's are, and the page shows the game once they are there.
// The rest follow a slice a frame beside the home screen (a room that wants one sooner paints
// the rest where it asks).
constexpr double kPaintSliceMs = 12;

bool paint_slice() {
  if (page->started) {
    pel::paint_pictures_for(kPaintSliceMs);
    return true;
  }
  const double share = pel::paint_pictures_for(kPaintSliceMs);
  EM_ASM(
      {
        if (Module.pelmaxoProgress) Module.pelmaxoProgress($0);
      },
      share);
  if (!pel::home_pictures_made()) return false;
  page->started = true;
  EM_ASM({
    if (Module.pelmaxoStarted) Module.pelmaxoStarted();
  });
  return true;
}

void pass() {
  // The start room draws no picture: it runs while they are painted, and the game holds at the
  // room after it until they are there.
  const pel::Runtime& rt = page->session->rt();
  if (!paint_slice() && rt.room() != rt.room_first()) return;
  const double start = emscripten_get_now();
  const bool going = page->loop->run_once();
  if (page->loop->stepped() > 0) page->pass_ms.push_back(emscripten_get_now() - start);
  page->done += page->loop->stepped();
  write_saves_through();
  tell_playing();
  if (page->loop->stepped() > 0)
    EM_ASM(
        {
          if (Module.pelmaxoFrame) Module.pelmaxoFrame($0);
        },
        double(page->done));
  if (!going || (page->frames >= 0 && page->done >= page->frames)) end();
}

// A headless run steps as many frames as fit in most of an animation frame, each exactly as
// the desktop's runner steps it, and shows the last of them on the canvas.
void headless_pass() {
  pel::HeadlessRun& run = *page->headless;
  const double start = emscripten_get_now();
  while (run.going()) {
    const bool last = emscripten_get_now() - start > 12;
    run.frame(last ? &page->video->canvas() : nullptr);
    if (last) break;
  }
  write_saves_through();
  EM_ASM(
      {
        if (Module.pelmaxoFrame) Module.pelmaxoFrame($0);
      },
      double(run.done()));
  if (run.going()) return;
  emscripten_cancel_main_loop();
  if (!run.ok() || !run.finish()) return fail(run.error());
  write_saves_through();
  EM_ASM({
    if (Module.pelmaxoEnded) Module.pelmaxoEnded();
  });
}

// The command line without what only the page takes: --frames N (the page stops there, as a
// headless run does) and --answer yes|no (the quit question's answer).
std::vector<std::string> page_flags(int argc, char** argv, Page& p) {
  std::vector<std::string> args;
  if (std::find(argv + 1, argv + argc, std::string("--headless")) != argv + argc)
    return {argv + 1, argv + argc};  // the desktop's headless command line, as it is
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--frames" || a == "--answer") && i + 1 < argc) {
      const std::string v = argv[++i];
      if (a == "--frames")
        p.frames = std::strtol(v.c_str(), nullptr, 10);
      else
        p.options.session.services.answer = v == "yes";
      continue;
    }
    args.push_back(a);
  }
  return args;
}

}  // namespace

extern "C" {

// The page went out of sight or came back: the desktop's focus pause. A hidden page gets no
// animation frames, so the pass that takes the game to its pause runs here.
EMSCRIPTEN_KEEPALIVE void pelmaxo_page_hidden(int hidden) {
  if (!page || !page->loop) return;
  pel::InputEvent e;
  e.type = hidden ? pel::InputEvent::Type::kFocusLost : pel::InputEvent::Type::kFocusGained;
  page->from_page.push_back(e);
  if (hidden) pass();
}

// The phone's back gesture or button, caught by the page: the game's back key, which asks to
// quit on the home screen and in the training room; where a level plays it is the desktop's
// Escape, which pauses, as a phone's back would rather than do nothing.
EMSCRIPTEN_KEEPALIVE void pelmaxo_back() {
  if (!page || !page->loop) return;
  pel::Runtime& rt = page->session->rt();
  const std::string& room = rt.room_name();
  const bool pause = pel::pauses_in(room) && room != "game_playHD" && !rt.exists("pause");
  for (auto type : {pel::InputEvent::Type::kKeyDown, pel::InputEvent::Type::kKeyUp}) {
    pel::InputEvent e;
    e.type = type;
    e.key = pause ? pel::Key::kEscape : pel::Key::kBackspace;
    page->from_page.push_back(e);
  }
}

// The work of the animation frames so far, at the fraction p of them (0.5, 0.95): what a page
// measures of its own frame time.
EMSCRIPTEN_KEEPALIVE double pelmaxo_frame_work_ms(double p) {
  if (!page || page->pass_ms.empty()) return 0;
  std::vector<double> v = page->pass_ms;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Forgets the frames so far, so a measurement can leave the start-up's frames out.
EMSCRIPTEN_KEEPALIVE void pelmaxo_frame_work_reset() {
  if (page) page->pass_ms.clear();
}
}

int main(int argc, char** argv) {
  page = new Page;  // lives as long as the page
  const std::vector<std::string> args = page_flags(argc, argv, *page);
  std::optional<bool> answer = page->options.session.services.answer;
  pel::ParsedCommandLine parsed = pel::parse_command_line(args);
  if (parsed.outcome != pel::ParsedCommandLine::Outcome::kRun) {
    fail(parsed.message);
    return 2;
  }
  pel::CommandLine& o = page->options;
  o = std::move(parsed.options);
  if (std::string wrong = pel::room_name_problem(o.session.room); !wrong.empty()) {
    fail(wrong);
    return 2;
  }
  std::vector<std::string> warnings;
  pel::apply_service_settings(o, &warnings);
  for (const std::string& w : warnings) std::fprintf(stderr, "pelmaxo: %s\n", w.c_str());
  // A page has no login of its own (the one it is given reads "web_user"): the leaderboard
  // names the player as a phone's game would, unless the settings name someone.
  if (o.session.services.settings.player_name.empty())
    o.session.services.settings.player_name = "Player";
  // A headless run keeps the desktop runner's services, so that the two runs' traces match.
  if (!o.headless) {
    o.session.services.answer = answer;
    // The page's opener starts no program: it shares through the browser or opens a tab.
    o.session.services.opener = "browser";
    o.session.services.can_close = false;  // a page cannot close its tab: yes to quit goes home
  }
  pel::SaveFolder::set_after_write([] { page->saved = true; });

  // A headless run renders its music where it is first played, as the desktop's does.
  pel::prepare_art(!o.headless, pel::PixelUse::kFull, true);
  // The canvas fills the page: the window takes the page's size, and follows it.
  double css_w = 0, css_h = 0;
  emscripten_get_element_css_size("#canvas", &css_w, &css_h);
  std::string error;
  page->video = pel::SdlVideo::open_window(int(css_w), int(css_h), false, &error);
  if (!page->video) {
    fail("cannot open the game's canvas: " + error);
    return 1;
  }
  pel::start_pictures();
  page->video->canvas().on_uploaded(pel::release_picture_frame);
  if (o.headless) {
    // The desktop's headless run: its device size, the null canvas but for the frame shown.
    page->headless = std::make_unique<pel::HeadlessRun>(o);
    if (!page->headless->ok()) {
      fail(page->headless->error());
      return 2;
    }
    EM_ASM({
      if (Module.pelmaxoStarted) Module.pelmaxoStarted();
    });
    emscripten_set_main_loop(headless_pass, 0, false);
    return 0;
  }
  o.session.canvas = &page->video->canvas();
  page->video->pixel_size(&o.session.services.display_w, &o.session.services.display_h);
  page->session = std::make_unique<pel::Session>(o.session, &error);
  if (!page->session->ok()) {
    fail(error);
    return 2;
  }
  auto audio = pel::SdlAudioOutput::open(page->session->rt().mixer());
  page->speakers = audio.get();
  page->session->set_audio_output(std::move(audio));
  page->loop = std::make_unique<pel::WindowLoop>(
      *page->session, page->video->canvas(),
      [](std::vector<pel::InputEvent>& events) {
        page->video->poll_events(events);
        events.insert(events.end(), page->from_page.begin(), page->from_page.end());
        page->from_page.clear();
      },
      *page->speakers, 0);
  // requestAnimationFrame: the display's rate, which the loop turns into 60 game frames a second.
  emscripten_set_main_loop(pass, 0, false);
  return 0;
}
