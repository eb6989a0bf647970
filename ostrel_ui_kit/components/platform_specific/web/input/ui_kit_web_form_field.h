#pragma once
// The look of form fields: the frame of title, description and input, the upper-case field
// title, the outlined text input and the single-choice dropdown input.
#include <QComboBox>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QValidator;

namespace ostrel_ui_kit {

class UIKitFormFieldTitle : public QWidget {
  Q_OBJECT
 public:
  explicit UIKitFormFieldTitle(const QString& title, QWidget* parent = nullptr);
  QString shownText() const;

 private:
  QLabel* label_ = nullptr;
};

class UIKitWebFormFieldFrame : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::optional<QString> title;
    QWidget* titleView = nullptr;  // replaces the standard title
    std::optional<QString> description;
    QWidget* child = nullptr;
  };
  explicit UIKitWebFormFieldFrame(Config config, QWidget* parent = nullptr);
  QWidget* titleWidget() const { return title_; }
  QLabel* descriptionLabel() const { return description_; }

 private:
  QWidget* title_ = nullptr;
  QLabel* description_ = nullptr;
};

// The red of error borders and dark-theme error texts.
inline constexpr QRgb kOsErrorRed = 0xFFD93636;
QRgb osErrorTextColor(const QWidget* context);

class UIKitWebControlledTextFromField : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::optional<QString> hintText;
    std::optional<QString> initialValue;
    std::optional<QString> errorText;
    bool obscureText = false;
    std::optional<bool> enabled;
    std::function<void(const QString&)> onChanged;
    std::function<void(const QString&)> onFieldSubmitted;
    QValidator* validator = nullptr;  // filters typed text (owned by the field)
    std::optional<int> lines;         // absent: grows with the text
    std::optional<QRgb> borderColor;
    QWidget* suffix = nullptr;
    bool autofocus = false;
  };
  explicit UIKitWebControlledTextFromField(Config config, QWidget* parent = nullptr);
  QString text() const;
  void setText(const QString& text);
  void setErrorText(std::optional<QString> error);
  bool isMultiLine() const { return plain_ != nullptr; }
  QWidget* editor() const;
  QLabel* errorLabel() const { return error_; }
  QRgb borderColor() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject*, QEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  Config config_;
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* plain_ = nullptr;
  QWidget* box_ = nullptr;
  QLabel* error_ = nullptr;
};

// The untyped part of the dropdown input.
class UIKitWebDropdownFieldBase : public QWidget {
  Q_OBJECT
 public:
  UIKitWebDropdownFieldBase(const QStringList& labels, int current, std::optional<QString> errorText,
                            std::optional<OsTextStyle> style, bool isExpanded, QWidget* parent);
  QComboBox* combo() const { return combo_; }
  QLabel* errorLabel() const { return error_; }

 protected:
  virtual void chosen(int index) = 0;
  void paintEvent(QPaintEvent*) override;

 private:
  QComboBox* combo_ = nullptr;
  QLabel* error_ = nullptr;
};

template <class T>
class UIKitWebDropdownButtonFormField : public UIKitWebDropdownFieldBase {
 public:
  struct Item {
    QString label;
    T value;
  };
  struct Config {
    std::function<void(const T&)> onChanged;
    std::optional<T> value;
    std::optional<QString> errorText;
    std::vector<Item> items;
    std::optional<OsTextStyle> style;
    bool isExpanded = false;
  };
  explicit UIKitWebDropdownButtonFormField(Config config, QWidget* parent = nullptr)
      : UIKitWebDropdownFieldBase(labels(config.items), indexOf(config), config.errorText, config.style,
                                  config.isExpanded, parent),
        config_(std::move(config)) {}

 protected:
  void chosen(int index) override {
    if (index < 0 || index >= static_cast<int>(config_.items.size()) || !config_.onChanged) return;
    auto changed = config_.onChanged;
    changed(config_.items[static_cast<size_t>(index)].value);
  }

 private:
  static QStringList labels(const std::vector<Item>& items) {
    QStringList out;
    for (const auto& i : items) out << i.label;
    return out;
  }
  static int indexOf(const Config& c) {
    if (!c.value) return -1;
    for (size_t i = 0; i < c.items.size(); ++i) {
      if (c.items[i].value == *c.value) return static_cast<int>(i);
    }
    return -1;
  }
  Config config_;
};

}  // namespace ostrel_ui_kit
