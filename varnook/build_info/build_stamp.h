#pragma once
// The build's version box for the 3D viewer's settings panel. The build compiles in no build
// parts yet, so the summary reads "unknown" and the box stays hidden behind its switch.
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/timer_service.h"

class QLabel;

namespace platform {
class Registry;
}

namespace ostrel_ui_kit {
class UIKitButton;
}

namespace varnook {

struct BuildStamp {
  std::vector<std::string> parts;
  std::string commit;
  // The parts joined by a space, or "unknown" without any.
  QString summary() const;
  static BuildStamp current();
};

// The version box: section title, the commit, and a button copying the summary.
class BuildStampContent : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kCopiedFor{2000};
  BuildStampContent(QString summary, QString commit, std::shared_ptr<platform::Registry> registry,
                    QWidget* parent = nullptr);
  bool copied() const { return copied_; }
  ostrel_ui_kit::UIKitButton* copyButton() const { return copy_; }

 private:
  void onCopy();
  void render();

  QString summary_;
  std::shared_ptr<platform::Registry> registry_;
  ostrel_ui_kit::UIKitButton* copy_ = nullptr;
  bool copied_ = false;
  platform::TimerHandle timer_;
};

// Placed last in the 3D viewer's settings panel.
class BuildStampView : public QWidget {
  Q_OBJECT
 public:
  // Off: the box is not shown in this build.
  static constexpr bool kShowBuildStamp = false;
  explicit BuildStampView(std::shared_ptr<platform::Registry> registry, QWidget* parent = nullptr);
  BuildStampContent* content() const { return content_; }

 private:
  BuildStampContent* content_ = nullptr;
};

}  // namespace varnook
