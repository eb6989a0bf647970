#pragma once
// An international phone-number field: a country picker (calling code and English name) before
// a field that takes only digits and "+", under an always-visible label, with an error line
// shown under it while the typed number fails the given check.
#include <QWidget>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

namespace varnook::login {

class PhoneInput : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::string countryCode = "US";
    std::string phone;
    std::function<void(std::string national)> onPhoneChanged;
    std::function<void(std::string isoCode, std::string dialCode)> onCountryChanged;
    // Whether a typed number may stand for the country; the error line shows otherwise.
    std::function<bool(const std::string& phone, const std::string& countryCode)> isAcceptable;
    QString errorText;
  };
  explicit PhoneInput(Config config, QWidget* parent = nullptr);

  QComboBox* countryPicker() const { return picker_; }
  QLineEdit* numberField() const { return field_; }
  QLabel* errorLabel() const { return error_; }
  std::string countryCode() const;
  // Picks a country by its ISO code, as the user would.
  void selectCountry(const std::string& isoCode);

 private:
  void revalidate();

  Config config_;
  QComboBox* picker_ = nullptr;
  QLineEdit* field_ = nullptr;
  QLabel* error_ = nullptr;
  bool interacted_ = false;
};

}  // namespace varnook::login
