#include "varnook/routing/page_content/route_page_host.h"

#include <QVBoxLayout>

#include "varnook/routing/page_frame/route_page_frame.h"

namespace varnook::routing {

RoutePageHost::RoutePageHost(RoutePageContentState* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

RoutePageHost::~RoutePageHost() {
  // The owner is being torn down: nothing to hand the frame back to.
  owner_ = nullptr;
  clear();
}

void RoutePageHost::clear() {
  if (state_) {
    // The frame must not keep listening to a holder that is about to go: the hosting page
    // takes it back until another page binds.
    if (auto* frame = RoutePageFrame::of(this); frame && frame->boundBloc() == &state_->routePageFrameBloc()) {
      if (owner_) frame->bind(owner_->routePageFrameBloc());
    }
    delete std::exchange(state_, nullptr);
    stateKey_.reset();
  }
  if (view_) {
    // A view may be the sender of what caused this (a retry button): it goes later.
    view_->hide();
    view_->deleteLater();
  }
  view_ = nullptr;
  viewKey_.clear();
}

void RoutePageHost::showPage(const RoutePageContentPtr& page, std::shared_ptr<platform::Registry> registry,
                             const std::string& scope) {
  if (!page) return clear();
  if (state_ && stateKey_ && *stateKey_ == page->key() && stateScope_ == scope) {
    state_->updatePage(page);
    return;
  }
  clear();
  auto state = page->createState();
  state_ = state.release();
  stateKey_ = page->key();
  stateScope_ = scope;
  layout()->addWidget(state_);
  state_->initState(page, std::move(registry));
}

void RoutePageHost::showView(const std::string& key, const std::function<QWidget*(QWidget* parent)>& make) {
  if (view_ && viewKey_ == key) return;
  clear();
  view_ = make(this);
  viewKey_ = key;
  if (view_) layout()->addWidget(view_);
}

}  // namespace varnook::routing
