// The program's own pictures in "Program Stuff/": the 19 digit cells of the
// moving numbers, the rope sallies, the tool bar strips, the arrows of the
// Volume, Speed and Pitch dialog and the tick of the method lists.
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <string>
#include <vector>

#include "tools/towerkit/pictures/picture_kit.h"
#include "tools/towerkit/pictures/pictures.h"

namespace clangor::towerkit {

namespace {

constexpr int DigitWidth = 150;   // the NumbersDigitWidth default
constexpr int DigitHeight = 170;  // the NumbersDigitHeight default
constexpr int SallyWidth = 30;    // RopeImageWidth
constexpr int SallyHeight = 600;  // SallyImageHeight
// Each tool button picture is 16 pixels square, and a strip is that width times its band's count.
constexpr int ToolPicture = 16;
// The arrow polygon reaches at most 10 pixels from the centre at 14, so any quarter turn stays
// inside the 28-pixel square.
constexpr int Arrow = 28;
// The 18 characters fill cells 0 to 17 in this order, and cell 18 holds the drawn cross.
constexpr const char* BellCharacters = "1234567890ETABCDFG";

// 19 cells side by side, one key-coloured column between them: the 18 bell
// characters and, last, the cross.
QImage Digits() {
  // Cell i starts at 151*i, so the single undrawn column between cells becomes the key: 19*150 +
  // 18 = 2868 pixels wide.
  QImage image = NewKeyedPicture(19 * DigitWidth + 18, DigitHeight);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing, false);  // no fringe against the key colour
  // 80 per cent of 170 gives characters 136 pixels high.
  p.setFont(CharacterFont(DigitHeight * 80 / 100));
  p.setPen(Qt::black);
  for (int i = 0; i < 18; ++i) {
    const QRect cell((DigitWidth + 1) * i, 0, DigitWidth, DigitHeight);
    p.drawText(cell, Qt::AlignCenter, QString(QChar(BellCharacters[i])));
  }
  const QRect cross((DigitWidth + 1) * 18, 0, DigitWidth, DigitHeight);
  // The cross gets hard edges as well, so no partly covered pixels blend with the key.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(QColor(200, 0, 0), DigitWidth / 8, Qt::SolidLine, Qt::FlatCap));
  // Each stroke is inset 30 pixels from its corners and is 150/8 = 18 pixels wide, with flat caps
  // ending at the inset points.
  p.drawLine(cross.topLeft() + QPoint(30, 30), cross.bottomRight() - QPoint(30, 30));
  p.drawLine(cross.topRight() + QPoint(-30, 30), cross.bottomLeft() + QPoint(30, -30));
  return image;
}

// A rope with its sally: tufts of wool in bands of `colours`, `drop` pixels
// lower when the rope is pulled down.
QImage Sally(const std::vector<QColor>& colours, int drop) {
  QImage image = NewKeyedPicture(SallyWidth, SallyHeight);
  QPainter p(&image);
  // The rope is 6 pixels wide, starting at x = 12 and centred in the 30-pixel picture.
  const int rope = SallyWidth / 5;
  p.fillRect(QRect((SallyWidth - rope) / 2, 0, rope, SallyHeight), QColor(214, 196, 150));
  // The sally starts a third of the way down, at 200; with down_sally's drop of 120 it starts at
  // 320.
  const int top = SallyHeight / 3 + drop;
  const int length = SallyHeight / 4;
  // Bands are a third of the length per colour, rounded down: three colours give 150/9 = 16, two
  // give 25.
  const int band = length / static_cast<int>(colours.size() * 3);
  // Colours repeat in order. The loop stops once y reaches the length, so with band 16 ten bands
  // end at 160, while with band 25 six bands end exactly at 150.
  for (int y = 0, i = 0; y < length; y += band, ++i) {
    p.fillRect(QRect(2, top + y, SallyWidth - 4, band), colours[static_cast<std::size_t>(i) % colours.size()]);
  }
  return image;
}

// One 16-pixel picture of a tool bar button, drawn in `ink`.
using ToolDrawing = void (*)(QPainter&, const QColor&);

void BellIcon(QPainter& p, const QColor& ink) {
  QPainterPath path;
  path.moveTo(5, 3);
  path.lineTo(11, 3);
  path.cubicTo(12, 7, 12, 10, 14, 12);
  path.lineTo(2, 12);
  path.cubicTo(4, 10, 4, 7, 5, 3);
  p.fillPath(path, ink);
  p.fillRect(QRect(7, 13, 2, 2), ink);
}
void Lines(QPainter& p, const QColor& ink) {
  // Four bars, at y = 3, 6, 9 and 12, each 2 high.
  for (int y = 3; y <= 12; y += 3) p.fillRect(QRect(2, y, 12, 2), ink);
}
void Steps(QPainter& p, const QColor& ink) {
  p.setPen(QPen(ink, 2));
  p.drawLine(3, 3, 8, 8);
  p.drawLine(8, 8, 3, 13);
  p.drawLine(9, 3, 14, 8);
  p.drawLine(14, 8, 9, 13);
}
void Play(QPainter& p, const QColor& ink) { p.setBrush(ink); p.setPen(Qt::NoPen); p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(13, 8), QPointF(4, 14)})); }
// Angles are in sixteenths of a degree: the arc runs from 30° round to 330°, leaving the gap at
// the right, and the square at the top right marks the arrowhead.
void Again(QPainter& p, const QColor& ink) { p.setPen(QPen(ink, 2)); p.drawArc(QRect(3, 3, 10, 10), 30 * 16, 300 * 16); p.fillRect(QRect(11, 2, 3, 3), ink); }
void Rounds(QPainter& p, const QColor& ink) { p.setPen(QPen(ink, 2)); p.drawEllipse(QRect(3, 3, 10, 10)); }
void Stand(QPainter& p, const QColor& ink) { p.fillRect(QRect(3, 10, 10, 3), ink); p.fillRect(QRect(7, 3, 2, 7), ink); }
void Stop(QPainter& p, const QColor& ink) { p.fillRect(QRect(3, 3, 10, 10), ink); }
void Pause(QPainter& p, const QColor& ink) { p.fillRect(QRect(4, 3, 3, 10), ink); p.fillRect(QRect(9, 3, 3, 10), ink); }
// The triangle from Play reaches x = 13, under the bar at x = 12 to 14.
void Step(QPainter& p, const QColor& ink) { Play(p, ink); p.fillRect(QRect(12, 2, 2, 12), ink); }
void Slower(QPainter& p, const QColor& ink) { p.setBrush(ink); p.setPen(Qt::NoPen); p.drawPolygon(QPolygonF({QPointF(13, 3), QPointF(3, 8), QPointF(13, 13)})); }
void Faster(QPainter& p, const QColor& ink) { p.setBrush(ink); p.setPen(Qt::NoPen); p.drawPolygon(QPolygonF({QPointF(3, 3), QPointF(8, 8), QPointF(3, 13)})); p.drawPolygon(QPolygonF({QPointF(8, 3), QPointF(13, 8), QPointF(8, 13)})); }
void Options(QPainter& p, const QColor& ink) { p.fillRect(QRect(3, 4, 10, 2), ink); p.fillRect(QRect(3, 10, 10, 2), ink); p.fillRect(QRect(5, 2, 2, 6), ink); p.fillRect(QRect(9, 8, 2, 6), ink); }
void View(QPainter& p, const QColor& ink) { p.setPen(QPen(ink, 2)); p.drawRect(QRect(2, 3, 12, 10)); p.fillRect(QRect(2, 3, 12, 3), ink); }
void Volume(QPainter& p, const QColor& ink) { p.setBrush(ink); p.setPen(Qt::NoPen); p.drawPolygon(QPolygonF({QPointF(2, 6), QPointF(6, 6), QPointF(10, 2), QPointF(10, 14), QPointF(6, 10), QPointF(2, 10)})); p.fillRect(QRect(12, 5, 2, 6), ink); }
void Preferences(QPainter& p, const QColor& ink) { p.setPen(QPen(ink, 2)); p.drawEllipse(QRect(4, 4, 8, 8)); p.fillRect(QRect(7, 1, 2, 14), ink); p.fillRect(QRect(1, 7, 14, 2), ink); }
void Ropes(QPainter& p, const QColor& ink) { p.fillRect(QRect(4, 1, 2, 14), ink); p.fillRect(QRect(10, 1, 2, 14), ink); p.fillRect(QRect(3, 6, 4, 5), QColor(200, 40, 40)); p.fillRect(QRect(9, 6, 4, 5), QColor(40, 40, 200)); }
void Exit(QPainter& p, const QColor& ink) { p.setPen(QPen(ink, 2)); p.drawLine(3, 3, 13, 13); p.drawLine(13, 3, 3, 13); }

// The name prefixes the band's three files, and the pictures appear left to right in this order.
struct Band {
  const char* name;
  std::vector<ToolDrawing> pictures;
};

QImage Strip(const Band& band, const QColor& ink) {
  // For example, the ten ringing pictures make a 160x16 strip.
  QImage image = NewKeyedPicture(ToolPicture * static_cast<int>(band.pictures.size()), ToolPicture);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (std::size_t i = 0; i < band.pictures.size(); ++i) {
    // save and restore stop one drawing's pen, brush or translation reaching the next, and the
    // translation puts picture i at x = 16*i.
    p.save();
    p.translate(ToolPicture * static_cast<int>(i), 0);
    band.pictures[i](p, ink);
    p.restore();
  }
  return image;
}

// An arrow of the Volume, Speed and Pitch dialog, pointing `turns` quarter
// turns clockwise from the right.
QImage ArrowPicture(int turns) {
  // Unlike the keyed pictures, the arrows are opaque on grey, so they are saved without OnKey.
  QImage image = NewPicture(Arrow, Arrow, QColor(212, 208, 200));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(Arrow / 2.0, Arrow / 2.0);
  // With y pointing down, a positive angle turns clockwise from the right-pointing polygon: 1
  // points down, 2 left and 3 up, matching the file names below.
  p.rotate(90.0 * turns);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPolygon(QPolygonF({QPointF(-9, -3), QPointF(1, -3), QPointF(1, -9), QPointF(10, 0), QPointF(1, 9),
                           QPointF(1, 3), QPointF(-9, 3)}));
  return image;
}

QImage Tick() {
  QImage image = NewPicture(16, 16, Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(6.5, 12), QPointF(13, 3.5)}));
  return image;
}

}  // namespace

// SaveBitmap creates the folder and lays the keyed pictures (digits, sallies, strips) on magenta,
// while the opaque arrows and tick are written as drawn.
void DrawProgramPictures(const std::filesystem::path& stuff) {
  SaveBitmap(Digits(), stuff / "digits.bmp");
  SaveBitmap(Sally({QColor(200, 30, 30), QColor(250, 250, 250), QColor(30, 50, 180)}, 0), stuff / "rope_sally.bmp");
  SaveBitmap(Sally({QColor(240, 200, 20), QColor(20, 140, 40)}, 0), stuff / "own_sally.bmp");
  // The same colours as rope_sally, dropped by 600/5 = 120 pixels.
  SaveBitmap(Sally({QColor(200, 30, 30), QColor(250, 250, 250), QColor(30, 50, 180)}, SallyHeight / 5),
             stuff / "down_sally.bmp");
  const std::vector<Band> bands = {
      {"rings", {BellIcon}},
      {"touch", {Lines, Steps}},
      {"ringing", {Play, Again, Rounds, Stand, Stop, Pause, Step, Slower, Faster, Options}},
      {"options", {View, Volume, Preferences, Ropes, Exit}},
  };
  for (const Band& band : bands) {
    const std::string name = band.name;
    // Each band gives three strips that differ only in ink, named standard, hot and disabled.
    SaveBitmap(Strip(band, Qt::black), stuff / (name + "_bar_standard.bmp"));
    SaveBitmap(Strip(band, QColor(0, 70, 200)), stuff / (name + "_bar_hot.bmp"));
    SaveBitmap(Strip(band, QColor(150, 150, 150)), stuff / (name + "_bar_disabled.bmp"));
  }
  SaveBitmap(ArrowPicture(2), stuff / "left.bmp");
  SaveBitmap(ArrowPicture(0), stuff / "right.bmp");
  SaveBitmap(ArrowPicture(3), stuff / "up.bmp");
  SaveBitmap(ArrowPicture(1), stuff / "down.bmp");
  SaveBitmap(Tick(), stuff / "tick.bmp");
}

}  // namespace clangor::towerkit
