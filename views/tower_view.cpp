/*
 * Draws a tower into one window-sized image: the base picture scaled into a black-margined
 * background, each bell's current picture over it, then the surprise picture. The constructor
 * reads every bell's rectangle, picture count, source set and above/beneath links from the Tower.
 * openDisplay loads the shared pictures and sets ready_, and until then the loading and drawing
 * calls return at once. makeBellSurfaces and loadBellPicture then fill each bell's mask and
 * pictures, publishing each picture through its loaded flag. redraw recomposes the whole frame and
 * drawBell only one bell's rectangle, both through composeRect, before handing the area to the
 * present hook.
 */
#include "views/tower_view.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cstdio>

#include "platform/shellfolders.h"
#include "shell/settings_store.h"
#include "sound/tower_sound.h"
#include "tower/tower.h"
#include "views/memory_scale.h"
#include "views/picture_keys.h"

namespace clangor {

namespace {

constexpr int DigitCount = 19;
// What a surface that cannot be made reports (an invalid size).
constexpr int SurfaceFailed = static_cast<int>(0x80070057u);
constexpr const char* CaptionFace = "Arial";
// The most memory the pictures kept at their drawn size may take, for the
// whole tower; beyond it (a very large window) bells are scaled as drawn.
constexpr double DrawnPictureBudget = 128.0 * (1 << 20);
constexpr int CaptionPixels = 24;

int IntProperty(const Tower& tower, int bell, const char* key) {
  // atoi gives 0 for an empty or non-numeric property.
  return std::atoi(tower.bellProperty(bell, key).c_str());
}

// A bell number (from 1) of the tower as an index, or -1.
int BellIndexProperty(const Tower& tower, int bell, const char* key) {
  const std::string text = tower.bellProperty(bell, key);
  if (text.empty()) return -1;
  // The property holds a number from 1: "3" becomes index 2, while an empty value, "0" or a number
  // past the last bell gives -1.
  const int index = std::atoi(text.c_str()) - 1;
  return index >= 0 && index < tower.bellCount() ? index : -1;
}

QImage Resized(const QImage& image, int w, int h) {
  // A null image, or one already w x h, comes back as it is; otherwise it is scaled smoothly with
  // its aspect ignored.
  if (image.isNull() || (image.width() == w && image.height() == h)) return image;
  return image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QRect ToQRect(const ViewRect& r) { return QRect(r.x, r.y, r.w, r.h); }

}  // namespace

TowerView::TowerView(Tower& tower, SettingsStore& settings, std::string dataFolder, std::uint64_t physicalMemory,
                     Hooks hooks, SoundDeviceOpener opener)
    : tower_(tower),
      dataFolder_(std::move(dataFolder)),
      hooks_(std::move(hooks)),
      opener_(std::move(opener)),
      settings_(settings),
      bells_(static_cast<std::size_t>(std::max(tower.bellCount(), 0))) {
  // Every bell's stored pictures are its base size times this factor, worked from the machine's
  // memory and the tower's RAM figure.
  memoryScale_ = MemoryScale(physicalMemory, tower.ram());
  geometry_.towerName = tower.name();
  geometry_.baseW = tower.baseWidth();
  geometry_.baseH = tower.baseHeight();
  geometry_.minW = tower.minWidth();
  geometry_.minH = tower.minHeight();
  geometry_.surprise = {tower.surpriseX(), tower.surpriseY(), tower.surpriseW(), tower.surpriseH()};
  std::vector<int> above, beneath;
  for (int b = 0; b < bellCount(); ++b) {
    BellSurfaces& s = bells_[static_cast<std::size_t>(b)];
    s.baseRect = {IntProperty(tower, b, "XPos"), IntProperty(tower, b, "YPos"), IntProperty(tower, b, "Width"),
                  IntProperty(tower, b, "Height")};
    // Held between 0 and 1000, so a bad count cannot size the picture arrays beyond that.
    s.imageCount = std::clamp(IntProperty(tower, b, "ImageCount"), 0, 1000);
    const int source = BellIndexProperty(tower, b, "SourceBell");
    // sourceBell is kept from 1: it is the bell's own number when SourceBell is missing or out of
    // range.
    s.sourceBell = (source >= 0 ? source : b) + 1;
    s.above = BellIndexProperty(tower, b, "Above");
    s.beneath = BellIndexProperty(tower, b, "Beneath");
    // Truncated: a bell 150 pixels wide at a factor of 0.5 is stored 75 wide.
    s.width = static_cast<int>(s.baseRect.w * memoryScale_);
    s.height = static_cast<int>(s.baseRect.h * memoryScale_);
    s.pictures.resize(static_cast<std::size_t>(s.imageCount));
    // One flag per picture, value-initialised to false; loadBellPicture sets a flag once its
    // picture is in place.
    s.loaded = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(s.imageCount));
    geometry_.bells.push_back(s.baseRect);
    above.push_back(s.above);
    beneath.push_back(s.beneath);
  }
  paintOrder_ = BellPaintOrder(above, beneath);
  digitWidth_ = settings.GetInt(setting::NumbersDigitWidth);
  digitHeight_ = settings.GetInt(setting::NumbersDigitHeight);
  sallyWidth_ = settings.GetInt(setting::RopeImageWidth);
  sallyHeight_ = settings.GetInt(setting::SallyImageHeight);
}

TowerView::~TowerView() { release(); }

std::string TowerView::dataPath(const std::string& sub) const { return PathAppend(dataFolder_, sub); }

// The tower's own picture, else the images tower's.
std::string TowerView::towerPicturePath(const std::string& file) const {
  const std::string own = dataPath("Towers/XII/" + tower_.name() + "/images/" + file);
  // Falls back to the images tower only when the tower's own file is missing.
  if (QFile::exists(QString::fromStdString(own))) return own;
  return dataPath("Towers/XII/" + tower_.imagesTower() + "/images/" + file);
}

std::string TowerView::BellPicturePath(const std::string& imagesTower, int sourceBell, int picture) {
  char number[16];
  // Three digits: picture 7 of source bell 2 is "2/2-007.bmp" under the images folder.
  std::snprintf(number, sizeof number, "%03d", picture);
  const std::string s = std::to_string(sourceBell);
  return "Towers/XII/" + imagesTower + "/images/" + s + "/" + s + "-" + number + ".bmp";
}

// ---------------------------------------------------------------- set-up

void TowerView::prepare() {
  if (openDisplay() == 0) redraw();
}

void TowerView::finishSetUp() {
  // Without a device opener sound_ stays null, and the sound calls do nothing.
  if (!opener_) return;
  sound_ = std::make_unique<TowerSound>(settings_, tower_, opener_, dataFolder_);
  sound_->refreshSettings();
  sound_->openSound();
}

int TowerView::openDisplay() {
  // The old pictures go first, and ready_ stays false until everything below has loaded.
  closeDisplay();
  if (geometry_.baseW <= 0 || geometry_.baseH <= 0) {
    // A tower whose files were not found has no base size.
    if (hooks_.report) hooks_.report("Possible problem with application data location", "Path=" + dataFolder_);
    return reportDirectXProblem("CreateSurface2 FAILED", SurfaceFailed);
  }
  base_ = Resized(LoadBitmap(QString::fromStdString(towerPicturePath("base.bmp"))), geometry_.baseW, geometry_.baseH);
  // A missing base becomes a dark grey one of the base size; set-up fails only when even that
  // cannot be made.
  if (base_.isNull()) {
    base_ = QImage(geometry_.baseW, geometry_.baseH, QImage::Format_RGB32);
    if (base_.isNull()) return reportDirectXProblem("CreateSurface2 FAILED", SurfaceFailed);
    base_.fill(Qt::darkGray);
  }
  const ViewRect& s = geometry_.surprise;
  // Loaded only when the surprise area is not empty; the picture is keyed, while its mask is kept
  // as plain RGB.
  if (!s.empty()) {
    surprise_ = Resized(KeyedPicture(LoadBitmap(QString::fromStdString(towerPicturePath("surprise.bmp"))), PictureKey), s.w, s.h);
    surpriseMask_ = Resized(LoadBitmap(QString::fromStdString(towerPicturePath("surprise_mask.bmp"))), s.w, s.h);
  }
  const QImage digits = LoadBitmap(QString::fromStdString(dataPath("Program Stuff/digits.bmp")));
  digits_.clear();
  // Piece i starts at (digitWidth_ + 1) * i, with one pixel between pieces: a width of 10 cuts at
  // x = 0, 11, 22 and so on. A missing digits bitmap leaves digits_ empty.
  for (int i = 0; i < DigitCount && !digits.isNull(); ++i)
    digits_.push_back(KeyedPicture(digits.copy((digitWidth_ + 1) * i, 0, digitWidth_, digitHeight_), PictureKey));
  const auto sally = [this](const char* file) {
    return Resized(KeyedPicture(LoadBitmap(QString::fromStdString(dataPath(std::string("Program Stuff/") + file))), PictureKey),
                   sallyWidth_, sallyHeight_);
  };
  sally_ = sally("rope_sally.bmp");
  ownSally_ = sally("own_sally.bmp");
  downSally_ = sally("down_sally.bmp");
  ready_ = true;
  return 0;
}

void TowerView::closeDisplay() {
  ready_ = false;
  layout_.scale = 0;  // the next frame lays out afresh
  base_ = surprise_ = surpriseMask_ = QImage();
  digits_.clear();
  sally_ = ownSally_ = downSally_ = QImage();
}

// The view stops drawing at once; its pictures go with it (closeDisplay) at
// the next set-up or when it is destroyed, never under a drawing thread.
int TowerView::reportDirectXProblem(const std::string& text, int code) {
  ready_ = false;
  if (hooks_.report) hooks_.report("DirectX Problem", text + " (code " + std::to_string(code) + ")");
  return code;
}

void TowerView::makeBellSurfaces(int bell) {
  if (!ready_ || bell < 0 || bell >= bellCount()) return;
  BellSurfaces& s = bells_[static_cast<std::size_t>(bell)];
  // A bell with pictures but a scaled size of zero cannot hold them; the report clears ready_, so
  // later loads stop.
  if (s.imageCount > 0 && (s.width <= 0 || s.height <= 0)) {
    reportDirectXProblem("CreateSurface (bells) FAILED", SurfaceFailed);
    return;
  }
  const std::string maskFile = "Towers/XII/" + tower_.imagesTower() + "/images/" + std::to_string(s.sourceBell) + "-mask.bmp";
  const QImage mask = LoadBitmap(QString::fromStdString(dataPath(maskFile)));
  // Nearest-pixel scaling keeps every mask pixel one of its exact colours, which ApplyMask matches
  // exactly; a missing mask leaves the bell unmasked.
  s.mask = mask.isNull() ? QImage() : ScaleMaskNearest(mask, memoryScale_);
}

void TowerView::loadBellPicture(int bell, int picture) {
  if (!ready_ || bell < 0 || bell >= bellCount()) return;
  BellSurfaces& s = bells_[static_cast<std::size_t>(bell)];
  // A picture out of range or already loaded is left as it is.
  if (picture < 0 || picture >= s.imageCount || s.loaded[static_cast<std::size_t>(picture)]) return;
  QImage image = sharedPicture(bell, picture);
  // Read from its file only when no matching bell has it loaded.
  if (image.isNull()) image = readBellPicture(s, picture);
  s.pictures[static_cast<std::size_t>(picture)] = std::move(image);
  // Released after the picture is stored, so a reader whose acquire load sees true also sees the
  // picture.
  s.loaded[static_cast<std::size_t>(picture)].store(true, std::memory_order_release);
  // The first picture in is the one the bell hangs at: it shows from now.
  int none = -1;
  // Succeeds only while current still holds -1, so the first picture in becomes current and the
  // bellShown hook fires for it.
  if (s.current.compare_exchange_strong(none, picture)) {
    s.shown = true;
    if (hooks_.bellShown) hooks_.bellShown(bell);
  }
}

// Bells that show one picture set at one size (the mask comes from the set
// too) show the same pixels: a picture already loaded for one of them is
// shared, not read and keyed again.
QImage TowerView::sharedPicture(int bell, int picture) const {
  const BellSurfaces& s = bells_[static_cast<std::size_t>(bell)];
  for (int other = 0; other < bellCount(); ++other) {
    const BellSurfaces& o = bells_[static_cast<std::size_t>(other)];
    // A match needs the same source set, the same stored size, and a mask on both bells or on
    // neither.
    if (other == bell || o.sourceBell != s.sourceBell || o.width != s.width || o.height != s.height ||
        o.mask.isNull() != s.mask.isNull())
      continue;
    if (picture < o.imageCount && o.loaded[static_cast<std::size_t>(picture)].load(std::memory_order_acquire))
      return o.pictures[static_cast<std::size_t>(picture)];
  }
  return {};
}

// Picture k of the bell's set from its file: keyed, at the bell's size,
// masked.
QImage TowerView::readBellPicture(const BellSurfaces& s, int picture) const {
  const std::string path = dataPath(BellPicturePath(tower_.imagesTower(), s.sourceBell, picture));
  QImage image = LoadKeyedPicture(QString::fromStdString(path), PictureKey);
  if (image.isNull()) {
    // A missing picture or one that is not a bitmap: the bell does not show in it.
    image = QImage(s.width, s.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
  }
  image = Resized(image, s.width, s.height);
  // The mask was scaled by the same factor as the stored size, so it is applied after resizing.
  if (!s.mask.isNull()) ApplyMask(image, s.mask);
  return image;
}

void TowerView::loadBellSounds(int bell, std::span<Bell> bells) {
  if (!sound_) return;
  // The sound side is given the bells before it loads this bell's recordings.
  sound_->setBells(bells);
  sound_->loadBellSounds(bell);
}

void TowerView::soundBlow(int bell, bool forced) {
  if (sound_) sound_->soundBlow(bell, forced);
}

void TowerView::release() {
  // Only the sound goes here; the pictures go in closeDisplay.
  sound_.reset();
}

// ---------------------------------------------------------------- drawing

void TowerView::setClientSize(int width, int height) {
  // Width goes in the high 32 bits and height in the low ones, with negatives taken as 0: 800 x
  // 600 is (800 << 32) | 600, which layOut unpacks.
  clientSize_ = (static_cast<std::uint64_t>(std::max(width, 0)) << 32) | static_cast<std::uint32_t>(std::max(height, 0));
}

bool TowerView::bellShown(int bell) const {
  return bell >= 0 && bell < bellCount() && bells_[static_cast<std::size_t>(bell)].shown;
}

int TowerView::currentPicture(int bell) const {
  return bell >= 0 && bell < bellCount() ? bells_[static_cast<std::size_t>(bell)].current.load() : -1;
}

QImage TowerView::bellPicture(int bell, int picture) const {
  if (bell < 0 || bell >= bellCount()) return {};
  const BellSurfaces& s = bells_[static_cast<std::size_t>(bell)];
  // Null until the picture's loaded flag is seen set.
  if (picture < 0 || picture >= s.imageCount || !s.loaded[static_cast<std::size_t>(picture)].load(std::memory_order_acquire))
    return {};
  return s.pictures[static_cast<std::size_t>(picture)];
}

void TowerView::layOut() {
  const std::uint64_t size = clientSize_;
  const int w = static_cast<int>(size >> 32), h = static_cast<int>(size & 0xFFFFFFFFu);
  // Laid out again when the window size differs from the composition's or when closeDisplay has
  // reset the scale.
  if (composition_.width() != w || composition_.height() != h || layout_.scale == 0) {
    layout_ = LayOutTowerView(geometry_, w, h);
    // A zero width or height leaves both images null, and redraw and drawBell stop there.
    composition_ = w > 0 && h > 0 ? QImage(w, h, QImage::Format_RGB32) : QImage();
    background_ = composition_.isNull() ? QImage() : QImage(w, h, QImage::Format_RGB32);
    if (!background_.isNull()) {
      background_.fill(Qt::black);  // the margins
      QPainter p(&background_);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      const ViewRect& t = layout_.target;
      // The base's source rectangle is scaled into the target once here; composeRect copies from
      // this background instead of scaling the base for every frame.
      p.drawImage(QRectF(t.x, t.y, t.w, t.h), base_, QRectF(layout_.sourceX, layout_.sourceY, layout_.sourceW, layout_.sourceH));
    }
  }
}

void TowerView::redraw() {
  if (!ready_) return;
  layOut();
  if (composition_.isNull()) return;
  composeWhole();
  if (hooks_.present) hooks_.present(0, 0, composition_.width(), composition_.height());
}

void TowerView::composeWhole() {
  composeRect(ViewRect{0, 0, composition_.width(), composition_.height()});
}

// Restores the area from the base picture and paints, clipped to it, every
// bell that reaches into it in the order a whole frame paints them, then the
// surprise picture.
void TowerView::composeRect(const ViewRect& area) {
  QPainter p(&composition_);
  // Clipped to the composition, so an area reaching past its edge restores only what lies inside.
  const QRect clip = ToQRect(area).intersected(composition_.rect());
  p.setClipRect(clip);
  p.drawImage(clip.topLeft(), background_, clip);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  for (int bell : paintOrder_)
    if (layout_.bells[static_cast<std::size_t>(bell)].intersects(area)) paintBell(p, bell);
  if (surpriseOn_ && !surprise_.isNull() && layout_.surprise.intersects(area)) p.drawImage(ToQRect(layout_.surprise), surprise_);
}

void TowerView::paintBell(QPainter& painter, int bell) {
  BellSurfaces& s = bells_[static_cast<std::size_t>(bell)];
  // current is read once, so the picture looked up and the cached copy below are the same one.
  const int picture = s.current;
  const QImage source = bellPicture(bell, picture);
  if (source.isNull()) return;  // not loaded yet: the base shows
  const QRect rect = ToQRect(layout_.bells[static_cast<std::size_t>(bell)]);
  if (s.drawnSize != rect.size()) {
    const double bytes = 4.0 * rect.width() * rect.height() * s.imageCount;
    // Kept only when every bell's set at this size fits the budget: 200 x 300 with 40 pictures is
    // 9,600,000 bytes, which for 12 bells is 115,200,000, under 134,217,728, so the set is kept.
    s.keepDrawn = bytes * bellCount() <= DrawnPictureBudget;
    // A new size empties the cache.
    s.drawn.assign(s.keepDrawn ? static_cast<std::size_t>(s.imageCount) : 0, QImage());
    s.drawnSize = rect.size();
  }
  if (!s.keepDrawn) {
    // When nothing is kept, the painter scales the picture on every draw.
    painter.drawImage(rect, source);
    return;
  }
  QImage& drawn = s.drawn[static_cast<std::size_t>(picture)];
  // Each picture is scaled once per size and then reused.
  if (drawn.isNull()) drawn = Resized(source, rect.width(), rect.height());
  painter.drawImage(rect.topLeft(), drawn);
}

void TowerView::drawBell(int bell, int picture) {
  if (!ready_ || bell < 0 || bell >= bellCount()) return;
  // current is set before the layout checks, so a bell whose rectangle is empty still takes the
  // new picture for the next whole frame.
  bells_[static_cast<std::size_t>(bell)].current = picture;
  layOut();
  if (composition_.isNull()) return;
  const ViewRect& r = layout_.bells[static_cast<std::size_t>(bell)];
  if (r.empty()) return;
  composeRect(r);
  if (hooks_.present) hooks_.present(r.x, r.y, r.w, r.h);
}

QImage TowerView::captionStrip(const std::string& text, int width) const {
  QFont font(CaptionFace);
  font.setPixelSize(CaptionPixels);
  font.setWeight(QFont::Bold);
  const QFontMetrics metrics(font);
  const int lineHeight = metrics.height() + metrics.leading();
  // At least 1 wide, even for a zero width.
  QImage strip(std::max(width, 1), lineHeight, QImage::Format_ARGB32_Premultiplied);
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(strip.rect(), Qt::AlignCenter, QString::fromStdString(text));
  return strip;
}

}  // namespace clangor
