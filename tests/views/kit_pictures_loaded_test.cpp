// The kit's bell pictures as the tower view loads them: a 256-colour
// run-length encoded picture keyed in one pass from its indices gives the
// pixels the plain way gives (the whole picture converted, keyed, then its
// rim taken apart), and no trace of the colour key is left in a drawn bell.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "tools/towerkit/pictures/bell_rig.h"
#include "tools/towerkit/pictures/picture_kit.h"
#include "tools/towerkit/pictures/swing_picture.h"
#include "views/picture_keys.h"

namespace clangor {
namespace {

namespace fs = std::filesystem;
using towerkit::BellRig;

// The plain way: every pixel converted, the key made transparent, the rim
// taken apart.
QImage PlainKeyed(const QString& path) {
  QImage keyed = KeyedToAlpha(LoadBitmap(path), PictureKey);
  UnblendKeyedEdges(keyed, PictureKey);
  return keyed;
}

// A light bell at `angle` as the kit draws it, in a picture 160 x 190.
QImage DrawnBell(int angle) {
  towerkit::BellDefinition bell;
  bell.number = 1;
  bell.weight = 6;
  bell.wheelRadius = 0.55;
  const towerkit::Box box{0, 0, 160, 190};
  constexpr double PixelsPerMetre = 110;
  const BellRig rig = towerkit::RigOf(bell, box, 165, PixelsPerMetre);
  return towerkit::SwingPicture(rig, box.w, box.h, PixelsPerMetre, angle);
}

// Pixels whose colour leans to the key (red and blue well above green):
// nothing of a bell, its fittings or its frame is that colour.
int KeyTraces(const QImage& picture) {
  int traces = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb p = qUnpremultiply(picture.pixel(x, y));
      if (qAlpha(p) > 0 && std::min(qRed(p), qBlue(p)) - qGreen(p) > 24) ++traces;
    }
  }
  return traces;
}

class KitPicturesLoaded : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("clangor_kit_pictures_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  QString save(const QImage& image, const std::string& name) {
    const fs::path path = folder_ / name;
    towerkit::SavePaletteBitmap(image, path);
    return QString::fromStdString(path.string());
  }
  fs::path folder_;
};

TEST_F(KitPicturesLoaded, OnePassFromTheIndicesGivesThePlainPixels) {
  for (const int angle : {-18500, 0, 9000, 18000}) {
    SCOPED_TRACE(angle);
    const QString path = save(DrawnBell(angle), "bell.bmp");
    QImage raw;
    ASSERT_TRUE(raw.load(path, "BMP"));
    ASSERT_EQ(raw.format(), QImage::Format_Indexed8);  // the one-pass way is the one taken
    const QImage fast = LoadKeyedPicture(path, PictureKey), plain = PlainKeyed(path);
    ASSERT_EQ(fast.format(), plain.format());
    EXPECT_EQ(fast, plain);
  }
}

TEST_F(KitPicturesLoaded, AShortColourTableKeysAsTheWholeConversionDoes) {
  // Three colours in the table, and pixels of an index past it (Qt shows
  // them black).
  QImage indexed(6, 3, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(255, 0, 255), qRgb(200, 60, 190), qRgb(170, 118, 56)});
  const uchar rows[3][6] = {{0, 0, 1, 2, 2, 5}, {0, 1, 2, 2, 5, 5}, {1, 2, 2, 0, 2, 2}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) indexed.setPixel(x, y, rows[y][x]);
  QImage plain = KeyedToAlpha(indexed.convertToFormat(QImage::Format_RGB32), PictureKey);
  UnblendKeyedEdges(plain, PictureKey);
  EXPECT_EQ(KeyedPicture(indexed, PictureKey), plain);
}

TEST_F(KitPicturesLoaded, NoTraceOfTheKeyIsLeftInADrawnBell) {
  for (const int angle : {-18500, -9000, 0, 4500, 18000}) {
    SCOPED_TRACE(angle);
    EXPECT_EQ(KeyTraces(LoadKeyedPicture(save(DrawnBell(angle), "bell.bmp"), PictureKey)), 0);
  }
}

TEST(KitPicturesOnKey, APartlyCoveredPixelKeepsTheKeyOnlyBesideAKeyPixel) {
  // Brown, (100, 60, 20) at full cover, drawn over a 3 x 3 picture whose
  // middle pixel it covers in part; at the edge the left column is clear.
  struct Case {
    const char* what;
    bool atEdge;
    int cover;
    QRgb seen;  // what the middle pixel is laid on the key as
  };
  const Case cases[] = {
      {"at the edge: blended with the key", true, 128, qRgb(50 + 127, 30, 10 + 127)},
      {"inside, mostly covered: solid", false, 204, qRgb(100, 60, 20)},
      {"inside, little covered: clear", false, 51, 0xFFFF00FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QImage drawn = towerkit::NewKeyedPicture(3, 3);
    drawn.fill(qRgb(100, 60, 20));
    if (c.atEdge)
      for (int y = 0; y < 3; ++y) drawn.setPixel(0, y, 0);
    drawn.setPixel(1, 1, qPremultiply(qRgba(100, 60, 20, c.cover)));
    const QRgb seen = towerkit::OnKey(drawn).pixel(1, 1);
    EXPECT_NEAR(qRed(seen), qRed(c.seen), 2);
    EXPECT_NEAR(qGreen(seen), qGreen(c.seen), 2);
    EXPECT_NEAR(qBlue(seen), qBlue(c.seen), 2);
  }
}

}  // namespace
}  // namespace clangor
