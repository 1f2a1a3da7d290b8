// The tower view's bell pictures from a small tower folder: bells that show
// one picture set at one size share the pictures loaded for either of them,
// and a bell of that set at another size has its own, at its size.
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tower/tower_fixture.h"
#include "tower/tower.h"
#include "views/picture_keys.h"
#include "views/tower_view.h"

namespace clangor {
namespace {

// Bell n, its picture `w` x `h` at x, one picture, those of bell 2.
std::string BellSection(int n, int x, int w, int h) {
  return "[" + std::to_string(n) + "]\nXPos=" + std::to_string(x) + "\nYPos=0\nWidth=" + std::to_string(w) +
         "\nHeight=" + std::to_string(h) + "\nSourceBell=2\nImageCount=1\np0=0\n";
}

class TowerViewPicturesTest : public testing::TowerFolderTest {};

TEST_F(TowerViewPicturesTest, BellsOfOnePictureSetAtOneSizeShareTheirPictures) {
  WriteFile("tower.txt", "[Tower]\nRAM=1\n");
  WriteTable(3, 1, std::vector<double>(3 * 3 * 5460, 0.0));
  WriteFile("control.txt", "[Base Image]\nWidth=120\nHeight=40\nMinWidth=120\nMinHeight=40\n\n" +
                               BellSection(1, 0, 40, 40) + BellSection(2, 40, 40, 40) + BellSection(3, 80, 20, 20));
  // Bell 2's picture: a red disc on the key.
  QImage picture(40, 40, QImage::Format_RGB32);
  picture.fill(QColor(255, 0, 255));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if ((x - 20) * (x - 20) + (y - 20) * (y - 20) < 225) picture.setPixel(x, y, qRgb(200, 40, 20));
  const auto file = TowerFolder() / "images" / "2" / "2-000.bmp";
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "BMP"));

  SettingsStore settings;
  Tower tower("Test", settings);
  ASSERT_EQ(tower.bellCount(), 3);
  TowerView view(tower, settings, data_.string(), 0, {}, {});
  ASSERT_EQ(view.openDisplay(), 0);
  for (const int bell : {1, 0, 2}) {
    view.makeBellSurfaces(bell);
    view.loadBellPicture(bell, 0);
  }
  const QImage first = view.bellPicture(0, 0), second = view.bellPicture(1, 0), third = view.bellPicture(2, 0);
  const QImage alone = KeyedPicture(picture, PictureKey);
  EXPECT_EQ(second, alone);
  EXPECT_EQ(first.constBits(), second.constBits());  // one picture held for both
  EXPECT_EQ(third.size(), QSize(20, 20));
  EXPECT_NE(third.constBits(), second.constBits());
}

}  // namespace
}  // namespace clangor
