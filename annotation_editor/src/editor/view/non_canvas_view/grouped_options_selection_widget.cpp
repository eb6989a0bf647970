#include "annotation_editor/src/editor/view/non_canvas_view/grouped_options_selection_widget.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "annotation_editor/src/editor/theme/editor_colors.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace annotation_editor {
namespace {

constexpr int kOptionRole = Qt::UserRole + 1;
constexpr int kSelectedRole = Qt::UserRole + 2;

// Headers with their spacing, option rows with the check glyph at their end.
class RowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool header = !index.data(kOptionRole).isValid();
    const QFontMetrics metrics(index.data(Qt::FontRole).value<QFont>());
    return {option.rect.width(), metrics.height() + (header ? 16 : 16)};
  }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool header = !index.data(kOptionRole).isValid();
    const QRect row = option.rect;
    if (!header && (option.state & QStyle::State_MouseOver)) {
      QColor hover = option.palette.color(QPalette::Highlight);
      hover.setAlphaF(0.12f);
      p->fillRect(row, hover);
    }
    p->save();
    p->setFont(index.data(Qt::FontRole).value<QFont>());
    p->setPen(index.data(Qt::ForegroundRole).value<QBrush>().color());
    const QRect text = header ? row.adjusted(12, 12, -12, -4) : row.adjusted(16, 0, -48, 0);
    p->drawText(text, Qt::AlignLeft | (header ? Qt::AlignBottom : Qt::AlignVCenter), index.data().toString());
    if (index.data(kSelectedRole).toBool()) {
      const QRectF check(row.right() - 16 - 24, row.center().y() - 12, 24, 24);
      ostrel_ui_kit::paintUIKitIcon(
          *p, check, ostrel_ui_kit::UIKitIcon::fromCodePoint(0xF00C, ostrel_ui_kit::UIKitIconFamily::light),
          index.data(Qt::ForegroundRole).value<QBrush>().color().rgba());
    }
    p->restore();
  }
};

std::string lower(std::string text) {
  return QString::fromStdString(text).toLower().toStdString();
}

QIcon glyph(char32_t codePoint, QRgb color) {
  return QIcon(QPixmap::fromImage(ostrel_ui_kit::renderUIKitIcon(
      ostrel_ui_kit::UIKitIcon::fromCodePoint(codePoint, ostrel_ui_kit::UIKitIconFamily::light), QSize(24, 24), color)));
}

}  // namespace

std::vector<OptionCategory> filterOptionCategories(const std::vector<OptionCategory>& categories,
                                                   const std::string& query,
                                                   const std::function<std::string(const std::string&)>& optionLabel) {
  if (query.empty()) return categories;
  const std::string needle = lower(query);
  std::vector<OptionCategory> kept;
  for (const auto& category : categories) {
    OptionCategory filtered{category.title, {}};
    for (const auto& option : category.options) {
      if (lower(optionLabel(option)).find(needle) != std::string::npos) filtered.options.push_back(option);
    }
    if (!filtered.options.empty()) kept.push_back(std::move(filtered));
  }
  return kept;
}

GroupedOptionsSelectionWidget::GroupedOptionsSelectionWidget(std::string title, std::vector<OptionCategory> categories,
                                                             std::optional<std::string> selectedOption,
                                                             std::function<std::string(const std::string&)> optionLabel,
                                                             std::function<void(const std::string&)> onOptionSelected,
                                                             QWidget* parent)
    : QWidget(parent),
      title_(std::move(title)),
      categories_(std::move(categories)),
      selected_(std::move(selectedOption)),
      optionLabel_(std::move(optionLabel)),
      onOptionSelected_(std::move(onOptionSelected)) {
  using ostrel_ui_kit::UIKitTheme;
  if (const auto* screen = QGuiApplication::primaryScreen()) setFixedHeight(screen->size().height() * 2 / 3);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  search_ = new QLineEdit;
  search_->setPlaceholderText(QStringLiteral("Search..."));
  search_->addAction(glyph(0xF002, ostrel_ui_kit::UIKitColor::getTextColor(this)), QLineEdit::LeadingPosition);
  search_->setFont(UIKitTheme::osBodyRegular().toFont());
  search_->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 4px; padding: 8px 0; }")
                             .arg(QColor::fromRgba(editor_colors::kOutline).name()));
  auto* searchBox = new QWidget;
  auto* searchLayout = new QVBoxLayout(searchBox);
  searchLayout->setContentsMargins(12, 8, 12, 8);
  searchLayout->addWidget(search_);
  column->addWidget(searchBox);

  list_ = new QListWidget;
  list_->setFrameShape(QFrame::NoFrame);
  list_->setUniformItemSizes(false);
  list_->setItemDelegate(new RowDelegate(list_));
  list_->setMouseTracking(true);
  column->addWidget(list_, 1);
  empty_ = new QLabel(QStringLiteral("No results found"));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setFont(UIKitTheme::osBodyRegular().toFont());
  empty_->setStyleSheet(QStringLiteral("color: %1; padding: 16px;").arg(QColor::fromRgba(editor_colors::kSecondaryLabel).name()));
  column->addWidget(empty_, 1);

  connect(search_, &QLineEdit::textChanged, this, [this] { rebuild(); });
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const QVariant option = item->data(kOptionRole);
    if (option.isValid() && onOptionSelected_) onOptionSelected_(option.toString().toStdString());
  });
  rebuild();
}

void GroupedOptionsSelectionWidget::rebuild() {
  using ostrel_ui_kit::UIKitTheme;
  list_->clear();
  const auto categories = filterOptionCategories(categories_, search_->text().toStdString(), optionLabel_);
  const QRgb accent = ostrel_ui_kit::OstrelTokenTheme::of(this).accent;
  for (const auto& category : categories) {
    auto* header = new QListWidgetItem(QString::fromStdString(category.title));
    header->setFlags(Qt::NoItemFlags);
    header->setFont(UIKitTheme::osBodySmall_w600().toFont());
    header->setForeground(QColor::fromRgba(editor_colors::kSecondaryLabel));
    list_->addItem(header);
    for (const auto& option : category.options) {
      auto* row = new QListWidgetItem(QString::fromStdString(optionLabel_(option)));
      row->setData(kOptionRole, QString::fromStdString(option));
      row->setFont(UIKitTheme::osBodyRegular().toFont());
      row->setForeground(QColor::fromRgba(ostrel_ui_kit::UIKitColor::getTextColor(this)));
      if (selected_ && *selected_ == option) {
        row->setForeground(QColor::fromRgba(accent));
        row->setData(kSelectedRole, true);
      }
      list_->addItem(row);
    }
  }
  list_->setVisible(!categories.empty());
  empty_->setVisible(categories.empty());
}

}  // namespace annotation_editor
