#include "varnook/build_info/build_stamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "platform/app_services/clipboard.h"
#include "platform/providers/registry.h"

namespace varnook {

using namespace ostrel_ui_kit;

QString BuildStamp::summary() const {
  if (parts.empty()) return QStringLiteral("unknown");
  QStringList texts;
  for (const auto& part : parts) texts << QString::fromStdString(part);
  return texts.join(QLatin1Char(' '));
}

BuildStamp BuildStamp::current() { return {}; }

BuildStampContent::BuildStampContent(QString summary, QString commit, std::shared_ptr<platform::Registry> registry,
                                     QWidget* parent)
    : QWidget(parent), summary_(std::move(summary)), registry_(std::move(registry)) {
  setObjectName("jx-build-stamp");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 8, 0, 8);
  column->setSpacing(8);
  auto* title = osMakeLabel(QStringLiteral("Version"), UIKitTheme::osBodySmall_w600(), UIKitColor::getTextColor(this), this);
  title->setObjectName("jx-build-stamp-title");
  column->addWidget(title);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(osMakeLabel(QStringLiteral("Commit"), UIKitTheme::osBodyExtraSmall(), 0xFFB8BABF, this));
  auto* commitLabel = osMakeLabel(commit, UIKitTheme::osBodyExtraSmall(), UIKitColor::getTextColor(this), this);
  commitLabel->setObjectName("jx-build-stamp-commit");
  commitLabel->setTextFormat(Qt::PlainText);
  commitLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(commitLabel, 1);
  column->addLayout(row);
  copy_ = new UIKitButton({.style = UIKitButtonStyle::secondary, .size = UIKitButtonSize::sm}, this);
  copy_->setObjectName("jx-build-stamp-copy-button");
  column->addWidget(copy_, 0, Qt::AlignLeft);
  render();
}

void BuildStampContent::onCopy() {
  if (auto clipboard = registry_ ? registry_->maybeRead<platform::Clipboard>() : nullptr) {
    clipboard->setText(summary_);
  } else {
    platform::SystemClipboard().setText(summary_);
  }
  copied_ = true;
  auto timers = registry_ ? registry_->maybeRead<platform::TimerService>() : nullptr;
  platform::TimerService& use = timers ? *timers : platform::QtTimerService::instance();
  // Each press shows "Copied" for the full time again; the handle dies with the view.
  timer_ = use.singleShot(kCopiedFor, [this] {
    copied_ = false;
    render();
  });
  render();
}

void BuildStampContent::render() {
  copy_->setConfig({.label = copied_ ? QStringLiteral("Copied") : QStringLiteral("Copy version"),
                    .style = UIKitButtonStyle::secondary,
                    .size = UIKitButtonSize::sm,
                    .leadingIcon = UIKitIcon{copied_ ? QStringLiteral("Check") : QStringLiteral("Copy"),
                                             UIKitIconFamily::light, 0},
                    .action = [this] {
                      try {
                        onCopy();
                      } catch (...) {
                        ostrel_telemetry::debugPrintAndCaptureException(std::current_exception());
                      }
                    }});
}

BuildStampView::BuildStampView(std::shared_ptr<platform::Registry> registry, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (!kShowBuildStamp) return;
  const BuildStamp stamp = BuildStamp::current();
  content_ = new BuildStampContent(stamp.summary(), QString::fromStdString(stamp.commit), std::move(registry), this);
  layout->addWidget(content_);
}

}  // namespace varnook
