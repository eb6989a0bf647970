#include "varnook/authentication/bloc/authentication_bloc.h"

namespace varnook {

namespace {

AuthenticationState stateOf(AuthenticationStatus status) {
  if (status == AuthenticationStatus::authenticated) return AuthenticationAuthenticated{};
  return AuthenticationUnauthenticated{};
}

}  // namespace

AuthenticationBloc::AuthenticationBloc(std::shared_ptr<AuthenticationRepository> repository,
                                       std::shared_ptr<CurrentUserRepository> currentUserRepository)
    : Bloc(AuthenticationUnknown{}),
      repository_(std::move(repository)),
      currentUserRepository_(std::move(currentUserRepository)) {
  // Status changes are handled at once, also while a check waits for the server.
  on<AuthenticationStatusChanged>(
      [](const AuthenticationStatusChanged& event, platform::Emitter<AuthenticationState>& emit) {
        emit(stateOf(event.status));
      },
      platform::EventPolicy::concurrent);
  on<AuthenticationCheckRequested>(
      [this](const AuthenticationCheckRequested&, platform::Emitter<AuthenticationState>& emit) {
        return onCheckRequested(emit);
      },
      platform::EventPolicy::concurrent);
  authenticationStatusSubscription_ = repository_->statusChanges().listen(
      [this](const AuthenticationStatus& status) { add(AuthenticationStatusChanged{status}); });
}

AuthenticationBloc::~AuthenticationBloc() { authenticationStatusSubscription_.cancel(); }

int AuthenticationBloc::credentialGeneration() const { return repository_->credentialGeneration().value(); }

QCoro::Task<> AuthenticationBloc::onCheckRequested(platform::Emitter<AuthenticationState>& emit) {
  // The handler may outlive the bloc: everything it touches after a wait is held here.
  auto repository = repository_;
  auto currentUserRepository = currentUserRepository_;
  const auto alive = aliveToken();
  const int generation = repository->credentialGeneration().value();
  const std::optional<User> user = co_await currentUserRepository->getUser();
  if (emit.isDone() || !alive) co_return;
  // A sign-in or sign-out published while the check waited wins over its answer.
  if (repository->credentialGeneration().value() != generation && repository->currentStatus()) {
    emit(stateOf(*repository->currentStatus()));
    co_return;
  }
  if (!user) {
    emit(AuthenticationUnauthenticated{});
    co_return;
  }
  repository->ensureAuthIndicatorCookie();
  if (!closed_) {
    const CurrentUserIdentity identity = currentUserRepository->identity();
    if (identity.uid && user->uid == identity.uid && !identity.uid->empty() &&
        repository->credentialGeneration().value() == generation) {
      acceptedUserCheck_.set(AcceptedUserCheck{identity, generation});
    }
  }
  emit(AuthenticationAuthenticated{});
}

void AuthenticationBloc::close() {
  authenticationStatusSubscription_.cancel();
  closed_ = true;
  Bloc::close();
}

}  // namespace varnook
