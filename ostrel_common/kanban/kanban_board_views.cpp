#include "ostrel_common/kanban/kanban_board_views.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_scroll_area.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_common {

using ostrel_ui_kit::OsTextStyle;
using ostrel_ui_kit::UIKitColor;
using ostrel_ui_kit::UIKitTheme;

namespace {

using ColorOf = QRgb (*)(const QWidget*);

QColor qc(QRgb c) { return QColor::fromRgba(c); }

// One line of text whose colour is read from the theme at every paint.
class ThemedText : public QWidget {
 public:
  ThemedText(QString text, OsTextStyle style, ColorOf color, QWidget* parent)
      : QWidget(parent), text_(std::move(text)), style_(std::move(style)), color_(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text_);
    ostrel_ui_kit::osFollowTheme(this);
  }
  QSize sizeHint() const override {
    const QFontMetricsF fm(style_.toFont());
    return QSize(qCeil(fm.horizontalAdvance(text_)), qCeil(style_.lineHeightPx()));
  }
  QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QFont font = style_.toFont();
    p.setFont(font);
    p.setPen(qc(color_(this)));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(font).elidedText(text_, Qt::ElideRight, width()));
  }

 private:
  QString text_;
  OsTextStyle style_;
  ColorOf color_;
};

QWidget* mutedLabel(const QString& text, QWidget* parent) {
  return new ThemedText(text, UIKitTheme::osLabelMedium(), &UIKitColor::getForeground3, parent);
}

// A scroll area as tall as its content, up to the maximum height it is given.
class ContentHighScrollArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override {
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    return {content.width(), content.height()};
  }
};

// The header of a column: a dot, the title in upper case, and the count or the owner's view.
class ColumnHeader : public QWidget {
 public:
  ColumnHeader(const KanbanScaffoldColumn& column, QWidget* parent)
      : QWidget(parent), title_(column.title.toUpper()), color_(column.color) {
    setObjectName(QStringLiteral("kanban-column-header"));
    setFixedHeight(24);
    setAccessibleName(title_);
    ostrel_ui_kit::osFollowTheme(this);
    titleStyle_ = UIKitTheme::osLabelExtraSmall();
    titleStyle_.letterSpacing = 0.6;
    if (column.headerTrailingBuilder) trailing_ = column.headerTrailingBuilder(this);
    if (trailing_) {
      trailing_->setParent(this);
    } else {
      count_ = QString::number(column.itemCount);
      setProperty("count", count_);
    }
  }
  const QString& countText() const { return count_; }

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (!trailing_) return;
    const QSize s = trailing_->sizeHint().boundedTo(size());
    trailing_->setGeometry(width() - s.width(), (height() - s.height()) / 2, s.width(), s.height());
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(qc(color_));
    p.drawEllipse(QRectF(0, height() / 2.0 - 3, 6, 6));
    double right = width();
    if (!count_.isEmpty()) {
      const OsTextStyle countStyle = ostrel_ui_kit::osTechnicalTextStyle(UIKitTheme::osLabelMedium().withWeight(500));
      const QFont font = countStyle.toFont();
      const double w = QFontMetricsF(font).horizontalAdvance(count_);
      p.setFont(font);
      p.setPen(qc(UIKitColor::getServiceReadyColor(this)));
      p.drawText(QRectF(width() - w, 0, w, height()), Qt::AlignRight | Qt::AlignVCenter, count_);
      right -= w + 8;
    } else if (trailing_) {
      right = trailing_->x() - 8;
    }
    QFont font = titleStyle_.toFont();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    p.setFont(font);
    p.setPen(qc(UIKitColor::getForeground3(this)));
    const QRectF titleRect(14, 0, std::max(0.0, right - 14), height());
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(font).elidedText(title_, Qt::ElideRight, titleRect.width()));
  }

 private:
  QString title_;
  QRgb color_;
  OsTextStyle titleStyle_;
  QString count_;
  QWidget* trailing_ = nullptr;
};

// The box shown in a column without cards.
class EmptyColumnState : public QWidget {
 public:
  EmptyColumnState(const QString& text, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("kanban-column-empty"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 16, 12, 16);
    auto* label = mutedLabel(text, this);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    ostrel_ui_kit::osFollowTheme(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(qc(UIKitColor::getBorder2(this)), 1));
    p.setBrush(qc(UIKitColor::getBackground1(this)));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  }
};

// One column of the scaffold: header, 8 pixels, then the cards or the empty state.
class ScaffoldColumnView : public QWidget {
 public:
  ScaffoldColumnView(const KanbanScaffoldColumn& column, KanbanBoardHeight height, QWidget* parent)
      : QWidget(parent) {
    setObjectName(QStringLiteral("kanban-column"));
    setFixedWidth(KanbanBoardScaffold::kColumnWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new ColumnHeader(column, this));
    if (column.itemCount <= 0) {
      layout->addWidget(new EmptyColumnState(column.emptyText, this));
    } else {
      auto* list = new QWidget;
      list->setObjectName(QStringLiteral("kanban-card-list"));
      auto* cards = new QVBoxLayout(list);
      cards->setContentsMargins(0, 0, 0, 0);
      cards->setSpacing(6);
      for (int i = 0; i < column.itemCount; ++i) {
        if (QWidget* card = column.itemBuilder ? column.itemBuilder(list, i) : nullptr) cards->addWidget(card);
      }
      cards->addStretch(1);
      if (height == KanbanBoardHeight::bounded) {
        scroll_ = new ContentHighScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        // As tall as the cards, shrinking (and scrolling) where the column is shorter.
        scroll_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->viewport()->setAutoFillBackground(false);
        scroll_->setAutoFillBackground(false);
        scroll_->setWidget(list);
        layout->addWidget(scroll_);
      } else {
        list->setParent(this);
        layout->addWidget(list);
      }
    }
    layout->addStretch(1);
  }
  QScrollArea* scrollArea() const { return scroll_; }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    // The list may take the column's height less the header and gap, never below zero.
    if (scroll_) scroll_->setMaximumHeight(std::max(0, height() - 32));
    QWidget::resizeEvent(e);
  }

 private:
  QScrollArea* scroll_ = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

KanbanBoardScaffold::KanbanBoardScaffold(std::vector<KanbanScaffoldColumn> columns, KanbanBoardHeight height,
                                         QWidget* parent)
    : QWidget(parent), height_(height) {
  setObjectName(QStringLiteral("kanban-board-scaffold"));
  scroll_ = ostrel_ui_kit::osPlainScrollArea(this);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  row_ = new QWidget;
  auto* layout = new QHBoxLayout(row_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(kColumnGap);
  for (const auto& column : columns) layout->addWidget(new ScaffoldColumnView(column, height, row_), 0, Qt::AlignTop);
  layout->addStretch(1);
  scroll_->setWidget(row_);
  if (height == KanbanBoardHeight::unbounded) {
    // Every card shows: the board is as tall as its tallest column (plus the scroll bar's room).
    const int tall = row_->sizeHint().height() + scroll_->horizontalScrollBar()->sizeHint().height();
    setFixedHeight(tall);
  }
}

std::vector<QWidget*> KanbanBoardScaffold::columnViews() const {
  std::vector<QWidget*> out;
  for (QObject* child : row_->children()) {
    if (auto* w = qobject_cast<QWidget*>(child); w && w->objectName() == QStringLiteral("kanban-column")) out.push_back(w);
  }
  return out;
}

QScrollArea* KanbanBoardScaffold::columnScrollArea(int column) const {
  const auto views = columnViews();
  if (column < 0 || column >= static_cast<int>(views.size())) return nullptr;
  return static_cast<ScaffoldColumnView*>(views[static_cast<std::size_t>(column)])->scrollArea();
}

QSize KanbanBoardScaffold::sizeHint() const { return row_->sizeHint(); }

void KanbanBoardScaffold::resizeEvent(QResizeEvent*) { scroll_->setGeometry(rect()); }

// ---------------------------------------------------------------------------------------------

KanbanCardView::Config KanbanBoardView::buildCard(const KanbanBoardColumn& column, const KanbanBoardItemInfo& item,
                                                  const KanbanItemTap& onItemTap, const KanbanDatasetTap& onDatasetTap,
                                                  KanbanDensity density) {
  KanbanCardView::Config card;
  card.title = QString::fromStdString(SequenceMetaExtensions::extractNameFromKey(item.sequenceMeta));
  const DatasetId datasetId = item.datasetId;
  card.subTitle = {QString::fromStdString(item.datasetName), QStringLiteral("Go to dataset"), [onDatasetTap, datasetId] {
                     if (onDatasetTap) onDatasetTap(datasetId);
                   }};
  card.uid = item.sequenceMeta.uid;
  card.status = column.status ? *column.status : item.sequenceMeta.status;
  // Only the review-minded fixed columns show where a card stands in review.
  const auto c = column.kanbanColumn;
  card.showReviewState = !item.deliverable && c &&
                         (*c == SequenceKanbanColumn::inReview || *c == SequenceKanbanColumn::rework ||
                          *c == SequenceKanbanColumn::delivered);
  if (item.deliverable) {
    card.approvalText = QStringLiteral("Approval: ") + QString::fromStdString(item.deliverable->approvalState().label);
  }
  card.onTap = [onItemTap, item] {
    if (onItemTap) onItemTap(item);
  };
  card.density = density;
  card.width = 232;
  return card;
}

KanbanBoardView::KanbanBoardView(std::vector<KanbanBoardColumn> columns, KanbanItemTap onItemTap,
                                 KanbanDatasetTap onDatasetTap, KanbanDensity density, KanbanBoardHeight height,
                                 QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("kanban-board"));
  std::vector<KanbanScaffoldColumn> scaffoldColumns;
  for (auto& column : columns) {
    auto shared = std::make_shared<KanbanBoardColumn>(std::move(column));
    scaffoldColumns.push_back(
        {shared->title, shared->color, static_cast<int>(shared->items.size()), QStringLiteral("No sequences"),
         [shared, onItemTap, onDatasetTap, density](QWidget* context, int index) -> QWidget* {
           return new KanbanCardView(
               buildCard(*shared, shared->items[static_cast<std::size_t>(index)], onItemTap, onDatasetTap, density),
               context);
         },
         nullptr});
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scaffold_ = new KanbanBoardScaffold(std::move(scaffoldColumns), height, this);
  layout->addWidget(scaffold_);
  if (height == KanbanBoardHeight::unbounded) setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// ---------------------------------------------------------------------------------------------

namespace {

// The proportions of a swimlane's cards by column, or an empty bar.
class SwimlaneMiniBar : public QWidget {
 public:
  SwimlaneMiniBar(const std::vector<KanbanBoardColumn>& columns, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("kanban-swimlane-minibar"));
    setFixedSize(140, 6);
    for (const auto& c : columns) {
      if (!c.items.empty()) segments_.push_back({c.color, c.items.size()});
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 3, 3);
    p.setClipPath(clip);
    if (segments_.empty()) {
      p.fillRect(rect(), qc(UIKitColor::getBorder2(this)));
      return;
    }
    std::size_t total = 0;
    for (const auto& s : segments_) total += s.second;
    double x = 0;
    for (const auto& s : segments_) {
      const double w = width() * static_cast<double>(s.second) / static_cast<double>(total);
      p.fillRect(QRectF(x, 0, w, height()), qc(s.first));
      x += w;
    }
  }

 private:
  std::vector<std::pair<QRgb, std::size_t>> segments_;
};

class SwimlaneHeader : public QWidget {
 public:
  SwimlaneHeader(const KanbanSwimlaneData& lane, bool collapsed, std::function<void()> onTap, QWidget* parent)
      : QWidget(parent), collapsed_(collapsed), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("kanban-swimlane-header"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(0);
    auto* chevron = new QWidget(this);
    chevron->setFixedSize(16, 16);
    chevron_ = chevron;
    row->addWidget(chevron);
    row->addSpacing(8);
    row->addWidget(new ThemedText(lane.swimlane.title, UIKitTheme::osLabelLarge().withWeight(500),
                                  &UIKitColor::getForeground1, this));
    row->addSpacing(8);
    count_ = QStringLiteral("\u00B7 ") + QString::number(lane.totalItemCount()) + QStringLiteral(" sequences");
    row->addWidget(mutedLabel(count_, this));
    row->addStretch(1);
    row->addWidget(new SwimlaneMiniBar(lane.columns, this), 0, Qt::AlignVCenter);
    ostrel_ui_kit::osFollowTheme(this);
  }
  const QString& countText() const { return count_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), qc(UIKitColor::getWebProjectBlockColor(this)));
    p.fillRect(QRect(0, 0, width(), 1), qc(UIKitColor::getBorder2(this)));
    p.fillRect(QRect(0, height() - 1, width(), 1), qc(UIKitColor::getBorder2(this)));
    const auto icon = ostrel_ui_kit::UIKitIcon::fromCodePoint(collapsed_ ? 0xF054 : 0xF078,
                                                             ostrel_ui_kit::UIKitIconFamily::light);
    ostrel_ui_kit::paintUIKitIcon(p, QRectF(chevron_->geometry()), icon, UIKitColor::getForeground3(this));
  }
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) kanbanRunTap(onTap_);
  }

 private:
  bool collapsed_;
  std::function<void()> onTap_;
  QWidget* chevron_ = nullptr;
  QString count_;
};

}  // namespace

KanbanBoardWithSwimlanesView::KanbanBoardWithSwimlanesView(std::vector<KanbanSwimlaneData> swimlanes,
                                                           KanbanItemTap onItemTap, KanbanDatasetTap onDatasetTap,
                                                           KanbanDensity density, QWidget* parent)
    : QWidget(parent), onItemTap_(std::move(onItemTap)), onDatasetTap_(std::move(onDatasetTap)), density_(density) {
  setObjectName(QStringLiteral("kanban-swimlanes"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll_ = ostrel_ui_kit::osPlainScrollArea(this);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(scroll_);
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fill(); });
  setSwimlanes(std::move(swimlanes));
}

void KanbanBoardWithSwimlanesView::setSwimlanes(std::vector<KanbanSwimlaneData> swimlanes) {
  swimlanes_ = std::move(swimlanes);
  rebuild();
}

void KanbanBoardWithSwimlanesView::toggleSwimlane(const QString& id) {
  if (!collapsed_.erase(id)) collapsed_.insert(id);
  rebuild();
}

void KanbanBoardWithSwimlanesView::rebuild() {
  auto* content = new QWidget;
  list_ = new QVBoxLayout(content);
  list_->setContentsMargins(0, 0, 0, 0);
  list_->setSpacing(0);
  built_ = 0;
  if (swimlanes_.empty()) {
    list_->addWidget(mutedLabel(QStringLiteral("No sequences"), content), 1, Qt::AlignCenter);
  }
  list_->addStretch(1);
  // The old content may be running the tap that led here: let it go once the event is over.
  if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
  scroll_->setWidget(content);
  fill();
}

void KanbanBoardWithSwimlanesView::fill() {
  constexpr int kLookAhead = 400;
  QWidget* content = scroll_->widget();
  if (!content || !list_) return;
  const int wanted = scroll_->verticalScrollBar()->value() + scroll_->viewport()->height() + kLookAhead;
  while (built_ < swimlanes_.size() && list_->sizeHint().height() < wanted) {
    const auto& lane = swimlanes_[built_++];
    const QString id = lane.swimlane.id;
    const bool collapsed = collapsed_.count(id) > 0;
    const int at = list_->count() - 1;  // before the closing stretch
    auto* header = new SwimlaneHeader(lane, collapsed, [this, id] { toggleSwimlane(id); }, content);
    header->setProperty("swimlaneId", id);
    list_->insertWidget(at, header);
    if (collapsed) continue;
    auto* padded = new QWidget(content);
    auto* pad = new QVBoxLayout(padded);
    pad->setContentsMargins(16, 16, 16, 16);
    auto* board = new KanbanBoardView(lane.columns, onItemTap_, onDatasetTap_, density_, KanbanBoardHeight::unbounded,
                                      padded);
    board->setProperty("swimlaneId", id);
    pad->addWidget(board);
    list_->insertWidget(at + 1, padded);
  }
}

void KanbanBoardWithSwimlanesView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  fill();
}

QWidget* KanbanBoardWithSwimlanesView::swimlaneHeader(const QString& id) const {
  for (auto* w : findChildren<QWidget*>(QStringLiteral("kanban-swimlane-header"))) {
    if (w->property("swimlaneId").toString() == id && w->parent() == scroll_->widget()) return w;
  }
  return nullptr;
}

KanbanBoardView* KanbanBoardWithSwimlanesView::swimlaneBoard(const QString& id) const {
  if (!scroll_->widget()) return nullptr;
  for (auto* w : scroll_->widget()->findChildren<QWidget*>(QStringLiteral("kanban-board"))) {
    if (w->property("swimlaneId").toString() == id) return static_cast<KanbanBoardView*>(w);
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------

namespace {

class Segment : public QWidget {
 public:
  Segment(const QString& label, bool selected, std::function<void()> onTap, QWidget* parent)
      : QWidget(parent), label_(label), selected_(selected), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("kanban-segment"));
    setAccessibleName(label);
    if (!selected_) setCursor(Qt::PointingHandCursor);
    ostrel_ui_kit::osFollowTheme(this);
  }
  QSize sizeHint() const override {
    const OsTextStyle s = style();
    return QSize(qCeil(QFontMetricsF(s.toFont()).horizontalAdvance(label_)) + 24, qCeil(s.lineHeightPx()) + 12);
  }

 protected:
  OsTextStyle style() const { return UIKitTheme::osLabelMedium().withWeight(selected_ ? 500 : 400); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (selected_) {
      p.setPen(Qt::NoPen);
      p.setBrush(qc(UIKitColor::getBackground3(this)));
      p.drawRoundedRect(QRectF(rect()), 4, 4);
    }
    p.setFont(style().toFont());
    p.setPen(qc(selected_ ? UIKitColor::getForeground1(this) : UIKitColor::getForeground3(this)));
    p.drawText(rect().adjusted(12, 6, -12, -6), Qt::AlignCenter, label_);
  }
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The selected segment does nothing; the owner hands a new selection back in.
    if (!selected_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
      kanbanRunTap(onTap_);
    }
  }

 private:
  QString label_;
  bool selected_;
  std::function<void()> onTap_;
};

}  // namespace

KanbanSegmentedControl::KanbanSegmentedControl(QStringList labels, int selected, std::function<void(int)> onChanged,
                                               QWidget* parent)
    : QWidget(parent), selected_(selected) {
  setObjectName(QStringLiteral("kanban-segmented-control"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(0);
  for (int i = 0; i < labels.size(); ++i) {
    auto* segment = new Segment(labels[i], i == selected, [onChanged, i] {
      if (onChanged) onChanged(i);
    }, this);
    segments_.push_back(segment);
    row->addWidget(segment);
  }
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  ostrel_ui_kit::osFollowTheme(this);
}

void KanbanSegmentedControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(qc(UIKitColor::getBorder2(this)), 1));
  p.setBrush(qc(UIKitColor::getBackground1(this)));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

namespace {

QWidget* labelled(const QString& label, QWidget* control, QWidget* parent) {
  auto* item = new QWidget(parent);
  auto* row = new QHBoxLayout(item);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(mutedLabel(label, item), 0, Qt::AlignVCenter);
  control->setParent(item);
  row->addWidget(control, 0, Qt::AlignVCenter);
  return item;
}

}  // namespace

KanbanToolbar::KanbanToolbar(Config config, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("kanban-toolbar"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  if (config.showGroupBy) {
    const auto onGroupBy = config.onGroupByChanged;
    groupBy_ = new KanbanSegmentedControl({"None", "Type", "Owner"}, static_cast<int>(config.groupBy), [onGroupBy](int i) {
      if (onGroupBy) onGroupBy(static_cast<KanbanGroupBy>(i));
    });
    items_.push_back(labelled(QStringLiteral("Group by"), groupBy_, this));
  }
  const auto onDensity = config.onDensityChanged;
  density_ = new KanbanSegmentedControl({"Comfortable", "Compact"}, static_cast<int>(config.density), [onDensity](int i) {
    if (onDensity) onDensity(static_cast<KanbanDensity>(i));
  });
  items_.push_back(labelled(QStringLiteral("Density"), density_, this));
  auto* count = new QWidget(this);
  auto* countRow = new QHBoxLayout(count);
  countRow->setContentsMargins(8, 0, 0, 0);
  countRow->addWidget(mutedLabel(QString::number(config.sequenceCount) + QStringLiteral(" sequences"), count));
  items_.push_back(count);
}

int KanbanToolbar::place(int width, bool apply) const {
  constexpr int kPadH = 16, kPadV = 8, kItemGap = 12, kRunGap = 8;
  const int inner = std::max(0, width - 2 * kPadH);
  int y = kPadV, x = 0, runHeight = 0;
  std::vector<std::pair<QWidget*, QRect>> run;
  auto flush = [&] {
    for (auto& [w, r] : run) {
      // Items are centred in their run.
      if (apply) w->setGeometry(r.translated(kPadH, (runHeight - r.height()) / 2));
    }
    run.clear();
  };
  for (QWidget* item : items_) {
    const QSize s = item->sizeHint();
    if (!run.empty() && x + kItemGap + s.width() > inner) {
      flush();
      y += runHeight + kRunGap;
      x = 0;
      runHeight = 0;
    }
    if (!run.empty()) x += kItemGap;
    run.push_back({item, QRect(x, y, s.width(), s.height())});
    x += s.width();
    runHeight = std::max(runHeight, s.height());
  }
  flush();
  return y + runHeight + kPadV;
}

int KanbanToolbar::heightForWidth(int width) const { return place(width, false); }

QSize KanbanToolbar::sizeHint() const {
  int w = 32;
  for (QWidget* item : items_) w += item->sizeHint().width();
  w += 12 * static_cast<int>(std::max<std::size_t>(items_.size(), 1) - 1);
  return {w, place(w, false)};
}

void KanbanToolbar::resizeEvent(QResizeEvent*) { place(width(), true); }

}  // namespace ostrel_common
