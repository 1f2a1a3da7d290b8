/*
 * Sets up a display-less Qt session with the character font, makes blank pictures, and turns a
 * picture drawn on transparency into an opaque one on the colour key before it is saved as a
 * bitmap. PictureSession has to exist before CharacterFont is used, since it creates the
 * QGuiApplication and stores the font family that CharacterFont reads. OnKey marks the fully clear
 * pixels, clears faint interior ones, then blends only the rim beside clear pixels with the key.
 * Both savers run it whenever the image has an alpha channel.
 */
#include "tools/towerkit/pictures/pictures.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tools/towerkit/pictures/palette.h"
#include "tools/towerkit/pictures/picture_kit.h"

namespace clangor::towerkit {

namespace {

constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Set only by the PictureSession constructor, so a font made before a session exists names an
// empty family.
QString fontFamily;

}  // namespace

struct PictureSession::Application {
  Application(int& argc, char** argv) : app(argc, argv) {}
  QGuiApplication app;
};

PictureSession::PictureSession(int& argc, char** argv) {
  // No display: Qt's offscreen platform draws into memory only.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  application_ = std::make_unique<Application>(argc, argv);
  const int id = QFontDatabase::addApplicationFont(FontFile);
  // The constructor throws before it stores a family, so no session is left half built.
  if (id < 0) throw std::runtime_error(std::string("cannot load the font ") + FontFile + " (fonts-dejavu-core)");
  fontFamily = QFontDatabase::applicationFontFamilies(id).value(0);
}

PictureSession::~PictureSession() = default;

QImage NewPicture(int w, int h, const QColor& fill) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

QImage NewKeyedPicture(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

namespace {

// Marks the pixels beside (or on) a marked one, its eight neighbours.
std::vector<std::uint8_t> Beside(const std::vector<std::uint8_t>& marked, int w, int h) {
  std::vector<std::uint8_t> out(marked.size(), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // A marked pixel marks itself and its neighbours, clamped at the edges, so the marked set
      // grows by one pixel all round: a lone mark at (0,0) marks the 2x2 corner.
      if (!marked[static_cast<std::size_t>(y) * w + x]) continue;
      for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny)
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx) out[static_cast<std::size_t>(ny) * w + nx] = 1;
    }
  }
  return out;
}

// The colour of a premultiplied pixel at full cover.
QRgb Solid(QRgb pixel) { return qUnpremultiply(pixel) | 0xFF000000; }

}  // namespace

QImage OnKey(const QImage& drawn) {
  const QImage image = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = image.width(), h = image.height();
  const auto alphaAt = [&](int x, int y) { return qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]); };
  std::vector<std::uint8_t> clear(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) clear[static_cast<std::size_t>(y) * w + x] = alphaAt(x, y) == 0;
  // Partly covered pixels inside the drawing, less than half covered: clear.
  const std::vector<std::uint8_t> nearClear = Beside(clear, w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * w + x;
      // A pixel touching no clear pixel is interior. Under half cover it becomes clear; at 128 or
      // more it is kept and made solid below.
      if (!nearClear[at] && alphaAt(x, y) < 128) clear[at] = 1;
    }
  }
  // Taken after the interior clears, so the pixels just cleared also make their neighbours part of
  // the rim.
  const std::vector<std::uint8_t> rim = Beside(clear, w, h);
  const QRgb key = KeyColour.rgb();
  QImage out(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * w + x;
      const QRgb p = from[x];
      const int a = qAlpha(p);
      // Rim pixels add the key weighted by the missing cover to the premultiplied colour: pure red
      // at alpha 64 is (64,0,0), giving (64+191, 0, 0+191) = (255,0,191).
      if (clear[at]) to[x] = key;
      else if (a == 255) to[x] = p;
      else if (rim[at]) to[x] = qRgb(qRed(p) + qRed(key) * (255 - a) / 255, qGreen(p) + qGreen(key) * (255 - a) / 255,
                                     qBlue(p) + qBlue(key) * (255 - a) / 255);
      else to[x] = Solid(p);
    }
  }
  return out;
}

void SaveBitmap(const QImage& image, const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  // An image without alpha, such as one from NewPicture, is written unchanged.
  const QImage flat = image.hasAlphaChannel() ? OnKey(image) : image;
  // Converting to RGB888 gives the 24-bit bitmap, and a failed write throws instead of passing
  // silently.
  if (!flat.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(path.string()), "BMP")) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

void SavePaletteBitmap(const QImage& image, const std::filesystem::path& path) {
  SaveRle8Bitmap(ToIndexed(image.hasAlphaChannel() ? OnKey(image) : image), path);
}

QFont CharacterFont(int pixels) {
  QFont font(fontFamily);
  font.setPixelSize(pixels);
  font.setBold(true);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

}  // namespace clangor::towerkit
