#include "varnook/common/readme/readme_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "varnook/common/readme/readme_cubit.h"
#include "varnook/i18n/generated/l10n.h"

namespace varnook {

namespace {

using ostrel_ui_kit::UIKitButton;
using ostrel_ui_kit::UIKitButtonSize;
using ostrel_ui_kit::UIKitButtonStyle;
using ostrel_ui_kit::UIKitTheme;

// The preview's frame: web border, 4-pixel corners.
class PreviewBox : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(ostrel_ui_kit::UIKitColor::getWebBorderColor(this)), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  }
};

QLabel* smallText(const QString& text, QRgb color, QWidget* parent) {
  auto* label = ostrel_ui_kit::osMakeLabel(text, UIKitTheme::osBodySmall(), color, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

ReadmeEditorStrings ReadmeEditorStrings::dataset(const i18n::S* s) {
  ReadmeEditorStrings t;
  auto pick = [s](QString (i18n::S::*message)() const, const char* english) {
    return s ? (s->*message)() : QString::fromUtf8(english);
  };
  t.title = pick(&i18n::S::datasetReadme_title, "README");
  t.description = pick(&i18n::S::datasetReadme_description,
                       "Markdown. Describe your annotation guidelines, QA methodology, collection provenance and "
                       "known limitations — the things a buyer cannot read off the schema.");
  t.editorLabel = pick(&i18n::S::datasetReadme_editorLabel, "Edit");
  t.useTemplate = pick(&i18n::S::datasetReadme_useTemplate, "Use template");
  t.previewLabel = pick(&i18n::S::datasetReadme_previewLabel, "Preview");
  t.previewEmpty = pick(&i18n::S::datasetReadme_previewEmpty, "Nothing to preview yet");
  t.save = pick(&i18n::S::datasetReadme_save, "Save");
  t.saving = pick(&i18n::S::datasetReadme_saving, "Saving…");
  t.revert = pick(&i18n::S::datasetReadme_revert, "Revert");
  t.saveFailed = pick(&i18n::S::datasetReadme_saveFailed, "Couldn't save the README");
  t.retry = pick(&i18n::S::datasetReadme_retry, "Try again");
  t.charCount = [s](qsizetype count, qsizetype max) {
    return s ? s->datasetReadme_charCount(count, max)
             : QStringLiteral("%1 of %2 characters").arg(count).arg(max);
  };
  t.tooLong = [s](qsizetype excess) {
    return s ? s->datasetReadme_tooLong(excess) : QStringLiteral("Too long by %1 characters").arg(excess);
  };
  return t;
}

ReadmeEditor::Config ReadmeEditor::fromState(Config base, const ReadmeState& state) {
  base.draft = state.draft;
  base.characterCount = state.characterCount();
  base.maxCharacters = ReadmeState::kMaxCharacters;
  base.isDirty = state.isDirty();
  base.isOverLength = state.isOverLength();
  base.saveInProgress = state.saveInProgress;
  base.hasSaveError = state.hasError();
  return base;
}

ReadmeEditor::ReadmeEditor(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(parent ? parent : this);
  const QRgb secondary = ostrel_ui_kit::UIKitColor::getTextColorL600D400(parent ? parent : this);
  const QString& prefix = config_.keyPrefix;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* header = ostrel_ui_kit::osMakeLabel(config_.strings.title, UIKitTheme::osLabelMedium(), secondary, this);
  header->setContentsMargins(16, 16, 16, 8);
  outer->addWidget(header);
  auto* column = new QVBoxLayout();
  column->setContentsMargins(16, 0, 16, 0);
  column->setSpacing(0);
  outer->addLayout(column);
  column->addWidget(smallText(config_.strings.description, secondary, this));
  column->addSpacing(16);

  panes_ = new QBoxLayout(QBoxLayout::LeftToRight);
  panes_->setSpacing(16);
  column->addLayout(panes_);

  // Edit pane.
  auto* editPane = new QWidget(this);
  editPane->setObjectName(prefix + "-editor-pane");
  auto* edit = new QVBoxLayout(editPane);
  edit->setContentsMargins(0, 0, 0, 0);
  edit->setSpacing(8);
  auto* editHeader = new QHBoxLayout();
  editHeader->addWidget(smallText(config_.strings.editorLabel, secondary, editPane), 1);
  useTemplate_ = new UIKitButton({.label = config_.strings.useTemplate,
                                  .style = UIKitButtonStyle::ghost,
                                  .size = UIKitButtonSize::sm,
                                  .action = [this] {
                                    if (auto f = config_.onUseTemplate) f();
                                  }},
                                 editPane);
  useTemplate_->setObjectName(prefix + "-use-template");
  editHeader->addWidget(useTemplate_);
  edit->addLayout(editHeader);
  input_ = new QPlainTextEdit(editPane);
  input_->setObjectName(prefix + "-input");
  auto mono = tokens.bodySmall;
  mono.fontFamily = ostrel_ui_kit::OstrelTokens::resolvedMono();
  input_->setFont(mono.toFont());
  const int line = QFontMetrics(input_->font()).lineSpacing();
  input_->setMinimumHeight(line * 12 + 12);
  input_->setMaximumHeight(line * 20 + 12);
  input_->setPlainText(config_.draft);
  connect(input_, &QPlainTextEdit::textChanged, this, [this] {
    if (auto f = config_.onDraftChanged) f(input_->toPlainText());
  });
  edit->addWidget(input_);
  counter_ = smallText(QString(), secondary, editPane);
  counter_->setObjectName(prefix + "-count");
  edit->addWidget(counter_);
  panes_->addWidget(editPane, 1);

  // Preview pane.
  auto* previewPane = new QWidget(this);
  previewPane->setObjectName(prefix + "-preview-pane");
  auto* preview = new QVBoxLayout(previewPane);
  preview->setContentsMargins(0, 0, 0, 0);
  preview->setSpacing(8);
  preview->addWidget(smallText(config_.strings.previewLabel, secondary, previewPane));
  previewBox_ = new PreviewBox(previewPane);
  previewBox_->setObjectName(prefix + "-preview");
  previewBox_->setMinimumHeight(240);
  auto* box = new QVBoxLayout(previewBox_);
  box->setContentsMargins(16, 16, 16, 16);
  preview->addWidget(previewBox_, 1);
  panes_->addWidget(previewPane, 1);
  previewTimer_ = new QTimer(this);
  previewTimer_->setSingleShot(true);
  previewTimer_->setInterval(kPreviewDelayMs);
  connect(previewTimer_, &QTimer::timeout, this, [this] { renderPreview(); });

  // Error row.
  column->addSpacing(16);
  errorRow_ = new QWidget(this);
  errorRow_->setObjectName(prefix + "-error");
  auto* errorLine = new QHBoxLayout(errorRow_);
  errorLine->setContentsMargins(0, 0, 0, 16);
  errorLine->setSpacing(8);
  auto* failed = smallText(config_.strings.saveFailed, tokens.textPrimary, errorRow_);
  failed->setWordWrap(false);
  errorLine->addWidget(failed);
  retry_ = new UIKitButton({.label = config_.strings.retry, .style = UIKitButtonStyle::ghost, .size = UIKitButtonSize::sm},
                           errorRow_);
  retry_->setObjectName(prefix + "-retry");
  errorLine->addWidget(retry_);
  errorLine->addStretch(1);
  column->addWidget(errorRow_);

  // Actions.
  auto* actions = new QHBoxLayout();
  actions->setSpacing(16);
  save_ = new UIKitButton({.label = config_.strings.save, .style = UIKitButtonStyle::primary, .size = UIKitButtonSize::lg},
                          this);
  save_->setObjectName(prefix + "-save");
  revert_ = new UIKitButton(
      {.label = config_.strings.revert, .style = UIKitButtonStyle::secondary, .size = UIKitButtonSize::lg}, this);
  revert_->setObjectName(prefix + "-revert");
  actions->addWidget(save_);
  actions->addWidget(revert_);
  actions->addStretch(1);
  column->addLayout(actions);
  column->addSpacing(16);

  previewSnapshot_ = config_.draft;
  renderPreview();
  apply();
}

bool ReadmeEditor::panesSideBySide() const { return panes_->direction() == QBoxLayout::LeftToRight; }

void ReadmeEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The panes sit side by side from 900 pixels of the editor's column on.
  const int available = width() - 32;
  panes_->setDirection(available >= kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void ReadmeEditor::setConfig(Config config) {
  const bool previewChanged = config.draft != config_.draft || config.markdownStyle != config_.markdownStyle ||
                              config.strings.previewEmpty != config_.strings.previewEmpty;
  config_ = std::move(config);
  if (input_->toPlainText() != config_.draft) {
    // A change from the state holder (revert, template, server text): the field follows.
    const QSignalBlocker quiet(input_);
    input_->setPlainText(config_.draft);
  }
  if (previewChanged) previewTimer_->start();
  apply();
}

void ReadmeEditor::renderPreview() {
  previewSnapshot_ = config_.draft;
  delete previewContent_;
  const QRgb secondary = ostrel_ui_kit::UIKitColor::getTextColorL600D400(this);
  QWidget* content = nullptr;
  if (previewSnapshot_.trimmed().isEmpty()) {
    content = smallText(config_.strings.previewEmpty, secondary, previewBox_);
  } else {
    content = new ostrel_ui_kit::OsReadmeMarkdown(
        {.markdown = previewSnapshot_, .onLink = config_.onLink, .style = config_.markdownStyle}, previewBox_);
  }
  content->setObjectName(config_.keyPrefix + "-preview-content");
  previewContent_ = content;
  previewBox_->layout()->addWidget(content);
}

void ReadmeEditor::apply() {
  const auto& c = config_;
  const QRgb secondary = ostrel_ui_kit::UIKitColor::getTextColorL600D400(this);
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  useTemplate_->setVisible(c.draft.isEmpty());
  if (c.isOverLength) {
    counter_->setText(c.strings.tooLong ? c.strings.tooLong(c.characterCount - c.maxCharacters) : QString());
    ostrel_ui_kit::osStyleLabel(counter_, UIKitTheme::osBodySmall(), tokens.textPrimary);
  } else {
    counter_->setText(c.strings.charCount ? c.strings.charCount(c.characterCount, c.maxCharacters) : QString());
    ostrel_ui_kit::osStyleLabel(counter_, UIKitTheme::osBodySmall(), secondary);
  }
  const bool canSave = c.isDirty && !c.saveInProgress && !c.isOverLength;
  auto saveConfig = save_->config();
  saveConfig.label = c.saveInProgress ? c.strings.saving : c.strings.save;
  saveConfig.action = canSave ? c.onSave : std::function<void()>();
  save_->setConfig(saveConfig);
  auto retryConfig = retry_->config();
  retryConfig.action = canSave ? c.onSave : std::function<void()>();
  retry_->setConfig(retryConfig);
  errorRow_->setVisible(c.hasSaveError);
  revert_->setVisible(c.isDirty);
  auto revertConfig = revert_->config();
  revertConfig.action = c.saveInProgress ? std::function<void()>() : c.onRevert;
  revert_->setConfig(revertConfig);
}

}  // namespace varnook
