/*
 * Tests AppData's file operations and SafeFileName on real files in a temporary folder. The
 * fixture names a fresh root before each test; the tests then use std::filesystem on the same
 * folder to set up links, modes and subfolders and to see what AppData left on disk. SafeFileName
 * is a pure mapping and is tested without the fixture.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "platform/storage/StorageError.h"
#include "tests/platform/storage/StorageTestSupport.h"

using namespace plat::storage;
using namespace storage_test;

namespace {

// The root is a subfolder of the temporary folder, so that Outside() is a sibling that
// "../outside" really reaches. SetUp only names the root; the folder itself is made by the test or
// by a first write.
class AppDataTest : public ::testing::Test {
  protected:
    void SetUp() override { AppData::SetRoot(root_.Path() / "data"); }
    fs::path Root() const { return root_.Path() / "data"; }
    fs::path Outside() const { return root_.Path() / "outside"; }

  private:
    TempFolder root_;
};

}  // namespace

TEST_F(AppDataTest, PathsThatLeaveTheRootAreRefusedByEveryOperation) {
    const std::vector<std::function<void(std::string_view)>> operations = {
        [](std::string_view p) { (void)AppData::FullPath(p); },
        [](std::string_view p) { AppData::WriteAllBytes(p, "x"); },
        [](std::string_view p) { (void)AppData::ReadAllBytes(p); },
        [](std::string_view p) { (void)AppData::Exists(p); },
        [](std::string_view p) { AppData::Delete(p); },
        [](std::string_view p) { AppData::DeleteFilesUnder(p); },
    };
    fs::create_directories(Outside());
    fs::create_directories(Root());
    // The text "link/x" stays below the root, so only a look at the file system shows that it
    // leads outside.
    fs::create_directory_symlink(Outside(), Root() / "link");
    // "a/.." comes back to the root itself, and "a/../../outside/x" climbs one level past it. The
    // string with a zero byte needs its length 3, or it would end at "a", which names an ordinary
    // file.
    const std::vector<std::string> refused = {
        "",
        "..",
        "../outside/x",
        "a/../../outside/x",
        "a/..",
        "/etc/passwd",
        "//x",
        "a\\..\\x",
        std::string("a\0b", 3),
        "link/x",
        "link",
    };
    for (const auto& path : refused) {
        for (const auto& operation : operations) EXPECT_THROW(operation(path), plat::ArgumentError) << path;
    }
    // A throw alone would not show that nothing had been written outside first.
    EXPECT_TRUE(fs::is_empty(Outside()));
    EXPECT_EQ(AppData::FullPath("Video/Skill01.mp4"), Root() / "Video/Skill01.mp4");
}

TEST_F(AppDataTest, WritesReplaceWholeFilesInNewFoldersAndReadBack) {
    // 4 letters, 2 zero bytes and 9 more characters make 15; without the length the string would
    // end at the first zero.
    const std::string video("ftyp\0\0mp4-bytes", 15);
    AppData::WriteAllBytes("Video/Skill01.mp4", video);
    EXPECT_TRUE(AppData::Exists("Video/Skill01.mp4"));
    EXPECT_EQ(AppData::ReadAllBytes("Video/Skill01.mp4"), std::vector<uint8_t>(video.begin(), video.end()));

    AppData::WriteAllBytes("Video/Skill01.mp4", std::vector<uint8_t>{1, 2});
    EXPECT_EQ(AppData::ReadAllBytes("Video/Skill01.mp4"), (std::vector<uint8_t>{1, 2}));
    // A single entry means that replacing the file left no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Root() / "Video"), fs::directory_iterator()), 1);

    AppData::WriteAllBytes("empty", "");
    EXPECT_TRUE(AppData::ReadAllBytes("empty").empty());

    AppData::Delete("Video/Skill01.mp4");
    EXPECT_FALSE(AppData::Exists("Video/Skill01.mp4"));
    EXPECT_NO_THROW(AppData::Delete("Video/Skill01.mp4"));
    EXPECT_THROW((void)AppData::ReadAllBytes("Video/Skill01.mp4"), FileError);
}

// A file that already holds the bytes stays the same file; anything else about it makes the write replace it.
TEST_F(AppDataTest, WritingTheBytesAFileHoldsKeepsTheFileAndAnyDifferenceReplacesIt) {
    // A changed inode number tells a replaced file from one rewritten in place. lstat looks at a
    // link itself, not at its target.
    const auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(::lstat((Root() / "Video/Skill01.mp4").c_str(), &st), 0);
        return st.st_ino;
    };
    AppData::WriteAllBytes("Video/Skill01.mp4", "mp4-bytes");
    const auto first = inode();
    AppData::WriteAllBytes("Video/Skill01.mp4", "mp4-bytes");
    EXPECT_EQ(inode(), first);

    struct Case {
        const char* name;
        std::function<void()> change;
        std::string write;
    };
    // The cases build on each other: the last two write the "mp4-BYTES!" that is already there, so
    // that only the mode or the link differs.
    const std::vector<Case> cases = {
        {"other bytes of the same length", [] {}, "mp4-BYTES"},
        {"one byte more", [] {}, "mp4-BYTES!"},
        {"a mode not ours", [&] { fs::permissions(Root() / "Video/Skill01.mp4", fs::perms(0644)); }, "mp4-BYTES!"},
        {"a link to a file with the bytes",
         [&] {
             fs::copy_file(Root() / "Video/Skill01.mp4", Root() / "held");
             fs::permissions(Root() / "held", fs::perms(0600));
             fs::remove(Root() / "Video/Skill01.mp4");
             fs::create_symlink(Root() / "held", Root() / "Video/Skill01.mp4");
         },
         "mp4-BYTES!"},
    };
    for (const auto& c : cases) {
        c.change();
        // Read after the change, which may itself put another inode there.
        const auto before = inode();
        AppData::WriteAllBytes("Video/Skill01.mp4", c.write);
        EXPECT_NE(inode(), before) << c.name;
        EXPECT_FALSE(fs::is_symlink(Root() / "Video/Skill01.mp4")) << c.name;
        EXPECT_EQ(fs::status(Root() / "Video/Skill01.mp4").permissions(), fs::perms(0600)) << c.name;
        EXPECT_EQ(AppData::ReadAllBytes("Video/Skill01.mp4"), std::vector<uint8_t>(c.write.begin(), c.write.end()))
            << c.name;
    }
}

TEST_F(AppDataTest, DeleteFilesUnderEmptiesEverySubfolderAndKeepsTheFolders) {
    for (const char* file : {"cache/a.json", "cache/sub/b.bundle", "cache/sub/deeper/c", "keep/d", "save.db"}) {
        AppData::WriteAllBytes(file, "bytes");
    }
    fs::create_directories(Root() / "cache/empty");
    // Following this link would delete keep/d; the link itself has to go instead.
    fs::create_directory_symlink(Root() / "keep", Root() / "cache/sub/to-keep");

    AppData::DeleteFilesUnder("cache");
    for (const char* folder : {"cache", "cache/sub", "cache/sub/deeper", "cache/empty"}) {
        EXPECT_TRUE(fs::is_directory(Root() / folder)) << folder;
    }
    for (auto it = fs::recursive_directory_iterator(Root() / "cache"); it != fs::recursive_directory_iterator(); ++it) {
        EXPECT_TRUE(it->is_directory()) << it->path();
        // is_directory follows links, so a link to a folder would pass the check above.
        EXPECT_FALSE(it->is_symlink()) << it->path();
    }
    EXPECT_TRUE(AppData::Exists("keep/d"));
    EXPECT_TRUE(AppData::Exists("save.db"));
    EXPECT_NO_THROW(AppData::DeleteFilesUnder("never-made"));
}

TEST(AppDataSafeFileName, MapsEveryNameToSafeCharactersAndKeepsNamesApart) {
    // A byte outside the safe set becomes an underscore and two hex digits: "/" is 0x2F and gives
    // "_2F". The underscore is escaped too, so the name "a_2Fb" would give "a_5F2Fb" and not
    // collide with "a/b". In ".." only the leading dot is escaped, and a UTF-8 letter is escaped
    // byte by byte.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"UnitIcon-001.bundle", "UnitIcon-001.bundle"},
        {"a/b", "a_2Fb"},
        {"a_b", "a_5Fb"},
        {"..", "_2E."},
        {".hidden", "_2Ehidden"},
        {"お", "_E3_81_8A"},
        {"https://cdn/x?y=1", "https_3A_2F_2Fcdn_2Fx_3Fy_3D1"},
        {std::string("a\0b", 3), "a_00b"},
        {"C:\\x", "C_3A_5Cx"},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(AppData::SafeFileName(name), safe) << name;
    EXPECT_THROW((void)AppData::SafeFileName(""), plat::ArgumentError);
}
