#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QString>

// The generated pictures, as the build wrote them into VQ_ASSET_DIR.
namespace {

QString asset(const char* relative) { return QString(VQ_ASSET_DIR) + "/" + relative; }

TEST(ArtworkTest, StreetPictureHasItsSize) {
    QImageReader reader(asset("builtin/street.bmp"));
    EXPECT_EQ(reader.size(), QSize(892, 530));
}

}  // namespace
