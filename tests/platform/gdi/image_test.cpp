/*
 * Checks images on their way from PNG data to icons, bitmaps, image lists and surfaces. A small
 * PNG made in memory feeds the icon tests, which draw on a green canvas so that pixels left out by
 * the mask stand out from the red ones. The image list test adds a strip with a key colour, and
 * the last test writes a surface to a file and reads it back. Bad data, missing paths and
 * destroyed handles must give a failure result.
 */
#include <png.h>

#include <gtest/gtest.h>

#include "canvas.h"
#include "gdi/surface_dc.h"

namespace {

// A 4 x 4 red PNG whose left column is fully transparent, with (1, 0) at alpha 127 (transparent:
// below half) and (2, 0) at alpha 128 (opaque).
std::vector<std::uint8_t> iconPng() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 4;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(4 * 4 * 4);
    // i is the pixel index, row by row, so i % 4 is the column and byte i * 4 + 3 the alpha. Green
    // and blue keep the vector's initial zeros.
    for (int i = 0; i < 16; ++i) {
        rgba[i * 4] = 255;
        rgba[i * 4 + 3] = (i % 4 == 0) ? 0 : 255;
    }
    rgba[1 * 4 + 3] = 127;
    rgba[2 * 4 + 3] = 128;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call does the writing.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<std::uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

} // namespace

TEST(Images, IconFromPngHasAOneBitMaskAtHalfAlpha) {
    const auto png = iconPng();
    HICON icon = gdi::createIconFromPng(png);
    ASSERT_NE(icon, nullptr);
    Canvas c(6, 5);
    c.clear(kGreen);
    // Icon pixel (x, y) lands at (x + 1, y + 1), so the pixel with alpha 127 at (1, 0) is looked
    // for at (2, 1).
    EXPECT_TRUE(DrawIconEx(c.dc(), 1, 1, icon, 4, 4, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(c.at(1, 2), kGreen) << "transparent column";
    EXPECT_EQ(c.at(2, 1), kGreen) << "alpha 127";
    EXPECT_EQ(c.at(3, 1), kRed) << "alpha 128";
    EXPECT_EQ(c.at(4, 4), kRed);
    // Of 16 pixels, the four of the left column and the one with alpha 127 are left out, which
    // leaves 11.
    EXPECT_EQ(c.count(kRed), 16 - 4 - 1);

    ICONINFO info{};
    // GetIconInfo hands out new bitmaps that belong to the caller, so both are deleted below,
    // apart from the icons.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    HICON copy = CreateIconIndirect(&info);
    c.clear(kGreen);
    DrawIcon(c.dc(), 0, 0, copy);
    EXPECT_EQ(c.count(kRed), 11) << "an icon rebuilt from its bitmaps draws the same";
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    EXPECT_TRUE(DestroyIcon(copy));
    EXPECT_TRUE(DestroyIcon(icon));
    // The handle is already gone, so a second destroy has to fail.
    EXPECT_FALSE(DestroyIcon(icon));

    const std::uint8_t junk[] = {1, 2, 3};
    EXPECT_EQ(gdi::createIconFromPng(junk), nullptr);
    EXPECT_EQ(gdi::createBitmapFromPng(junk), nullptr);
}

TEST(Images, IconScaledToTheRequestedSize) {
    // The PNG is 4 x 4; the size asked for must show up in the icon's own colour bitmap.
    HICON icon = gdi::createIconFromPng(iconPng(), 8, 8);
    ICONINFO info{};
    GetIconInfo(icon, &info);
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 8);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    DestroyIcon(icon);
}

TEST(Images, ImageListDrawsIconsWithTheirMaskAndMaskedBitmaps) {
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR, 2, 1);
    HICON icon = gdi::createIconFromPng(iconPng());
    EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
    // The list keeps its own copy of the image, so the icon can go before the drawing below.
    DestroyIcon(icon);

    // Two images in one strip; magenta is the mask colour.
    Canvas strip(8, 4);
    strip.clear(RGB(255, 0, 255));
    // The strip is cut every 4 pixels, so x 5 falls in the second image, where this pixel is (1,
    // 1).
    SetPixel(strip.dc(), 5, 1, RGB(0, 0, 255));
    HIMAGELIST masked = ImageList_Create(4, 4, ILC_COLOR16 | ILC_MASK, 2, 1);
    EXPECT_EQ(ImageList_AddMasked(masked, strip.bitmap(), RGB(255, 0, 255)), 0);
    EXPECT_EQ(ImageList_GetImageCount(masked), 2);

    Canvas c(6, 6);
    // As long as the list has no background colour, both styles must leave masked pixels
    // untouched.
    for (UINT style : {ILD_TRANSPARENT, ILD_NORMAL}) {
        c.clear(kGreen);
        EXPECT_TRUE(ImageList_Draw(list, 0, c.dc(), 1, 1, style));
        EXPECT_EQ(c.at(1, 1), kGreen) << "style " << style << ": the icon's mask holds in a plain list";
        EXPECT_EQ(c.at(3, 1), kRed);
        c.clear(kGreen);
        EXPECT_TRUE(ImageList_Draw(masked, 1, c.dc(), 0, 0, style));
        EXPECT_EQ(c.count(RGB(0, 0, 255)), 1);
        // The canvas has 36 pixels and only the blue one changes.
        EXPECT_EQ(c.count(kGreen), 35);
    }
    ImageList_SetBkColor(masked, RGB(0, 0, 0));
    c.clear(kGreen);
    ImageList_Draw(masked, 1, c.dc(), 0, 0, ILD_NORMAL);
    // Image 1 has 16 pixels, one of them blue; the other 15 are masked and take the black
    // background.
    EXPECT_EQ(c.count(RGB(0, 0, 0)), 15) << "with a background colour ILD_NORMAL fills the masked part";
    ImageList_Draw(masked, 1, c.dc(), 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(ImageList_DrawEx(masked, 1, c.dc(), 0, 0, 2, 2, CLR_NONE, CLR_DEFAULT, ILD_NORMAL), TRUE);

    int w = 0, h = 0;
    EXPECT_TRUE(ImageList_GetIconSize(masked, &w, &h));
    EXPECT_EQ(w, 4);
    // With two images the valid indexes are 0 and 1.
    EXPECT_FALSE(ImageList_Draw(masked, 2, c.dc(), 0, 0, ILD_NORMAL)) << "no such image";
    EXPECT_TRUE(ImageList_Remove(masked, 0));
    EXPECT_EQ(ImageList_GetImageCount(masked), 1);
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_TRUE(ImageList_Destroy(masked));
    EXPECT_FALSE(ImageList_Destroy(masked));
    // A destroyed list is reported as having no images.
    EXPECT_EQ(ImageList_GetImageCount(masked), 0);
}

TEST(Images, PngRoundTripAndBadData) {
    gdi::Surface s(3, 2, 0x123456);
    s.setPixel(2, 1, 0xABCDEF);
    const auto file = std::filesystem::temp_directory_path() / "dw_gdi_round_trip.png";
    ASSERT_TRUE(gdi::writePng(s, file));
    auto back = gdi::readPng(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, s);
    // The pixels are already in memory, so the file can be removed whatever the comparison found.
    std::filesystem::remove(file);

    // Begins like a PNG file but breaks off, so the decoder must both fail and fill in the error
    // text.
    const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 0, 0};
    std::string error;
    EXPECT_FALSE(gdi::decodePng(junk, &error).has_value());
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(gdi::readPng(std::filesystem::path("/nonexistent/x.png")).has_value());
    EXPECT_FALSE(gdi::writePng(s, "/nonexistent/dir/x.png"));

    HBITMAP bitmap = gdi::createBitmapFromPng(*gdi::encodePng(s));
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmBitsPixel, 32);
    DeleteObject(bitmap);
}
