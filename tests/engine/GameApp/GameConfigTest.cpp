// The settings: where "Config.ini" is found, what its video keys set, and the configuration
// dialog that may stop the start-up.
#include "tests/harness/GameAppFixture.h"

#include "I3d/Device.h"
#include "engine/DebugLog.h"
#include "engine/Sound/Sound.h"
#include "engine/UserFolder.h"
#include "game/Prefs.h"
#include "platform/PathResolve.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tools/HwConfig.h"
#include "tools/HwConfigData.h"

#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {
// s_seen holds a copy of the settings the last dialog call was given, so tests can check the path
// and the application name passed to it.
HwConfigSettings s_seen;
int s_dialogCalls = 0;
// This dialog driver, installed with HwConfigSetDriver, counts its calls, keeps what it was shown
// and answers 0, which the start-up takes as the user ending it.
int StopStartup(HwConfigSettings* settings) {
    s_seen = *settings;
    ++s_dialogCalls;
    return 0;
}
// The five video fields are gathered in a fixed order (windowed, window width, window height,
// device width, device height) so that one EXPECT_EQ compares all of them.
std::tuple<int, int, int, int, int> Video(const GameApp& app) {
    return {app.windowed, app.windowWidth, app.windowHeight, app.deviceWidth, app.deviceHeight};
}
} // namespace

TEST_F(GameAppTest, WithoutASettingsFileTheDefaultsApplyAndTheGameFolderIsMade) {
    // The settings are written under another name, so no "Config.ini" exists and every key takes
    // its default.
    WriteConfig("", "Other.ini");
    ASSERT_EQ(app.LoadConfig(), 0);
    EXPECT_EQ(app.SettingsPath(), m_documents + "Fairlark/Config.ini");
    EXPECT_EQ(Video(app), std::make_tuple(1, 640, 480, 1024, 768)) << "windowed 640 x 480";
    HwConfigData dialog;
    // The dialog's own loader reads the same path, and on a first start it must show the same
    // windowed value the game chose.
    HwConfigLoad(&dialog, app.SettingsPath().c_str());
    EXPECT_EQ(dialog.windowed, app.windowed) << "the dialog shows another first start";
    EXPECT_EQ(app.debug, 0) << "no log without the switch";
    // 22 is the default back-buffer format. The dialog round-trip test further down also expects
    // it.
    EXPECT_EQ(app.backBufferFormat, 22);
    EXPECT_EQ(app.runWhileInactive, 0u);
}

// The switches read as the dialog reads them, whichever path: text beginning with '0', 'f' or
// 'F' is off, any other on; "windowed=TRUE" starts in a window. Numbers stay numbers.
TEST_F(GameAppTest, SwitchesWrittenByHandReadAsTheDialogReadsThem) {
    // Only text starting with '0', 'f' or 'F' counts as off, so "2" and "TRUE" are on. soundOn is
    // a bool, so its value is compared against on == 1.
    const std::pair<const char*, int> cases[] = {{"TRUE", 1},  {"2", 1}, {"true", 1},
                                                 {"FALSE", 0}, {"0", 0}, {"false", 0}};
    for (const auto& [value, on] : cases) {
        SCOPED_TRACE(value);
        WriteConfig(std::string("[Xq Config]\nrunHwConfig=0\nwindowed=") + value +
                    "\ndebug=" + value + "\nlockVsync=" + value + "\ndigDriverEnabled=" + value +
                    "\nrunWhileInactive=" + value + "\nlockableBackbuffer=" + value + "\n");
        // A new GameApp for each case keeps the values read for one case from passing into the
        // next.
        GameApp game;
        game.SetProgramFolder(m_program.c_str());
        ASSERT_EQ(game.LoadConfig(), 0);
        EXPECT_EQ(std::make_tuple(game.windowed, game.debug, game.lockVsync, game.soundOn),
                  std::make_tuple(on, on, on, on == 1));
        // runWhileInactive and lockableBackbuffer are checked only in the cases where they are on.
        if (on) {
            EXPECT_EQ(std::make_tuple(game.runWhileInactive, game.lockableBackbuffer),
                      std::make_tuple(1u, 1));
        }
        HwConfigData dialog;
        HwConfigLoad(&dialog, game.SettingsPath().c_str());
        EXPECT_EQ(dialog.windowed, on) << "the dialog and the game disagree";
    }
    // The call counter is cleared before the driver is installed, so any call counted after this
    // point comes from this one LoadConfig.
    s_dialogCalls = 0;
    HwConfigSetDriver(StopStartup);
    WriteConfig("[Xq Config]\nrunHwConfig=FALSE\n");
    EXPECT_EQ(app.LoadConfig(), 0);
    EXPECT_EQ(s_dialogCalls, 0) << "runHwConfig=FALSE showed the dialog";
}

// A settings file naming an adapter this machine lacks starts on adapter 0 with one line, and
// windowed=TRUE opens a window.
TEST_F(GameAppTest, AnAdapterThatIsNotThereStartsOnTheFirstWithOneLine) {
    WriteStartup("");
    // deviceId=1 names an adapter this machine lacks. The start must still make a device on
    // adapter 0 and keep the window that windowed=TRUE asked for.
    WriteConfig("[Xq Config]\nrunHwConfig=0\nwindowed=TRUE\ndeviceId=1\n");
    ::testing::internal::CaptureStderr();
    Start();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(D3dDevice(), nullptr);
    EXPECT_EQ(app.windowed, 1);
    const std::string line = "there is no adapter 1; adapter 0 is used\n";
    const size_t at = said.find(line);
    EXPECT_NE(at, std::string::npos) << said;
    // Searching again from just after the first match shows whether the line was printed a second
    // time.
    EXPECT_EQ(said.find(line, at + 1), std::string::npos) << "said twice: " << said;
    EXPECT_EQ(said.find("D3D8 Error"), std::string::npos) << said;
    Frame();
    app.AppShutdown();
}

TEST_F(GameAppTest, EachModeReadsOnlyItsOwnSizeKeys) {
    const std::string keys = "winWidth=1000\nwinHeight=700\nrunWhileInactive=3\n"
                             "lockableBackbuffer=1\nhRes=800\nvRes=600\ndeviceId=2\nformat=23\n"
                             "lockVsync=1\ndebug=1\nrunHwConfig=0\n";
    // In a window only winWidth and winHeight set the size. hRes and vRes are ignored, so the
    // device keeps 1024 x 768, and runWhileInactive=3 reads as the switch value 1.
    WriteConfig("[Xq Config]\nwindowed=1\n" + keys);
    ASSERT_EQ(app.LoadConfig(), 0);
    EXPECT_EQ(Video(app), std::make_tuple(1, 1000, 700, 1024, 768)) << "hRes/vRes read in a window";
    EXPECT_EQ(std::make_tuple(app.runWhileInactive, app.lockableBackbuffer), std::make_tuple(1u, 1))
        << "switches, read as on";
    EXPECT_EQ(std::make_tuple(app.adapter, app.backBufferFormat, app.lockVsync, app.debug),
              std::make_tuple(2, 23, 1, 1));

    GameApp full;
    full.SetProgramFolder(m_program.c_str());
    WriteConfig("[Xq Config]\nwindowed=0\n" + keys);
    ASSERT_EQ(full.LoadConfig(), 0);
    // In full screen hRes and vRes set the device to 800 x 600, while the window size is 1280 x
    // 720 and not the 1000 x 700 from winWidth and winHeight. The two switches read as 0.
    EXPECT_EQ(Video(full), std::make_tuple(0, 1280, 720, 800, 600))
        << "the window's keys were read for full screen";
    EXPECT_EQ(std::make_tuple(full.runWhileInactive, full.lockableBackbuffer),
              std::make_tuple(0u, 0));
}

TEST_F(GameAppTest, ALowerCaseSettingsFileIsTheSameFile) {
    // The lower-case file name is found, because its winWidth=900 reaches the application.
    WriteConfig("[Xq Config]\nrunHwConfig=0\nwinWidth=900\n", "config.ini");
    ASSERT_EQ(app.LoadConfig(), 0);
    EXPECT_EQ(app.windowWidth, 900);
}

// A settings file of gigabytes whose first lines are valid (a sparse file): the start reads it as
// missing without reading it whole, keeps it aside, and the preferences written at exit make a
// fresh small file instead of writing all of it back.
TEST_F(GameAppTest, AnOversizedSettingsFileReadsAsMissingAndIsKeptAside) {
    const std::string path = m_documents + "Fairlark/Config.ini";
    const std::string head = "[Xq Config]\nrunHwConfig=0\nwinWidth=900\n";
    WriteConfig(head);
    // 1536 << 20 is 1,610,612,736 bytes, past the 1,048,576-byte limit. truncate extends the file
    // without writing data, so the valid header stays at the front.
    const off_t size = off_t(1536) << 20;
    ASSERT_EQ(truncate(path.c_str(), size), 0);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(app.LoadConfig(), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(app.windowWidth, 640) << "the oversized file's keys were read";
    // ru_maxrss is counted in KiB here, so a rise under 256 MiB shows that the 1.5 GiB file was
    // not loaded into memory.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256L * 1024) << "KiB: the file was read whole";
    EXPECT_NE(err.find(path +
                       " holds 1610612736 bytes, past the 1048576 of a settings file: "
                       "read as missing and kept as " +
                       path + ".oversized\n"),
              std::string::npos)
        << err;

    Prefs prefs;
    prefs.volMaster = 0.25f;
    ASSERT_TRUE(prefs.Save((m_documents + "Fairlark/").c_str()));
    // The path of the fresh file is resolved from disk, because the preferences may have written
    // the name in another case.
    std::string fresh; // the preferences' own spelling of the name
    ASSERT_EQ(PlatPathResolve(path.c_str(), &fresh), 1) << "no settings file was written";
    struct stat written {
    }, kept{};
    ASSERT_EQ(stat(fresh.c_str(), &written), 0);
    // A file under 4096 bytes holding "[Prefs]" shows the save started a new file rather than
    // rewriting the oversized one.
    EXPECT_LT(written.st_size, 4096) << "the preferences carried the oversized content";
    EXPECT_NE(ReadTextFile(fresh).find("[Prefs]"), std::string::npos);
    ASSERT_EQ(stat((path + ".oversized").c_str(), &kept), 0);
    EXPECT_EQ(kept.st_size, size) << "the set-aside file lost data";
    // The header is 39 bytes, so the zeroed 64-byte buffer stays terminated and can be compared as
    // a C string.
    char start[64] = {};
    std::FILE* f = std::fopen((path + ".oversized").c_str(), "rb");
    ASSERT_TRUE(f);
    EXPECT_EQ(std::fread(start, 1, head.size(), f), head.size());
    std::fclose(f);
    EXPECT_EQ(std::string(start), head);
}

// Without a documents folder the settings live beside the program, never in the working folder.
// One line on stderr says why, once: the saves asking later say nothing more.
TEST_F(GameAppTest, WithoutADocumentsFolderTheProgramsSavesFolderHoldsTheSettings) {
    unsetenv("XDG_DOCUMENTS_DIR");
    WriteTextFile(m_program + "Saves/Config.ini", "[Xq Config]\nrunHwConfig=0\nwinWidth=900\n");
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(app.LoadConfig(), 0);
    // UserSaveFolder is called while stderr is still being captured. The exact match below then
    // shows it printed nothing beyond the single line from LoadConfig.
    EXPECT_EQ(UserSaveFolder(m_program), m_program + "Saves/") << "where the saves go";
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.SettingsPath(), m_program + "Saves/Config.ini");
    EXPECT_EQ(app.windowWidth, 900);
    const std::string line = "Fairlark: there is no documents folder ($XDG_DOCUMENTS_DIR, the "
                             "XDG_DOCUMENTS_DIR entry of user-dirs.dirs or ~/Documents); "
                             "settings and saves go in " +
                             m_program + "Saves/\n";
    // The whole captured text must equal one line, which shows the reason was said exactly once.
    EXPECT_EQ(said, line);
}

// A documents folder the game cannot write in: no crash, the defaults.
TEST_F(GameAppTest, AGameFolderThatCannotBeMadeLeavesTheDefaults) {
    WriteTextFile(m_dir / "plain", "not a folder");
    // The documents folder points at a plain file, so the game folder cannot be made inside it,
    // and LoadConfig still returns 0 with the default video settings.
    setenv("XDG_DOCUMENTS_DIR", (m_dir / "plain").c_str(), 1);
    ASSERT_EQ(app.LoadConfig(), 0);
    EXPECT_EQ(Video(app), std::make_tuple(1, 640, 480, 1024, 768));
}

TEST_F(GameAppTest, TheDocumentsFolderComesFromTheEnvironmentTheUserDirsFileOrHome) {
    const std::string home = m_dir / "home/";
    EXPECT_EQ(UserGameFolder(), m_documents + "Fairlark/");

    setenv("XDG_DOCUMENTS_DIR", "relative/docs", 1);
    // A relative XDG_DOCUMENTS_DIR is rejected and gives an empty result, since it would depend on
    // the working folder.
    EXPECT_EQ(UserDocumentsFolder(), "") << "a relative folder would follow the working folder";

    unsetenv("XDG_DOCUMENTS_DIR");
    WriteTextFile(home + ".config/user-dirs.dirs",
                  "# written by the desktop\nXDG_MUSIC_DIR=\"$HOME/Music\"\n"
                  "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    // With the variable unset, the XDG_DOCUMENTS_DIR entry of user-dirs.dirs is used with $HOME
    // expanded. The music entry before it is ignored.
    EXPECT_EQ(UserDocumentsFolder(), home + "Papers/");

    WriteTextFile(home + ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n");
    EXPECT_EQ(UserDocumentsFolder(), "") << "an entry naming the home folder means none";

    // The entry lacks its closing quote, so it is skipped. A file is written into ~/Documents so
    // that folder exists on disk and is the result.
    WriteTextFile(home + ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\n");
    WriteTextFile(home + "Documents/keep", "");
    EXPECT_EQ(UserDocumentsFolder(), home + "Documents/") << "a malformed entry falls through";
}

// ---- the configuration dialog ----

// The dialog stops the start-up before anything is made: no device, no log.
TEST_F(GameAppTest, ADialogAnsweringZeroEndsTheStartUpBeforeAnyDeviceOrLog) {
    HwConfigSetDriver(StopStartup);
    WriteConfig("[Xq Config]\nrunHwConfig=1\ndebug=1\n");
    // With runHwConfig=1 and a dialog answering 0, AppCreateMainWindow returns -1, yet the start
    // status stays 0, so callers can tell a chosen end from a failure.
    EXPECT_EQ(app.AppCreateMainWindow(), -1);
    EXPECT_EQ(app.AppStartStatus(), 0) << "a deliberate end is not a failure";
    EXPECT_EQ(s_dialogCalls, 1);
    EXPECT_EQ(std::string(s_seen.settingsPath), app.SettingsPath());
    EXPECT_STREQ(s_seen.appName, "Xq App");
    EXPECT_EQ(D3dDevice(), nullptr);
    EXPECT_STREQ(DbgLogFile(), "Debug.txt") << "the log was started";
    EXPECT_EQ(app.hwnd, nullptr);
}

TEST_F(GameAppTest, TheDialogRunsUnlessSwitchedOffAndWithoutOneTheStartUpGoesOn) {
    HwConfigSetDriver(StopStartup);
    s_dialogCalls = 0;
    WriteConfig("[Xq Config]\nrunHwConfig=0\n");
    EXPECT_EQ(app.LoadConfig(), 0);
    EXPECT_EQ(s_dialogCalls, 0);
    WriteConfig("[Xq Config]\nwindowed=1\n");
    // A file with no runHwConfig key shows the dialog, and the driver's answer of 0 makes
    // LoadConfig return -1.
    EXPECT_EQ(app.LoadConfig(), -1) << "runHwConfig is 1 when missing";
    EXPECT_EQ(s_dialogCalls, 1);

    // With no driver installed, the dialog cannot run, so LoadConfig goes on with 0 and prints one
    // line on stderr saying so.
    HwConfigSetDriver(nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(app.LoadConfig(), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                  "HwConfigShow: no configuration dialog in this build"),
              std::string::npos);
}

// What the dialog writes is what the game reads: switches as 0/1, the format under "format".
TEST_F(GameAppTest, ASettingsFileWrittenByTheDialogStartsTheGameAsChosen) {
    WriteConfig("[Xq Config]\nrunHwConfig=0\n");
    ASSERT_EQ(app.LoadConfig(), 0);
    HwConfigData chosen;
    HwConfigLoad(&chosen, app.SettingsPath().c_str());
    // The settings are changed and saved through the dialog's own load and save, then read by a
    // new GameApp, so the two formats must agree on the switches and on the format key.
    chosen.windowed = 1, chosen.debug = 1;
    ASSERT_TRUE(HwConfigSave(&chosen, app.SettingsPath().c_str()));
    GameApp game;
    game.SetProgramFolder(m_program.c_str());
    ASSERT_EQ(game.LoadConfig(), 0);
    EXPECT_EQ(game.windowed, 1);
    EXPECT_EQ(game.debug, 1);
    EXPECT_EQ(game.backBufferFormat, 22);
}

// Sizes no display holds (or too small for the menus), and a back-buffer format the renderer
// cannot make, are the defaults, with a line saying so.
TEST_F(GameAppTest, SizesOutOfRangeTakeTheDefaultWithALine) {
    // The width 2147483647 is larger than any display, negative sizes are meaningless and 319 is
    // too narrow. Each case falls back to 640 x 480 and prints a line naming "winWidth x
    // winHeight".
    const char* cases[] = {"winWidth=2147483647\nwinHeight=480\n", "winWidth=-640\nwinHeight=-1\n",
                           "winWidth=319\nwinHeight=600\n"};
    for (const char* keys : cases) {
        SCOPED_TRACE(keys);
        WriteConfig(std::string("[Xq Config]\nrunHwConfig=0\nwindowed=1\n") + keys);
        GameApp game;
        game.SetProgramFolder(m_program.c_str());
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(game.LoadConfig(), 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::make_tuple(game.windowWidth, game.windowHeight), std::make_tuple(640, 480));
        EXPECT_NE(said.find("winWidth x winHeight"), std::string::npos) << said;
    }
    // In full screen, hRes=100000 and vRes=-5 give a 640 x 480 device, and format=-1 is replaced
    // by 22 with a line saying so.
    WriteConfig("[Xq Config]\nrunHwConfig=0\nwindowed=0\nhRes=100000\nvRes=-5\nformat=-1\n");
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(app.LoadConfig(), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::make_tuple(app.deviceWidth, app.deviceHeight), std::make_tuple(640, 480));
    // Full screen made its device in that format, and failed.
    EXPECT_EQ(app.backBufferFormat, 22);
    EXPECT_NE(said.find("Config.ini: format=-1 is no back-buffer format; 22 is used"),
              std::string::npos)
        << said;
}

TEST_F(GameAppTest, WithoutADocumentsFolderTheSavesFolderIsMade) {
    unsetenv("XDG_DOCUMENTS_DIR");
    ASSERT_EQ(app.LoadConfig(), 0);
    // With XDG_DOCUMENTS_DIR unset, LoadConfig creates the program's Saves folder on disk.
    EXPECT_TRUE(PathExistsOnDisk(m_program + "Saves"));
}

// The sound page's keys: without the sound system no device is opened (the log says so), and
// 3D sound and music then count as off too.
TEST_F(GameAppTest, WithoutTheSoundSystemNoSoundDeviceIsOpened) {
    WriteStartup("");
    // debug=1 makes a log file, which is how the test sees the line about the sound system being
    // off and the absence of any OpenAL device line.
    WriteConfig("[Xq Config]\nrunHwConfig=0\ndebug=1\ndigDriverEnabled=0\n");
    Start();
    EXPECT_FALSE(SndIsOpen());
    // With the whole sound system off, 3D sound and music also read as off, even though their own
    // keys are absent.
    EXPECT_EQ(std::make_tuple(app.soundOn, app.sound3d, app.musicOn),
              std::make_tuple(false, false, false));
    Frame();
    const std::string log = ReadTextFile(DbgLogFile());
    EXPECT_NE(log.find("Sound: the sound system is off (digDriverEnabled=0): no sound device "
                       "opened\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("OpenAL current device"), std::string::npos) << "a device was opened";
}

TEST_F(GameAppTest, MusicAndThreeDSoundOffReachTheSoundLayer) {
    WriteStartup("");
    WriteConfig("[Xq Config]\nrunHwConfig=0\nenableMP3Music=0\ndig3dEnabled=0\n");
    Start();
    EXPECT_EQ(std::make_tuple(app.soundOn, app.sound3d, app.musicOn),
              std::make_tuple(true, false, false));
    EXPECT_TRUE(SndIsOpen());
    EXPECT_EQ(std::make_tuple(SndMusicOn(), SndPlacing()), std::make_tuple(0, 0));
    app.AppShutdown();
    // Music and placing are turned back on after shutdown, so the 0s set by this test do not stay
    // in the sound layer for later tests.
    SndSetMusicOn(1);
    SndSetPlacing(1);
}

// A documents folder named but missing is made; one that cannot be used (a file in its place, a
// read-only disk) leaves the settings in "Saves/", with the reason said once.
TEST_F(GameAppTest, AMissingDocumentsFolderIsMadeAndAnUnusableOneFallsBackWithItsReason) {
    // The named documents folder and its parents do not exist yet, and LoadConfig creates them
    // along with Fairlark inside.
    const std::string missing = m_dir / "not/yet/Docs";
    setenv("XDG_DOCUMENTS_DIR", missing.c_str(), 1);
    ASSERT_EQ(app.LoadConfig(), 0);
    EXPECT_EQ(app.SettingsPath(), missing + "/Fairlark/Config.ini");
    EXPECT_TRUE(PathExistsOnDisk(missing + "/Fairlark"));

    LogCapture log;
    WriteTextFile(m_dir / "plain", "not a folder");
    setenv("XDG_DOCUMENTS_DIR", (m_dir / "plain").c_str(), 1);
    ASSERT_EQ(app.LoadConfig(), 0);
    EXPECT_EQ(app.SettingsPath(), m_program + "Saves/Config.ini");
    // The reason given is the system's text for the failure, here "Not a directory", because the
    // documents path is a plain file.
    EXPECT_NE(log.Text().find("plain/Fairlark/ cannot be used (Not a directory); settings and "
                              "saves go in " +
                              m_program + "Saves/"),
              std::string::npos)
        << log.Text();

    const std::string readOnly = m_dir / "ro";
    // The folder is made only if it does not already exist, so mkdir cannot fail because of an
    // earlier run.
    ASSERT_TRUE(PathExistsOnDisk(readOnly) || mkdir(readOnly.c_str(), 0755) == 0);
    setenv("XDG_DOCUMENTS_DIR", readOnly.c_str(), 1);
    std::string why;
    const int result = RunWithFolderReadOnly(
        readOnly,
        [&] {
            if (app.LoadConfig() != 0) return 1;
            return app.SettingsPath() == m_program + "Saves/Config.ini" ? 0 : 2;
        },
        &why);
    // READONLY_REFUSED means the folder could not be made read-only, and the case is skipped with
    // the reason. Otherwise 0 means the settings moved to Saves, 1 means LoadConfig failed and 2
    // means the settings stayed in the read-only folder.
    if (result == READONLY_REFUSED)
        std::printf("read-only case skipped: %s\n", why.c_str());
    else
        EXPECT_EQ(result, 0) << "1 no start, 2 the settings in the read-only folder";
}
