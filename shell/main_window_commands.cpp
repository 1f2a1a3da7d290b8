// The main window's commands: the menu bar rebuilt each time a menu opens,
// the pop-ups at the mouse, the keyboard map, the help window and what each
// command identifier does.
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextBrowser>

#include <filesystem>

#include "engine/ringing_state.h"
#include "library/library.h"
#include "resources/string_table.h"
#include "ringing/change_generator.h"
#include "ringing/method.h"
#include "shell/command_bar.h"
#include "shell/command_ids.h"
#include "shell/framework/message_box.h"
#include "shell/main_window.h"
#include "shell/main_window_parts.h"
#include "shell/status_panes.h"
#include "sound/tower_sound.h"
#include "tower/tower.h"
#include "views/manual_window.h"
#include "views/numbers_window.h"
#include "views/ropes_window.h"
#include "views/rows_window.h"
#include "views/tower_view.h"

namespace clangor {

namespace cmd = command;

namespace {
// Places every bell must be able to move for a method to be started from rounds.
constexpr int PlacesToStartMethod = 3;
// Turning Rows on is refused while the client area is shorter than this many pixels.
constexpr int MinimumRowsClientHeight = 166;
}  // namespace

// ---------------------------------------------------------------- state

CommandState MainWindow::ReadCommandState() const {
  // Window-level fields are always filled. The function returns after the tower fields when there
  // is no tower or engine, and again while loading, so the ringing fields keep their defaults in
  // those cases.
  CommandState s;
  const RingingState& r = Ringing();
  s.towerLoaded = tower_ != nullptr && engine_ != nullptr;
  // With no engine, the state counts as loading.
  s.loading = !engine_ || engine_->loading();
  s.towers = towerNames_;
  s.currentTower = tower_ ? tower_->name() : std::string();
  s.library = &library_;
  s.currentMethod = uiState_.lastTouch;
  // Full screen has its own settings for the menu, tool and status bars.
  s.menuBar = settings_.GetInt(fullScreen_ ? setting::FSMenuBar : setting::MenuBar) == 1;
  s.toolBar = settings_.GetInt(fullScreen_ ? setting::FSToolBar : setting::ToolBar) == 1;
  s.statusBar = settings_.GetInt(fullScreen_ ? setting::FSStatusBar : setting::StatusBar) == 1;
  s.rows = RowsShownInLayout();
  s.ropes = settings_.GetInt(setting::ShowRopes) == 1;
  s.movingNumbers = settings_.GetInt(setting::ShowMovingNumbers) == 1;
  s.manualControl = manualShown_;
  s.fullScreen = fullScreen_;
  // Bit 1 is flashes and bit 2 is cumulative; a mode of 3 has both on.
  const int mode = settings_.GetInt(setting::RopesightMode);
  s.flashes = (mode & 1) != 0;
  s.cumulative = (mode & 2) != 0;
  s.tapOwnBell = settings_.GetInt(setting::TapOwnBells) == 1;
  s.ownVolumeMax = settings_.GetInt(setting::OwnVolumeMax) == 1;
  s.flashDelay = settings_.GetInt(setting::FlashDelay);
  s.silenced = sound_ && sound_->soundOff();
  s.rememberedBell = rememberedBell_;
  if (!s.towerLoaded) return s;
  s.halfMuffled = settings_.GetTowerInt(tower_setting::Clappers) != 0;
  s.wholePull = settings_.GetTowerInt(tower_setting::WholePullChanges) != 0;
  for (const RingEntry& ring : tower_->rings()) s.rings.push_back(ring.first);
  for (const RingEntry& ring : tower_->otherRings()) s.otherRings.push_back(ring.first);
  s.bellCount = engine_->bellCount();
  if (s.loading) return s;
  // A start requested but not yet under way already counts as ringing.
  s.ringing = engine_->ringing() || engine_->goRequested();
  s.paused = engine_->paused();
  s.standRequested = r.standRequested;
  s.firing = r.firing;
  s.canFire = control_.CanFire();
  s.canGoAgain = control_.CanGoAgain();
  // The ropes window's own rope takes precedence over the engine's when that window exists.
  s.ownBell = ropes_ ? ropes_->OwnRope() : engine_->ownBell();
  // everyBellCanChange is cleared as soon as any bell in play has a timing level below
  // PlacesToStartMethod at the peal speed in use.
  for (int bell = 0; bell < s.bellCount; ++bell) {
    const bool in = engine_->IsBellInPlay(bell);
    s.inPlay.push_back(in);
    s.bellsInPlay += in ? 1 : 0;
    if (in && engine_->TimingLevel(bell, r.pealSpeedInUse) < PlacesToStartMethod) s.everyBellCanChange = false;
  }
  // A null generator means no touch, so the method fields stay false. A method that is holding is
  // not counted as in progress.
  engine_->WithTouch([&s](ChangeGenerator* g) {
    if (g == nullptr) return 0;
    s.methodInProgress = g->method() != nullptr && !g->holding();
    s.compositionInProgress = s.methodInProgress && g->composition() != nullptr;
    // Call table entry 0 is left out, so entry i is listed at i - 1. callInForce is shifted the
    // same way: selected call 2 gives 1, the second listed, and selected call 0 gives -1.
    for (int i = 1; i < g->callTable().size(); ++i) s.calls.push_back(g->callTable().CallName(i));
    s.callInForce = g->selectedCall() - 1;
    return 0;
  });
  return s;
}

// Here ringing is the engine's ringing alone; unlike the command state, a requested start does not
// count.
KeyState MainWindow::ReadKeyState() const {
  const CommandState s = ReadCommandState();
  KeyState k;
  k.ringing = engine_ && engine_->ringing();
  k.paused = s.paused;
  k.methodInProgress = s.methodInProgress;
  k.tapOwnBell = s.tapOwnBell;
  k.bellCount = s.bellCount;
  k.bellsInPlay = s.bellsInPlay;
  return k;
}

// ---------------------------------------------------------------- menus

void MainWindow::BuildMenuBar() {
  // Each menu is cleared and rebuilt from current state every time it opens; its object name is
  // the plain form of its text.
  for (const int id : {cmd::FileMenu, cmd::ViewMenu, cmd::RingingMenu, cmd::HelpMenu}) {
    QMenu* menu = menuBar()->addMenu(QString::fromStdString(CommandText(id)));
    menu->setObjectName(QString::fromStdString(PlainMenuText(CommandText(id))));
    connect(menu, &QMenu::aboutToShow, this, [this, menu, id] {
      rememberedBell_ = -1;  // opening the menu bar forgets the right click's bell
      RefillMenu(menu, id);
    });
    // Hiding the menu puts the Call pane back after menu help has written over it.
    connect(menu, &QMenu::aboutToHide, this, [this] { RestorePane5(); });
  }
  menuBar()->setVisible(settings_.GetInt(fullScreen_ ? setting::FSMenuBar : setting::MenuBar) == 1);
}

// commandState_ is refreshed before menus_ builds the item. Any id other than File, View or
// Ringing gets the Help menu.
void MainWindow::RefillMenu(QMenu* menu, int menuId) {
  commandState_ = ReadCommandState();
  MenuItem item;
  switch (menuId) {
    case cmd::FileMenu: item = menus_.FileMenu(); break;
    case cmd::ViewMenu: item = menus_.ViewMenu(); break;
    case cmd::RingingMenu: item = menus_.RingingMenu(); break;
    default: item = menus_.HelpMenu(); break;
  }
  menu->clear();
  FillMenu(menu, item);
}

// Walks the item tree recursively: separators are added as they come, popups become sub-menus, and
// other entries become actions. Each action carries its command id, runs DoCommand when triggered
// and shows its help text in the Call pane while hovered.
void MainWindow::FillMenu(QMenu* menu, const MenuItem& item) {
  menu->setEnabled(item.enabled);
  for (const MenuItem& child : item.items) {
    if (child.separator()) {
      menu->addSeparator();
      continue;
    }
    const QString text = QString::fromStdString(child.text);
    if (child.popup) {
      QMenu* sub = menu->addMenu(text);
      FillMenu(sub, child);
      const std::string help = child.help;
      connect(sub->menuAction(), &QAction::hovered, this, [this, help] { ShowMenuHelp(help); });
      continue;
    }
    QAction* action = menu->addAction(text);
    action->setEnabled(child.enabled);
    action->setCheckable(child.checkable);
    action->setChecked(child.checked);
    action->setData(child.id);
    const int id = child.id;
    const std::string help = child.help;
    connect(action, &QAction::triggered, this, [this, id] { DoCommand(id); });
    connect(action, &QAction::hovered, this, [this, help] { ShowMenuHelp(help); });
  }
}

void MainWindow::ShowMenuHelp(const std::string& help) { panes_[pane::Call]->setText(QString::fromStdString(help)); }

// The commands built from data stay known after the menu closes: Qt hides
// the menu before it triggers the chosen item.
void MainWindow::RestorePane5() { UpdateStatus(pane::Call); }

// Button pictures come from the "Program Stuff" data folder. Clicks go to DoCommand and drop-down
// menus to FillButtonMenu, and the bands start shown or hidden as the setting says.
void MainWindow::BuildCommandBar() {
  commandBar_ = new CommandBar(this, SettingsStore::AppDataPath("Program Stuff"), [this](int id) { DoCommand(id); },
                               [this](QMenu* menu, int id) { FillButtonMenu(menu, id); });
  commandBar_->ShowBands(settings_.GetInt(fullScreen_ ? setting::FSToolBar : setting::ToolBar) == 1);
  RefreshCommands();
}

// Unlike RefillMenu, this restarts menus_ before building. Select Bells gets context menu 1, the
// same index that keyboard pop-up uses. Any id not named is taken as a stage button, so
// StageButtonBase + 8 gives the methods pop-up for stage 8. The menu is enabled at the end
// whatever the item said.
void MainWindow::FillButtonMenu(QMenu* menu, int buttonId) {
  commandState_ = ReadCommandState();
  menus_.Restart();
  MenuItem item;
  if (buttonId == cmd::SelectBells) item = menus_.ContextMenu(1);
  else if (buttonId == cmd::SequencesButton) item = menus_.SequencesPopup();
  else if (buttonId == cmd::RingingOptions) item = menus_.OptionsPopup();
  else if (buttonId == cmd::ViewMenu) item = menus_.ViewMenu();
  else if (buttonId == cmd::Ropes) item = menus_.RopesightPopup();
  else item = menus_.MethodsPopup(buttonId - cmd::StageButtonBase);
  menu->clear();
  FillMenu(menu, item);
  menu->setEnabled(true);
}

// Does nothing until BuildCommandBar has made the bar.
void MainWindow::RefreshCommands() {
  if (commandBar_ == nullptr) return;
  commandBar_->Refresh(ReadCommandState());
}

// Returns false and shows nothing for an empty item. A previous pop-up is closed first.
// WA_DeleteOnClose deletes the menu once closed, and its destroyed signal clears popup_ and
// popupIndex_. A negative x places the menu at the mouse cursor.
bool MainWindow::ShowPopup(int index, QPoint global) {
  commandState_ = ReadCommandState();
  const MenuItem item = menus_.ContextMenu(index);
  if (item.items.empty()) return false;
  if (popup_) popup_->close();
  popup_ = new QMenu(this);
  popup_->setAttribute(Qt::WA_DeleteOnClose);
  popupIndex_ = index;
  FillMenu(popup_, item);
  popup_->setEnabled(true);
  connect(popup_, &QMenu::aboutToHide, this, [this] {
    RestorePane5();
    if (commandBar_) commandBar_->SetSelectBellsPressed(false);
  });
  connect(popup_, &QObject::destroyed, this, [this] {
    popup_ = nullptr;
    popupIndex_ = -1;
  });
  if (index == 1 && commandBar_) commandBar_->SetSelectBellsPressed(true);
  popup_->popup(global.x() < 0 ? QCursor::pos() : global);
  return true;
}

// Remembers the bell under the click for My Rope, then shows pop-up 0.
void MainWindow::ContextMenuAt(QPoint viewPoint, QPoint global) {
  rememberedBell_ = BellAtViewPoint(viewPoint);
  ShowPopup(0, global);
}

// ---------------------------------------------------------------- keys

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Tries the key with its modifiers first, then Tab as the character '\t', then a single typed
  // character when Ctrl is not held. A key nothing matches goes to QMainWindow.
  const KeyState state = ReadKeyState();
  const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
  KeyAction action = ActionForKey(event->key(), ctrl, shift, state);
  if (action.kind == KeyAction::None && event->key() == Qt::Key_Tab) action = ActionForCharacter('\t', state);
  if (action.kind == KeyAction::None && event->text().size() == 1 && !ctrl)
    action = ActionForCharacter(event->text().at(0).toLatin1(), state);
  if (action.kind == KeyAction::None) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  DoKeyAction(action);
}

// Tab moves the focus in Qt before a key press arrives; the ringer's Tab is Pause.
bool MainWindow::focusNextPrevChild(bool) { return false; }

// After any action the title and the command bar are brought up to date; a peal time change also
// redraws the clock speed pane.
void MainWindow::DoKeyAction(const KeyAction& a) {
  switch (a.kind) {
    case KeyAction::Command: DoCommand(a.value); break;
    case KeyAction::Popup: ShowPopup(a.value); break;
    case KeyAction::ToggleBell: control_.ToggleBell(a.value); break;
    case KeyAction::CallChange: control_.CallChangeFor(a.value); break;
    case KeyAction::Call: control_.MakeCall(static_cast<char>(a.value)); break;
    case KeyAction::PealTime:
      control_.ChangePealTime(a.up);
      UpdateStatus(pane::ClockSpeed);
      break;
    case KeyAction::Pitch: control_.ChangePitch(a.up); break;
    case KeyAction::Volume: control_.Volume(a.up); break;
    case KeyAction::ClockSpeed: control_.ClockSpeed(a.up, a.shift); break;
    case KeyAction::CloseProgram: close(); break;
    case KeyAction::TapOwnBell: control_.TapOwnBell(); break;
    case KeyAction::ShowScaling:
      // Shows 1 when there is no tower view.
      OvLibrary::ShowMessageBox(this, "Clangor", "RAM Scaling Factor: " + (view_ ? std::to_string(view_->memoryScale()) : std::string("1")));
      break;
    case KeyAction::EditLast: EditLast(); break;
    case KeyAction::None: break;
  }
  SetTitle();
  RefreshCommands();
}

// ---------------------------------------------------------------- commands

bool MainWindow::DoCommand(int id) {
  // Data ids are tested first, then the View range, then the Ringing range (from RingingMenu up to
  // HelpMenu), and everything else goes to DoOtherCommand. The title and bar refresh whether or
  // not the command was done.
  const bool done = (id >= cmd::SequenceBase && id < cmd::DataEnd) ? DoDataCommand(id)
                    : (id >= cmd::ViewMenu && id < cmd::RingingMenu) ? DoViewCommand(id)
                    : (id >= cmd::RingingMenu && id < cmd::HelpMenu) ? DoRingingCommand(id)
                                                                     : DoOtherCommand(id);
  SetTitle();
  RefreshCommands();
  return done;
}

// Each test takes ids at or above its base, so the bases are tried from the highest down. Example:
// RingBase + 2 selects ring 2 of the tower's own rings. Changing ring or tower is refused while
// ringing.
bool MainWindow::DoDataCommand(int id) {
  if (id >= cmd::OtherRingBase || id >= cmd::RingBase) {
    if (!tower_ || !engine_ || engine_->ringing()) return false;
    const bool other = id >= cmd::OtherRingBase;
    const RingEntry ring = tower_->ring(id - (other ? cmd::OtherRingBase : cmd::RingBase), !other);
    if (ring.second.empty()) return false;
    control_.SelectRing(ring.second);
    return true;
  }
  if (id >= cmd::TowerBase) {
    const int i = id - cmd::TowerBase;
    // An index past the tower list, ringing, or choosing the tower already loaded returns false.
    // Otherwise the current tower is unloaded before the new one loads.
    if (i >= static_cast<int>(towerNames_.size()) || (engine_ && engine_->ringing())) return false;
    const std::string name = towerNames_[static_cast<std::size_t>(i)];
    if (tower_ && tower_->name() == name) return false;
    UnloadTower();
    LoadTower(name);
    return true;
  }
  if (id >= cmd::FlashDelayBase) {
    // The offset is the delay itself, so FlashDelayBase + 3 stores 3.
    settings_.SetInt(setting::FlashDelay, id - cmd::FlashDelayBase);
    RopesSettingsChanged();
    return true;
  }
  if (id >= cmd::OwnRopeBase) {
    // The rope must be below the bell count; FlashDelayBase bounds the range from above.
    if (!engine_ || id - cmd::OwnRopeBase >= engine_->bellCount()) return false;
    ChooseOwnRope(id - cmd::OwnRopeBase);
    return true;
  }
  if (id >= cmd::CallBase) return control_.MakeCallIndex(id - cmd::CallBase);
  if (id >= cmd::CompositionBase) {
    const Composition* composition = menus_.CompositionFor(id);
    const Method* method = menus_.CompositionMethod();
    if (composition == nullptr || method == nullptr) return false;
    // The composition is kept in the member ringable_ before ringing starts, rather than in a
    // local.
    ringable_ = RingableComposition{const_cast<Composition*>(composition), composition->name, composition->stages, nullptr};
    control_.RingComposition(ringable_, method);
    return true;
  }
  if (id >= cmd::MethodBase) {
    const Method* method = menus_.MethodFor(id);
    if (method == nullptr) return false;
    control_.RingTouch(method);
    return true;
  }
  // Ids below MethodBase name call change sequences.
  const CallChangeSequence* sequence = menus_.SequenceFor(id);
  if (sequence == nullptr) return false;
  control_.RingSequence(sequence);
  return true;
}

// A value of 1 becomes 0, and any other value becomes 1.
void MainWindow::ToggleSetting(int which) { settings_.SetInt(which, settings_.GetInt(which) == 1 ? 0 : 1); }

// Tool bar and status bar changes resize the client area, so they lay the window out again.
// Toggling the menu bar does not.
bool MainWindow::DoViewCommand(int id) {
  switch (id) {
    case cmd::MenuBar:
      ToggleSetting(fullScreen_ ? setting::FSMenuBar : setting::MenuBar);
      menuBar()->setVisible(settings_.GetInt(fullScreen_ ? setting::FSMenuBar : setting::MenuBar) == 1);
      return true;
    case cmd::ToolBar:
      ToggleSetting(fullScreen_ ? setting::FSToolBar : setting::ToolBar);
      if (commandBar_) commandBar_->ShowBands(settings_.GetInt(fullScreen_ ? setting::FSToolBar : setting::ToolBar) == 1);
      Layout();
      return true;
    case cmd::StatusBar:
      ToggleSetting(fullScreen_ ? setting::FSStatusBar : setting::StatusBar);
      statusBar()->setVisible(settings_.GetInt(fullScreen_ ? setting::FSStatusBar : setting::StatusBar) == 1);
      Layout();
      return true;
    case cmd::Rows: {
      // Returns false, leaving the rows as they were, when showing them would not fit.
      const bool on = !RowsShownInLayout();
      if (on && client_->height() < MinimumRowsClientHeight) return false;
      ShowRows(on);
      return true;
    }
    case cmd::ManualControl:
      manualShown_ = !manualShown_;
      if (manual_) manual_->Show(manualShown_);
      return true;
    case cmd::MovingNumbers:
      ToggleSetting(setting::ShowMovingNumbers);
      if (numbers_) numbers_->Show(settings_.GetInt(setting::ShowMovingNumbers) == 1);
      return true;
    case cmd::Ropes:
      ToggleSetting(setting::ShowRopes);
      ShowRopes(settings_.GetInt(setting::ShowRopes) == 1);
      return true;
    case cmd::FullScreen:
      // The toggle changes fullScreen_, so the lines below now read the other setting pair.
      ToggleFullScreen();
      // Full screen keeps its own choice of menu bar and tool bar.
      menuBar()->setVisible(settings_.GetInt(fullScreen_ ? setting::FSMenuBar : setting::MenuBar) == 1);
      if (commandBar_) commandBar_->ShowBands(settings_.GetInt(fullScreen_ ? setting::FSToolBar : setting::ToolBar) == 1);
      return true;
    default:
      return false;
  }
}

bool MainWindow::DoRingingCommand(int id) {
  switch (id) {
    case cmd::SelectNone: control_.SelectNone(); return true;
    case cmd::Start:
      // Start is refused without an engine, while ringing, or with no bells in play.
      if (!engine_ || engine_->ringing() || Ringing().bellsInPlay == 0) return false;
      control_.Start();
      return true;
    case cmd::Rounds: control_.Rounds(); return true;
    case cmd::Stand: control_.Stand(); return true;
    case cmd::StopNow: control_.StopNow(); return true;
    case cmd::Pause: control_.Pause(); return true;
    case cmd::Step: control_.Step(); return true;
    case cmd::ClockSlower: control_.ClockSpeed(false, false); return true;
    case cmd::ClockFaster: control_.ClockSpeed(true, false); return true;
    case cmd::Fire: return control_.ToggleFiring();
    case cmd::Silence: control_.ToggleSilence(); return true;
    case cmd::GoAgain: control_.GoAgain(); return true;
    case cmd::HalfMuffled: control_.ToggleHalfMuffled(); return true;
    case cmd::WholePull: control_.ToggleWholePull(); return true;
    case cmd::MyRope:
      // The bell from the last right click is used only if it is still in play, and is forgotten
      // either way; the command still counts as done.
      if (engine_ && rememberedBell_ >= 0 && engine_->IsBellInPlay(rememberedBell_)) ChooseOwnRope(rememberedBell_);
      rememberedBell_ = -1;
      return true;
    case cmd::Flashes:
    case cmd::Cumulative:
      // XOR flips a single bit: a mode of 1 with Cumulative becomes 3.
      settings_.SetInt(setting::RopesightMode, settings_.GetInt(setting::RopesightMode) ^ (id == cmd::Flashes ? 1 : 2));
      RopesSettingsChanged();
      return true;
    case cmd::TapOwnBell: ToggleSetting(setting::TapOwnBells); return true;
    case cmd::OwnVolumeMax: ToggleSetting(setting::OwnVolumeMax); return true;
    case cmd::HitBar:
      ToggleSetting(setting::ShowRopesightScore);
      RopesSettingsChanged();
      return true;
    case cmd::RopesightScore: ShowRopesightStatistics(); return true;
    // The library lists are numbered methods 0, call changes 1 and compositions 2.
    case cmd::MethodList: OpenLibraryList(0); return true;
    case cmd::CompositionList: OpenLibraryList(2); return true;
    case cmd::CallChangeList: OpenLibraryList(1); return true;
    case cmd::CopyRows: CopyRows(); return true;
    case cmd::StrikingReport: ShowStrikingReport(); return true;
    default: return false;
  }
}

bool MainWindow::DoOtherCommand(int id) {
  switch (id) {
    case cmd::VolumeSpeedPitch: OpenVolumeSpeedPitch(); return true;
    case cmd::Preferences: OpenPreferences(); return true;
    case cmd::RestoreLibrary: RestoreLibrary(); return true;
    case cmd::Exit: close(); return true;
    case cmd::HelpContents:
    // Help and Help Contents both open contents.html.
    case cmd::Help: OpenHelp("contents.html"); return true;
    case cmd::HelpIndex: OpenHelp("index.html"); return true;
    case cmd::About: ShowAbout(); return true;
    default: return false;
  }
}

void MainWindow::Placeholder(const std::string& what) {
  OvLibrary::ShowMessageBox(this, "Clangor", what + " is not available in this version yet.");
}

void MainWindow::RestoreLibrary() {
  const auto answer = OvLibrary::ShowMessageBox(
      this, "Restore Methods and Compositions",
      "Would you like to restore the original methods and compositions when you next start the program?",
      QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
  // Stores 1 for Yes and 0 for any other answer, including a closed box.
  settings_.SetInt(setting::LoadFromDefaults, answer == QMessageBox::Yes ? 1 : 0);
}

// The sound line appears only when a tower is ready and its view has a sound device. The priority
// line appears only once the ringing loop ran with more than normal scheduling.
void MainWindow::ShowAbout() {
  std::string text = "Clangor\nA change-ringing simulator for up to eighteen bells.\n\nOrvanta";
  // What plays the bells: driver, device, period and latency.
  TowerSound* sound = towerReady_ && view_ ? view_->sound() : nullptr;
  if (const SoundDevice* device = sound ? sound->device() : nullptr) text += "\n\nSound: " + device->description();
  // After a touch: the scheduling that kept the ringing loop to its instants.
  if (engine_ && engine_->loopPriority().kind != ThreadPriority::Kind::Normal)
    text += "\nRinging loop: " + DescribePriority(engine_->loopPriority());
  OvLibrary::ShowMessageBox(this, "About Clangor", text);
}

void MainWindow::OpenHelp(const std::string& page) {
  const std::string folder = SettingsStore::AppDataPath("Help/clangor_help");
  // Returns silently when the help folder is not set or does not exist.
  if (folder.empty() || !std::filesystem::is_directory(folder)) return;
  if (help_ == nullptr) {
    // A window of its own, not the main window's child: it stays usable
    // while a settings dialog holds the main window (their Help buttons).
    help_ = new QTextBrowser();
    // The help window is left out when Qt decides whether the last window has closed, so it
    // neither keeps the program running nor ends it.
    help_->setAttribute(Qt::WA_QuitOnClose, false);
    help_->setWindowTitle("Clangor Help");
    help_->setObjectName("ClangorHelp");
    help_->setSearchPaths({QString::fromStdString(folder)});
    help_->resize(640, 520);
  }
  // A topic may name a place in its page ("library.html#methods").
  const auto hash = page.find('#');
  // "library.html#methods" opens library.html in the help folder at fragment "methods"; with no
  // '#', the whole page name is used.
  QUrl url = QUrl::fromLocalFile(QString::fromStdString((std::filesystem::path(folder) / page.substr(0, hash)).string()));
  if (hash != std::string::npos) url.setFragment(QString::fromStdString(page.substr(hash + 1)));
  help_->setSource(url);
  help_->show();
  help_->raise();
}

}  // namespace clangor
