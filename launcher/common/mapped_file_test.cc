// Mapped files: the bytes of a real file in a temporary folder, and no
// mapping for what cannot be one.
#include "common/mapped_file.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/test_util.h"

namespace {

TEST(MappedFile, MapsWholeFilesAndRefusesTheRest) {
  thv::testing::TempDir dir;
  std::string bytes(70000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  thv::testing::write_file(dir / "font \xC3\xA9.ttf", bytes);  // a UTF-8 name
  thv::testing::write_file(dir / "empty.ttf", "");
  tesselui::MappedFile f;
  ASSERT_TRUE(f.open((dir / "font \xC3\xA9.ttf").c_str()));
  ASSERT_EQ(f.size(), bytes.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.data()), f.size()), bytes);
  // Opening another file (or failing to) lets go of the first.
  for (const std::string& bad : {dir / "empty.ttf", dir / "missing.ttf", dir.path(), std::string()}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(f.open(bad.c_str()));
    EXPECT_EQ(f.data(), nullptr);
    EXPECT_EQ(f.size(), 0u);
  }
  EXPECT_FALSE(f.open(nullptr));
  ASSERT_TRUE(f.open((dir / "font \xC3\xA9.ttf").c_str()));
  f.close();
  EXPECT_EQ(f.data(), nullptr);
}

}  // namespace
