#pragma once
// Shared cells of the entity tables, so that a date, a licence, a statistic, a visibility or a
// list of classification labels looks the same in every table.
#include <QDateTime>
#include <QLocale>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ostrel_ui_kit/components/indicators/ui_kit_status.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "varnook/common/models/owner_identity.h"

namespace varnook {
class UserCubitProvider;
}

namespace varnook::common {

// Local time in the locale's abbreviated-month date form; empty for none.
QString dateCellText(const std::optional<QDateTime>& dateTime, const QLocale& locale = QLocale());

// A date, or nothing.
class DateCell : public QWidget {
 public:
  explicit DateCell(std::optional<QDateTime> dateTime, QWidget* parent = nullptr);
  QString text() const { return text_; }

 private:
  QString text_;
};

// A licence name with its icon and a tooltip; "No license" when asked to show a missing one.
class LicenseCell : public QWidget {
 public:
  LicenseCell(std::optional<QString> licenseName, bool showMissing, QWidget* parent = nullptr);
  QString shownText() const { return shown_; }

 private:
  QString shown_;
};

// An icon and a value with a tooltip; nothing for an empty value.
class StatCell : public QWidget {
 public:
  StatCell(ostrel_ui_kit::UIKitIcon icon, std::optional<QString> value, QString tooltip, QWidget* parent = nullptr);
  bool isEmpty() const { return empty_; }

 private:
  bool empty_ = true;
};

// The localised label of a status in the entity tables; an unknown status or none reads "Error".
QString statusLabelFromUIKitStatus(const QWidget* context, ostrel_ui_kit::UIKitStatus status);

// The dot colour of a status in the entity tables; none is red like an error.
QRgb statusCellColor(ostrel_ui_kit::UIKitStatus status);

// An 8-pixel dot in the status colour and the label in the neutral status colour.
class StatusCell : public QWidget {
 public:
  StatusCell(ostrel_ui_kit::UIKitStatus status, QString label, QWidget* parent = nullptr);
  QRgb dotColor() const { return dotColor_; }
  QString label() const { return label_; }

 private:
  QRgb dotColor_ = 0;
  QString label_;
};

// The kit's favourite star keyed "jx-table-favorite-" and the row id.
class FavoriteCell : public QWidget {
 public:
  FavoriteCell(QString rowId, bool favorite, std::function<void()> onToggle, QString semanticLabel,
               QWidget* parent = nullptr);
};

// A padlock or globe chip with the label.
class VisibilityCell : public QWidget {
 public:
  VisibilityCell(bool isPrivate, QString label, QWidget* parent = nullptr);
};

// One outlined chip per label, wrapping, 6 apart; nothing without labels.
class ClassificationLabelsCellRenderer : public QWidget {
 public:
  explicit ClassificationLabelsCellRenderer(std::vector<QString> labels, QWidget* parent = nullptr);
  int chipCount() const { return chips_; }

 private:
  int chips_ = 0;
};

// A filled dot in the given colour and the text.
class StatusIndicatorCellRenderer : public QWidget {
 public:
  StatusIndicatorCellRenderer(QString text, QRgb color, QWidget* parent = nullptr);
};

// An owner's avatar and name, both running the tap action; nothing without an owner name.
class OwnerCell : public QWidget {
 public:
  struct Options {
    QString rowId;
    QString ownerName;
    std::optional<ostrel_api::OwnerSummary> ownerSummary;
    std::optional<OwnerIdentity> identity;
    std::function<void()> onTap;
    std::shared_ptr<UserCubitProvider> profiles;
  };
  explicit OwnerCell(Options options, QWidget* parent = nullptr) : OwnerCell(std::move(options), false, parent) {}
  // For tables signed-out visitors see: no user profile is fetched.
  static OwnerCell* authFree(Options options, QWidget* parent = nullptr) {
    return new OwnerCell(std::move(options), true, parent);
  }
  bool isEmpty() const { return empty_; }

 private:
  OwnerCell(Options options, bool profileFree, QWidget* parent);
  bool empty_ = true;
};

class NetworkImageLoader;

// The entity's preview images in a box 110 wide; nothing without images.
class ThumbnailCell : public QWidget {
 public:
  ThumbnailCell(std::vector<QString> imageUrls, std::function<void()> onTap,
                std::shared_ptr<NetworkImageLoader> images, int width = 110, QWidget* parent = nullptr);
  bool isEmpty() const { return empty_; }

 private:
  bool empty_ = true;
};

// The same chip as VisibilityCell, for the data table's renderers.
class VisibilityChipCellRenderer : public QWidget {
 public:
  VisibilityChipCellRenderer(QString label, bool isPrivate, QWidget* parent = nullptr);
};

// A start-aligned text button of up to four lines.
class NavigationTextCellRenderer : public QWidget {
 public:
  NavigationTextCellRenderer(QString text, std::function<void()> onTap, QWidget* parent = nullptr);
};

// The owner's avatar (its profile loaded) and name, 16 apart, both running the tap action.
class OwnerAvatarCellRenderer : public QWidget {
 public:
  OwnerAvatarCellRenderer(QString ownerName, std::function<void()> onTap,
                          std::shared_ptr<UserCubitProvider> profiles, QWidget* parent = nullptr);
};

// One object and task of the dataset metrics dashboard with its confidence in percent.
struct ConfidenceCell {
  std::string objectName;
  std::string taskName;
  double confidencePercent = 0;
  bool operator==(const ConfidenceCell&) const = default;
  // "confidence_score" is a fraction.
  static ConfidenceCell fromScore(std::string objectName, std::string taskName, double confidenceScore) {
    return {std::move(objectName), std::move(taskName), confidenceScore * 100};
  }
};

}  // namespace varnook::common
