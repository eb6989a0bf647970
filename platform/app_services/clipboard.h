#pragma once
// Copying and pasting text, behind an interface so views can be tested without the system
// clipboard.
#include <QString>

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual QString text() const = 0;
  virtual void setText(const QString& text) = 0;
};

// The system clipboard (QGuiApplication::clipboard()).
class SystemClipboard final : public Clipboard {
 public:
  QString text() const override;
  void setText(const QString& text) override;
};

class MemoryClipboard final : public Clipboard {
 public:
  QString text() const override { return text_; }
  void setText(const QString& text) override { text_ = text; }

 private:
  QString text_;
};

}  // namespace platform
