/*
 * Checks that pictures survive a PNG round trip, that inconsistent ones are refused, and that size
 * limits are applied to what a header claims. png_claiming makes the oversized input by encoding a
 * single pixel and rewriting the header, with crc32_of repairing the checksum afterwards.
 */
#include "engine/render/rgba_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {
namespace {

TEST(RgbaImage, PngEncodingDecodesBackToTheSamePixels) {
  RgbaImage image;
  image.width = 3;
  image.height = 2;
  // The alphas differ on purpose. The white pixel with alpha 0 would lose its colour if the
  // encoder premultiplied.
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
  // 4 x 4 pixels need 64 bytes, so 10 can't match the stated size.
  short_of_pixels.rgba.resize(10);
  EXPECT_FALSE(encode_png(short_of_pixels));
}

std::uint32_t crc32_of(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // Subtracting the low bit from zero gives all ones or zero, so the polynomial is applied only
    // when that bit is set.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A real PNG whose header (with a good checksum) claims width x height: what a small download
// asking for gigabytes of pixels looks like.
std::vector<std::uint8_t> png_claiming(std::uint32_t width, std::uint32_t height) {
  RgbaImage one;
  one.width = one.height = 1;
  one.rgba = {1, 2, 3, 4};
  std::vector<std::uint8_t> png = *encode_png(one);
  for (int i = 0; i < 4; ++i) {
    // Width and height are big-endian at offsets 16 and 20, after the 8-byte signature, the chunk
    // length and the chunk type.
    png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  // The checksum covers 4 type bytes and 13 data bytes from offset 12, so it is stored at 12 + 17
  // = 29. It must be computed after the new size is written.
  const std::uint32_t crc = crc32_of(png.data() + 12, 17);  // chunk type and data
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  return png;
}

TEST(RgbaImage, APictureBombIsRefusedFromItsHeaderBeforeDecoding) {
  const auto bomb = png_claiming(20000, 20000);
  EXPECT_EQ(picture_header_size(bomb), std::make_pair(20000, 20000));
  std::string why;
  EXPECT_FALSE(decode_rgba_image(bomb, &why));
  EXPECT_NE(why.find("over the limit"), std::string::npos) << why;

  // The other headers we read, and sizes at the edge of the cap.
  const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0};
  EXPECT_EQ(picture_header_size(gif), std::make_pair(65535, 65535));
  EXPECT_FALSE(decode_rgba_image(gif, &why));
  EXPECT_NE(why.find("over the limit"), std::string::npos) << why;
  const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0,    4,    0,    0,    0xFF,
                                          0xC0, 0,    11,   8,    0x4E, 0x20, 0x4E, 0x20, 3};
  EXPECT_EQ(picture_header_size(jpeg), std::make_pair(20000, 20000));
  // Integer division keeps the product at or just under the pixel cap, with one side at its
  // maximum.
  EXPECT_TRUE(picture_size_allowed(MAX_PICTURE_SIDE, MAX_PICTURE_PIXELS / MAX_PICTURE_SIDE));
  EXPECT_FALSE(picture_size_allowed(MAX_PICTURE_SIDE + 1, 1));
  EXPECT_FALSE(picture_size_allowed(MAX_PICTURE_SIDE, MAX_PICTURE_SIDE));
  EXPECT_EQ(picture_header_size(png_claiming(3, 2)), std::make_pair(3, 2));
}

}  // namespace
}  // namespace engine
