#include "varnook/common/owner/page_header_owner_row.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_text_button.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "varnook/common/owner/owner_avatar.h"

namespace varnook::common {

namespace {

// Items left to right, a new run when one does not fit; items centred on their run.
class WrapLayout : public QLayout {
 public:
  WrapLayout(QWidget* parent, int itemSpacing, int runSpacing)
      : QLayout(parent), itemSpacing_(itemSpacing), runSpacing_(runSpacing) {
    setContentsMargins(0, 0, 0, 0);
  }
  ~WrapLayout() override {
    while (QLayoutItem* item = takeAt(0)) delete item;
  }
  void addItem(QLayoutItem* item) override { items_.push_back(item); }
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override {
    return index >= 0 && index < count() ? items_[static_cast<size_t>(index)] : nullptr;
  }
  QLayoutItem* takeAt(int index) override {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
  }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
  QSize sizeHint() const override { return minimumSize(); }
  QSize minimumSize() const override {
    QSize size;
    for (auto* item : items_) size = size.expandedTo(item->minimumSize());
    return size;
  }
  void setGeometry(const QRect& rect) override {
    QLayout::setGeometry(rect);
    arrange(rect, true);
  }

 private:
  int arrange(const QRect& rect, bool apply) const {
    int y = rect.y();
    size_t start = 0;
    while (start < items_.size()) {
      // Fill one run.
      int width = 0, height = 0;
      size_t end = start;
      while (end < items_.size()) {
        const QSize hint = items_[end]->sizeHint();
        const int next = width + (end > start ? itemSpacing_ : 0) + hint.width();
        if (end > start && next > rect.width()) break;
        width = next;
        height = std::max(height, hint.height());
        ++end;
      }
      if (apply) {
        int x = rect.x();
        for (size_t i = start; i < end; ++i) {
          const QSize hint = items_[i]->sizeHint();
          const int w = std::min(hint.width(), rect.width());
          items_[i]->setGeometry(QRect(x, y + (height - hint.height()) / 2, w, hint.height()));
          x += w + itemSpacing_;
        }
      }
      y += height + runSpacing_;
      start = end;
    }
    return std::max(0, y - rect.y() - (items_.empty() ? 0 : runSpacing_));
  }
  std::vector<QLayoutItem*> items_;
  int itemSpacing_;
  int runSpacing_;
};

}  // namespace

PageHeaderOwnerRow::PageHeaderOwnerRow(Options options, QWidget* parent) : QWidget(parent) {
  using ostrel_ui_kit::UIKitWebTextButton;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(new OwnerAvatar({.ownerName = options.ownerName,
                                  .ownerSummary = options.ownerSummary,
                                  .onTap = options.onTap,
                                  .ownerIdentity = options.ownerIdentity,
                                  .profileFree = options.profileFree,
                                  .profiles = options.profiles},
                                 this),
                 0, Qt::AlignVCenter);
  row->addSpacing(8);
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  if (options.wrap) {
    auto* rest = new QWidget(this);
    auto* flow = new WrapLayout(rest, 8, 4);
    auto* link = new UIKitWebTextButton({.label = options.ownerName,
                                         .textStyle = tokens.bodySmall.withColor(tokens.textPrimary),
                                         .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                                         .onPressed = options.onTap},
                                        rest);
    // At least 48 high, the label in the middle of that height.
    auto* target = new QWidget(rest);
    target->setMinimumHeight(48);
    auto* centre = new QVBoxLayout(target);
    centre->setContentsMargins(0, 0, 0, 0);
    link->setParent(target);
    centre->addWidget(link, 0, Qt::AlignLeft | Qt::AlignVCenter);
    link_ = link;
    flow->addWidget(target);
    for (const QString& fact : options.facts) {
      factTexts_ << QStringLiteral("• ") + fact;
      flow->addWidget(new ostrel_ui_kit::OsTextLine(factTexts_.back(), tokens.bodySmall, tokens.textSecondary, rest));
    }
    row->addWidget(rest, 1);
  } else {
    const auto style = ostrel_ui_kit::UIKitTheme::osBodySmall().withWeight(700);
    auto* link = new UIKitWebTextButton({.label = options.ownerName,
                                         .textStyle = style,
                                         .alignment = Qt::AlignCenter,
                                         .onPressed = options.onTap,
                                         .maxLines = 1},
                                        this);
    link->setMinimumWidth(0);
    link_ = link;
    row->addWidget(link, 0, Qt::AlignVCenter);
    for (const QString& fact : options.facts) {
      factTexts_ << fact;
      row->addSpacing(8);
      row->addWidget(new ostrel_ui_kit::OsTextLine(QStringLiteral("•"), style, tokens.textPrimary, this));
      row->addSpacing(8);
      auto* text = new ostrel_ui_kit::OsTextLine(fact, style, tokens.textPrimary, this);
      text->setMinimumWidth(0);
      row->addWidget(text, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
  }
  link_->setObjectName(QStringLiteral("jx-page-header-owner-link"));
}

}  // namespace varnook::common
