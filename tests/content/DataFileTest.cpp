/*
 * Checks which paths readDataFile accepts and the error it gives for the rest. One test fills a
 * temporary folder with files, links, a FIFO and a directory, then runs a table of names over it,
 * expecting either a text of a given size or an exact message.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/DataFile.h"

namespace {

using content::readDataFile;

// A fresh folder, removed with everything in it at the end of the test.
struct Folder {
  // mkdtemp replaces the XXXXXX in place, so it needs a writable string, and it creates the folder
  // under a name not yet in use.
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "datafile-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

TEST(DataFile, ReadsOnlyARegularFileOfAtMostTheLimit) {
  Folder folder;
  const std::filesystem::path& dir = folder.path;
  // The temporary stream creates the file and closes it at the end of the statement, so the
  // resizing below works on a closed file.
  std::ofstream(dir / "empty.json");
  std::ofstream(dir / "levels.json") << R"({"levels": []})";
  std::ofstream(dir / "large.json") << "{}";
  // One byte over the limit must fail, while limit.json, at exactly the limit, must be read.
  std::filesystem::resize_file(dir / "large.json", content::kDataFileLimit + 1);
  std::ofstream(dir / "limit.json") << "{}";
  std::filesystem::resize_file(dir / "limit.json", content::kDataFileLimit);
  ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.json");
  // Links are judged by their target: this one leads to a device and is refused, link.json to a
  // regular file and is read.
  std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
  std::filesystem::create_symlink(dir / "levels.json", dir / "link.json");

  struct Case {
    const char* name;
    size_t size;        // of the text read, when it is read
    // A null pointer means the read must succeed. An empty file is such a success, with a text of
    // size 0.
    const char* error;  // after "<path>: ", when it is not
  };
  const Case cases[] = {
      {"levels.json", 14, nullptr},
      {"link.json", 14, nullptr},
      {"empty.json", 0, nullptr},
      {"limit.json", content::kDataFileLimit, nullptr},
      {"large.json", 0, "cannot be read (larger than 4194304 bytes)"},
      // A FIFO without a writer would block an ordinary open for ever.
      {"fifo.json", 0, "cannot be read (not a regular file)"},
      {"folder.json", 0, "cannot be read (not a regular file)"},
      {"zero.json", 0, "cannot be read (not a regular file)"},
      {"missing.json", 0, "cannot be read (No such file or directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto text = readDataFile(dir / c.name, error);
    if (c.error) {
      EXPECT_FALSE(text);
      EXPECT_EQ(error, (dir / c.name).string() + ": " + c.error);
    } else {
      // Stops before the text is dereferenced if nothing was read.
      ASSERT_TRUE(text) << error;
      EXPECT_EQ(text->size(), c.size);
    }
  }
}

}  // namespace
