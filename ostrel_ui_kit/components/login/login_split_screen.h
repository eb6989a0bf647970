#pragma once
// The frame of both login screens: a branded hero panel beside the login form on wide windows,
// the form alone on narrow ones, with the language selector and the switch to the other login
// pinned at the bottom; and the row of feature tiles under the login forms.
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_tokens.h"

class QLabel;
class QScrollArea;

namespace ostrel_ui_kit {

enum class LoginType { customer, coworker };

struct LoginSplitScreenColors {
  QRgb start, accent, end;
  bool operator==(const LoginSplitScreenColors&) const = default;
};

// Layout rules, by window width.
inline bool loginSplitIsWide(double width) { return width >= 1024; }
inline std::pair<int, int> loginSplitFlex(double width) {  // hero : content
  return width >= 1280 ? std::pair{3, 2} : std::pair{1, 1};
}
// The customer login under any palette but the standard one takes the host's brand colours.
bool loginSplitUsesHostBrand(LoginType type, const OstrelTokens& tokens);
LoginSplitScreenColors loginSplitColors(LoginType type, const OstrelTokens& tokens);
QRgb loginHeroHighlightColor(LoginType type, const OstrelTokens& tokens);
OsTextStyle loginHeroTitleStyle(bool productHero, double windowWidth);

struct LoginHeroTitlePiece {
  QString text;
  bool highlighted = false;
  bool operator==(const LoginHeroTitlePiece&) const = default;
};
// The title split around the first occurrence of the highlight; the whole title, unhighlighted,
// when it does not contain it (or the highlight is empty). Line breaks in the title are kept.
std::vector<LoginHeroTitlePiece> loginHeroTitlePieces(const QString& title, const QString& highlight);

class LoginSplitScreen : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    LoginType loginType = LoginType::customer;
    QWidget* content = nullptr;  // taken over
    std::function<void()> onSwitchLoginType;
    QString switchLoginTypeLabel;
    QString switchLoginTypeDescription;
    QString heroTitle;
    QString heroTitleHighlight;
    QString heroSubtitle;
    QString footerText;
    QWidget* pixelCover = nullptr;  // taken over; drawn over the gradient, takes no input
    bool productHero = false;
    QWidget* languageSelector = nullptr;  // taken over; the page's language menu
    std::function<void()> onLogoTap;      // the logo opens the maker's site
  };
  explicit LoginSplitScreen(Config config, QWidget* parent = nullptr);

  bool isWide() const { return wide_; }
  QWidget* heroPanel() const { return hero_; }
  QWidget* contentPanel() const { return contentPanel_; }
  QWidget* bottomActions() const { return bottom_; }
  QLabel* heroTitleLabel() const { return title_; }
  QWidget* logo() const { return logo_; }
  // Whether the hero draws the horizontal shade over its gradient.
  bool drawsShade() const;
  LoginSplitScreenColors heroColors() const;

 protected:
  void resizeEvent(QResizeEvent*) override;
  void changeEvent(QEvent*) override;

 private:
  void buildHero();
  void buildContent();
  void relayout();
  void restyle();
  Config config_;
  bool wide_ = false;
  QWidget* hero_ = nullptr;
  QWidget* contentPanel_ = nullptr;
  QScrollArea* contentScroll_ = nullptr;
  QWidget* contentBox_ = nullptr;
  QWidget* bottom_ = nullptr;
  QWidget* logo_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QLabel* footer_ = nullptr;
  QWidget* branding_ = nullptr;
  QScrollArea* brandingScroll_ = nullptr;
};

struct LoginFeatureItem {
  UIKitIcon icon;
  QString label;
};

class LoginFeatureGrid : public QWidget {
  Q_OBJECT
 public:
  explicit LoginFeatureGrid(std::vector<LoginFeatureItem> items, QWidget* parent = nullptr);
  // Left edges of the tiles in the current width (spaced evenly).
  std::vector<double> tileLefts() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  double tileWidth(const LoginFeatureItem& item) const;
  std::vector<LoginFeatureItem> items_;
};

}  // namespace ostrel_ui_kit
