#include "ostrel_common/timeline/timeline_controls_bar.h"

#include <QScrollArea>
#include <QScrollBar>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPainter>

#include "ostrel_common/keyboard/page_wide_keyboard.h"
#include "ostrel_common/playback_controls/playback_controls.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_common {

using namespace ostrel_ui_kit;

QString timelineTimeText(const TimelineState& s, const std::optional<TimeRangeNs>& recordingRange,
                         const std::function<QString(TimeNs)>& formatTime) {
  if (!s.hasRange()) return QStringLiteral("--:-- / --:--");
  const auto [start, end] = recordingRange.value_or(TimeRangeNs{s.startTime, s.endTime});
  return formatTime(s.currentTime - start) + QStringLiteral(" / ") + formatTime(end - start);
}

namespace {

UIKitButton* barButton(const char* key, const char* icon, const QString& tooltip, std::function<void()> action,
                       QWidget* parent) {
  auto* b = new UIKitButton({.style = UIKitButtonStyle::ghost,
                             .size = UIKitButtonSize::sm,
                             .icon = UIKitIconFromString::get(QString::fromLatin1(icon)),
                             .action = std::move(action)},
                            parent);
  b->setObjectName(QString::fromLatin1(key));
  b->setToolTip(tooltip);
  return b;
}

}  // namespace

TimelineControlsBar::TimelineControlsBar(TimelineController* controller, Config config, QWidget* parent)
    : QWidget(parent), controller_(controller), config_(std::move(config)) {
  auto* c = controller_;
  playPause_ = new TransportGlyphButton(TransportGlyph::play, [c] { c->togglePlayPause(); }, this);
  playPause_->setObjectName("jx-timeline-controls-play-pause-button");
  stop_ = new TransportGlyphButton(TransportGlyph::stop, [c] { c->stop(); }, this);
  stop_->setObjectName("jx-timeline-controls-stop-button");
  stop_->setToolTip(QStringLiteral("Stop"));
  loop_ = barButton("jx-timeline-controls-loop-button", "lightArrowsRotate", {}, [c] { c->toggleLoop(); }, this);
  speedLabel_ = osMakeLabel(QStringLiteral("Speed:"), UIKitTheme::osLabelSmall(), UIKitColor::getTextColor(this), this);
  speed_ = new QComboBox(this);
  speed_->setObjectName("jx-timeline-controls-speed-dropdown");
  speed_->setFrame(false);
  for (double s : config_.speeds) speed_->addItem(playbackSpeedLabel(s), s);
  connect(speed_, &QComboBox::activated, this, [this](int i) {
    if (i >= 0) controller_->setSpeed(speed_->itemData(i).toDouble());
  });
  if (config_.showZoomControls) {
    zoom_.push_back(barButton("jx-timeline-controls-zoom-out-button", "lightMinus",
                              QStringLiteral("Zoom out"), [c] { c->zoomBy(1.5); }, this));
    zoom_.push_back(barButton("jx-timeline-controls-zoom-in-button", "lightPlus", QStringLiteral("Zoom in"),
                              [c] { c->zoomBy(1 / 1.5); }, this));
    zoom_.push_back(barButton("jx-timeline-controls-zoom-reset-button", "lightSquare",
                              QStringLiteral("Fit to duration"), [c] { c->resetViewport(); }, this));
  }
  spinner_ = new UIKitLoadingIndicator(12, std::nullopt, 1.5, std::nullopt, this);
  time_ = osMakeLabel({}, UIKitTheme::osLabelExtraSmall(), UIKitColor::getForeground3(this), this);
  time_->setObjectName("jx-timeline-controls-time-label");
  time_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont mono = time_->font();
  mono.setFamilies({QStringLiteral("Roboto Mono"), mono.family()});
  mono.setStyleHint(QFont::Monospace);
  time_->setFont(mono);
  sub_ = controller_->listen([this](const TimelineState&) { refresh(); });
  refresh();
}

void TimelineControlsBar::refresh() {
  const auto& s = controller_->state();
  const bool enabled = s.hasRange();
  auto* play = static_cast<TransportGlyphButton*>(playPause_);
  play->setGlyph(s.isPlaying ? TransportGlyph::pause : TransportGlyph::play);
  play->setEnabled(enabled);
  play->setToolTip(s.isPlaying ? QStringLiteral("Pause (Space)") : QStringLiteral("Play (Space)"));
  stop_->setEnabled(enabled);
  auto* loop = static_cast<UIKitButton*>(loop_);
  auto lc = loop->config();
  lc.enabled = enabled;
  lc.customColor = s.isLooping ? std::optional<QRgb>(0xFFA422E1) : std::nullopt;
  loop->setConfig(lc);
  loop_->setToolTip(s.isLooping ? QStringLiteral("Loop: On") : QStringLiteral("Loop: Off"));
  for (QWidget* w : zoom_) {
    auto* b = static_cast<UIKitButton*>(w);
    auto bc = b->config();
    bc.enabled = enabled;
    b->setConfig(bc);
  }
  speed_->setEnabled(enabled);
  for (int i = 0; i < speed_->count(); ++i) {
    if (std::abs(speed_->itemData(i).toDouble() - s.speed) < 1e-9) speed_->setCurrentIndex(i);
  }
  spinner_->setVisible(s.isBuffering);
  const QString text = timelineTimeText(s, config_.recordingRange, config_.formatTime);
  time_->setText(text);
  time_->setToolTip(text);
  relayout();
}

QWidget* TimelineControlsBar::hostToolbarStrip() const { return toolbarStrip_; }

void TimelineControlsBar::setHostToolbar(QWidget* toolbar) {
  if (toolbar == hostToolbar_) return;
  delete toolbarStrip_;  // with the previous toolbar
  toolbarStrip_ = nullptr;
  hostToolbar_ = toolbar;
  if (hostToolbar_) {
    toolbarStrip_ = new QScrollArea(this);
    toolbarStrip_->setObjectName("jx-timeline-host-toolbar");
    toolbarStrip_->setFrameShape(QFrame::NoFrame);
    toolbarStrip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    toolbarStrip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    toolbarStrip_->setWidgetResizable(false);
    toolbarStrip_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    toolbarStrip_->viewport()->setAutoFillBackground(false);
    toolbarStrip_->setWidget(hostToolbar_);
    toolbarStrip_->show();
  }
  updateGeometry();
  relayout();
}

void TimelineControlsBar::relayout() {
  compact_ = config_.allowCompact && width() < 600;
  const int buttonSize = compact_ ? 48 : 0;
  int x = 12;
  const int rowH = compact_ ? 48 : std::max(36, height() - 16);
  auto place = [&](QWidget* w, int size, int y) {
    const int s = buttonSize ? buttonSize : size;
    w->setGeometry(x, y + (rowH - s) / 2, s, s);
    x += s + 8;
  };
  place(playPause_, 36, 8);
  const int timeWidth = compact_ ? width() - x - 12 : width() / 2 - 20;
  time_->setGeometry(width() - 12 - timeWidth, 8, timeWidth, rowH);
  time_->setMaximumHeight(rowH);
  spinner_->setGeometry(width() - 12 - timeWidth - 20, 8 + (rowH - 12) / 2, 12, 12);
  int y = 8;
  if (compact_) {
    x = 12;
    y = 8 + rowH;
  }
  place(stop_, 36, y);
  place(loop_, 30, y);
  speedLabel_->adjustSize();
  speedLabel_->move(x, y + (rowH - speedLabel_->height()) / 2);
  x += speedLabel_->width() + 8;
  speed_->adjustSize();
  speed_->move(x, y + (rowH - speed_->height()) / 2);
  x += speed_->width() + 12;
  for (QWidget* w : zoom_) place(w, 28, y);
  if (!toolbarStrip_) return;
  const QSize natural = hostToolbar_->sizeHint().expandedTo(hostToolbar_->minimumSize()).expandedTo(QSize(0, 0));
  int left = 0, top = 0, right = width() - 12, stripHeight = 0;
  if (compact_) {
    top = 8 + 2 * rowH;
    left = 12;
    stripHeight = std::max(48, natural.height());
  } else {
    top = 8;
    left = x + 4;  // 12 px after the secondary group
    // Up to the time text as written (with the buffering mark), at most half of the bar.
    right = width() - 12 - std::min(time_->sizeHint().width() + 20, width() / 2 - 20) - 8;
    stripHeight = rowH;
  }
  const int available = std::max(0, right - left);
  // End-aligned: a narrow toolbar sits at the end, a wide one scrolls and keeps its end in view.
  const int stripWidth = std::min(available, natural.width());
  toolbarStrip_->setGeometry(right - stripWidth, top, stripWidth, stripHeight);
  hostToolbar_->resize(natural);
  toolbarStrip_->horizontalScrollBar()->setValue(toolbarStrip_->horizontalScrollBar()->maximum());
}

void TimelineControlsBar::resizeEvent(QResizeEvent*) { relayout(); }

void TimelineControlsBar::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), QColor::fromRgba(UIKitColor::getAppToolbarColor(this)));
}

TimelinePlaybackKeyboardListener::TimelinePlaybackKeyboardListener(TimelineController* controller, QWidget* owner)
    : QObject(owner), controller_(controller), owner_(owner) {
  qApp->installEventFilter(this);
}

TimelinePlaybackKeyboardListener::~TimelinePlaybackKeyboardListener() {
  if (qApp) qApp->removeEventFilter(this);
}

bool TimelinePlaybackKeyboardListener::handleKey(const QKeyEvent& e) {
  if (e.type() != QEvent::KeyPress || e.isAutoRepeat() || e.key() != Qt::Key_Space) return false;
  if (e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) return false;
  if (isTextInputFocused()) return false;
  // Something in front: a modal dialog, or the focus inside another window.
  if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != owner_->window()) return false;
  if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() != owner_->window()) return false;
  if (!controller_->state().hasRange()) return false;
  controller_->togglePlayPause();
  return true;
}

bool TimelinePlaybackKeyboardListener::eventFilter(QObject* watched, QEvent* event) {
  // Every key goes through here before the focused widget sees it; each press is handled once,
  // on its way to a widget of this window.
  if (event->type() != QEvent::KeyPress) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != owner_->window() || w != QApplication::focusWidget()) {
    if (!(w && w->isWindow() && !QApplication::focusWidget() && w == owner_->window())) return false;
  }
  return handleKey(*static_cast<QKeyEvent*>(event));
}

}  // namespace ostrel_common
