/*
 * Builds the main window's four tool bar bands (rings, touch, ringing, options) out of picture
 * buttons cut from bitmap strips and text-only stage buttons. Each click and each drop-down menu
 * goes back to the window through two callbacks: command_ runs a command id, and fill_ fills a
 * button's menu just as it opens. Buttons and their tool bar actions are kept in maps keyed by
 * command id. Refresh then enables, checks or hides each one by id from a CommandState snapshot,
 * so it relies on the constructor having added every id it names.
 */
#include "shell/command_bar.h"

#include <QMainWindow>
#include <QMenu>
#include <QToolButton>

#include "resources/string_table.h"
#include "ringing/bells.h"
#include "shell/command_ids.h"
#include "views/picture_keys.h"

namespace clangor {

namespace cmd = command;

namespace {

// Pictures sit side by side in a strip, each PictureSize pixels square, so picture 3 starts at x
// 48.
constexpr int PictureSize = 16;

// Loads "<stuff>/<strip>_bar_<kind>.bmp", so strip "ringing" with kind "hot" reads
// ringing_bar_hot.bmp, and cuts out picture `index`; a missing file gives an empty pixmap for that
// icon state.
QPixmap Picture(const std::string& stuff, const std::string& strip, const char* kind, int index) {
  const QImage all = LoadBitmap(QString::fromStdString(stuff + "/" + strip + "_bar_" + kind + ".bmp"));
  if (all.isNull()) return {};
  const QImage one = all.copy(index * PictureSize, 0, PictureSize, PictureSize);
  // The colour of a picture's top left corner is its see-through colour; the
  // smooth edges drawn over it are taken apart from it, so none of it shows.
  return QPixmap::fromImage(KeyedPicture(one, one.pixel(0, 0) & 0xFFFFFF));
}

}  // namespace

// Within each band, a button's position is also its picture's index in that band's strips, so the
// arrays below fix both the order and the artwork.
CommandBar::CommandBar(QMainWindow* window, const std::string& programStuff, Command command, FillMenu fill)
    : QObject(window), stuff_(programStuff), command_(std::move(command)), fill_(std::move(fill)) {
  QToolBar* rings = AddBand(window, "rings");
  AddButton(rings, cmd::SelectBells, "rings", 0, false, true);

  QToolBar* touch = AddBand(window, "touch");
  // One text button for each stage; Refresh shows only the one whose stage equals the number of
  // bells in play.
  for (int stage = MinStage; stage <= MaxStage; ++stage) {
    AddTextButton(touch, cmd::StageButtonBase + stage, QString::fromStdString(CommandText(cmd::StageButtonBase + stage)));
  }
  AddButton(touch, cmd::SequencesButton, "touch", 1, false, true);

  QToolBar* ringing = AddBand(window, "ringing");
  const int ringingButtons[] = {cmd::Start, cmd::GoAgain, cmd::Rounds, cmd::Stand, cmd::StopNow,
                                cmd::Pause, cmd::Step, cmd::ClockSlower, cmd::ClockFaster, cmd::RingingOptions};
  // Ten buttons, matching the array. Rounds, Stand and Pause are checkable, and Ringing Options is
  // a drop-down.
  for (int i = 0; i < 10; ++i) {
    const int id = ringingButtons[i];
    AddButton(ringing, id, "ringing", i, id == cmd::Rounds || id == cmd::Stand || id == cmd::Pause,
              id == cmd::RingingOptions);
  }

  QToolBar* options = AddBand(window, "options");
  const int optionButtons[] = {cmd::ViewMenu, cmd::VolumeSpeedPitch, cmd::Preferences, cmd::Ropes, cmd::Exit};
  for (int i = 0; i < 5; ++i) {
    const int id = optionButtons[i];
    // View and Ropes are the drop-downs in this band.
    AddButton(options, id, "options", i, false, id == cmd::ViewMenu || id == cmd::Ropes);
  }
  // The View button is all drop-down.
  buttons_[cmd::ViewMenu]->setPopupMode(QToolButton::InstantPopup);
}

// The object name ("rings" gives "rings_band") lets QMainWindow tell the bands apart when saving
// its layout. The band is recorded in the first empty slot of bands_, which ShowBands walks.
QToolBar* CommandBar::AddBand(QMainWindow* window, const char* name) {
  auto* band = new QToolBar(QString(name), window);
  band->setObjectName(QString(name) + "_band");
  band->setIconSize(QSize(PictureSize, PictureSize));
  band->setFloatable(false);
  // Bands and buttons take no focus, so key presses reach the main window's own key handling.
  band->setFocusPolicy(Qt::NoFocus);
  window->addToolBar(Qt::TopToolBarArea, band);
  for (QToolBar*& slot : bands_)
    if (slot == nullptr) {
      slot = band;
      break;
    }
  return band;
}

QToolButton* CommandBar::AddButton(QToolBar* band, int id, const std::string& strip, int picture, bool checkable,
                                   bool dropDown) {
  auto* button = new QToolButton(band);
  QIcon icon;
  // Standard, hot (hovered, with auto-raise) and disabled pictures come from three strips of the
  // same layout.
  icon.addPixmap(Picture(stuff_, strip, "standard", picture), QIcon::Normal);
  icon.addPixmap(Picture(stuff_, strip, "hot", picture), QIcon::Active);
  icon.addPixmap(Picture(stuff_, strip, "disabled", picture), QIcon::Disabled);
  button->setIcon(icon);
  button->setAutoRaise(true);
  button->setCheckable(checkable);
  button->setFocusPolicy(Qt::NoFocus);
  // Falls back to string id + 2000 (id 150 reads string 2150) when the command has no tip; three
  // buttons always take fixed strings instead.
  std::string tip = CommandTip(id);
  if (tip.empty()) tip = LoadString(id + 2000);
  if (id == cmd::VolumeSpeedPitch) tip = LoadString(3101);
  if (id == cmd::Preferences) tip = LoadString(3102);
  if (id == cmd::Exit) tip = LoadString(3103);
  button->setToolTip(QString::fromStdString(tip));
  button->setObjectName(QString::number(id));
  // The menu is emptied and refilled by fill_ each time it opens, so it shows the state at that
  // moment; MenuButtonPopup gives it a separate arrow.
  if (dropDown) {
    auto* menu = new QMenu(button);
    connect(menu, &QMenu::aboutToShow, this, [this, menu, id] { fill_(menu, id); });
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
  }
  // A drop-down button's own face opens its menu too (Select Bells, Options, Ropes' band).
  connect(button, &QToolButton::clicked, this, [this, button, id, dropDown] {
    // Ropes is a drop-down whose face still runs its command; only its arrow opens the menu.
    if (dropDown && id != cmd::Ropes) button->showMenu();
    else command_(id);
    // Qt has already toggled a checkable button before clicked fires, and toggling it back undoes
    // that, so only Refresh decides the check mark.
    if (button->isCheckable()) button->setChecked(!button->isChecked());  // the state decides, on refresh
  });
  // Tool bar widgets are shown and hidden through the QAction that addWidget returns, which is why
  // Refresh uses actions_ for visibility.
  actions_[id] = band->addWidget(button);
  buttons_[id] = button;
  return button;
}

// The whole button opens its menu at once, and fill_ receives the stage button's id for it.
QToolButton* CommandBar::AddTextButton(QToolBar* band, int id, const QString& text) {
  auto* button = new QToolButton(band);
  button->setText(text);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setObjectName(QString::number(id));
  button->setToolTip("Methods: " + text);
  auto* menu = new QMenu(button);
  connect(menu, &QMenu::aboutToShow, this, [this, menu, id] { fill_(menu, id); });
  button->setMenu(menu);
  button->setPopupMode(QToolButton::InstantPopup);
  actions_[id] = band->addWidget(button);
  buttons_[id] = button;
  return button;
}

// Returns null for an id that was never added, without inserting it into the map.
QToolButton* CommandBar::Button(int id) const {
  const auto it = buttons_.find(id);
  return it == buttons_.end() ? nullptr : it->second;
}

void CommandBar::ShowBands(bool shown) {
  for (QToolBar* band : bands_) band->setVisible(shown);
}

// Keeps Select Bells looking pressed while its pop-up menu is up; the main window clears this when
// the pop-up hides.
void CommandBar::SetSelectBellsPressed(bool pressed) { buttons_[cmd::SelectBells]->setDown(pressed); }

// A tower must be loaded and not loading (ready), and not ringing as well (stood), for most
// buttons. A touch can start with more than two bells in play, either from standing or while
// ringing with no stand requested, no firing and every bell able to change. Rounds is checked
// while ringing without a method, and Stand once a stand is requested. Example: ringing on six
// bells with a stand requested gives canStartTouch false.
void CommandBar::Refresh(const CommandState& s) {
  const bool ready = s.towerLoaded && !s.loading;
  const bool stood = ready && !s.ringing;
  auto set = [this](int id, bool enabled, bool checked = false) {
    QToolButton* b = buttons_[id];
    b->setEnabled(enabled);
    if (b->isCheckable()) b->setChecked(checked);
  };
  set(cmd::SelectBells, stood);
  const bool canStartTouch = ready && s.bellsInPlay > 2 &&
                             (!s.ringing || (!s.standRequested && !s.firing && s.everyBellCanChange));
  // With 8 bells in play only the stage 8 button is visible; with a count outside
  // MinStage..MaxStage none is.
  for (int stage = MinStage; stage <= MaxStage; ++stage) {
    const int id = cmd::StageButtonBase + stage;
    actions_[id]->setVisible(ready && stage == s.bellsInPlay);
    set(id, canStartTouch);
  }
  // Sequences is visible once at least MinStage bells are in play, which can include a count above
  // MaxStage.
  actions_[cmd::SequencesButton]->setVisible(ready && s.bellsInPlay >= MinStage);
  set(cmd::SequencesButton, canStartTouch);
  set(cmd::Start, stood && s.bellsInPlay > 0);
  set(cmd::GoAgain, ready && s.canGoAgain);
  set(cmd::Rounds, s.ringing && s.methodInProgress, s.ringing && !s.methodInProgress);
  set(cmd::Stand, s.ringing && !s.standRequested, s.standRequested);
  set(cmd::StopNow, s.ringing);
  set(cmd::Pause, s.ringing, s.paused);
  set(cmd::Step, s.ringing && s.paused);
  set(cmd::ClockSlower, ready);
  set(cmd::ClockFaster, ready);
  set(cmd::RingingOptions, ready);
  set(cmd::ViewMenu, true);
  set(cmd::VolumeSpeedPitch, true);
  set(cmd::Preferences, true);
  set(cmd::Ropes, true);
  set(cmd::Exit, true);
}

}  // namespace clangor
