#pragma once
// A searchable list of options grouped in titled categories. Options are known by text keys.
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QLabel;

namespace annotation_editor {

struct OptionCategory {
  std::string title;
  std::vector<std::string> options;
  friend bool operator==(const OptionCategory&, const OptionCategory&) = default;
};

// With an empty query the categories as they are; otherwise each keeps the options whose label
// contains the query (letter case ignored) and categories left empty are dropped.
std::vector<OptionCategory> filterOptionCategories(const std::vector<OptionCategory>& categories,
                                                   const std::string& query,
                                                   const std::function<std::string(const std::string&)>& optionLabel);

class GroupedOptionsSelectionWidget : public QWidget {
 public:
  GroupedOptionsSelectionWidget(std::string title, std::vector<OptionCategory> categories,
                                std::optional<std::string> selectedOption,
                                std::function<std::string(const std::string&)> optionLabel,
                                std::function<void(const std::string&)> onOptionSelected, QWidget* parent = nullptr);
  const std::string& title() const { return title_; }
  QLineEdit* searchField() const { return search_; }
  QListWidget* list() const { return list_; }
  QLabel* emptyLabel() const { return empty_; }

 private:
  void rebuild();

  std::string title_;
  std::vector<OptionCategory> categories_;
  std::optional<std::string> selected_;
  std::function<std::string(const std::string&)> optionLabel_;
  std::function<void(const std::string&)> onOptionSelected_;
  QLineEdit* search_ = nullptr;
  QListWidget* list_ = nullptr;
  QLabel* empty_ = nullptr;
};

}  // namespace annotation_editor
