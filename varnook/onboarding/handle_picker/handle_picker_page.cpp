#include "varnook/onboarding/handle_picker/handle_picker_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/feedback/os_banner.h"
#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "platform/async/detached.h"
#include "platform/providers/registry.h"
#include "varnook/i18n/texts_of.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/known_routes.h"
#include "varnook/users/current_user/current_user_repository.h"

namespace varnook {

using namespace ostrel_ui_kit;

namespace {

constexpr QRgb kGrey = 0xFF9C9FA6;
constexpr QRgb kGreen = 0xFF50CC3D;
constexpr QRgb kRed = 0xFFD93636;

const UIKitIcon kAvailableIcon{QStringLiteral("CircleCheck"), UIKitIconFamily::light, 0};
const UIKitIcon kUnavailableIcon{QStringLiteral("CircleXmark"), UIKitIconFamily::light, 0};

platform::TimerService& timersOf(platform::Registry& registry) {
  if (auto timers = registry.maybeRead<platform::TimerService>()) return *timers;
  return platform::QtTimerService::instance();
}

}  // namespace

bool isValidHandle(const QString& handle) {
  static const QRegularExpression rule(QStringLiteral("^[a-z0-9][a-z0-9_\\-]{1,48}[a-z0-9]$"));
  return rule.match(handle).hasMatch();
}

QString handleReasonMessage(const std::optional<std::string>& reason, const i18n::S& s) {
  if (!reason) return s.settingsHandleTaken();
  const QString text = QString::fromStdString(*reason);
  const QString lower = text.toLower();
  if (lower.contains(QStringLiteral("reserved"))) return s.settingsHandleReserved();
  if (lower.contains(QStringLiteral("taken")) || lower.contains(QStringLiteral("already"))) {
    return s.settingsHandleTaken();
  }
  return text;
}

std::unique_ptr<routing::RoutePageContentState> HandlePickerPageContent::createState() const {
  return std::make_unique<HandlePickerPageState>();
}

HandlePickerPageState::~HandlePickerPageState() { debounce_.cancel(); }

void HandlePickerPageState::buildPage() {
  const auto& s = i18n::textsOf(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("jx-onboarding-handle-scroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll);

  auto* canvas = new QWidget;
  canvas->setAutoFillBackground(false);
  auto* centring = new QHBoxLayout(canvas);
  centring->setContentsMargins(24, 24, 24, 24);
  auto* column = new QWidget(canvas);
  column->setMaximumWidth(400);
  centring->addStretch(1);
  centring->addWidget(column, 0, Qt::AlignVCenter);
  centring->addStretch(1);
  scroll->setWidget(canvas);

  auto* v = new QVBoxLayout(column);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(12);
  v->addStretch(1);
  logo_ = new QLabel(column);
  logo_->setAlignment(Qt::AlignCenter);
  v->addWidget(logo_);
  title_ = osMakeLabel(s.onboardingHandleTitle(), UIKitTheme::osHeading2(), 0, column);
  title_->setObjectName("jx-onboarding-handle-title");
  title_->setAlignment(Qt::AlignCenter);
  title_->setWordWrap(true);
  v->addWidget(title_);
  subtitle_ = osMakeLabel(s.onboardingHandleSubtitle(), UIKitTheme::osBodyRegular(), kGrey, column);
  subtitle_->setAlignment(Qt::AlignCenter);
  subtitle_->setWordWrap(true);
  v->addWidget(subtitle_);
  v->addSpacing(8);

  fieldLabel_ = osMakeLabel(s.settingsHandleLabel(), UIKitTheme::osBodySmall_w600(), 0, column);
  v->addWidget(fieldLabel_);
  fieldBox_ = new QWidget(column);
  fieldBox_->setObjectName("jx-onboarding-handle-field-box");
  auto* row = new QHBoxLayout(fieldBox_);
  row->setContentsMargins(12, 6, 12, 6);
  row->setSpacing(4);
  at_ = osMakeLabel(QStringLiteral("@"), UIKitTheme::osBodyRegular(), kGrey, fieldBox_);
  row->addWidget(at_);
  field_ = new QLineEdit(fieldBox_);
  field_->setObjectName("jx-onboarding-handle-field");
  field_->setPlaceholderText(s.settingsHandleHint());
  field_->setFrame(false);
  field_->setFont(UIKitTheme::osBodyRegular().toFont());
  row->addWidget(field_, 1);
  spinner_ = new UIKitLoadingIndicator(16, std::nullopt, 2, std::nullopt, fieldBox_);
  row->addWidget(spinner_);
  statusIcon_ = new OsIconView(kAvailableIcon, 16, kGreen, fieldBox_);
  statusIcon_->setObjectName("jx-onboarding-handle-status-icon");
  row->addWidget(statusIcon_);
  v->addWidget(fieldBox_);
  error_ = osMakeLabel(QString(), UIKitTheme::osBodyExtraSmall(), kRed, column);
  error_->setObjectName("jx-onboarding-handle-error");
  error_->setWordWrap(true);
  v->addWidget(error_);
  preview_ = osMakeLabel(QString(), UIKitTheme::osBodyExtraSmall(), kGrey, column);
  preview_->setObjectName("jx-onboarding-handle-preview");
  preview_->setTextFormat(Qt::PlainText);
  v->addWidget(preview_);
  rules_ = osMakeLabel(s.onboardingHandleRules(), UIKitTheme::osBodyExtraSmall(), kGrey, column);
  rules_->setWordWrap(true);
  v->addWidget(rules_);
  v->addSpacing(8);
  continue_ = new UIKitButton({.label = s.onboardingHandleContinue(), .size = UIKitButtonSize::md}, column);
  continue_->setObjectName("jx-onboarding-handle-continue");
  v->addWidget(continue_);
  v->addStretch(1);

  connect(field_, &QLineEdit::textChanged, this, [this] {
    try {
      onHandleChanged();
    } catch (...) {
      ostrel_telemetry::debugPrintAndCaptureException(std::current_exception());
    }
  });
  render();
}

void HandlePickerPageState::changeEvent(QEvent* event) {
  RoutePageContentState::changeEvent(event);
  if (field_ && (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)) render();
}

bool HandlePickerPageState::canContinue() const {
  return availability_ == true && !field_->text().trimmed().isEmpty() && !submitting_;
}

void HandlePickerPageState::onHandleChanged() {
  debounce_.cancel();
  const int generation = ++checkGeneration_;
  const QString handle = field_->text().trimmed();
  availability_.reset();
  errorText_.reset();
  checking_ = false;
  if (!handle.isEmpty()) {
    if (isValidHandle(handle)) {
      checking_ = true;
      debounce_ = timersOf(registry()).singleShot(kCheckDelay, [this, handle, generation] {
        checkHandleAvailability(handle, generation);
      });
    } else {
      errorText_ = i18n::textsOf(this).settingsHandleInvalid();
    }
  }
  render();
}

bool HandlePickerPageState::checkStillCurrent(const QString& handle, int generation) const {
  return generation == checkGeneration_ && field_->text().trimmed() == handle;
}

void HandlePickerPageState::checkHandleAvailability(QString handle, int generation) {
  if (!checkStillCurrent(handle, generation)) return;
  auto users = registry().read<CurrentUserRepository>();
  platform::runDetached([self = QPointer(this), users, handle, generation]() -> QCoro::Task<> {
    std::optional<HandleAvailabilityResult> result;
    try {
      auto check = users->checkHandleAvailability(handle.toStdString());
      result = co_await std::move(check);
    } catch (...) {
      ostrel_telemetry::debugPrintException(std::current_exception());
    }
    if (!self || !self->checkStillCurrent(handle, generation)) co_return;
    self->checking_ = false;
    if (result && result->available) {
      self->availability_ = true;
      self->errorText_.reset();
    } else {
      self->availability_ = false;
      const auto& s = i18n::textsOf(self);
      self->errorText_ = result ? handleReasonMessage(result->reason, s) : s.settingsSomethingWentWrongErrorMessage();
    }
    self->render();
  });
}

void HandlePickerPageState::onContinuePressed() {
  if (!canContinue()) return;
  submitting_ = true;
  render();
  auto users = registry().read<CurrentUserRepository>();
  auto routes = registry().read<routing::CurrentRouteBloc>();
  const std::string handle = field_->text().trimmed().toStdString();
  platform::runDetached([self = QPointer(this), users, routes, handle]() -> QCoro::Task<> {
    bool saved = false;
    try {
      auto update = users->updateHandle(handle);
      co_await std::move(update);
      saved = true;
    } catch (...) {
      ostrel_telemetry::debugPrintException(std::current_exception());
    }
    if (!self) co_return;
    if (saved) {
      // The page is left; it keeps showing the running save until it goes.
      routes->add(routing::CurrentRouteNewRouteRequested::path(routing::HomePath()));
      co_return;
    }
    self->submitting_ = false;
    self->render();
    showOsSnackbar(self, i18n::textsOf(self).settingsSomethingWentWrongErrorMessage(), OsFeedbackVariant::error,
                   std::nullopt, nullptr, kSaveFailedSnackbarMs);
  });
}

void HandlePickerPageState::render() {
  const auto& s = i18n::textsOf(this);
  const bool dark = UIKitTheme::isDarkMode(this);
  const QRgb text = UIKitColor::getTextColor(this);
  logo_->setPixmap(QPixmap::fromImage(getUIKitShape(
      dark ? QStringLiteral("assets/marks/logomarkWhite.svg") : QStringLiteral("assets/marks/logomarkBlack.svg"),
      std::nullopt, 24, devicePixelRatioF())));
  osStyleLabel(title_, UIKitTheme::osHeading2(), text);
  osStyleLabel(fieldLabel_, UIKitTheme::osBodySmall_w600(), text);

  const QString handle = field_->text().trimmed();
  const bool typed = !field_->text().isEmpty();
  field_->setEnabled(!submitting_);
  QPalette palette = field_->palette();
  palette.setColor(QPalette::Text, QColor::fromRgba(text));
  palette.setColor(QPalette::Base, QColor::fromRgba(UIKitColor::getAppCardColor(this)));
  field_->setPalette(palette);
  const QRgb border = errorText_ && availability_ != true ? kRed : UIKitColor::getBorder1(this);
  fieldBox_->setStyleSheet(QStringLiteral("#jx-onboarding-handle-field-box{background:%1;border:1px solid %2;"
                                          "border-radius:6px;}")
                               .arg(QColor::fromRgba(UIKitColor::getAppCardColor(this)).name(QColor::HexArgb),
                                    QColor::fromRgba(border).name(QColor::HexArgb)));

  spinner_->setVisible(checking_);
  statusIcon_->setVisible(!checking_ && typed && availability_.has_value());
  if (availability_) {
    statusIcon_->setIcon(*availability_ ? kAvailableIcon : kUnavailableIcon);
    statusIcon_->setColor(*availability_ ? kGreen : kRed);
  }
  const bool showError = errorText_ && availability_ != true;
  error_->setText(showError ? *errorText_ : QString());
  error_->setVisible(showError);

  preview_->setVisible(typed);
  preview_->setText(s.settingsHandleUrlPreview(handle));
  const bool available = availability_ == true;
  osStyleLabel(preview_, available ? UIKitTheme::osBodyExtraSmall().withWeight(600) : UIKitTheme::osBodyExtraSmall(),
               available ? kGreen : kGrey);

  UIKitButton::Config config = continue_->config();
  config.label = submitting_ ? QStringLiteral("...") : s.onboardingHandleContinue();
  config.width = 0;
  config.enabled = canContinue();
  config.action = [this] {
    try {
      onContinuePressed();
    } catch (...) {
      ostrel_telemetry::debugPrintAndCaptureException(std::current_exception());
    }
  };
  continue_->setConfig(std::move(config));
  continue_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

}  // namespace varnook
