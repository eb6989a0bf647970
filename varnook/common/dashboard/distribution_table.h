#pragma once
// A titled table of a distribution: one row per slice with its colour dot, label, count and
// share of the total.
#include <QWidget>
#include <functional>
#include <vector>

#include "varnook/common/dashboard/dashboard_rules.h"

class QLabel;

namespace ostrel_ui_kit {
template <class T>
class OsTable;
}

namespace varnook::common::dashboard {

class DistributionTable : public QWidget {
 public:
  DistributionTable(QString title, std::vector<DistributionInputItem> items,
                    std::function<QRgb(const DistributionInputItem&)> colorFor, QWidget* parent = nullptr);

  QString outOfText() const;
  ostrel_ui_kit::OsTable<DistributionInputItem>* table() const { return table_; }

 private:
  QLabel* outOf_ = nullptr;
  ostrel_ui_kit::OsTable<DistributionInputItem>* table_ = nullptr;
};

}  // namespace varnook::common::dashboard
