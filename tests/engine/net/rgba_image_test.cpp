/*
 * Round-trips an image through encode_png and decode_rgba_image, and checks that an image whose
 * pixel data does not fit its size is refused with a reason.
 */
#include "engine/net/rgba_image.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RgbaImage, PngEncodingDecodesBackToTheSamePixels) {
  RgbaImage image;
  image.width = 3;
  image.height = 2;
  // 3 x 2 pixels of 4 bytes make 24; the fifth has colour under alpha 0, which must survive too.
  image.rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 10, 20, 30, 40, 255, 255, 255, 0, 1, 2, 3, 4};
  const auto png = encode_png(image);
  ASSERT_TRUE(png);
  ASSERT_GE(png->size(), 8u);
  EXPECT_EQ((*png)[1], 'P');
  const auto back = decode_rgba_image(*png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgba, image.rgba);
}

TEST(RgbaImage, InconsistentImageIsNotEncoded) {
  RgbaImage empty;
  std::string why;
  EXPECT_FALSE(encode_png(empty, &why));
  EXPECT_FALSE(why.empty());
  RgbaImage short_of_pixels;
  short_of_pixels.width = 4;
  short_of_pixels.height = 4;
  short_of_pixels.rgba.resize(10);
  EXPECT_FALSE(encode_png(short_of_pixels));
}

}  // namespace
}  // namespace engine
