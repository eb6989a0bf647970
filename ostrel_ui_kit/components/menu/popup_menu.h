#pragma once
// A floating menu anchored to a trigger: placed above or below it with an optional arrow,
// closed by a press outside, by Escape (when asked) or through its controller.
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>

class QTimer;

namespace ostrel_ui_kit {

class PopupMenuController : public QObject {
  Q_OBJECT
 public:
  explicit PopupMenuController(QObject* parent = nullptr) : QObject(parent) {}
  bool menuIsShowing() const { return showing_; }
  void showMenu();
  void hideMenu();
  void toggleMenu();
  // Toggles only when some menu is attached and every attached menu may respond.
  bool toggleFromTrigger();

  int addActivationCheck(std::function<bool()> check);
  void removeActivationCheck(int id);

 Q_SIGNALS:
  void changed();

 private:
  bool showing_ = false;
  int nextId_ = 0;
  std::map<int, std::function<bool()>> checks_;
};

enum class PreferredPosition { top, bottom };
enum class MenuPosition { bottomLeft, bottomCenter, bottomRight, topLeft, topCenter, topRight };

struct PopupMenuLayoutInput {
  QSizeF area;       // the menu area (overlay width minus the two horizontal margins)
  QRectF anchor;     // the trigger, in menu-area coordinates
  QSizeF content;    // the menu's own size
  QSizeF arrow;      // zero without an arrow
  double verticalMargin = 10;
  std::optional<PreferredPosition> position;
  bool constrainToViewport = false;
};
struct PopupMenuLayout {
  QRectF content;
  QPointF arrow;
  bool above = false;
  MenuPosition position = MenuPosition::bottomCenter;
};
PopupMenuLayout layoutPopupMenu(const PopupMenuLayoutInput& in);

class PopupMenu : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QRgb arrowColor = 0xFF4C4C4C;
    double arrowSize = 10;
    bool showArrow = true;
    double horizontalMargin = 10;
    double verticalMargin = 10;
    std::optional<PreferredPosition> position;
    std::function<void(bool)> menuOnChange;
    bool enablePassEvent = true;
    bool constrainToViewport = false;
    bool keyboardDismissible = false;
    bool childHandlesActivation = false;
  };
  PopupMenu(QWidget* trigger, PopupMenuController* controller, std::function<QWidget*()> menuBuilder,
            Options options, QWidget* parent = nullptr);
  ~PopupMenu() override;

  PopupMenuController* controller() const { return controller_; }
  void setController(PopupMenuController* controller);
  bool canRespond() const { return canRespond_; }
  QWidget* menuWidget() const { return menu_; }
  QRectF lastMenuRect() const { return lastMenuRect_; }  // in window coordinates
  bool isMenuShown() const { return menu_ != nullptr; }
  // A press outside the menu (window coordinates) as the outside listener sees it.
  void dismissFromOutside();

 protected:
  bool eventFilter(QObject*, QEvent*) override;

 private:
  void onControllerChanged();
  void showOverlay();
  void hideOverlay();
  void placeMenu();
  QPointer<QWidget> trigger_;
  QPointer<PopupMenuController> controller_;
  int checkId_ = -1;
  std::function<QWidget*()> builder_;
  Options options_;
  QPointer<QWidget> menu_, arrow_, barrier_;
  QRectF lastMenuRect_;
  bool canRespond_ = true;
  QTimer* respondTimer_ = nullptr;
};

}  // namespace ostrel_ui_kit
