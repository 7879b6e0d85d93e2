// The generators' PNG writer refuses pictures the game would show wrongly, and the reader names
// the file it could not read.
#include "png_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("vornik-gen-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           name))
      .string();
}

TEST(PngWriter, RefusesOpaquePixelsThatReduceToTheKey) {
  const std::string path = TempPath("near-key.png");
  // Both key colours are refused as opaque pixels whichever key the file is written with, and so
  // is a near miss: 248 keeps the top five bits of 255, and 3 loses its low two bits to become 0.
  for (Rgba near_key : {Rgba{248, 3, 248, 255}, Rgba{255, 0, 255, 255}, Rgba{254, 1, 254, 255}}) {
    Canvas image(2, 1, Rgba{10, 20, 30, 255});
    image.Set(1, 0, near_key);
    EXPECT_THROW(WriteKeyedPng(path, image, kMagentaKey), PngError);
  }
  // 247 / 8 is 30 where the key has 31, so this pixel must survive unchanged while the clear one
  // comes back as the key passed in.
  Canvas fine(2, 1, Rgba{247, 0, 255, 255});  // red one step below the key's reduction
  fine.Set(1, 0, kClear);
  WriteKeyedPng(path, fine, kNearMagentaKey);
  const Canvas back = ReadPng(path);
  EXPECT_EQ(back.At(0, 0), (Rgba{247, 0, 255, 255}));
  EXPECT_EQ(back.At(1, 0), kNearMagentaKey);
  std::filesystem::remove(path);
}

// A colour key can only say shown or not shown. The colour is far from the key, so the alpha of
// 128 alone causes the refusal.
TEST(PngWriter, RefusesPartialTransparencyInKeyedImages) {
  Canvas image(1, 1, Rgba{10, 20, 30, 128});
  EXPECT_THROW(WriteKeyedPng(TempPath("partial.png"), image, kMagentaKey), PngError);
}

TEST(PngReader, NamesTheFileItCannotRead) {
  const std::string path = TempPath("garbage.png");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // read.
  std::ofstream(path) << "not a picture";
  try {
    ReadPng(path);
    ADD_FAILURE() << "read garbage";
  } catch (const PngError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  std::filesystem::remove(path);
  EXPECT_THROW(ReadPng(path), PngError);  // missing
}

}  // namespace
