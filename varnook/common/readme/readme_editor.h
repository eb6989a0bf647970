#pragma once
// The readme editor: an edit pane beside (or above) a live Markdown preview, a character
// counter, save and revert, and the save-failure row. It knows nothing of datasets or
// organizations: the caller hands it values of its state holder, texts and callbacks.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "ostrel_ui_kit/components/markdown/os_readme_markdown.h"

class QBoxLayout;
class QLabel;
class QPlainTextEdit;
class QTimer;

namespace ostrel_ui_kit {
class UIKitButton;
}

namespace varnook {

namespace i18n {
class S;
}
struct ReadmeState;

struct ReadmeEditorStrings {
  QString title, description, editorLabel, useTemplate, previewLabel, previewEmpty, save, saving, revert, saveFailed,
      retry;
  std::function<QString(qsizetype count, qsizetype max)> charCount;
  std::function<QString(qsizetype excess)> tooLong;

  // The dataset texts (English when `s` is null); organizations replace the description.
  static ReadmeEditorStrings dataset(const i18n::S* s);
};

class ReadmeEditor : public QWidget {
 public:
  struct Config {
    QString keyPrefix;
    ReadmeEditorStrings strings;
    QString draft;
    qsizetype characterCount = 0;
    qsizetype maxCharacters = 65536;
    bool isDirty = false;
    bool isOverLength = false;
    bool saveInProgress = false;
    bool hasSaveError = false;
    std::function<void(const QString&)> onDraftChanged;
    std::function<void()> onUseTemplate;
    std::function<void()> onSave;
    std::function<void()> onRevert;
    ostrel_ui_kit::OsReadmeMarkdownStyle markdownStyle = ostrel_ui_kit::OsReadmeMarkdownStyle::standard;
    std::function<void(const QUrl&)> onLink;
  };
  // The values of a readme state, the rest left to the caller.
  static Config fromState(Config base, const ReadmeState& state);

  explicit ReadmeEditor(Config config, QWidget* parent = nullptr);
  // A new configuration: the field keeps its text (and cursor) unless the draft differs.
  void setConfig(Config config);
  const Config& config() const { return config_; }
  bool panesSideBySide() const;
  static constexpr int kSideBySideWidth = 900;
  static constexpr int kPreviewDelayMs = 250;

  QPlainTextEdit* input() const { return input_; }
  QWidget* preview() const { return previewBox_; }
  ostrel_ui_kit::UIKitButton* saveButton() const { return save_; }
  ostrel_ui_kit::UIKitButton* revertButton() const { return revert_; }
  QWidget* errorRow() const { return errorRow_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void apply();
  void renderPreview();
  Config config_;
  QBoxLayout* panes_ = nullptr;
  QPlainTextEdit* input_ = nullptr;
  QLabel* counter_ = nullptr;
  ostrel_ui_kit::UIKitButton* useTemplate_ = nullptr;
  QWidget* previewBox_ = nullptr;
  QPointer<QWidget> previewContent_;
  QString previewSnapshot_;
  QTimer* previewTimer_ = nullptr;
  QWidget* errorRow_ = nullptr;
  ostrel_ui_kit::UIKitButton* retry_ = nullptr;
  ostrel_ui_kit::UIKitButton* save_ = nullptr;
  ostrel_ui_kit::UIKitButton* revert_ = nullptr;
};

}  // namespace varnook
