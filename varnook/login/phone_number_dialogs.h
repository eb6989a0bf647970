#pragma once
// The two dialog bodies of a coworker's phone steps: the sign-up body that collects a phone
// number, names and country for a new account, and the notice that a number was validated.
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QLineEdit;

namespace varnook::login {

class LoginFormButton;
class PhoneInput;

struct PhoneSignupValues {
  std::string phoneNumber;
  std::string phoneCountry;  // upper case, "DE"
  std::string firstName;
  std::string lastName;
  std::string country;  // lower case, "de"
  bool operator==(const PhoneSignupValues&) const = default;
};

struct LocationCountry {
  std::string code;  // lower case
  std::string name;
};
// Every country of the phone field's table, sorted by English name.
const std::vector<LocationCountry>& locationCountries();

class PhoneNumberSignupDialog : public QWidget {
  Q_OBJECT
 public:
  // Answers an error text to show, or nothing.
  using OnSubmit = std::function<QCoro::Task<std::optional<std::string>>(PhoneSignupValues)>;
  explicit PhoneNumberSignupDialog(OnSubmit onSubmit, QWidget* parent = nullptr);

  bool canSubmit() const;
  bool submitting() const { return submitting_; }
  PhoneInput* phoneInput() const { return phone_; }
  QLineEdit* firstNameField() const { return firstName_; }
  QLineEdit* lastNameField() const { return lastName_; }
  QComboBox* countryField() const { return country_; }
  LoginFormButton* createButton() const { return create_; }
  QLabel* errorLabel() const { return error_; }
  void submit();

 private:
  void render();
  QCoro::Task<> runSubmit(PhoneSignupValues values);

  OnSubmit onSubmit_;
  std::string phoneNumber_;
  std::string phoneCountry_ = "US";
  bool phoneValid_ = false;
  bool submitting_ = false;
  PhoneInput* phone_ = nullptr;
  QLineEdit* firstName_ = nullptr;
  QLineEdit* lastName_ = nullptr;
  QComboBox* country_ = nullptr;
  QLabel* error_ = nullptr;
  LoginFormButton* create_ = nullptr;
};

// "Phone number validated" with one "Ok" button; it does not close itself.
QWidget* makePhoneNumberValidatedDialog(std::function<void()> onOk, QWidget* parent);

}  // namespace varnook::login
