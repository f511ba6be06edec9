// Screenshots: numbering, files that are never overwritten, and folders or
// disks that refuse the write.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "overlay/screenshot.h"
#include "overlay_fixture.h"
#include "records/shared_records.h"

namespace
{

constexpr long bmpSize = 54 + frameWidth * frameHeight * 3; // header and 24-bit rows

std::string name(int n)
{
    return "screenshot" + std::to_string(n) + ".bmp";
}

// A frozen frame as updateOverlay leaves it.
void prepareSnapshot()
{
    fillAll(overlayAssets.snapshot, 20, 40, 60);
    fillRgb(overlayAssets.snapshot, SDL_Rect{10, 20, 30, 40}, 200, 0, 100);
}

bool isWholeScreenshot(const std::string &path)
{
    std::string bytes = readFile(path);
    return static_cast<long>(bytes.size()) == bmpSize && bytes.compare(0, 2, "BM") == 0;
}

std::vector<std::string> entries(const std::string &dir)
{
    std::vector<std::string> names;
    DIR *d = opendir(dir.c_str());
    if (!d)
        return names;
    while (struct dirent *e = readdir(d))
    {
        std::string n = e->d_name;
        if (n != "." && n != "..")
            names.push_back(n);
    }
    closedir(d);
    return names;
}

} // namespace

TEST(Screenshot, TakesTheFirstFreeNumberFillingGapsFirst)
{
    const struct
    {
        std::vector<int> present;
        std::vector<int> written; // by successive saves
    } cases[] = {
        {{}, {1, 2}},
        {{1, 2}, {3}},
        {{1, 3}, {2, 4}},
        {{2, 3, 5}, {1, 4, 6}},
    };

    for (const auto &c : cases)
    {
        OverlayKit kit;
        TempDir folder(true);
        prepareSnapshot();
        for (int n : c.present)
            ASSERT_TRUE(writeFile(name(n), "kept " + std::to_string(n)));

        for (int n : c.written)
        {
            ASSERT_FALSE(fileExists(name(n)));
            saveScreenshot();
            EXPECT_TRUE(isWholeScreenshot(name(n))) << name(n);
        }
        for (int n : c.present)
            EXPECT_EQ(readFile(name(n)), "kept " + std::to_string(n));
        EXPECT_EQ(entries(".").size(), c.present.size() + c.written.size());
    }
}

TEST(Screenshot, SavedPictureIsTheSnapshot)
{
    OverlayKit kit;
    TempDir folder(true);
    prepareSnapshot();

    saveScreenshot();

    SDL_Surface *saved = SDL_LoadBMP("screenshot1.bmp");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(rgbAt(saved, 0, 0), rgb(20, 40, 60));
    EXPECT_EQ(rgbAt(saved, 10, 20), rgb(200, 0, 100));
    EXPECT_EQ(rgbAt(saved, 39, 59), rgb(200, 0, 100));
    EXPECT_EQ(rgbAt(saved, 40, 59), rgb(20, 40, 60));
    EXPECT_EQ(rgbAt(saved, 639, 479), rgb(20, 40, 60));
    SDL_FreeSurface(saved);
}

// Whatever already has the name stays exactly as it was, even where opening
// it for reading fails; the picture goes to the next number.
TEST(Screenshot, NeverTouchesWhatAlreadyHasTheName)
{
    const struct
    {
        const char *kind;
        void (*make)(const std::string &path);
        void (*check)(const std::string &path);
    } cases[] = {
        {"write-only file",
         [](const std::string &p) {
             ASSERT_TRUE(writeFile(p, "older picture"));
             chmod(p.c_str(), 0200);
         },
         [](const std::string &p) {
             chmod(p.c_str(), 0600);
             EXPECT_EQ(readFile(p), "older picture");
         }},
        {"symbolic link to nowhere",
         [](const std::string &p) { ASSERT_EQ(symlink("elsewhere.bmp", p.c_str()), 0); },
         [](const std::string &p) {
             char target[64] = {};
             EXPECT_GT(readlink(p.c_str(), target, sizeof target - 1), 0);
             EXPECT_STREQ(target, "elsewhere.bmp");
             EXPECT_FALSE(fileExists("elsewhere.bmp")) << "written through the link";
         }},
        {"symbolic link to a file",
         [](const std::string &p) {
             ASSERT_TRUE(writeFile("notes.txt", "not a picture"));
             ASSERT_EQ(symlink("notes.txt", p.c_str()), 0);
         },
         [](const std::string &) { EXPECT_EQ(readFile("notes.txt"), "not a picture"); }},
        {"socket",
         [](const std::string &p) {
             int s = socket(AF_UNIX, SOCK_STREAM, 0);
             struct sockaddr_un address = {};
             address.sun_family = AF_UNIX;
             snprintf(address.sun_path, sizeof address.sun_path, "%s", p.c_str());
             ASSERT_EQ(bind(s, reinterpret_cast<struct sockaddr *>(&address), sizeof address), 0);
             close(s);
         },
         [](const std::string &p) {
             struct stat st;
             ASSERT_EQ(lstat(p.c_str(), &st), 0);
             EXPECT_TRUE(S_ISSOCK(st.st_mode));
         }},
        {"folder",
         [](const std::string &p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); },
         [](const std::string &p) { EXPECT_TRUE(entries(p).empty()); }},
    };

    for (const auto &c : cases)
    {
        OverlayKit kit;
        TempDir folder(true);
        prepareSnapshot();
        c.make("screenshot1.bmp");

        saveScreenshot();

        SCOPED_TRACE(c.kind);
        c.check("screenshot1.bmp");
        EXPECT_TRUE(isWholeScreenshot("screenshot2.bmp"));
    }
}

// The game goes on when no file can be made: nothing is written, and saving
// works again once there is somewhere to write. Both places refuse root too.
TEST(Screenshot, AFolderThatRefusesFilesGetsNothing)
{
    OverlayKit kit;
    TempDir folder(true);
    prepareSnapshot();

    // A working folder removed from under the game.
    ASSERT_EQ(mkdir("gone", 0755), 0);
    ASSERT_EQ(chdir("gone"), 0);
    ASSERT_EQ(rmdir(folder.file("gone").c_str()), 0);
    saveScreenshot();
    EXPECT_FALSE(fileExists(folder.file("gone")));
    EXPECT_STREQ(saveReport.text, "Could not save: this folder is gone");

    // A folder of the kernel's own, where nothing can be created.
    ASSERT_EQ(chdir("/proc/self"), 0);
    saveScreenshot();
    EXPECT_FALSE(fileExists("screenshot1.bmp"));

    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    EXPECT_TRUE(entries(".").empty());
    saveScreenshot();
    EXPECT_TRUE(isWholeScreenshot("screenshot1.bmp"));
}

// A disk that fills up mid-picture: the half-written file is removed, so its
// number is free again and no broken picture is left behind.
TEST(Screenshot, AFailedWriteLeavesNoPartialFile)
{
    OverlayKit kit;
    TempDir folder(true);
    prepareSnapshot();

    // The file size limit stops the write part way even for root.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    testing::internal::CaptureStderr();
    saveScreenshot();
    std::string said = testing::internal::GetCapturedStderr();

    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_TRUE(entries(".").empty());
    // The bar in plain words, stderr with the system's own.
    EXPECT_STREQ(saveReport.text, "Could not save: the file grew too large");
    EXPECT_EQ(said, "zorvo: could not save screenshot1.bmp: " + std::string(strerror(EFBIG)) + "\n");

    saveScreenshot();
    EXPECT_TRUE(isWholeScreenshot("screenshot1.bmp"));
    EXPECT_STREQ(saveReport.text, "Saved screenshot1.bmp");
}

TEST(Screenshot, FailuresAreToldInPlainWords)
{
    const struct
    {
        int error;
        const char *words;
    } reasons[] = {
        {ENOSPC, "no space left"},
        {EDQUOT, "over the disk quota"},
        {EFBIG, "the file grew too large"},
        {EACCES, "this folder may not be written"},
        {EPERM, "this folder may not be written"},
        {EROFS, "this folder is read-only"},
        {ENOENT, "this folder is gone"},
        {EIO, "the disk reported an error"},
        {EMFILE, "too many open files"},
        {0, "the picture could not be written"},
        {EINVAL, "the picture could not be written"},
    };
    for (const auto &r : reasons)
        EXPECT_STREQ(plainReason(r.error), r.words) << strerror(r.error);
}
