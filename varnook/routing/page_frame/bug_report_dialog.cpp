#include "varnook/routing/page_frame/bug_report_dialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "ostrel_api/client/generated/swagger.h"
#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/dialogs/os_dialog.h"
#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "platform/async/detached.h"
#include "platform/providers/registry.h"
#include "varnook/i18n/texts_of.h"

namespace varnook::routing {

using namespace ostrel_ui_kit;

namespace {

const char* const kRejected = "Failed to submit feedback. Please try again later.";
const char* const kFailed = "Something went wrong. Please try again later.";

// A line under the header and over the footer, in the theme's border colour.
class Rule : public QWidget {
 public:
  explicit Rule(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor::fromRgba(UIKitColor::getBorder1(this)));
  }
};

QScrollArea* scrolling(QWidget* content, QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(content);
  return scroll;
}

// The answer's text: a string as it is, nothing when absent, any other value as JSON.
QString responseText(const QByteArray& body) {
  const auto json = ostrel_api::Json::parse(body.toStdString());
  if (!json.is_object()) throw std::runtime_error("feedback answer is not a JSON object");
  const auto it = json.find("ai_response");
  if (it == json.end() || it->is_null()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QString::fromStdString(it->dump());
}

}  // namespace

BugReportDialog::BugReportDialog(std::shared_ptr<const ostrel_api::Swagger> swagger, QWidget* parent)
    : QWidget(parent), swagger_(std::move(swagger)) {
  setObjectName("jx-routing-bug-report-dialog");
  setFixedHeight(kHeight);
  const auto& s = i18n::textsOf(parent ? parent : this);
  const QRgb text = UIKitColor::getTextColor(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);

  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  header->addWidget(new OsIconView(UIKitIcon{QStringLiteral("Bug"), UIKitIconFamily::light, 0}, 18, text, this));
  auto* title = osMakeLabel(s.bugReportDialogTitle(), UIKitTheme::osHeading4(), text, this);
  title->setObjectName("jx-routing-bug-report-title");
  header->addWidget(title, 1);
  auto* closeButton = new UIKitButton({.style = UIKitButtonStyle::ghost,
                                       .size = UIKitButtonSize::sm,
                                       .icon = UIKitIconFromString::get(QStringLiteral("lightXmark")),
                                       .action = [this] { close(); }},
                                      this);
  closeButton->setObjectName("jx-routing-bug-report-close");
  UIKitTooltip::attach(closeButton, {.message = QStringLiteral("Close")});
  header->addWidget(closeButton);
  column->addLayout(header);
  column->addWidget(new Rule(this));

  auto* bodyHost = new QWidget(this);
  body_ = new QStackedLayout(bodyHost);
  // input
  auto* input = new QWidget;
  auto* inputColumn = new QVBoxLayout(input);
  inputColumn->setContentsMargins(0, 0, 0, 0);
  auto* explanation = osMakeLabel(s.bugReportDialogBody(), UIKitTheme::osBodySmall(), text, input);
  explanation->setWordWrap(true);
  inputColumn->addWidget(explanation);
  text_ = new QPlainTextEdit(input);
  text_->setObjectName("jx-routing-bug-report-text-field");
  text_->setPlaceholderText(s.bugReportDialogPlaceholder());
  text_->setFont(UIKitTheme::osBodySmall().toFont());
  const int lineHeight = QFontMetrics(text_->font()).lineSpacing();
  text_->setFixedHeight(4 * lineHeight + 2 * static_cast<int>(text_->document()->documentMargin()) + 4);
  inputColumn->addWidget(text_);
  inputColumn->addStretch(1);
  body_->addWidget(scrolling(input, bodyHost));
  // loading
  auto* loading = new QWidget;
  auto* loadingColumn = new QVBoxLayout(loading);
  loadingColumn->addWidget(new UIKitLoadingIndicator(32, std::nullopt, 2), 0, Qt::AlignCenter);
  body_->addWidget(loading);
  // response
  response_ = osMakeLabel(QString(), UIKitTheme::osBodySmall(), text);
  response_->setObjectName("jx-routing-bug-report-response");
  response_->setTextFormat(Qt::PlainText);  // the server's words, never markup
  response_->setWordWrap(true);
  response_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  response_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  body_->addWidget(scrolling(response_, bodyHost));
  // error
  auto* errorView = new QWidget;
  auto* errorColumn = new QVBoxLayout(errorView);
  errorColumn->addStretch(1);
  errorColumn->addWidget(new OsIconView(osFeedbackIcon(OsFeedbackVariant::warning), 32,
                                        osFeedbackColor(OsFeedbackVariant::warning), errorView),
                         0, Qt::AlignCenter);
  error_ = osMakeLabel(QString(), UIKitTheme::osBodySmall(), text, errorView);
  error_->setObjectName("jx-routing-bug-report-error");
  error_->setAlignment(Qt::AlignCenter);
  error_->setWordWrap(true);
  errorColumn->addWidget(error_);
  errorColumn->addStretch(1);
  body_->addWidget(errorView);
  column->addWidget(bodyHost, 1);

  column->addWidget(new Rule(this));
  auto* footer = new QHBoxLayout;
  footer->addStretch(1);
  submit_ = new UIKitButton({.label = s.bugReportDialogSubmit(), .size = UIKitButtonSize::sm}, this);
  submit_->setObjectName("jx-routing-bug-report-submit");
  done_ = new UIKitButton({.label = s.bugReportDialogDone(),
                           .style = UIKitButtonStyle::secondary,
                           .size = UIKitButtonSize::sm,
                           .action = [this] { close(); }},
                          this);
  done_->setObjectName("jx-routing-bug-report-done");
  footer->addWidget(submit_);
  footer->addWidget(done_);
  column->addLayout(footer);

  connect(text_, &QPlainTextEdit::textChanged, this, [this] { updateSubmit(); });
  setPhase(Phase::input);
}

BugReportDialog::~BugReportDialog() = default;

OsDialogRoute* BugReportDialog::show(QWidget* context, platform::Registry& registry) {
  auto swagger = registry.maybeRead<ostrel_api::Swagger>();
  if (!swagger) {
    ostrel_telemetry::debugPrintAndCaptureMessage("BugReportDialog: no REST service to send with");
    return nullptr;
  }
  return showOsDialog(
      context,
      [swagger](OsDialogRoute* route) { return new BugReportDialog(swagger, route); },
      OsDialogSize::md);
}

void BugReportDialog::updateSubmit() {
  UIKitButton::Config config = submit_->config();
  config.enabled = !text_->toPlainText().trimmed().isEmpty();
  config.action = [this] { submit(); };
  submit_->setConfig(std::move(config));
}

void BugReportDialog::setPhase(Phase phase) {
  phase_ = phase;
  body_->setCurrentIndex(static_cast<int>(phase));
  submit_->setVisible(phase == Phase::input);
  done_->setVisible(phase == Phase::response || phase == Phase::error);
  response_->setText(aiResponse_);
  error_->setText(errorMessage_);
  const int height = phase == Phase::response ? kResponseHeight : kHeight;
  if (this->height() != height || minimumHeight() != height) {
    setFixedHeight(height);
    // The dialog box follows its content's size.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
  }
  updateSubmit();
}

void BugReportDialog::close() {
  if (auto* route = OsDialogRoute::of(this)) route->pop();
}

void BugReportDialog::submit() {
  const QString prompt = text_->toPlainText().trimmed();
  if (prompt.isEmpty() || phase_ != Phase::input) return;
  setPhase(Phase::loading);
  platform::runDetached([self = QPointer(this), alive = alive_.token(), swagger = swagger_,
                         prompt]() -> QCoro::Task<> {
    // Closed meanwhile: the answer is ignored.
    auto open = [&] {
      if (!alive || !self) return false;
      const auto* route = OsDialogRoute::of(self);
      return !route || !route->isClosed();
    };
    std::optional<QString> answer;
    std::optional<QString> failure;
    try {
      ostrel_api::ApiCall call;
      call.method = "POST";
      call.path = {{"/feedback/", false}};
      call.headers.set("Content-Type", "application/json");
      call.body = ostrel_api::Json::object({{"prompt", prompt.toStdString()}});
      auto request = swagger->send<ostrel_api::Json>(std::move(call));
      auto response = co_await std::move(request);
      if (!response.isSuccessful()) {
        failure = QString::fromLatin1(kRejected);
      } else {
        answer = responseText(response.bodyBytes());
      }
    } catch (...) {
      ostrel_telemetry::debugPrintException(std::current_exception());
      failure = QString::fromLatin1(kFailed);
    }
    if (!open()) co_return;
    if (answer) {
      self->aiResponse_ = *answer;
      self->setPhase(Phase::response);
    } else {
      self->errorMessage_ = failure.value_or(QString::fromLatin1(kFailed));
      self->setPhase(Phase::error);
    }
  });
}

}  // namespace varnook::routing
