// Drives the real binary headless, as a player's input script would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "support/game_fixture.h"

namespace pel {
namespace {

using testing::slurp;

// Each test runs the built binary through the shell in a fresh folder and judges it from outside,
// by its exit code, its streams and the files it leaves. run() builds the command and refills
// err_, while the game's stdout goes to the file out, where tests using "--trace -" read the
// trace. script() writes input files into the same folder, which TearDown deletes. A second run()
// overwrites out and err_, so a test has to read them before running again.
class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::fresh_dir("headless"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the game with arguments; returns its exit code, stderr kept in err_.
  int run(const std::string& args, const std::string& env = "") {
    // The pieces are joined unquoted and the shell splits them, so callers quote for themselves:
    // '' in args arrives as an empty argument. env stands right against the binary's path and must
    // end in a space, as no_leaks does further down.
    std::string cmd = env + std::string(PELMAXO_BIN) + " " + args + " 2>" +
                      (dir_ / "err").string() + " >" + (dir_ / "out").string();
    int status = std::system(cmd.c_str());
    err_ = slurp(dir_ / "err");
    // std::system returns a wait status, not the exit code. A shell that did not exit normally
    // gives -1, which matches neither the 0 nor the 2 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string script(const std::string& text) {
    // The counter gives every script its own name, so a test can write several before its first
    // run, as the list of bad arguments does.
    auto p = dir_ / ("input" + std::to_string(scripts_++) + ".txt");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // game opens the file.
    std::ofstream(p) << text;
    return p.string();
  }
  std::filesystem::path dir_;
  std::string err_;
  int scripts_ = 0;
};

TEST_F(HeadlessRun, SameSeedAndInputGiveTheSameTrace) {
  // The inputs overlap on purpose: left and right are both held from 12 to 30, and right stays
  // down while finger 1 touches from 31 to 60.
  std::string in = script(
      "10 down left\n12 down right\n30 up left\n31 touch 1 600 900\n"
      "60 untouch 1\n61 up right\n70 tap 100 100\n");
  for (const char* name : {"a", "b"}) {
    // A save folder for each run keeps the second from finding what the first stored, such as a
    // best score, which would change how the room begins.
    auto save = dir_ / (std::string("save-") + name);
    ASSERT_EQ(
        run("--headless --frames 150 --seed 3 --room game_playHD --save-dir " + save.string() +
            " --input " + in + " --watch player_left --trace " + (dir_ / name).string()),
        0)
        << err_;
  }
  std::string a = slurp(dir_ / "a"), b = slurp(dir_ / "b");
  // Two empty traces would be equal too, so the size is checked first.
  EXPECT_GT(a.size(), 1000u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a.find("{\"f\":150,\"ev\":\"end\",\"frames\":150,\"room\":\"game_playHD\""),
            std::string::npos);
}

TEST_F(HeadlessRun, TheBotReplaysToTheSameTrace) {
  for (const char* name : {"a", "b"}) {
    auto save = dir_ / (std::string("save-") + name);
    std::filesystem::create_directories(save);
    // With a best score stored the room skips its first-run prompts, and the frames go to the
    // falling patterns.
    std::ofstream(save / "score.ini") << "1\n";
    ASSERT_EQ(run("--headless --frames 1500 --seed 4 --room game_playHD --bot --save-dir " +
                  save.string() + " --watch player_left --trace " + (dir_ / name).string()),
              0)
        << err_;
  }
  std::string a = slurp(dir_ / "a"), b = slurp(dir_ / "b");
  EXPECT_EQ(a, b);
  // It played: points were scored and the pair moved off its resting place.
  EXPECT_NE(a.find("\"ev\":\"score\",\"value\":5"), std::string::npos);
  // 88 is also where the left square stands in the last frame checked by the two-finger test
  // below.
  EXPECT_NE(a.find(",\"x\":88,\"y\":770}"), std::string::npos)
      << "the left square reached its edge";
}

TEST_F(HeadlessRun, TwoFingersOnTheTwoHalvesSpreadThePair) {
  // Both fingers land in frame 20, one on each half of the 720 wide room. The run stops at 24
  // frames, just enough for the four positions compared.
  std::string in = script("20 touch 1 100 900\n20 touch 2 600 900\n");
  ASSERT_EQ(run("--headless --frames 24 --room game_playHD --save-dir " + (dir_ / "s").string() +
                " --input " + in + " --watch player_left --watch player_right --trace -"),
            0)
      << err_;
  std::string out = slurp(dir_ / "out");
  // x of a watched kind at a frame, from its pos line.
  auto x_at = [&](int f, const std::string& kind) {
    // The comma after the frame number keeps 20 from matching 200, and the closing quote keeps a
    // kind from matching a longer name.
    std::string head = "{\"f\":" + std::to_string(f) + ",\"ev\":\"pos\",\"kind\":\"" + kind + "\"";
    size_t at = out.find(head);
    // A missing line gives -1, which equals none of the expected positions, so the comparison
    // fails with its frame named.
    if (at == std::string::npos) return -1.0;
    size_t x = out.find("\"x\":", at);
    // The key with its quotes and colon is 4 characters long, so the number starts at x + 4; stod
    // stops at the comma after it.
    return std::stod(out.substr(x + 4));
  };
  // The squares move 81 a frame: left goes 241, 160, 79 and right 480, 561, 642. Both have then
  // passed their edge and stand at 88 and 631 in the fourth frame.
  const double left[] = {241, 160, 79, 88}, right[] = {480, 561, 642, 631};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(x_at(20 + i, "player_left"), left[i]) << "frame " << 20 + i;
    EXPECT_EQ(x_at(20 + i, "player_right"), right[i]) << "frame " << 20 + i;
  }
}

TEST_F(HeadlessRun, BadArgumentsAndUnreadableInputExitWithTwo) {
  std::filesystem::create_directories(dir_ / "folder");
  const std::string save = " --save-dir " + (dir_ / "s").string();
  // Most entries break one rule of the command line or the input script. The screenshot entry asks
  // for frame 6 of a run of 5, and the folder entry names an input path that exists but is no
  // file.
  const std::string kBad[] = {
      "--headless",
      "--headless --frames x",
      "--bogus",
      "--headless --frames 5 --room nowhere",
      "--headless --frames 5 --room ''",
      "--headless --frames 5 --save-dir ''",
      "--headless --frames 5 --room home --room home",
      "--headless --frames 5 --screenshot 6:" + (dir_ / "late.png").string(),
      "--headless --frames 5 --input /nonexistent/input.txt",
      "--headless --frames 5 --input ''",
      "--headless --frames 5 --input " + (dir_ / "folder").string() + save,
      "--headless --frames 5 --input /dev/zero" + save,
      "--headless --frames 5 --input " + script("5 jump\n"),
      "--headless --frames 5 --bot --input " + script("2 touch 9001 100 900\n") + save,
      "--device 720x1280",
      "--headless --frames 5 --answer maybe",
      "--headless --frames 5 --device 720"};
  for (const std::string& args : kBad) {
    EXPECT_EQ(run(args), 2) << args;
    // A refusal is one line on stderr, so a usage text or a second message would fail here.
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << args << ": " << err_;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "late.png"));
}

TEST_F(HeadlessRun, AnUnknownRoomIsNamedWithTheRoomsBeforeAnyWindowOpens) {
  // No display: a window that opened first would fail on something else.
  for (const std::string args : {"--room nosuch", "--headless --frames 5 --room nosuch"}) {
    EXPECT_EQ(run(args, "DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=x11 "), 2) << args;
    EXPECT_EQ(err_.rfind("pelmaxo: unknown room 'nosuch'; the rooms are init, home, ", 0), 0u)
        << err_;
    EXPECT_NE(err_.find(", game_playHD25, "), std::string::npos) << err_;
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
  }
}

TEST_F(HeadlessRun, HelpAndVersionPrintToStandardOutputAndExitWithZero) {
  for (const char* args : {"--help", "--version", "--room nosuch --version"}) {
    EXPECT_EQ(run(args), 0) << args;
    EXPECT_EQ(err_, "") << args;
    EXPECT_FALSE(slurp(dir_ / "out").empty()) << args;
  }
  EXPECT_EQ(slurp(dir_ / "out").rfind("pelmaxo ", 0), 0u);
}

// The start room asked for by name runs once, then the game goes on to the home screen.
TEST_F(HeadlessRun, StartingInTheStartRoomRunsItOnce) {
  ASSERT_EQ(
      run("--headless --frames 30 --room init --save-dir " + (dir_ / "s").string() + " --trace -"),
      0)
      << err_;
  const std::string out = slurp(dir_ / "out");
  size_t inits = 0;
  // The search goes on from at + 1, past the start of the last match, so no entry is counted
  // twice.
  for (size_t at = out.find("\"ev\":\"room\",\"name\":\"init\""); at != std::string::npos;
       at = out.find("\"ev\":\"room\",\"name\":\"init\"", at + 1))
    ++inits;
  EXPECT_EQ(inits, 1u);
  EXPECT_NE(out.find("\"ev\":\"room\",\"name\":\"home\""), std::string::npos);
}

// The mix of exactly the frames run, as 16-bit stereo at the mixer's rate, the same each time.
TEST_F(HeadlessRun, AudioRecordsTheMixOfTheFramesRunTheSameEachTime) {
  // A fresh save folder starts the game muted. This stored flag turns the sound on, and --save-dir
  // names dir_ itself so that the game finds it.
  std::ofstream(dir_ / "datas.ini") << "[datas]\ncorvablitz1=1\n";
  const std::string input = script("1 down left\n");
  const std::string args = "--headless --frames 90 --room game_playHD --seed 3 --save-dir " +
                           dir_.string() + " --input " + input + " --audio ";
  ASSERT_EQ(run(args + (dir_ / "a.wav").string()), 0) << err_;
  ASSERT_EQ(run(args + (dir_ / "b.wav").string()), 0) << err_;
  const std::string a = slurp(dir_ / "a.wav");
  EXPECT_EQ(a, slurp(dir_ / "b.wav"));
  // 44100 / 60 is 735 stereo samples a frame, at 4 bytes each 2940. The 90 frames take 264600
  // bytes, and the file with its header 264644.
  constexpr size_t kHeader = 44, kFrameBytes = 44100 / 60 * 4;
  ASSERT_EQ(a.size(), kHeader + 90 * kFrameBytes);
  EXPECT_EQ(a.substr(0, 4), "RIFF");
  EXPECT_EQ(a.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(uint8_t(a[22]), 2) << "stereo";
  // The search starts after the header, whose own bytes are not all zero.
  EXPECT_NE(a.find_first_not_of('\0', kHeader), std::string::npos) << "the music plays";
  // The folder "no" does not exist, so the recording cannot be opened there.
  EXPECT_EQ(run("--headless --frames 5 --audio " + (dir_ / "no" / "x.wav").string()), 2);
}

// The mix in its two channels: the energy of each, from a 16-bit stereo WAV.
struct ChannelEnergy {
  double left = 0, right = 0;
};
ChannelEnergy energy(const std::string& wav) {
  ChannelEnergy e;
  constexpr size_t kHeader = 44;
  // One step is one stereo sample: two bytes of left at i, two of right at i + 2. The bound leaves
  // out an incomplete one at the end.
  for (size_t i = kHeader; i + 3 < wav.size(); i += 4) {
    auto sample = [&](size_t at) {
      // The low byte comes first. Going through uint8_t keeps a negative char from spreading its
      // sign over the other byte, and int16_t brings the sample's sign back: bytes 00 80 make
      // 0x8000, which is -32768.
      return double(int16_t(uint16_t(uint8_t(wav[at])) | uint16_t(uint8_t(wav[at + 1]) << 8)));
    };
    e.left += sample(i) * sample(i);
    e.right += sample(i + 2) * sample(i + 2);
  }
  return e;
}

// The same run with and without the pair held at the left wall: what the wall adds (the buzz
// of the left square and its click) sounds on the left, and the music alone is not mono.
TEST_F(HeadlessRun, TheLeftWallSoundsOnTheLeftAndTheMusicIsWide) {
  std::ofstream(dir_ / "datas.ini") << "[datas]\ncorvablitz1=1\n";
  ChannelEnergy quiet, wall;
  // Both runs take an input script, the quiet one holding just a remark, so the held key is the
  // one difference between them. mix.wav is reused, and its energy is taken before the next run
  // replaces it.
  for (auto [input, out] : {std::pair{"# nothing\n", &quiet}, {"1 down left\n", &wall}}) {
    const std::string wav = (dir_ / "mix.wav").string();
    ASSERT_EQ(run("--headless --frames 240 --room game_playHD --seed 3 --save-dir " +
                  dir_.string() + " --input " + script(input) + " --audio " + wav),
              0)
        << err_;
    *out = energy(slurp(wav));
  }
  EXPECT_NE(quiet.left, quiet.right);
  const double added_left = wall.left - quiet.left, added_right = wall.right - quiet.right;
  EXPECT_GT(added_left, 0);
  // The check above is needed as well: added_right can be negative, and then this one would pass
  // even with nothing added on the left.
  EXPECT_GT(added_left, 1.5 * added_right);
}

TEST_F(HeadlessRun, TheViewFitsTheDeviceGiven) {
  struct Case {
    const char* device;
    const char* view;  // the last view event's fields
  };
  // The second device is 1.5 times the room's width, so its 2400 rows show 1600 of the room, 160
  // more above and below. The third is 1.6 times its height and shows 960 across, 120 more at each
  // side.
  const Case cases[] = {
      {"1080x1920", "\"x\":0,\"y\":0,\"w\":720,\"h\":1280"},
      {"1080x2400", "\"x\":0,\"y\":-160,\"w\":720,\"h\":1600"},
      {"1536x2048", "\"x\":-120,\"y\":0,\"w\":960,\"h\":1280"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    ASSERT_EQ(run("--headless --frames 10 --save-dir " + (dir_ / "s").string() + " --device " +
                  c.device + " --trace -"),
              0)
        << err_;
    const std::string out = slurp(dir_ / "out");
    const size_t last = out.rfind("\"ev\":\"view\"");
    ASSERT_NE(last, std::string::npos);
    // The event's text is 11 characters and its comma one more, so the fields begin at 12.
    EXPECT_EQ(out.substr(last + 12, std::string(c.view).size()), c.view);
    EXPECT_NE(out.find("\"ev\":\"room\",\"name\":\"home\""), std::string::npos);
  }
}

TEST_F(HeadlessRun, AYesToTheQuitQuestionEndsTheRunCleanly) {
  std::string in = script("20 down backspace\n21 up backspace\n");
  ASSERT_EQ(run("--headless --frames 100 --save-dir " + (dir_ / "s").string() + " --input " + in +
                " --answer yes --trace -"),
            0)
      << err_;
  const std::string out = slurp(dir_ / "out");
  EXPECT_NE(out.find("{\"f\":21,\"ev\":\"answer\",\"value\":\"yes\"}"), std::string::npos);
  // The run ends at frame 21 although 100 were asked for, and still exits with 0.
  EXPECT_NE(out.find("{\"f\":21,\"ev\":\"end\",\"frames\":21,\"room\":\"home\""),
            std::string::npos);
}

TEST_F(HeadlessRun, ScreenshotShowsTheNightAndThePair) {
  auto png = dir_ / "shot.png";
  // Mesa's GL driver leaks at unload, from a library already gone: nothing LeakSanitizer could
  // name, so leak checks stay off for these runs only.
  const std::string no_leaks = "ASAN_OPTIONS=detect_leaks=0 ";
  const std::string args = "--headless --frames 12 --room game_playHD --save-dir " +
                           (dir_ / "s").string() + " --screenshot 12:";
  int code = run(args + png.string(), no_leaks);
  if (code == 2 && err_.find("offscreen") != std::string::npos)
    GTEST_SKIP() << "no offscreen renderer here: " << err_;
  ASSERT_EQ(code, 0) << err_;
  std::string bytes = slurp(png);
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");

  // A picture that cannot be written, or not in full, fails the run.
  for (const std::string& bad : {(dir_ / "no" / "shot.png").string(), std::string("/dev/full")}) {
    EXPECT_EQ(run(args + bad, no_leaks), 2) << bad;
    EXPECT_NE(err_.find("could not write the screenshot " + bad), std::string::npos) << err_;
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
  }
}

// Files from outside that could hang the start or fill memory, and outputs that could not be
// written in full. A settings file of the wrong kind is one warning and the run goes on; an
// input, trace or audio file is exit 2 with one line (screenshots: above). `timeout` turns a hang
// into a failure rather than a stuck suite.
TEST_F(HeadlessRun, FilesThatWouldHangOrFallShortAreOneLine) {
  const std::string d = dir_.string();
  ASSERT_EQ(std::system(("mkfifo " + d + "/fifo && mkdir " + d + "/folder " + d + "/cfg " + d +
                         "/cfg/pelmaxo && ln -s /dev/zero " + d + "/cfg/pelmaxo/settings.ini")
                            .c_str()),
            0);
  struct Case {
    std::string before, args, after;  // around the binary in the shell command
    int code;
    std::string says;
  };
  const std::string run = " --headless --frames 3 --save-dir " + d + "/save";
  const Case cases[] = {
      {"", run + " --settings " + d + "/folder", "", 0,
       "settings file " + d + "/folder is a folder"},
      {"", run + " --settings " + d + "/fifo", "", 0, d + "/fifo is not a regular file"},
      {"XDG_CONFIG_HOME=" + d + "/cfg ", run, "", 0,
       d + "/cfg/pelmaxo/settings.ini is not a regular file"},
      {"", run + " --input " + d + "/fifo", "", 2, "input file " + d + "/fifo is not a regular"},
      {"", run + " --trace /dev/full", "", 2, "could not write the trace to /dev/full"},
      {"", run + " --trace -", " >/dev/full", 2, "could not write the trace to standard output"},
      {"", run + " --audio /dev/full", "", 2, "could not write the audio file /dev/full"},
      // A disk that fills mid-run (here a file size limit, its signal ignored as a full disk
      // sends none): the trace stops short, and so does the run.
      {"trap '' XFSZ; ulimit -f 64; ",
       " --headless --frames 3000 --room game_playHD --bot --watch player_left --save-dir " + d +
           "/save --trace " + d + "/trace",
       "", 2, "could not write the trace to " + d + "/trace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + c.args + c.after);
    const std::string cmd = c.before + "timeout 60 " + PELMAXO_BIN + c.args + " 2>" + d + "/err" +
                            (c.after.empty() ? " >/dev/null" : c.after);
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.code);
    const std::string err = slurp(dir_ / "err");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

// A refused setting is echoed escaped and cut short: no byte of it reaches the terminal raw.
TEST_F(HeadlessRun, HostileSettingsAreEchoedPlain) {
  std::ofstream(dir_ / "settings.ini")
      << "[services]\nshare_host = \x1b]0;owned\x07\x1b[2J\rfake\nplayer_name = "
      << std::string(5000, 'n') << "\n";
  ASSERT_EQ(run("--headless --frames 3 --save-dir " + (dir_ / "save").string() + " --settings " +
                (dir_ / "settings.ini").string()),
            0);
  EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 2) << err_;
  EXPECT_LT(err_.size(), 600u) << err_;
  for (unsigned char c : err_) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c != 0x7f)) << err_;
  EXPECT_NE(err_.find("share_host = \\x1b]0;owned\\x07\\x1b[2J\\x0dfake is refused"),
            std::string::npos)
      << err_;
}

}  // namespace
}  // namespace pel
