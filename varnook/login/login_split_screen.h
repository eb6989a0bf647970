#pragma once
// The frame of both login screens: on a wide window a branded hero panel beside the content
// panel, on a narrow one the content alone; both pin the language selector and the link to the
// other kind of login at the bottom. Also the row of feature tiles under the login forms.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "ostrel_ui_kit/foundation/color/ui_kit_login_colors.h"

class QLabel;
class QHBoxLayout;

namespace varnook::login {

enum class LoginType { customer, coworker };

struct LoginSplitScreenConfig {
  LoginType loginType = LoginType::customer;
  std::function<void()> onSwitchLoginType;
  QString switchLoginTypeLabel;
  QString switchLoginTypeDescription;
  QString heroTitle;
  QString heroTitleHighlight;
  QString heroSubtitle;
  QString footerText;
  // The animated cover over the hero gradient, when there is one.
  std::function<QWidget*(QWidget* parent)> pixelCover;
  bool productHero = false;
};

class LoginSplitScreen : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWideBreak = 1024;
  static constexpr int kWideFlexBreak = 1280;

  // `content` and `languageSelector` become children of the frame.
  LoginSplitScreen(LoginSplitScreenConfig config, QWidget* content, QWidget* languageSelector,
                   QWidget* parent = nullptr);

  bool isWide() const { return wide_; }
  QWidget* heroPanel() const { return hero_; }
  QLabel* heroTitleLabel() const { return heroTitle_; }
  QWidget* switchLink() const { return switchLink_; }
  // The colours of the hero gradient for the frame's kind and tokens.
  ostrel_ui_kit::UIKitLoginColors::Hero heroColors() const;
  bool usesHostBrand() const;
  // The title as rich text, the highlight in its colour.
  QString heroTitleHtml() const;

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void relayout();
  QWidget* buildHero();
  QWidget* buildBottomActions(QWidget* parent);

  LoginSplitScreenConfig config_;
  QWidget* content_;
  QWidget* languageSelector_;
  QHBoxLayout* row_ = nullptr;
  QWidget* hero_ = nullptr;
  QLabel* heroTitle_ = nullptr;
  QWidget* contentPanel_ = nullptr;
  QWidget* switchLink_ = nullptr;
  bool wide_ = true;
  bool flexWide_ = false;
};

struct LoginFeatureItem {
  char32_t icon;  // a solid glyph of the icon font
  QString label;
};

// Whether the window around `widget` is narrower than the wide layout's break.
bool isNarrowLoginWindow(const QWidget* widget);

// A divider and one row of evenly spaced feature tiles.
QWidget* makeLoginFeatureGrid(const std::vector<LoginFeatureItem>& items, QWidget* parent);

}  // namespace varnook::login
