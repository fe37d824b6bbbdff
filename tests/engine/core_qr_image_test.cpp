// QR codes of the host's address, read back the way a phone's camera reads them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/qr_image.h"
#include "support/qr_read.h"

namespace {

using namespace tob;

TEST(QrImage, ReadsBackAsTheAddressItWasMadeOf) {
    for (const char* address :
         {"http://192.168.0.5:24692/", "http://10.20.30.40:24692/?auto=join&name=web&time=20"}) {
        for (int px : {2, 5}) {
            const Image img = qr_image(address, px);
            ASSERT_GT(img.width, 0);
            EXPECT_EQ(img.width, img.height);
            EXPECT_EQ(img.width % px, 0);
            EXPECT_EQ(read_qr(img), address) << px << " px a module";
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
