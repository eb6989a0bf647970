#include "varnook/common/toolbar/toolbar_center_dataset_detail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "ostrel_common/notifications/os_notification.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/app_services/clipboard.h"
#include "platform/providers/registry.h"
#include "varnook/common/owner/owner_avatar.h"
#include "varnook/common/views/rebuilt_content.h"
#include "varnook/common/views/small_views.h"

namespace varnook {

namespace {

using ostrel_ui_kit::OsTextLine;
using ostrel_ui_kit::UIKitIcon;
using ostrel_ui_kit::UIKitIconFamily;

ostrel_ui_kit::OsTextStyle lightStyle() { return ostrel_ui_kit::UIKitTheme::osBodyRegular().withWeight(300); }

// A text that runs an action when clicked; inert without one.
class ClickableText : public OsTextLine {
 public:
  ClickableText(const QString& text, const ostrel_ui_kit::OsTextStyle& style, QRgb color, std::function<void()> action,
                QWidget* parent)
      : OsTextLine(text, style, color, parent), action_(std::move(action)) {
    if (action_) setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && action_ && rect().contains(event->position().toPoint())) action_();
  }

 private:
  std::function<void()> action_;
};

}  // namespace

QStringList toolbarCenterKeySegments(const QString& key) { return key.split(QLatin1Char('/'), Qt::SkipEmptyParts); }

QString toolbarCenterTruncateStart(const QString& text, int keep) {
  if (keep < 0 || text.size() <= keep) return text;
  return QStringLiteral("...") + text.right(keep);
}

ToolbarCenterDatasetDetail::ToolbarCenterDatasetDetail(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setObjectName("jx-toolbar-center-dataset-detail");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

double ToolbarCenterDatasetDetail::windowWidth() const {
  if (options_.windowWidth) return *options_.windowWidth;
  return window() ? window()->width() : width();
}

void ToolbarCenterDatasetDetail::setValues(ToolbarCenterDetailValues values) {
  values_ = std::move(values);
  rebuild();
}

void ToolbarCenterDatasetDetail::rebuild() {
  QWidget* row = replaceRebuiltContent(this, row_);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  const QRgb muted = tokens.textSecondary;
  const bool narrow = toolbarCenterNarrow(windowWidth());
  const bool arrows = !options_.hideItemArrows && options_.enableImageRoll;

  auto arrow = [&](char32_t glyph, const QString& tooltip, const ToolbarAction& action, const char* key) {
    ostrel_ui_kit::UIKitWebToolbarIconButton::Config c;
    c.icon = UIKitIcon::fromCodePoint(glyph, UIKitIconFamily::light);
    c.iconSize = 16;
    c.tooltip = tooltip;
    if (action) {
      c.action = [action] { runToolbarAction(action); };
      // Held, it steps on every 100 ms after the first 500 ms.
      c.holdAction = c.action;
    }
    auto* button = new ostrel_ui_kit::UIKitWebToolbarIconButton(c, row);
    button->setObjectName(QString::fromLatin1(key));
    return button;
  };
  if (!options_.hideItemArrows) {
    if (arrows) h->addWidget(arrow(0xF053, QStringLiteral("Previous item"), values_.left, "jx-toolbar-previous-item"));
    h->addSpacing(8);
  }
  if (options_.leadingBuilder) {
    if (QWidget* leading = options_.leadingBuilder()) {
      leading->setParent(row);
      h->addWidget(leading, 0, Qt::AlignVCenter);
      h->addSpacing(16);
    }
  }
  if (!options_.hideOwner) {
    // The page's identity wins over the state's, and only one of the route's owner counts.
    const auto& known = options_.ownerIdentity ? options_.ownerIdentity : values_.ownerIdentity;
    auto* avatar = new common::OwnerAvatar(
        {.ownerName = options_.ownerHandle,
         .onTap = options_.onOwnerPressed,
         .ownerIdentity = known ? known->forOwnerName(options_.ownerHandle.toStdString()) : std::nullopt,
         .profileFree = options_.ownerProfileFree,
         .profiles = options_.profiles},
        row);
    avatar->setObjectName("jx-toolbar-center-owner");
    h->addWidget(avatar, 0, Qt::AlignVCenter);
    h->addSpacing(16);
  }
  auto* collection = new ClickableText(narrow ? QStringLiteral("..") : options_.collectionLabel, lightStyle(), muted,
                                       options_.onCollectionPressed, row);
  collection->setObjectName("jx-toolbar-center-collection");
  collection->setToolTip(narrow ? options_.collectionLabel : QString());
  collection->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  h->addWidget(collection);
  auto separator = [&] {
    auto* line = new OsTextLine(QStringLiteral(" / "), lightStyle(), muted, row);
    line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    h->addWidget(line);
  };
  separator();
  const QString fullName = options_.name.value_or(options_.slug);
  auto* name = new ClickableText(narrow ? QStringLiteral("..") : fullName, lightStyle(), muted, options_.onNamePressed,
                                 row);
  name->setObjectName("jx-toolbar-center-name");
  name->setToolTip(fullName);
  h->addWidget(name);

  if (values_.withName) {
    const auto strong = ostrel_ui_kit::UIKitTheme::osBodyRegular().withWeight(500);
    if (values_.showKey && values_.keyText) {
      const QStringList segments = toolbarCenterKeySegments(*values_.keyText);
      for (const QString& segment : segments) {
        separator();
        auto copy = options_.copySegment;
        auto* text = new ClickableText(segment, strong, tokens.textPrimary,
                                       copy ? std::function<void()>([copy, segment] { copy(segment); })
                                            : std::function<void()>(),
                                       row);
        text->setObjectName(QStringLiteral("jx-toolbar-center-key-segment"));
        h->addWidget(text);
      }
    }
    if (values_.showFilename && values_.filename) {
      separator();
      auto* file = new OsTextLine(toolbarCenterTruncateStart(*values_.filename), strong, tokens.textPrimary, row);
      file->setObjectName("jx-toolbar-center-filename");
      h->addWidget(file);
    }
  }
  if (!options_.hideItemArrows) {
    h->addSpacing(8);
    if (arrows) h->addWidget(arrow(0xF054, QStringLiteral("Next item"), values_.right, "jx-toolbar-next-item"));
  }
}

std::function<void(const QString&)> toolbarCenterCopySegment(const std::shared_ptr<platform::Registry>& registry) {
  return [weak = std::weak_ptr(registry)](const QString& text) {
    auto r = weak.lock();
    if (!r) return;
    if (auto clipboard = r->maybeRead<platform::Clipboard>()) clipboard->setText(text);
    if (auto notes = r->maybeRead<ostrel_common::OsNotificationBloc>()) {
      notes->add(ostrel_common::OsNotificationAdded{
          ostrel_common::OsNotification("Copied to clipboard", "Copied!", ostrel_common::OsNotificationType::success),
          true});
    }
  };
}

QWidget* toolbarCenterAnonymityGate(bool hidden, const std::function<QWidget*()>& builder) {
  if (hidden || !builder) {
    auto* empty = new QWidget;
    empty->setFixedSize(0, 0);
    return empty;
  }
  return builder();
}

}  // namespace varnook
