// QR codes of the host's address, read back the way a phone's camera reads them.
#include <gtest/gtest.h>
#include <zbar.h>

#include <string>

#include "engine/core/qr_image.h"

namespace {

using namespace tob;

// What a reader finds in the picture, empty when it finds no QR code.
std::string read_code(const Image& img) {
    std::vector<uint8_t> grey(static_cast<size_t>(img.width) * img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) grey[static_cast<size_t>(y) * img.width + x] = img.get_pixel(x, y).r > 0.5f ? 255 : 0;
    zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_t* image = zbar::zbar_image_create();
    zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image, static_cast<unsigned>(img.width), static_cast<unsigned>(img.height));
    zbar::zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
    std::string text;
    if (zbar::zbar_scan_image(scanner, image) > 0)
        for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(image); s; s = zbar::zbar_symbol_next(s))
            if (zbar::zbar_symbol_get_type(s) == zbar::ZBAR_QRCODE) text = zbar::zbar_symbol_get_data(s);
    zbar::zbar_image_destroy(image);
    zbar::zbar_image_scanner_destroy(scanner);
    return text;
}

TEST(QrImage, ReadsBackAsTheAddressItWasMadeOf) {
    for (const char* address : {"http://192.168.0.5:24692/", "http://10.20.30.40:24692/?auto=join&name=web&time=20"}) {
        for (int px : {2, 5}) {
            const Image img = qr_image(address, px);
            ASSERT_GT(img.width, 0);
            EXPECT_EQ(img.width, img.height);
            EXPECT_EQ(img.width % px, 0);
            EXPECT_EQ(read_code(img), address) << px << " px a module";
            // The quiet zone: four white modules all round.
            for (int i = 0; i < img.width; ++i) {
                for (int edge : {0, 4 * px - 1, img.width - 4 * px, img.width - 1}) {
                    EXPECT_EQ(img.get_pixel(i, edge), glm::vec4(1.0f));
                    EXPECT_EQ(img.get_pixel(edge, i), glm::vec4(1.0f));
                }
            }
        }
    }
}

TEST(QrImage, IsEmptyForTextNoCodeHolds) {
    EXPECT_EQ(qr_image(std::string(4000, 'a'), 2).width, 0);
    EXPECT_EQ(qr_image("http://a/", 0).width, 0);
}

}  // namespace
